/*
 * Runs the whole application against a temporary data folder holding a generated Sequence.lua and
 * the sample weathercommon.xml, then edits those files on disk and waits with the QTRY macros
 * until the reload shows in the job list, the planner, the timeline, the tray tooltip or the
 * loaded climates. An edit is made either in place or as an atomic save, the two ways editors
 * write files. What the player is told is read from the requests collected in folder->boxes:
 * problems() keeps the warnings and boxShown() tells whether any request went to a box rather than
 * to the tray. Tests that need a fixed time pin it with Clock::setNowForTesting, and cleanup
 * clears it before the folder goes, so each test starts from the two-job schedule that init
 * writes.
 */
#include "app/timerapp.h"
#include "components/orvaneweather.h"
#include "data/gamedata.h"
#include "data/sequenceloader.h"
#include "engine/agenda.h"
#include "engine/clock.h"
#include "tests/support/datafolder.h"
#include "ui/plannerwindow.h"
#include "ui/widget.h"
#include "weather/forecast.h"
#include "weather/regions.h"
#include "weather/timeline.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>

#include <algorithm>
#include <memory>

namespace
{

// Monday 7 December 2026, 00:08:00 in Seoul: Velde second 480 of a Velde day.
const QDateTime kMonday(QDate(2026, 12, 7), QTime(0, 8), QTimeZone("Asia/Seoul"));

} // namespace

// The timer window takes a saved edit of Sequence.lua without a restart, keeps the running
// schedule when the edit is broken and says why without blocking.
class DataReloadTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // A fresh folder for every test, with the bundled climates and a schedule of two jobs, one
    // with clock-style times and one with plain numbers.
    void init();
    void cleanup();

    void editInPlaceShowsAndKeepsTheChosenJob();
    void atomicSaveShowsToo();
    void badEditKeepsTheRunningScheduleAndSaysWhy();
    void removedJobFallsBackToTheFirst();
    void trayItemReloadsAtOnce();
    void brokenClimateFileIsToldOnceWithoutBlocking();
    void climateEditsTakeEffectAndBadOnesAreKeptOut();
    void plannerFollowsAReloadedSchedule_data();
    void plannerFollowsAReloadedSchedule();
    void plannerTimelineFollowsReloadedClimates();
    void trayToolTipFollowsAReloadedSchedule();

  private:
    // Wraps the given job tables in a complete Sequence.lua; atomically writes a temporary file
    // and renames it over, otherwise the file is truncated and rewritten in place.
    void writeSchedule(const QByteArray &jobs, bool atomically = false) const;
    // The bundled climates with `from` replaced by `to` once.
    void writeClimates(const QByteArray &from, const QByteArray &to) const;
    // Found by object name; null if the widget is renamed.
    static QComboBox *jobCombo(Widget &w) { return w.findChild<QComboBox *>("jobCombo"); }
    static QStringList items(QComboBox *combo);
    // Opens the planner from the tray menu, as the player does.
    static PlannerWindow *openPlanner(Widget &w);
    // The jobs the planner lists.
    static QSet<QString> plannedJobs(const PlannerWindow &planner);
    // What the player was told went wrong, in a box or in the tray's balloon: Windows always has
    // a tray, the offscreen platform of the other tests never.
    QList<MessageBoxes::Request> problems() const;
    // Whether a box, of any kind, came up.
    bool boxShown() const;

    // Held by pointer so init can make a fresh folder and cleanup can remove it after each test.
    std::unique_ptr<TestDataFolder> folder;
};

void DataReloadTest::init()
{
    folder = std::make_unique<TestDataFolder>();
    QVERIFY(folder->isValid());
    QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"), "weathercommon.xml"));
    writeSchedule("{ n = \"방앗간\", s = \"06:30\", e = \"10:30\" }, "
                  "{ n = \"빵집\", s = 810, e = 1350 }");
}

void DataReloadTest::cleanup()
{
    // Cleared first so a pinned time cannot leak into the next test.
    Clock::setNowForTesting({});
    folder.reset();
}

void DataReloadTest::writeSchedule(const QByteArray &jobs, bool atomically) const
{
    const QByteArray source =
        "encoding = \"UTF-8\"\n"
        "tivraSequence = { \"물안개 제단\" }\n"
        "moongateSequence = { \"은빛호수\", \"바람언덕\" }\n"
        "arbeitSequence = { " +
        jobs +
        " }\n"
        "weekdayEffectsName = { \"일\", \"월\", \"화\", \"수\", \"목\", \"금\", \"토\" }\n"
        "weekdayEffectsContent = { \"가\", \"나\", \"다\", \"라\", \"마\", \"바\", \"사\" }\n"
        "weekdayEffectsAdvance = { \"가\", \"나\", \"다\", \"라\", \"마\", \"바\", \"사\" }\n"
        "dorrikSequence = { \"풍차 앞\" }\n";
    const QString path = folder->filePath("Sequence.lua");
    if (atomically) {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
        QVERIFY(file.commit());
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(source);
    }
}

void DataReloadTest::writeClimates(const QByteArray &from, const QByteArray &to) const
{
    // Always starts from the bundled file, not from the folder's copy, so a second call replaces
    // the original text again; in the climate test the bad edit changes weight 40, not the 90
    // written before.
    QFile sample(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    QByteArray content = sample.readAll();
    // Only the first match is replaced; a `from` that is not found fails the test.
    const qsizetype at = content.indexOf(from);
    QVERIFY(at >= 0);
    content.replace(at, from.size(), to);
    QSaveFile file(folder->filePath("weathercommon.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.commit());
}

QStringList DataReloadTest::items(QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Triggers the planner action in the tray menu, then returns the first visible top-level
// PlannerWindow, or null if none is visible.
PlannerWindow *DataReloadTest::openPlanner(Widget &w)
{
    for (QAction *action : w.findChild<QMenu *>("trayMenu")->actions())
        if (action->objectName() == QStringLiteral("plannerAction"))
            action->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *planner = qobject_cast<PlannerWindow *>(top); planner && planner->isVisible())
            return planner;
    return nullptr;
}

// Only job start and end entries count, and the set keeps each job name once however many times it
// recurs.
QSet<QString> DataReloadTest::plannedJobs(const PlannerWindow &planner)
{
    QSet<QString> jobs;
    for (const AgendaEntry &entry : planner.shownEntries())
        if (entry.kind == AgendaKind::JobStarts || entry.kind == AgendaKind::JobEnds)
            jobs.insert(entry.subject);
    return jobs;
}

// Keeps every request whose icon is not Information, wherever it was shown.
QList<MessageBoxes::Request> DataReloadTest::problems() const
{
    QList<MessageBoxes::Request> warnings;
    for (const MessageBoxes::Request &request : std::as_const(folder->boxes))
        if (request.icon != QMessageBox::Information)
            warnings.append(request);
    return warnings;
}

// True for any request not sent to the tray, warning or information alike.
bool DataReloadTest::boxShown() const
{
    return std::any_of(folder->boxes.cbegin(), folder->boxes.cend(),
                       [](const MessageBoxes::Request &request) { return !request.inTray; });
}

void DataReloadTest::editInPlaceShowsAndKeepsTheChosenJob()
{
    TimerApp app;
    Widget &w = app.window();
    QVERIFY(w.startupOk);
    QComboBox *jobs = jobCombo(w);
    // The second job is chosen; the edit puts a new job in front, so it moves to index 2 and must
    // still be the current one.
    jobs->setCurrentIndex(1);
    writeSchedule("{ n = \"양치기\", s = 540, e = 1080 }, "
                  "{ n = \"방앗간\", s = \"06:30\", e = \"10:30\" }, "
                  "{ n = \"빵집\", s = 810, e = 1350 }");
    // Waits for the watcher to settle and the reload to reach the combo.
    QTRY_COMPARE(items(jobs), QStringList({"양치기", "방앗간", "빵집"}));
    QCOMPARE(jobs->currentText(), QStringLiteral("빵집"));
    QVERIFY(problems().isEmpty() && !boxShown()); // a good edit interrupts nobody
    // The status label is only filled on refresh, so it is refreshed before being read.
    w.refresh();
    QVERIFY(w.findChild<QLabel *>("jobStatusLabel")->text().contains(QStringLiteral("중")));
}

void DataReloadTest::atomicSaveShowsToo()
{
    TimerApp app;
    Widget &w = app.window();
    QComboBox *jobs = jobCombo(w);
    // The atomic save replaces the watched file; the in-place edit after it must still be seen.
    writeSchedule("{ n = \"여관\", s = \"18:00\", e = \"23:30\" }", true);
    QTRY_COMPARE(items(jobs), QStringList({"여관"}));
    // The file renamed into place is watched in its turn.
    writeSchedule("{ n = \"도서관\", s = 720, e = 1260 }");
    QTRY_COMPARE(items(jobs), QStringList({"도서관"}));
}

void DataReloadTest::badEditKeepsTheRunningScheduleAndSaysWhy()
{
    TimerApp app;
    Widget &w = app.window();
    QComboBox *jobs = jobCombo(w);
    jobs->setCurrentIndex(1);
    // A start time that is no time at all makes the whole reload fail.
    writeSchedule("{ n = \"여관\", s = \"아홉시\", e = \"23:30\" }");
    QTRY_COMPARE(problems().size(), 1);
    QVERIFY(!problems()[0].modal);
    // The title depends on where the warning went: the window title in a tray balloon, otherwise
    // the box's own title.
    QCOMPARE(problems()[0].title, problems()[0].inTray ? w.windowTitle() : QStringLiteral("확인"));
    QVERIFY(problems()[0].text.contains(QStringLiteral("이전 일정을 그대로")));
    // The details name the line, the job and the field at fault; on failure they are printed.
    QVERIFY2(problems()[0].details.contains(QStringLiteral("4번째 줄")) &&
                 problems()[0].details.contains(QStringLiteral("여관")) &&
                 problems()[0].details.contains(QStringLiteral("시작(s)")),
             qPrintable(problems()[0].details));
    // The old schedule stays, with the player's choice still at index 1.
    QCOMPARE(items(jobs), QStringList({"방앗간", "빵집"}));
    QCOMPARE(jobs->currentIndex(), 1);
    w.refresh();
    QCOMPARE(w.findChild<QLabel *>("dorrikLabel")->text().contains(QStringLiteral("풍차 앞")),
             true);

    // Fixed, it takes effect after all.
    writeSchedule("{ n = \"여관\", s = \"09:00\", e = \"23:30\" }");
    QTRY_COMPARE(items(jobs), QStringList({"여관"}));
    // Still one problem: a good edit adds no message.
    QCOMPARE(problems().size(), 1);
}

void DataReloadTest::removedJobFallsBackToTheFirst()
{
    TimerApp app;
    Widget &w = app.window();
    QComboBox *jobs = jobCombo(w);
    jobs->setCurrentIndex(1);
    // The chosen job at index 1 is gone; the name at the new index 1 is a different job, yet the
    // choice falls back to index 0, so it follows names, not positions.
    writeSchedule("{ n = \"여관\", s = 1620, e = 2115 }, { n = \"방앗간\", s = 585, e = 945 }");
    QTRY_COMPARE(items(jobs), QStringList({"여관", "방앗간"}));
    QCOMPARE(jobs->currentIndex(), 0);
}

void DataReloadTest::trayItemReloadsAtOnce()
{
    TimerApp app;
    Widget &w = app.window();
    auto *reload = w.findChild<QAction *>("reloadDataAction");
    QVERIFY(reload);
    QCOMPARE(reload->text(), QStringLiteral("데이터 다시 읽기"));
    writeSchedule("{ n = \"대장간\", s = 1080, e = 1620 }");
    // Triggered before the watcher settles and checked without waiting, so the action reloads at
    // once.
    reload->trigger(); // before the watcher has settled
    QCOMPARE(items(jobCombo(w)), QStringList({"대장간"}));

    writeSchedule("{ n = \"대장간\" s = 1080 }");
    reload->trigger();
    QCOMPARE(problems().size(), 1);
    QVERIFY2(problems()[0].details.contains(QStringLiteral("4번째 줄")),
             qPrintable(problems()[0].details));
    QCOMPARE(items(jobCombo(w)), QStringList({"대장간"}));
}

void DataReloadTest::brokenClimateFileIsToldOnceWithoutBlocking()
{
    // Written before the app starts, so the broken file is met at startup.
    writeClimates("maxLevel=\"6\"/>", "maxLevel=\"6\">"); // a tag left open
    TimerApp app;
    Widget &w = app.window();
    // Broken climates do not fail the startup.
    QVERIFY(w.startupOk);
    QCOMPARE(problems().size(), 1);
    QVERIFY(!problems()[0].modal);
    QVERIFY(problems()[0].text.startsWith(QStringLiteral("날씨파일[weathercommon.xml]에 오류가")));
    // The details give both a line and a column number.
    QVERIFY2(problems()[0].details.contains(QRegularExpression("\\d+번째 줄 \\d+번째 칸")),
             qPrintable(problems()[0].details));
    w.refresh();
    // A refresh does not tell the same problem again.
    QCOMPARE(problems().size(), 1);
}

void DataReloadTest::climateEditsTakeEffectAndBadOnesAreKeptOut()
{
    TimerApp app;
    GameData &data = app.gameData();
    // The bundled climates give the first climate's clear weight 40.
    QCOMPARE(data.climates()[0].weight[COrvaneWeather::Clear], 40);
    writeClimates("<clear weight=\"40\" run=\"8\"/>", "<clear weight=\"90\" run=\"8\"/>");
    QTRY_COMPARE(data.climates()[0].weight[COrvaneWeather::Clear], 90);
    QVERIFY(problems().isEmpty() && !boxShown());

    writeClimates("<clear weight=\"40\" run=\"8\"/>", "<clear weight=\"70\" run=\"8\">");
    QTRY_COMPARE(problems().size(), 1);
    QVERIFY(!problems()[0].modal);
    QVERIFY(problems()[0].text.contains(QStringLiteral("이전 날씨를 그대로")));
    QVERIFY2(problems()[0].details.contains(QStringLiteral("번째 칸")),
             qPrintable(problems()[0].details));
    // The rejected edit leaves the 90 from the good edit in place.
    QCOMPARE(data.climates()[0].weight[COrvaneWeather::Clear], 90);
}

void DataReloadTest::plannerFollowsAReloadedSchedule_data()
{
    QTest::addColumn<bool>("openDuringTheEdit");
    QTest::newRow("planner open") << true;
    QTest::newRow("planner opened again after it") << false;
}

// The open planner (or the one opened again) lists the edited jobs at once, in the tab, span and
// filters the player left, and its calendar file carries them.
void DataReloadTest::plannerFollowsAReloadedSchedule()
{
    QFETCH(bool, openDuringTheEdit);
    // Time pinned to kMonday so the planner's entries can be rebuilt below from the same moment.
    Clock::setNowForTesting([] { return kMonday; });
    TimerApp app;
    Widget &w = app.window();
    QVERIFY(w.startupOk);
    PlannerWindow *planner = openPlanner(w);
    QVERIFY(planner);
    QCOMPARE(plannedJobs(*planner), QSet<QString>({"방앗간", "빵집"}));
    auto *tabs = planner->findChild<QTabWidget *>("plannerTabs");
    auto *span = planner->findChild<QComboBox *>("agendaSpanCombo");
    auto *dorrik = planner->findChild<QCheckBox *>("dorrikFilter");
    // The player's choices here must survive the reload: timeline tab, the 24-hour span and the
    // dorrik filter off.
    tabs->setCurrentIndex(PlannerWindow::TimelineTab);
    span->setCurrentIndex(2); // 24 hours
    dorrik->setChecked(false);
    if (!openDuringTheEdit)
        planner->close();

    writeSchedule("{ n = \"양치기\", s = 540, e = 1080 }, { n = \"빵집\", s = 810, e = 1350 }");
    // The watcher settles for a moment: the planner follows well within two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(items(jobCombo(w)), QStringList({"양치기", "빵집"}), 2000);
    if (!openDuringTheEdit)
        QCOMPARE(openPlanner(w), planner);
    QCOMPARE(plannedJobs(*planner), QSet<QString>({"양치기", "빵집"}));
    // Rebuilt from the file now on disk, for 24 hours from kMonday with everything but dorrik, the
    // same span and filters set in the planner.
    const QList<AgendaEntry> expected =
        buildAgenda(loadSequenceFile(folder->filePath("Sequence.lua")).tables, kMonday, 24 * 3600,
                    0, AgendaEverything & ~AgendaDorrik);
    QCOMPARE(planner->shownEntries().size(), expected.size());
    QCOMPARE(tabs->currentIndex(), int(PlannerWindow::TimelineTab));
    QCOMPARE(span->currentIndex(), 2);
    QVERIFY(!dorrik->isChecked());
    const QList<AgendaEntry> exported = planner->exportedEntries();
    const QByteArray calendar = planner->calendarFile(exported);
    QVERIFY(calendar.contains(QStringLiteral("양치기").toUtf8()));
    QVERIFY(!calendar.contains(QStringLiteral("방앗간").toUtf8()));
    // One calendar event per exported entry; the removed job is in none of them.
    QCOMPARE(calendar.count("BEGIN:VEVENT"), exported.size());
}

// The timeline shows the weather of the climates read again, without being closed.
void DataReloadTest::plannerTimelineFollowsReloadedClimates()
{
    // Time pinned so the timeline and the expected forecast start from the same moment.
    Clock::setNowForTesting([] { return kMonday; });
    TimerApp app;
    Widget &w = app.window();
    GameData &data = app.gameData();
    PlannerWindow *planner = openPlanner(w);
    QVERIFY(planner);
    auto *timeline = planner->findChild<QTableWidget *>("timelineTable");
    // Reads the accessible text of each cell in the first row, the first region's weather.
    const auto firstRow = [timeline] {
        QStringList cells;
        for (int column = 0; column < timeline->columnCount(); ++column)
            cells.append(timeline->item(0, column)->data(Qt::AccessibleTextRole).toString());
        return cells;
    };
    const QStringList before = firstRow();
    // Region 1 turns overcast: only its forced showers and storms break the clouds.
    writeClimates("<clear weight=\"40\" run=\"8\"/>", "<clear weight=\"0\" run=\"8\"/>");
    QTRY_COMPARE_WITH_TIMEOUT(data.climates()[0].weight[COrvaneWeather::Clear], 0, 2000);
    const QStringList after = firstRow();
    QVERIFY(after != before);
    // Region 1 is forecast from the first climate, matching the timeline's first row.
    COrvaneWeather expected(1, data.climates()[0]);
    const QList<TimelineCell> cells =
        weatherTimeline(&expected, kMonday, int(timeline->columnCount()));
    // Each cell must start with the region label and the weather a fresh forecast gives for that
    // column, and none may read as clear.
    for (int column = 0; column < cells.size(); ++column) {
        QVERIFY2(after[column].startsWith(regionLabels()[0] + QStringLiteral(": ") +
                                          weatherTypeName(cells[column].type)),
                 qPrintable(after[column]));
        QVERIFY(!after[column].startsWith(regionLabels()[0] + QStringLiteral(": 맑음")));
    }
}

// The tray's tooltip names the next notice of the schedule read again.
void DataReloadTest::trayToolTipFollowsAReloadedSchedule()
{
    // Velde second 100 of a Velde day; the chosen job starts at second 200.
    Clock::setNowForTesting([] { return kMonday.addSecs(100 - 480); });
    // Written before the app starts, so the first tooltip already uses this schedule.
    writeSchedule("{ n = \"방앗간\", s = 200, e = 400 }");
    TimerApp app;
    Widget &w = app.window();
    QVERIFY(w.startupOk);
    auto *tray = w.findChild<QSystemTrayIcon *>("trayIcon");
    w.refresh();
    QCOMPARE(tray->toolTip(), QStringLiteral("Orvane 타이머\n다음 알림 (01:40 후): 방앗간 "
                                             "아르바이트가 시작되었습니다."));
    // The new job starts at second 300, 200 seconds away, shown as 03:20; the action reloads at
    // once and refresh updates the tooltip.
    writeSchedule("{ n = \"양치기\", s = 300, e = 400 }");
    w.findChild<QAction *>("reloadDataAction")->trigger();
    w.refresh();
    QCOMPARE(tray->toolTip(), QStringLiteral("Orvane 타이머\n다음 알림 (03:20 후): 양치기 "
                                             "아르바이트가 시작되었습니다."));
}

QTEST_MAIN(DataReloadTest)
#include "tst_datareload.moc"
