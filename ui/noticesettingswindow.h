#pragma once

#include "data/noticesettings.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;

// "알림 설정": the chime and the voice, the extra notices with their lead times and the weather
// alerts. Every change is reported at once; closing only hides the window.
class NoticeSettingsWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit NoticeSettingsWindow(const QStringList &regionNames, QWidget *parent = nullptr);

    // Shows the choices without reporting them back as a change.
    void setChoices(const NoticeChoices &choices);
    NoticeChoices choices() const;
    // Without the sound module the chime and the voice stay silent, and the window says so.
    void setSoundInstalled(bool installed);

  Q_SIGNALS:
    void choicesChanged(const NoticeChoices &choices);
    // The player wants to hear the chime and the voice as chosen.
    void testRequested();

  private:
    struct LeadRow {
        QCheckBox *check = nullptr;
        QSpinBox *minutes = nullptr;
    };

    QGroupBox *buildSoundGroup();
    QGroupBox *buildExtraGroup();
    QGroupBox *buildWeatherGroup(const QStringList &regionNames);
    LeadRow leadRow(const QString &text, const char *name, int maximum);
    void changed();
    void updateEnabled();

    QCheckBox *chimeCheck = nullptr;
    QSlider *chimeVolume = nullptr;
    QCheckBox *voiceCheck = nullptr;
    QSlider *voiceVolume = nullptr;
    QPushButton *testButton = nullptr;
    QLabel *soundMissing = nullptr;
    LeadRow jobLead;
    LeadRow gateOpen;
    LeadRow gateClose;
    LeadRow dorrikMove;
    QList<QCheckBox *> regionChecks;
    QCheckBox *rainCheck = nullptr;
    QCheckBox *thunderCheck = nullptr;
    QCheckBox *clearCheck = nullptr;
    QSpinBox *weatherLead = nullptr;
    bool filling = false;
};
