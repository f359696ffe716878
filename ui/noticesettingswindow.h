#pragma once

#include "data/noticesettings.h"
#include "data/remotesettings.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
struct RemoteOutcome;

// "알림 설정": the chime and the voice, the extra notices with their lead times, the weather
// alerts and where notices are sent besides the screen. Every change is reported at once (an
// address when its field is left, and only when it may be used); closing only hides the window.
class NoticeSettingsWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit NoticeSettingsWindow(const QStringList &regionNames, QWidget *parent = nullptr);

    // Shows the choices without reporting them back as a change.
    void setChoices(const NoticeChoices &choices);
    NoticeChoices choices() const;

    void setRemoteChoices(const RemoteChoices &choices);
    // The addresses last taken and the kinds ticked.
    RemoteChoices remoteChoices() const;
    // Tells the player how the test notice fared, one line per destination.
    void showRemoteOutcomes(const QList<RemoteOutcome> &outcomes);

  Q_SIGNALS:
    void choicesChanged(const NoticeChoices &choices);
    // The player wants to hear the chime and the voice as chosen.
    void testRequested();
    void remoteChoicesChanged(const RemoteChoices &choices);
    // The player wants a test notice sent to the addresses as they stand in the fields.
    void remoteTestRequested(const RemoteChoices &choices);

  private:
    struct LeadRow {
        QCheckBox *check = nullptr;
        QSpinBox *minutes = nullptr;
    };

    QGroupBox *buildSoundGroup();
    QGroupBox *buildExtraGroup();
    QGroupBox *buildWeatherGroup(const QStringList &regionNames);
    QGroupBox *buildRemoteGroup();
    void remoteAddressEdited();
    void remoteKindsToggled();
    RemoteChoices typedRemoteChoices() const;
    LeadRow leadRow(const QString &text, const char *name, int maximum);
    void changed();
    void updateEnabled();

    QCheckBox *chimeCheck = nullptr;
    QSlider *chimeVolume = nullptr;
    QCheckBox *voiceCheck = nullptr;
    QSlider *voiceVolume = nullptr;
    QPushButton *testButton = nullptr;
    // One per row of leadNoticeRows(), in its order.
    QList<LeadRow> leadRows;
    QList<QCheckBox *> regionChecks;
    QCheckBox *rainCheck = nullptr;
    QCheckBox *thunderCheck = nullptr;
    QCheckBox *clearCheck = nullptr;
    QSpinBox *weatherLead = nullptr;
    QLineEdit *discordEdit = nullptr;
    QLineEdit *ntfyEdit = nullptr;
    QLineEdit *webhookEdit = nullptr;
    QCheckBox *remoteSpecifiedCheck = nullptr;
    QCheckBox *remoteLeadCheck = nullptr;
    QCheckBox *remoteWeatherCheck = nullptr;
    QPushButton *remoteTestButton = nullptr;
    QLabel *remoteStatus = nullptr;
    // The addresses as last taken: a refused one leaves the one before in force.
    RemoteChoices remoteTaken;
    bool filling = false;
};
