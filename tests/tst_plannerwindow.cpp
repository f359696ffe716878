/*
 * Tests the planner window against a pinned clock and a small fixture schedule. The checks cover
 * its agenda rows, filters and spans, the weather timeline cells, the stretch search, the calendar
 * export and its failure, the remembered size and tab, and agreement between its countdowns and
 * the rows of the running timer reached through the tray menu. init pins Clock to kNow and loads
 * the fixture tables and built-in climates into the shared GameData; cleanup drops the
 * RegionWeather and clears the clock override. makeWindow wires PlannerWindow::Sources to that
 * data. Each test compares what the window shows with a result computed separately, through
 * buildAgenda, weatherTimeline or findWeatherStretch on the same inputs. Tests that start a
 * TimerApp first copy the sample files into a TestDataFolder.
 */
#include "app/timerapp.h"
#include "components/orvaneweather.h"
#include "data/gamedata.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/agenda.h"
#include "engine/clock.h"
#include "tests/support/datafolder.h"
#include "ui/messageboxes.h"
#include "ui/plannerwindow.h"
#include "ui/widget.h"
#include "weather/forecast.h"
#include "weather/regions.h"
#include "weather/regionweather.h"
#include "weather/timeline.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

namespace
{

// Monday 7 December 2026, 00:08:00 in Seoul: two minutes before the transformation time.
const QDateTime kNow(QDate(2026, 12, 7), QTime(0, 8), QTimeZone("Asia/Seoul"));

// Builds the same tables on every call, so a test can rebuild the expected agenda with buildAgenda
// without going through the window. The arbeit order sets the chosenJob index: 0 is the bakery, 1
// the lighthouse.
ScheduleTables fixtureTables()
{
    ScheduleTables tables;
    tables.moongateSequence = {"은모래항", "얼음골", "바람고개"};
    tables.dorrikSequence = {"광장", "부두"};
    ArbeitEntry bakery{QStringLiteral("빵집"), 810, 1200};
    ArbeitEntry lighthouse{QStringLiteral("등대지기"), 0, 540};
    tables.arbeitSequence = {bakery, lighthouse};
    for (int i = 0; i < 7; ++i) {
        tables.weekdayEffectsName << QStringLiteral("효과 %1").arg(i);
        tables.weekdayEffectsContent << QStringLiteral("내용 %1").arg(i);
        // Each of the seven weekday entries gets an empty advance text.
        tables.weekdayEffectsAdvance << QString();
    }
    return tables;
}

template <typename T> T *child(QWidget &window, const char *name)
{
    // A missing widget gives nullptr and a warning naming it, which shows in the test log before
    // the caller uses the pointer.
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// "MM:SS" in a row's countdown: "X - 열림 (09:06 후 닫힘)" gives 546.
int rowCountdown(const QString &text)
{
    // Takes the five characters before the first " 후". In the example, those are "09:06", which
    // split into 9 * 60 + 6 = 546. Any hours part in front is never read, so a caller holding
    // "00:15:26 후" cuts it to "15:26 후" first.
    const int at = text.indexOf(QStringLiteral(" 후"));
    const QStringList parts = text.mid(at - 5, 5).split(QLatin1Char(':'));
    return parts.value(0).toInt() * 60 + parts.value(1).toInt();
}

} // namespace

// The planner as a player meets it: the coming hours, the filters, the weather of every region,
// the search, the calendar file, and the tray item that opens it.
class PlannerWindowTest : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void agendaListsTheComingHours();
    void filtersNarrowTheList();
    void timelineNamesEveryCell();
    void searchFindsTheNextStretch();
    void exportWritesTheCalendarFile();
    void exportFailureIsReported();
    void remembersSizeAndTab();
    void trayItemOpensItInAgreementWithTheRows();
    void countdownsReadTheRowsSecond_data();
    void countdownsReadTheRowsSecond();
    void countFollowsPassingEntries();
    void exportDefaultsToTheNextDayWithTheChosenJobsReminder();

  private:
    // chosenJob is the arbeit index the window marks as chosen.
    std::unique_ptr<PlannerWindow> makeWindow(int chosenJob = 0);

    // Shared by every test and loaded again in init, so one test's changes do not reach the next.
    GameData data;
    // Built on data in init and destroyed in cleanup, before the clock override is cleared.
    std::unique_ptr<RegionWeather> weather;
};

void PlannerWindowTest::init()
{
    // Every Clock::now call returns kNow until a test moves it, so times and countdowns are exact.
    Clock::setNowForTesting([] { return kNow; });
    data.useSchedule(fixtureTables());
    data.useClimates(builtInClimates());
    // Made only after data holds both the schedule and the climates.
    weather = std::make_unique<RegionWeather>(&data);
}

void PlannerWindowTest::cleanup()
{
    weather.reset();
    // An empty function clears the override.
    Clock::setNowForTesting({});
}

std::unique_ptr<PlannerWindow> PlannerWindowTest::makeWindow(int chosenJob)
{
    PlannerWindow::Sources sources;
    sources.data = &data;
    sources.weather = weather.get();
    // Both sources are called when the window needs them, so a clock moved later in a test is seen
    // by the window.
    sources.scheduleNow = [] { return Clock::now(); };
    sources.chosenJob = [chosenJob] { return chosenJob; };
    return std::make_unique<PlannerWindow>(std::move(sources));
}

void PlannerWindowTest::agendaListsTheComingHours()
{
    // Index 1 marks the lighthouse job as chosen.
    auto window = makeWindow(1);
    QVERIFY(!window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->windowTitle(), QStringLiteral("일정표"));
    auto *tabs = child<QTabWidget>(*window, "plannerTabs");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("일정"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("날씨 타임라인"));

    // Six hours in seconds with chosen job 1, the window's span and marking. Only the row count is
    // compared with it.
    const QList<AgendaEntry> expected = buildAgenda(fixtureTables(), kNow, 6 * 3600, 1);
    const QAbstractItemModel *table = child<QTableView>(*window, "agendaTable")->model();
    const auto cell = [table](int row, int column, int role = Qt::DisplayRole) {
        return table->index(row, column).data(role);
    };
    QCOMPARE(table->rowCount(), expected.size());
    // The first entry is the transformation, one minute after kNow.
    QCOMPARE(cell(0, 0).toString(), QStringLiteral("12/07 00:09:00"));
    QCOMPARE(cell(0, 1).toString(), QStringLiteral("Velde 06:00"));
    QCOMPARE(cell(0, 2).toString(), QStringLiteral("00:01:00 후"));
    QCOMPARE(cell(0, 3).toString(), QStringLiteral("변신 시간"));
    QCOMPARE(table->headerData(2, Qt::Horizontal).toString(), QStringLiteral("남은 시간"));
    // The chosen job's rows are marked, in the text and for a screen reader.
    QCOMPARE(cell(1, 3).toString(), QStringLiteral("등대지기 아르바이트 종료 (선택)"));
    QCOMPARE(cell(1, 0, Qt::AccessibleTextRole).toString(),
             QStringLiteral("등대지기 아르바이트 종료 (선택한 아르바이트), 12/07 00:09:00, "
                            "Velde 06:00, 00:01:00 후"));
    // Only the chosen job's row is bold; the transformation row is not.
    QVERIFY(cell(1, 0, Qt::FontRole).value<QFont>().bold());
    QVERIFY(!cell(0, 0, Qt::FontRole).value<QFont>().bold());

    // A minute on, the countdowns follow; once the first entry has passed, it leaves the list.
    Clock::setNowForTesting([] { return kNow.addSecs(59); });
    // Waits just over a second so a tick can pass before the window is shown; QTRY then retries
    // until the table catches up.
    QTest::qWait(1100); // one tick of the shown window
    window->show();
    // At kNow + 59 the entry at kNow + 60 is one second away.
    QTRY_COMPARE(cell(0, 2).toString(), QStringLiteral("00:00:01 후"));
    // At kNow + 61 the transformation and the lighthouse job's end have both passed, so the
    // moongate closing moves to the top.
    Clock::setNowForTesting([] { return kNow.addSecs(61); });
    QTRY_COMPARE(cell(0, 3).toString(), QStringLiteral("문게이트 닫힘: 은모래항"));
}

void PlannerWindowTest::filtersNarrowTheList()
{
    auto window = makeWindow(0);
    const QAbstractItemModel *table = child<QTableView>(*window, "agendaTable")->model();
    const auto titles = [table] {
        QStringList list;
        for (int row = 0; row < table->rowCount(); ++row)
            list << table->index(row, 3).data().toString();
        return list;
    };
    // Only the moongate filter stays on.
    for (const char *name : {"transformationFilter", "jobsFilter", "dorrikFilter", "weekdayFilter"})
        child<QCheckBox>(*window, name)->setChecked(false);
    for (const QString &title : titles())
        QVERIFY2(title.startsWith(QStringLiteral("문게이트")), qPrintable(title));
    // 20 rows in ten Velde days gives two moongate entries a day.
    QCOMPARE(titles().size(), 20); // six hours hold ten Velde days

    child<QCheckBox>(*window, "moongateFilter")->setChecked(false);
    child<QCheckBox>(*window, "jobsFilter")->setChecked(true);
    // With chosen job 0 and the chosen-job filter on, only bakery rows stay.
    child<QCheckBox>(*window, "chosenJobFilter")->setChecked(true);
    QVERIFY(!titles().isEmpty());
    for (const QString &title : titles())
        QVERIFY2(title.startsWith(QStringLiteral("빵집")), qPrintable(title));

    child<QComboBox>(*window, "agendaSpanCombo")->setCurrentIndex(4); // seven days
    // Seven days at forty bakery runs a day, each with a start and an end, gives 560 rows.
    QCOMPARE(titles().size(), 7 * 40 * 2);
    // The last entry falls before the end of the seven-day span.
    QVERIFY(window->shownEntries().last().at < kNow.addDays(7));

    child<QCheckBox>(*window, "jobsFilter")->setChecked(false);
    // Moongate and jobs are now both off as well, so nothing remains: the summary says so and
    // export is disabled.
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(child<QLabel>(*window, "agendaSummary")->text(),
             QStringLiteral("이 기간에 일정이 없습니다."));
    QVERIFY(!child<QPushButton>(*window, "exportButton")->isEnabled());
}

void PlannerWindowTest::timelineNamesEveryCell()
{
    auto window = makeWindow();
    auto *table = child<QTableWidget>(*window, "timelineTable");
    const QStringList regions = regionLabels();
    // One row per region, twelve in all.
    QCOMPARE(table->rowCount(), 12);
    QCOMPARE(table->columnCount(), kTimelineDefaultSlots);
    for (int row = 0; row < 12; ++row)
        QCOMPARE(table->verticalHeaderItem(row)->data(Qt::AccessibleTextRole).toString(),
                 regions[row]);
    // The first column is headed with the date and the current moment; the next slot starts at
    // 00:20, on the 20-minute step used below.
    QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("12/07\n지금"));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("00:20"));

    // Each cell names its region, the weather the model gives for its slot, and the slot.
    for (int row : {0, 7, 11}) {
        // The model takes the region number, which starts at 1, while table rows start at 0.
        COrvaneWeather model(row + 1);
        // The timeline is built again from the same model and moment for comparison.
        const QList<TimelineCell> cells = weatherTimeline(&model, kNow, kTimelineDefaultSlots);
        for (int column : {0, 1, 35}) {
            const QString name = table->item(row, column)->data(Qt::AccessibleTextRole).toString();
            QVERIFY2(name.startsWith(regions[row] + QStringLiteral(": ") +
                                     weatherTypeName(cells[column].type)),
                     qPrintable(name));
            // Cell starts are seconds since the epoch, shown in kNow's zone.
            const QDateTime start =
                QDateTime::fromSecsSinceEpoch(cells[column].start, kNow.timeZone());
            // A cell's name ends with its slot, from start to start plus 1200 seconds.
            QVERIFY2(name.endsWith(start.toString(QStringLiteral("MM/dd HH:mm")) +
                                   QStringLiteral(" ~ ") +
                                   start.addSecs(1200).toString(QStringLiteral("HH:mm"))),
                     qPrintable(name));
            QCOMPARE(table->item(row, column)->toolTip(), name);
            QVERIFY(!table->item(row, column)->icon().isNull());
        }
    }
    // Index 3 of the span choice widens the table to the largest slot count.
    child<QComboBox>(*window, "timelineSpanCombo")->setCurrentIndex(3);
    QCOMPARE(table->columnCount(), kTimelineMaxSlots);
}

void PlannerWindowTest::searchFindsTheNextStretch()
{
    auto window = makeWindow();
    child<QTabWidget>(*window, "plannerTabs")->setCurrentIndex(PlannerWindow::TimelineTab);
    // Index 7 is the eighth region, the one model 8 covers below.
    child<QComboBox>(*window, "searchRegionCombo")->setCurrentIndex(7);
    child<QComboBox>(*window, "searchWeatherCombo")->setCurrentIndex(3); // 천둥
    // Asks for two slots in a row.
    child<QSpinBox>(*window, "searchSlotsSpin")->setValue(2);
    QTest::mouseClick(child<QPushButton>(*window, "searchButton"), Qt::LeftButton);

    COrvaneWeather model(8);
    // The same search done straight on the model: thunder's bit as the mask, two slots, starting
    // at kNow.
    const WeatherStretch stretch =
        findWeatherStretch(&model, 1u << COrvaneWeather::Thunder, 2, kNow.toSecsSinceEpoch());
    QVERIFY(stretch.found);
    const QString text = child<QLabel>(*window, "searchResult")->text();
    const QDateTime start = QDateTime::fromSecsSinceEpoch(stretch.start, kNow.timeZone());
    QVERIFY2(text.startsWith(regionLabels()[7] + QStringLiteral(" 천둥: ")), qPrintable(text));
    QVERIFY2(text.contains(start.toString(QStringLiteral("MM/dd HH:mm")) + QStringLiteral("부터")),
             qPrintable(text));
    // The stretch is shown in the timeline, widened to reach it if need be.
    auto *table = child<QTableWidget>(*window, "timelineTable");
    QCOMPARE(table->currentRow(), 7);
    // The cell's accessible text after its first ", " is its slot range, which must be the found
    // stretch's first slot.
    QCOMPARE(table->item(table->currentRow(), table->currentColumn())
                 ->data(Qt::AccessibleTextRole)
                 .toString()
                 .section(QStringLiteral(", "), 1),
             start.toString(QStringLiteral("MM/dd HH:mm")) + QStringLiteral(" ~ ") +
                 start.addSecs(1200).toString(QStringLiteral("HH:mm")));
}

void PlannerWindowTest::exportWritesTheCalendarFile()
{
    // dir.boxes collects the message boxes shown during the test; an empty list at the end means
    // no error was reported.
    TestDataFolder dir;
    const QString path = dir.filePath(QStringLiteral("일정.ics"));
    PlannerWindow::Sources sources;
    sources.data = &data;
    sources.weather = weather.get();
    // Returns the path only when the suggested name carries the agenda's start at kNow; any other
    // suggestion gives an empty name, no file is written, and the open below fails.
    sources.chooseFile = [&path](QWidget *, const QString &suggested) {
        // The suggestion names the start of the agenda.
        return suggested.endsWith(QStringLiteral("orvane-20261207-0008.ics")) ? path : QString();
    };
    PlannerWindow window(std::move(sources));
    // Index 3 is a ten-minute reminder.
    child<QComboBox>(window, "reminderCombo")->setCurrentIndex(3); // 10 minutes
    QTest::mouseClick(child<QPushButton>(window, "exportButton"), Qt::LeftButton);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ics = file.readAll();
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    const QList<AgendaEntry> exported = window.exportedEntries();
    // One VEVENT per exported entry.
    QCOMPARE(ics.count("BEGIN:VEVENT"), exported.size());
    const auto chosenStarts = std::count_if(exported.begin(), exported.end(), [](const auto &e) {
        return e.chosen && e.kind == AgendaKind::JobStarts;
    });
    QVERIFY(chosenStarts > 0);
    // A reminder goes only on starts of the chosen job, one trigger each.
    QCOMPARE(ics.count("TRIGGER:-PT10M"), chosenStarts);
    QVERIFY(dir.boxes.isEmpty());
}

void PlannerWindowTest::exportFailureIsReported()
{
    TestDataFolder dir;
    PlannerWindow::Sources sources;
    sources.data = &data;
    sources.weather = weather.get();
    // A folder that does not exist, so the file cannot be saved.
    sources.chooseFile = [](QWidget *, const QString &) {
        return QStringLiteral("/nonexistent-folder/일정.ics");
    };
    PlannerWindow window(std::move(sources));
    QTest::mouseClick(child<QPushButton>(window, "exportButton"), Qt::LeftButton);
    // The failure shows exactly one box, an error titled "오류".
    QCOMPARE(dir.boxes.size(), 1);
    QCOMPARE(dir.boxes[0].title, QStringLiteral("오류"));
    QVERIFY(dir.boxes[0].text.startsWith(QStringLiteral("달력 파일을 저장하지 못했습니다.")));
}

void PlannerWindowTest::remembersSizeAndTab()
{
    QTemporaryDir dir;
    // A temporary file, so the window reads and writes its own keys there.
    SettingsStore settings(dir.filePath(QStringLiteral("OrvaneTimer.ini")));
    const auto open = [this, &settings] {
        PlannerWindow::Sources sources;
        sources.data = &data;
        sources.weather = weather.get();
        sources.settings = &settings;
        return std::make_unique<PlannerWindow>(std::move(sources));
    };

    auto first = open();
    // The size the window takes when nothing is stored; the third window must fall back to it.
    const QSize fitted = first->size();
    QCOMPARE(child<QTabWidget>(*first, "plannerTabs")->currentIndex(), 0);
    first->resize(700, 500);
    child<QTabWidget>(*first, "plannerTabs")->setCurrentIndex(PlannerWindow::TimelineTab);
    // Destroying the window writes its width and tab to the store.
    first.reset();
    QCOMPARE(settings.value(PlannerKeys::width), 700);
    QCOMPARE(settings.value(PlannerKeys::tab), 1);
    // The four specified choices stay as they were: none written.
    QVERIFY(!settings.contains(GlobalKeys::arbeit));

    auto second = open();
    QCOMPARE(second->size(), QSize(700, 500));
    QCOMPARE(child<QTabWidget>(*second, "plannerTabs")->currentIndex(), 1);
    second.reset();

    // Values no window could have fall back to the fitted size and the first tab.
    settings.setValue(PlannerKeys::width, -5);
    // The width of -5 set just above and a tab index past the two tabs are both values no window
    // could have.
    settings.setValue(PlannerKeys::tab, 7);
    auto third = open();
    QCOMPARE(third->size(), fitted);
    QCOMPARE(child<QTabWidget>(*third, "plannerTabs")->currentIndex(), 0);
}

// Opened from the tray of the running timer, the planner counts down to the same instants as the
// main window's rows at the same moment.
void PlannerWindowTest::trayItemOpensItInAgreementWithTheRows()
{
    TestDataFolder dir;
    // The sample weather and sequence files the timer needs for a good start.
    for (const char *name : {"weathercommon.xml", "Sequence.lua"})
        QVERIFY(dir.copy(QStringLiteral(SAMPLE_DIR "/") + QString::fromLatin1(name),
                         QString::fromLatin1(name)));

    // Each offset starts a fresh timer at a different moment, so the rows are compared in
    // different states.
    for (qint64 offset : {qint64(0), qint64(700), qint64(1700), qint64(2150)}) {
        Clock::setNowForTesting([offset] { return kNow.addSecs(offset); });
        TimerApp app;
        Widget &timer = app.window();
        QVERIFY(timer.startupOk);
        // Brings the labels up to the current moment before they are read.
        timer.refresh();
        auto *menu = child<QMenu>(timer, "trayMenu");
        QAction *open = nullptr;
        for (QAction *action : menu->actions())
            if (action->objectName() == QStringLiteral("plannerAction"))
                open = action;
        QVERIFY(open);
        QCOMPARE(open->text(), QStringLiteral("일정표(&P)"));
        open->trigger();
        PlannerWindow *planner = nullptr;
        // The planner opens as a top-level window of its own, so it is looked for among those.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<PlannerWindow *>(top))
                planner = found;
        QVERIFY(planner);
        QVERIFY(planner->isVisible());

        // Returns the first shown entry of either kind, or a default entry when there is none.
        const auto first = [planner](AgendaKind a, AgendaKind b) {
            for (const AgendaEntry &entry : planner->shownEntries())
                if (entry.kind == a || entry.kind == b)
                    return entry;
            return AgendaEntry();
        };
        const QDateTime now = Clock::now();
        const QString gate = child<QLabel>(timer, "moongateLabel")->text();
        const AgendaEntry gateEntry = first(AgendaKind::MoongateOpens, AgendaKind::MoongateCloses);
        // The row's countdown and the planner's entry must be the same number of seconds from now.
        QCOMPARE(now.secsTo(gateEntry.at), rowCountdown(gate));
        if (gate.contains(QStringLiteral("대기")))
            QVERIFY(gate.startsWith(gateEntry.subject + QStringLiteral(" - 대기")));
        const QString dorrik = child<QLabel>(timer, "dorrikLabel")->text();
        // The same kind is passed twice, so only Dorrik moves match.
        const AgendaEntry move = first(AgendaKind::DorrikMoves, AgendaKind::DorrikMoves);
        QCOMPARE(now.secsTo(move.at), rowCountdown(dorrik));
        // The row starts with the entry's detail, and the next label names the entry's subject.
        QVERIFY(dorrik.startsWith(move.detail + QStringLiteral(" - ")));
        QCOMPARE(child<QLabel>(timer, "dorrikNextLabel")->text(),
                 QStringLiteral("→ ") + move.subject);
        const QString job = child<QLabel>(timer, "jobStatusLabel")->text();
        // A job row starting with "진행" compares against the chosen job's end; any other compares
        // against its next start.
        const AgendaKind jobKind =
            job.startsWith(QStringLiteral("진행")) ? AgendaKind::JobEnds : AgendaKind::JobStarts;
        AgendaEntry chosen;
        // !chosen.chosen keeps the first match and ignores the later ones.
        for (const AgendaEntry &entry : planner->shownEntries())
            if (entry.chosen && entry.kind == jobKind && !chosen.chosen)
                chosen = entry;
        QVERIFY(chosen.chosen);
        QCOMPARE(now.secsTo(chosen.at), rowCountdown(job));
    }
    QVERIFY(dir.boxes.isEmpty());
}

void PlannerWindowTest::countdownsReadTheRowsSecond_data()
{
    // Milliseconds past a whole second, spread from 0 to 999.
    QTest::addColumn<int>("msecs");
    QTest::newRow("on the second") << 0;
    QTest::newRow("just after it") << 1;
    QTest::newRow("half way") << 500;
    QTest::newRow("just before the next") << 999;
}

// At an instant between two seconds, the planner's countdown and the row's read the same second.
void PlannerWindowTest::countdownsReadTheRowsSecond()
{
    QFETCH(int, msecs);
    TestDataFolder dir;
    for (const char *name : {"weathercommon.xml", "Sequence.lua"})
        QVERIFY(dir.copy(QStringLiteral(SAMPLE_DIR "/") + QString::fromLatin1(name),
                         QString::fromLatin1(name)));
    // Removes any settings file, so no stored choice changes what the rows show; it is removed
    // again at the end.
    QFile::remove(settingsFilePath());
    // 700 seconds on, plus the row's fraction of a second.
    Clock::setNowForTesting([msecs] { return kNow.addSecs(700).addMSecs(msecs); });
    TimerApp app;
    Widget &timer = app.window();
    QVERIFY(timer.startupOk);
    timer.refresh();
    QAction *open = nullptr;
    for (QAction *action : child<QMenu>(timer, "trayMenu")->actions())
        if (action->objectName() == QStringLiteral("plannerAction"))
            open = action;
    QVERIFY(open);
    open->trigger();
    PlannerWindow *planner = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<PlannerWindow *>(top))
            planner = found;
    QVERIFY(planner);

    const QAbstractItemModel *table = child<QTableView>(*planner, "agendaTable")->model();
    QString shown;
    // The first moongate row's remaining time; the loop stops once one is found.
    for (int row = 0; row < table->rowCount() && shown.isEmpty(); ++row) {
        if (table->index(row, 3).data().toString().startsWith(QStringLiteral("문게이트")))
            shown = table->index(row, 2).data().toString();
    }
    // "00:15:26 후" beside "X - 대기 (15:26 후 열림)".
    QVERIFY(shown.startsWith(QStringLiteral("00:")));
    // mid(3) drops the hours, so rowCountdown reads "MM:SS" before " 후" on both sides. Both must
    // agree for every fraction of a second.
    QCOMPARE(rowCountdown(shown.mid(3)),
             rowCountdown(child<QLabel>(timer, "moongateLabel")->text()));
    QFile::remove(settingsFilePath());
}

void PlannerWindowTest::countFollowsPassingEntries()
{
    auto window = makeWindow(1);
    window->show();
    auto *summary = child<QLabel>(*window, "agendaSummary");
    const auto counted = [summary] {
        // The count is the number in front of "개" in the summary.
        return summary->text().section(QStringLiteral("개"), 0, 0).toInt();
    };
    const int before = counted();
    QCOMPARE(before, window->shownEntries().size());
    // The transformation and the lighthouse job's end, a minute away, pass.
    Clock::setNowForTesting([] { return kNow.addSecs(61); });
    // QTRY waits for the next tick to drop the two entries that passed.
    QTRY_COMPARE(counted(), before - 2);
    QCOMPARE(counted(), window->shownEntries().size());
    // The summary's span now starts at the moved clock, kNow + 61.
    QVERIFY(summary->text().contains(QStringLiteral("12/07 00:09:01부터")));
}

void PlannerWindowTest::exportDefaultsToTheNextDayWithTheChosenJobsReminder()
{
    TestDataFolder dir;
    const QString path = dir.filePath(QStringLiteral("일정.ics"));
    PlannerWindow::Sources sources;
    sources.data = &data;
    sources.weather = weather.get();
    // Index 0 makes the bakery the chosen job.
    sources.chosenJob = [] { return 0; };
    sources.chooseFile = [&path](QWidget *, const QString &) { return path; };
    PlannerWindow window(std::move(sources));
    child<QCheckBox>(window, "weekdayFilter")->setChecked(false);
    QTest::mouseClick(child<QPushButton>(window, "exportButton"), Qt::LeftButton);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString ics = QString::fromUtf8(file.readAll());
    // The next 24 hours of the kinds shown: more than the six hours in view, no weekday.
    const QList<AgendaEntry> day =
        buildAgenda(fixtureTables(), kNow, 24 * 3600, 0, AgendaEverything & ~AgendaWeekday);
    // The export covers more than the six hours shown in the window.
    QVERIFY(day.size() > window.shownEntries().size());
    QCOMPARE(ics.count(QStringLiteral("BEGIN:VEVENT")), day.size());
    QVERIFY(!ics.contains(QStringLiteral("요일 변경")));
    // A five-minute reminder before each start of the bakery job, forty a day, and no other.
    QCOMPARE(ics.count(QStringLiteral("BEGIN:VALARM")), 40);
    QCOMPARE(ics.count(QStringLiteral("TRIGGER:-PT5M")), 40);
    // Each alarm's description is the bakery start title, followed directly by its trigger.
    QCOMPARE(ics.count(QStringLiteral("DESCRIPTION:빵집 아르바이트 시작\r\nTRIGGER")), 40);
    const QString said = child<QLabel>(window, "exportResult")->text();
    // The result label reports how many entries were written.
    QVERIFY2(said.contains(QStringLiteral("%1개").arg(day.size())), qPrintable(said));
    QVERIFY(dir.boxes.isEmpty());
}

QTEST_MAIN(PlannerWindowTest)
#include "tst_plannerwindow.moc"
