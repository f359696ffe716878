#pragma once

#include "data/scheduletables.h"
#include "engine/agenda.h"

#include <QBasicTimer>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QWidget>

#include <functional>

class AgendaModel;
class COrvaneWeather;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class SettingsStore;
class QSpinBox;
class QTableView;
class QTableWidget;
class QTabWidget;

// The planner: the coming hours as a list (agenda tab) and the weather of every region slot by
// slot (weather timeline tab), with calendar export and the search for the next stretch of a
// weather. A normal window; it only asks the engine and the weather functions and sets texts.
class PlannerWindow : public QWidget
{
    Q_OBJECT
  public:
    using ModelFactory = std::function<COrvaneWeather *(int regionId)>;

    struct Sources {
        ScheduleTables tables;
        // The corrected clock the rows count by, and the selector's job.
        std::function<QDateTime()> scheduleNow;
        std::function<int()> chosenJob;
        // Makes the weather model of a region id; empty for the real one.
        ModelFactory makeModel;
        // Asks where to save the calendar file (the suggested name given); empty for the
        // toolkit's save dialog. An empty answer cancels.
        std::function<QString(QWidget *parent, const QString &suggested)> chooseFile;
        // Where the window's size and tab are kept between runs (the timer's settings); may be
        // null. Set when the window hides or goes.
        SettingsStore *settings = nullptr;
    };

    explicit PlannerWindow(Sources sources, QWidget *parent = nullptr);
    ~PlannerWindow() override;

    enum Tab { AgendaTab = 0, TimelineTab = 1 };

    // Builds both tabs anew for the present instant.
    void refresh();

    // The agenda as the filters show it, and what the export button writes: the kinds shown,
    // over the export span from now, with a reminder on the chosen job's starts.
    const QList<AgendaEntry> &shownEntries() const;
    QList<AgendaEntry> exportedEntries() const;
    QByteArray calendarFile(const QList<AgendaEntry> &entries) const;

    // Finds the next stretch of the chosen weather and shows it; the result label says what.
    void searchWeather();

  protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

  private:
    QWidget *buildAgendaTab();
    QWidget *buildTimelineTab();
    void fillAgenda();
    void fillTimeline();
    void showSummary(const QDateTime &now);
    void exportCalendar();
    unsigned chosenFilter() const;
    void restoreLook();
    void storeLook();
    QIcon weatherIcon(int type, bool day, int rainLevel);

    Sources sources;
    QList<COrvaneWeather *> models;
    QDateTime agendaFrom;
    QHash<quint64, QIcon> iconCache;
    QBasicTimer tickTimer;

    QTabWidget *tabs = nullptr;
    QComboBox *spanCombo = nullptr;
    QCheckBox *moongateCheck = nullptr;
    QCheckBox *transformationCheck = nullptr;
    QCheckBox *jobsCheck = nullptr;
    QCheckBox *chosenJobCheck = nullptr;
    QCheckBox *dorrikCheck = nullptr;
    QCheckBox *weekdayCheck = nullptr;
    QComboBox *exportSpanCombo = nullptr;
    QComboBox *reminderCombo = nullptr;
    QLabel *exportResult = nullptr;
    QPushButton *exportButton = nullptr;
    AgendaModel *agendaModel = nullptr;
    QTableView *agendaTable = nullptr;
    QLabel *agendaSummary = nullptr;

    QComboBox *slotCombo = nullptr;
    QTableWidget *timelineTable = nullptr;
    QComboBox *searchRegionCombo = nullptr;
    QComboBox *searchWeatherCombo = nullptr;
    QSpinBox *searchSlotsSpin = nullptr;
    QPushButton *searchButton = nullptr;
    QLabel *searchResult = nullptr;
    qint64 timelineFirstSlot = 0;
};
