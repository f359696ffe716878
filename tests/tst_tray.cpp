/*
 * Drives the timer's main Widget, and sometimes the whole TimerApp, through its tray icon and
 * menu, close question, compact bar, window placement, settings file and update notes, checking
 * both what the player sees and what ends up in the ini file. init() gives each test a fresh
 * TestDataFolder with the sample data files copied in and Cancel as the default answer to any
 * message box; the folder also records every box or balloon raised in boxes. A restart is
 * simulated by letting a Widget die at the end of an inner scope and building another, so whatever
 * the first one wrote on destruction is what the second reads. cleanup() clears each testing hook
 * and deletes leftover update windows so no override or window carries into the next test.
 */
#include "app/timerapp.h"
#include "components/httpinformation.h"
#include "components/windowsystem.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "tests/support/datafolder.h"
#include "tests/support/filewrites.h"
#include "tests/support/loopbackserver.h"
#include "tests/support/savetimer.h"
#include "tests/support/watchdog.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/trayclicks.h"
#include "ui/updateendpoint.h"
#include "ui/updatewindow.h"
#include "ui/widget.h"
#include "weather/weatherwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMoveEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <memory>

// Living in the tray: the icon and its menu, the window modes, the close question, the choices
// kept between runs, and the update notes.
class TrayTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void menuIsBuiltInOrder();

    void settingsAreAppliedAtStart_data();
    void settingsAreAppliedAtStart();
    void outOfRangeIndexesLeaveNoSelectionUntilTheFirstTick();
    void choicesAreSavedWhenTheWindowGoes();
    void exitWritesTheFileOnce_data();
    void exitWritesTheFileOnce();
    void windowLookSurvivesARestartButNotTheTransparentMode();
    void windowPlaceSurvivesARestart();
    void placeOnAScreenThatIsGoneIsBroughtBack();
    void failedStartKeepsEarlierChoices();
    void weatherWindowComingToTheTimersEdgePushesIt();
    void timerOpensClearOfTheWeatherWindow_data();
    void timerOpensClearOfTheWeatherWindow();
    void reportedPlaceIsCheckedWithTheWindowSystem_data();
    void reportedPlaceIsCheckedWithTheWindowSystem();

    void compactBarNamesTheTooltipsNextNotice_data();
    void compactBarNamesTheTooltipsNextNotice();
    void compactBarIsOneFittedLine();
    void compactBarIsRemembered();

    void closeQuestion_data();
    void closeQuestion();
    void yesEndsTheProgramWhileOtherWindowsShow();

    void trayClicksAgainstAHiddenWindow_data();
    void trayClicksAgainstAHiddenWindow();
    void singleClickBringsAShownWindowForward_data();
    void singleClickBringsAShownWindowForward();
    void hidingSaysWhichClickBringsItBack_data();
    void hidingSaysWhichClickBringsItBack();
    void trayItemsBringTheWindowBack();
    void transparentNoticeComesOncePerRun();
    void clickThroughFollowsTheTopmostBox();
    void opacityTouchesOnlyTheMainWindow();
    void weatherItemsDriveTheWeatherWindow();
    void noticeSettingsItemOpensItsWindow();

    void updateAnswerOpensTheNotes();
    void hostileNotesNeverReadThisComputer_data();
    void hostileNotesNeverReadThisComputer();
    void noNotesWithoutAnUpdate_data();
    void noNotesWithoutAnUpdate();
    void closingTheNotesKeepsATrayProgramRunning();

  private:
    // The path is resolved on every call through settingsFilePath(), so it follows whichever data
    // folder init() made current.
    static QString iniPath() { return settingsFilePath(); }
    // A new SettingsStore is opened on each call, so it reflects what is on disk at that moment,
    // typically after a Widget has been destroyed.
    static StoredChoices savedChoices() { return readChoices(SettingsStore(iniPath())); }
    static void writeIni(const QByteArray &content);
    static WeatherWidget *weatherWindow();
    static QList<UpdateWindow *> updateWindows();
    static QAction *action(Widget &w, const char *name);
    static void trayClick(Widget &w, QSystemTrayIcon::ActivationReason reason);
    static bool hasFlag(QWidget *window, Qt::WindowType flag);

    // Recreated in init() and reset in cleanup(), so each test starts from its own copy of the
    // sample data.
    std::unique_ptr<TestDataFolder> folder;
};

// Without this, hiding the last visible window would end QCoreApplication::exec(), and the tests
// that run the event loop depend on only the exit question finishing it.
void TrayTest::initTestCase()
{
    // As the program itself runs: only the quit question ends it.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TrayTest::init()
{
    folder = std::make_unique<TestDataFolder>();
    QVERIFY(folder->isValid());
    // Cancel is the default so that an unexpected question changes nothing; tests that need
    // another reply set answer before triggering.
    folder->answer = QMessageBox::Cancel;
    // The startup reads these two files; failedStartKeepsEarlierChoices removes one of them to
    // force a failed start.
    for (const char *name : {"weathercommon.xml", "Sequence.lua"})
        QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/") + QString::fromLatin1(name),
                             QString::fromLatin1(name)));
}

void TrayTest::cleanup()
{
    // Every static hook is put back before the folder goes, so no overridden clock, tray style,
    // position source or update URL reaches the next test.
    TrayClicks::setTrayHasDoubleClicksForTesting(std::nullopt);
    WindowSystem::setClientPositionForTesting({});
    Clock::setNowForTesting({});
    folder.reset();
    UpdateEndpoint::setUrlForTesting({});
    // Update windows are top-level and unowned, so they must be deleted here or they would be
    // counted by updateWindows() in later tests.
    qDeleteAll(updateWindows());
}

void TrayTest::writeIni(const QByteArray &content)
{
    QFile file(iniPath());
    // Truncate makes the given bytes the whole file, even if a previous write in the same test
    // left a longer file.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

WeatherWidget *TrayTest::weatherWindow()
{
    // Returns the first WeatherWidget among the top-level windows, or null when none exists.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *weather = qobject_cast<WeatherWidget *>(top))
            return weather;
    }
    return nullptr;
}

QList<UpdateWindow *> TrayTest::updateWindows()
{
    QList<UpdateWindow *> found;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *notes = qobject_cast<UpdateWindow *>(top))
            found << notes;
    }
    return found;
}

QAction *TrayTest::action(Widget &w, const char *name)
{
    auto *found = w.findChild<QAction *>(QString::fromLatin1(name));
    // A wrong name stops the whole run with the name printed, rather than failing later on a null
    // pointer.
    if (!found)
        qFatal("no action %s", name);
    return found;
}

void TrayTest::trayClick(Widget &w, QSystemTrayIcon::ActivationReason reason)
{
    // What the tray icon emits when the player clicks it.
    Q_EMIT w.findChild<QSystemTrayIcon *>("trayIcon")->activated(reason);
}

bool TrayTest::hasFlag(QWidget *window, Qt::WindowType flag)
{
    return window->windowFlags().testFlag(flag);
}

namespace
{
// Separators become "---" so their position in the menu is compared along with the item texts.
QStringList texts(const QMenu *menu)
{
    QStringList result;
    for (const QAction *item : menu->actions())
        result << (item->isSeparator() ? QStringLiteral("---") : item->text());
    return result;
}
} // namespace

void TrayTest::menuIsBuiltInOrder()
{
    Widget w;
    auto *menu = w.findChild<QMenu *>("trayMenu");
    QVERIFY(menu);
    QCOMPARE(texts(menu), QStringList({"타이머 보이기(&S)", "투명 윈도우(&T)", "작게 보기",
                                       "날씨 윈도우", "일정표(&P)", "데이터 다시 읽기",
                                       "알림 설정(&N)...", "---", "종료(&X)"}));
    // Index 3 is the weather entry, and the submenu hangs from that action.
    QMenu *weatherMenu = menu->actions().at(3)->menu();
    QVERIFY(weatherMenu);
    QCOMPARE(texts(weatherMenu),
             QStringList({"정보 보이기(&W)", "---", "왼쪽 정렬", "오른쪽 정렬"}));

    QVERIFY(action(w, "showTimerAction")->font().bold());
    QVERIFY(!action(w, "showTimerAction")->isCheckable());
    QVERIFY(!action(w, "exitAction")->isCheckable());
    for (const char *name : {"transparentAction", "compactAction", "weatherShowAction",
                             "alignLeftAction", "alignRightAction"})
        QVERIFY2(action(w, name)->isCheckable(), name);
    QVERIFY(!action(w, "transparentAction")->isChecked());

    auto *group = w.findChild<QActionGroup *>("alignGroup");
    // Exclusivity means ticking one alignment item unticks the other, which
    // settingsAreAppliedAtStart relies on.
    QVERIFY(group && group->isExclusive());
    QCOMPARE(group->actions(),
             QList<QAction *>({action(w, "alignLeftAction"), action(w, "alignRightAction")}));

    auto *tray = w.findChild<QSystemTrayIcon *>("trayIcon");
    QVERIFY(tray);
    QCOMPARE(tray->contextMenu(), menu);
    QVERIFY(tray->isVisible());
    QVERIFY(!tray->icon().isNull());
    // Empty right after construction; compactBarNamesTheTooltipsNextNotice shows it later names
    // the next notice.
    QVERIFY(tray->toolTip().isEmpty());
}

void TrayTest::settingsAreAppliedAtStart_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("region");

    // Columns: whether the weather window shows, its alignment (0 left, non-zero right), then the
    // job and region combo indexes.
    QTest::newRow("first run") << QByteArray() << true << 0 << 0 << 0;
    QTest::newRow("right edge") << QByteArray("[global]\nweatherAlign=1\n") << true << 1 << 0 << 0;
    // Any non-zero weatherAlign counts as right, so 2 is read as alignment 1.
    QTest::newRow("any other side stays right")
        << QByteArray("[global]\nweatherAlign=2\n") << true << 1 << 0 << 0;
    QTest::newRow("hidden") << QByteArray("[global]\nweatherShow=false\n") << false << 0 << 0 << 0;
    // weather=4 is the zero-based index, so the fifth region is the one selected.
    QTest::newRow("fifth region, hidden, right")
        << QByteArray("[global]\narbeit=1\nweather=4\nweatherShow=false\nweatherAlign=1\n") << false
        << 1 << 1 << 4;
    // The explicit size keeps the embedded NUL bytes in the array, so the file really holds
    // unparsable bytes; everything must fall back to the first-run values and startup must still
    // succeed.
    QTest::newRow("garbage") << QByteArray("[glo\xff\x01\n\0\0weather=3", 17) << true << 0 << 0
                             << 0;
}

void TrayTest::settingsAreAppliedAtStart()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, shown);
    QFETCH(int, align);
    QFETCH(int, job);
    QFETCH(int, region);
    // A null array stands for no file at all, so nothing is written for the first-run row.
    if (!ini.isNull())
        writeIni(ini);

    Widget w;
    QVERIFY(w.startupOk);
    WeatherWidget *weather = weatherWindow();
    QVERIFY(weather);
    QCOMPARE(weather->isVisible(), shown);
    QCOMPARE(action(w, "weatherShowAction")->isChecked(), shown);
    QCOMPARE(weather->alignment(), align);
    // Exactly one alignment item must be ticked, and it must agree with the window's alignment.
    QCOMPARE(action(w, "alignLeftAction")->isChecked(), align == 0);
    QCOMPARE(action(w, "alignRightAction")->isChecked(), align != 0);
    QCOMPARE(w.findChild<QComboBox *>("jobCombo")->currentIndex(), job);
    QCOMPARE(w.findChild<QComboBox *>("regionCombo")->currentIndex(), region);
}

void TrayTest::outOfRangeIndexesLeaveNoSelectionUntilTheFirstTick()
{
    // With 12 regions the valid indexes run from 0 to 11, so both -1 and 12 name no item.
    writeIni("[global]\narbeit=-1\nweather=12\n");
    // ignoreMessage also makes the test fail if either warning is not emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("global/arbeit.*names no item"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("global/weather.*names no item"));
    {
        Widget w;
        auto *jobs = w.findChild<QComboBox *>("jobCombo");
        auto *regions = w.findChild<QComboBox *>("regionCombo");
        QCOMPARE(regions->count(), 12);
        // No fallback happens at construction: both combos show no selection until the first tick.
        QCOMPARE(jobs->currentIndex(), -1);
        QCOMPARE(regions->currentIndex(), -1);
        // refresh() acts as that first tick and selects index 0 in each combo, which the
        // destructor then saves as 0.
        w.refresh();
        QCOMPARE(jobs->currentIndex(), 0);
        QCOMPARE(regions->currentIndex(), 0);
    }
    auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    const StoredChoices saved = savedChoices();
    QCOMPARE(saved.arbeit, 0);
    QCOMPARE(saved.weather, 0);
}

void TrayTest::choicesAreSavedWhenTheWindowGoes()
{
    {
        Widget w;
        w.findChild<QComboBox *>("regionCombo")->setCurrentIndex(4);
        w.findChild<QComboBox *>("jobCombo")->setCurrentIndex(2);
        // The weather window starts shown, so this trigger hides it, and the file must then say
        // weatherShow=false.
        action(w, "weatherShowAction")->trigger();
        action(w, "alignRightAction")->trigger();
        QVERIFY(!weatherWindow()->isVisible());
    }
    QFile file(iniPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The file text is searched for literal lines, so the values must be written in this exact
    // key=value form.
    for (const char *line :
         {"[global]", "arbeit=2", "weather=4", "weatherShow=false", "weatherAlign=1"})
        QVERIFY2(text.contains(line), line);
}

// However the run went, its end writes the file once, as a whole new file.
void TrayTest::exitWritesTheFileOnce_data()
{
    // before is the file content ahead of the run; changeNotices and openPlanner add activity that
    // might otherwise cause writes during the run.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("changeNotices");
    QTest::addColumn<bool>("openPlanner");
    QTest::newRow("first run") << QByteArray() << false << false;
    QTest::newRow("corrupt file") << QByteArray("[glo\xff\x01\n\0\0weather=3", 17) << false
                                  << false;
    QTest::newRow("notices changed just before")
        << QByteArray("[global]\narbeit=1\n") << true << false;
    QTest::newRow("planner open") << QByteArray("[global]\narbeit=1\n") << false << true;
}

void TrayTest::exitWritesTheFileOnce()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, changeNotices);
    QFETCH(bool, openPlanner);
    // An empty array means no file, as for the first run.
    if (!before.isEmpty())
        writeIni(before);
    // FileWrites watches the ini path from here on, counting writes both in place and by
    // replacement.
    FileWrites writes(iniPath());
    if (!writes.available())
        QSKIP("this system reports no file events");
    {
        TimerApp app;
        Widget &w = app.window();
        w.show();
        w.findChild<QComboBox *>("regionCombo")->setCurrentIndex(4);
        if (changeNotices) {
            action(w, "noticeSettingsAction")->trigger();
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() == QLatin1String("noticeSettingsWindow"))
                    top->findChild<QCheckBox *>("chimeCheck")->setChecked(true);
            }
        }
        if (openPlanner)
            action(w, "plannerAction")->trigger();
        // While the app is alive nothing may touch the file, not even after the region change or a
        // notice setting change.
        QCOMPARE(writes.total(), 0);
    }
    // After teardown there must be exactly one write, done by replacing the file; a write in place
    // counts as a failure.
    QCOMPARE(writes.replaced(), 1);
    QCOMPARE(writes.inPlace(), 0);
    QCOMPARE(savedChoices().weather, 4);
}

void TrayTest::windowLookSurvivesARestartButNotTheTransparentMode()
{
    {
        Widget w;
        w.show();
        // A slider value of 40 must come back after the restart as opacity 0.4 and be stored as
        // the integer 40.
        w.findChild<QSlider *>("opacitySlider")->setValue(40);
        QTest::mouseClick(w.findChild<QCheckBox *>("topmostCheck"), Qt::LeftButton);
        QVERIFY(w.findChild<QCheckBox *>("topmostCheck")->isChecked());
        // Ok answers the transparent-mode notice so the mode really switches on before the window
        // is destroyed.
        folder->answer = QMessageBox::Ok;
        action(w, "transparentAction")->trigger();
    }
    Widget again;
    QVERIFY(qAbs(again.windowOpacity() - 0.4) < 0.01);
    QCOMPARE(again.findChild<QSlider *>("opacitySlider")->value(), 40);
    QVERIFY(again.findChild<QCheckBox *>("topmostCheck")->isChecked());
    QVERIFY(hasFlag(&again, Qt::WindowStaysOnTopHint));
    // Transparent mode is on at exit but must be off after the restart, with its input flag
    // cleared too.
    QVERIFY(!action(again, "transparentAction")->isChecked());
    QVERIFY(!hasFlag(&again, Qt::WindowTransparentForInput));

    // The window's own rows stand in a group of their own; "global" keeps its four keys.
    auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    settings->beginGroup(QStringLiteral("global"));
    QCOMPARE(settings->childKeys(),
             (QStringList{"arbeit", "weather", "weatherAlign", "weatherShow"}));
    settings->endGroup();
    QCOMPARE(settings->value("window/opacity").toInt(), 40);
    QCOMPARE(settings->value("window/stayOnTop").toBool(), true);
}

void TrayTest::windowPlaceSurvivesARestart()
{
    // The weather window is hidden so it cannot push the timer away from the place being tested.
    writeIni("[global]\nweatherShow=false\n");
    {
        Widget w;
        w.show();
        // The window is hidden before destruction, and its last place must still be saved.
        w.move(123, 45);
        // Hidden in the tray at the end, it still has its place.
        w.hide();
    }
    Widget again;
    QCOMPARE(again.pos(), QPoint(123, 45));
}

void TrayTest::placeOnAScreenThatIsGoneIsBroughtBack()
{
    // Saved on a second monitor far to the right and below, which is not there now.
    writeIni("[global]\nweatherShow=false\n[window]\nx=5000\ny=3000\n");
    Widget w;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A 40×40 square at the window's restored top-left must fit in the primary screen's available
    // area, so at least a grab-able corner is on screen.
    QVERIFY2(screen.contains(QRect(w.pos(), QSize(40, 40))),
             qPrintable(QStringLiteral("at %1,%2").arg(w.pos().x()).arg(w.pos().y())));
}

void TrayTest::failedStartKeepsEarlierChoices()
{
    writeIni("[global]\narbeit=3\nweather=7\nweatherShow=false\nweatherAlign=1\n"
             "[window]\nx=300\ny=200\nopacity=50\n");
    // Without this file the startup fails: startupOk is false and the region combo stays empty.
    QVERIFY(QFile::remove("weathercommon.xml"));
    {
        Widget w;
        QVERIFY(!w.startupOk);
        QCOMPARE(w.findChild<QComboBox *>("regionCombo")->count(), 0);
    }
    auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    const StoredChoices saved = savedChoices();
    // Each stored value must survive, so a failed start's destructor must not overwrite them with
    // its empty state.
    QCOMPARE(saved.arbeit, 3);
    QCOMPARE(saved.weather, 7);
    QCOMPARE(saved.weatherShow, false);
    QCOMPARE(saved.weatherAlign, 1);
    QCOMPARE(settings->value("window/x").toInt(), 300);
    QCOMPARE(settings->value("window/y").toInt(), 200);
    QCOMPARE(settings->value("window/opacity").toInt(), 50);
}

void TrayTest::weatherWindowComingToTheTimersEdgePushesIt()
{
    writeIni("[global]\nweatherShow=false\nweatherAlign=1\n");
    Widget w;
    w.show();
    w.refresh(); // the window takes its real size
    const QRect screen = w.screen()->availableGeometry();
    WeatherWidget *weather = weatherWindow();

    // At the right edge, where the weather window comes up.
    w.move(screen.right() - w.width() + 1, screen.center().y() - w.height() / 2);
    action(w, "weatherShowAction")->trigger();
    QVERIFY(weather->isVisible());
    QVERIFY(!w.frameGeometry().intersects(weather->frameGeometry()));
    // Pushed clear, with no gap: the timer's frame ends one pixel left of where the weather frame
    // begins.
    QCOMPARE(w.frameGeometry().right(), weather->frameGeometry().left() - 1);

    // At the left edge, and the weather window moves there.
    w.move(screen.left(), w.y());
    action(w, "alignLeftAction")->trigger();
    QVERIFY(!w.frameGeometry().intersects(weather->frameGeometry()));
    // After moving to the left edge and switching alignment, the timer's left edge must start one
    // pixel right of the weather window's frame.
    QCOMPARE(w.frameGeometry().left(), weather->frameGeometry().right() + 1);
}

// However the place was chosen, the timer is placed before it is first shown (the window manager
// then takes that place instead of choosing one), never covers the weather window, also once its
// rows are written at the first tick, and keeps its place when it comes back from the tray.
void TrayTest::timerOpensClearOfTheWeatherWindow_data()
{
    // storedPlaceKept is true only when the stored place does not overlap the weather window;
    // otherwise the timer must be moved clear.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("storedPlaceKept");
    QTest::newRow("first run") << QByteArray() << false;
    QTest::newRow("stored at the corner under the weather window")
        << QByteArray("[window]\nx=0\ny=0\n") << false;
    // x=5000 is also off screen, so this row needs both kinds of correction.
    QTest::newRow("stored under the weather window at the right")
        << QByteArray("[global]\nweatherAlign=1\n[window]\nx=5000\ny=0\n") << false;
    QTest::newRow("stored clear of it") << QByteArray("[window]\nx=200\ny=0\n") << true;
    QTest::newRow("compact bar at the corner")
        << QByteArray("[window]\ncompact=true\nx=0\ny=300\n") << false;
    QTest::newRow("compact bar under the weather window at the right")
        << QByteArray("[global]\nweatherAlign=1\n[window]\ncompact=true\nx=5000\ny=300\n") << false;
}

void TrayTest::timerOpensClearOfTheWeatherWindow()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, storedPlaceKept);
    if (!ini.isEmpty())
        writeIni(ini);
    Widget w;
    WeatherWidget *weather = weatherWindow();
    QVERIFY(weather->isVisible());
    // WA_Moved shows a position was set before the first show, as the preceding comment requires.
    QVERIFY(w.testAttribute(Qt::WA_Moved));
    const QPoint placed = w.pos();
    if (storedPlaceKept)
        QCOMPARE(placed, QPoint(200, 0));
    QVERIFY(!w.frameGeometry().intersects(weather->frameGeometry()));

    w.show();
    // Showing must not move it from the place chosen at construction.
    QCOMPARE(w.pos(), placed);
    w.refresh(); // the rows take their texts and the window its real size
    QVERIFY(!w.frameGeometry().intersects(weather->frameGeometry()));
    QVERIFY(w.screen()->availableGeometry().contains(w.frameGeometry()));

    const QPoint shown = w.pos();
    w.hide();
    trayClick(w, QSystemTrayIcon::DoubleClick);
    QVERIFY(w.isVisible());
    QCOMPARE(w.pos(), shown);
    // The full window and the bar, each grown from the other, stay clear of it too.
    for (int turn = 0; turn < 2; ++turn) {
        action(w, "compactAction")->trigger();
        QVERIFY(!w.frameGeometry().intersects(weather->frameGeometry()));
    }
}

namespace
{
// The places the window system reported a window moved to.
struct SpontaneousMoves : QObject {
    QList<QPoint> seen;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only spontaneous moves are recorded, meaning those the window system reports; the
        // program's own move() calls are ignored.
        if (event->type() == QEvent::Move && event->spontaneous())
            seen.append(static_cast<QMoveEvent *>(event)->pos());
        // Returning false lets the move event still reach the widget, so it reacts to the report
        // as it normally would.
        return false;
    }
};
} // namespace

// A window manager takes the timer into a frame made at the screen's corner, then moves the
// frame to the timer's place; the program may hear of the corner, (0, 0), and of nothing after.
// Checked with the window system, then and at the next tick, such a word neither stands nor is
// saved; a move the window manager really made stays.
void TrayTest::reportedPlaceIsCheckedWithTheWindowSystem_data()
{
    QTest::addColumn<QPoint>("reported");
    QTest::addColumn<bool>("answersTheReportAtFirst");
    QTest::addColumn<bool>("answersTheReportLater");
    // Row 1: the window system already gives the placed spot, so the (0, 0) report is stale. Row
    // 2: it agrees with the report at first but gives the placed spot by the next tick, so the
    // window goes back. Row 3: it gives (200, 100) both times, so the move stands and is saved.
    QTest::newRow("reported after the frame was placed") << QPoint(0, 0) << false << false;
    QTest::newRow("reported while the frame was at the corner") << QPoint(0, 0) << true << false;
    QTest::newRow("moved there by the window manager") << QPoint(200, 100) << true << true;
}

void TrayTest::reportedPlaceIsCheckedWithTheWindowSystem()
{
    QFETCH(QPoint, reported);
    QFETCH(bool, answersTheReportAtFirst);
    QFETCH(bool, answersTheReportLater);
    writeIni("[window]\nx=0\ny=0\n");
    std::optional<QPoint> standsAt; // the window system's answer for the timer; none at first
    WindowSystem::setClientPositionForTesting(
        [&standsAt](const QWidget *window) -> std::optional<QPoint> {
            // Only the main Widget gets an answer; every other window gets none. standsAt is
            // captured by reference, so later assignments change the answer.
            return qobject_cast<const Widget *>(window) ? standsAt : std::nullopt;
        });
    QPoint expected;
    {
        Widget w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // At its full size already, so that no later tick moves it for a size of its own.
        w.refresh();
        const QPoint placed = w.pos();
        // The reported place must differ from the placed one, or the rows could not tell a
        // rejected report from an accepted one.
        QVERIFY(placed != reported);
        standsAt = answersTheReportAtFirst ? reported : placed;
        // The word arrives as the window system's own report of a move.
        SpontaneousMoves reports;
        w.installEventFilter(&reports);
        // Moving the native window's frame produces a move the platform reports back as
        // spontaneous; QTRY waits until the filter has seen it.
        w.windowHandle()->setFramePosition(reported);
        QTRY_VERIFY(reports.seen.contains(reported));
        // Right after the report, the widget must stand wherever the window system says it does.
        QCOMPARE(w.pos(), *standsAt);

        standsAt = answersTheReportLater ? reported : placed;
        w.refresh();
        expected = *standsAt;
        QCOMPARE(w.pos(), expected);
        // Both the widget position and the native frame must agree, so the correction reached the
        // real window.
        QCOMPARE(w.windowHandle()->framePosition(), expected);
    }
    SettingsStore saved(iniPath());
    // The destructor saves the place the window system confirmed, not the raw report.
    QCOMPARE(QPoint(saved.value(WindowKeys::x), saved.value(WindowKeys::y)), expected);
}

namespace
{
QLabel *label(Widget &w, const char *name)
{
    // Works like action(): a wrong name stops the run with the name printed.
    auto *found = w.findChild<QLabel *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no label %s", name);
    return found;
}
} // namespace

// The bar counts down to the notice the tray's tooltip names, at the clock the rows read.
// Monday 2026-12-07 in Seoul, where Velde days and real days agree: at 13:54:40 it is Velde
// second 400; the first job of the sample, 방앗간, starts at second 585.
void TrayTest::compactBarNamesTheTooltipsNextNotice_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("veldeTime");
    QTest::addColumn<QString>("next");
    QTest::newRow("the 30-minute notice comes") << QTime(13, 54, 40) << "04:26"
                                                << "다음 알림 (01:35 후): 변신시간 30분 전입니다.";
    QTest::newRow("between the two transformation notices")
        << QTime(13, 56, 20) << "05:33"
        << "다음 알림 (00:25 후): 변신시간 10분 전입니다.";
    QTest::newRow("the job comes") << QTime(13, 57, 20) << "06:13"
                                   << "다음 알림 (00:25 후): 방앗간 아르바이트가 시작되었습니다.";
    QTest::newRow("across Velde midnight") << QTime(14, 6, 40) << "12:26"
                                           << "다음 알림 (25:35 후): 변신시간 30분 전입니다.";
}

void TrayTest::compactBarNamesTheTooltipsNextNotice()
{
    QFETCH(QTime, at);
    QFETCH(QString, veldeTime);
    QFETCH(QString, next);
    // A fixed Seoul time zone makes the result independent of the machine's zone; the clock hook
    // returns the same instant on every call, so time never moves during the test.
    const QDateTime now(QDate(2026, 12, 7), at, QTimeZone("Asia/Seoul"));
    Clock::setNowForTesting([now] { return now; });
    // The whole TimerApp is used here, and the tooltip is checked alongside the bar.
    TimerApp app;
    Widget &w = app.window();
    w.show();
    action(w, "compactAction")->trigger();
    QCOMPARE(label(w, "compactClockLabel")->text(), veldeTime);
    QCOMPARE(label(w, "compactNextLabel")->text(), next);
    // The tooltip is a fixed first line followed by exactly the bar's next-notice text, so the two
    // can never disagree.
    QCOMPARE(w.findChild<QSystemTrayIcon *>("trayIcon")->toolTip(),
             QStringLiteral("Orvane 타이머\n") + next);
}

void TrayTest::compactBarIsOneFittedLine()
{
    // The weather window is hidden so it cannot push the window while sizes are measured.
    writeIni("[global]\nweatherShow=false\n");
    Widget w;
    w.show();
    w.refresh();
    // The full size is taken after refresh() has filled the rows, so it can be compared exactly
    // when leaving compact mode.
    const QSize full = w.size();
    const QList<QLabel *> rows = {label(w, "veldeTimeLabel"), label(w, "moongateLabel"),
                                  label(w, "dorrikNext2Label"), label(w, "creditLabel")};
    QAction *compact = action(w, "compactAction");

    compact->trigger();
    QVERIFY(compact->isChecked());
    QLabel *next = label(w, "compactNextLabel");
    QVERIFY(next->isVisible());
    for (QLabel *row : rows)
        QVERIFY2(!row->isVisible(), qPrintable(row->objectName()));
    QVERIFY(!w.findChild<QSlider *>("opacitySlider")->isVisible());
    // The window is the line and its margins: as much room above it as below, and as wide as
    // its text.
    QCOMPARE(w.size(), w.layout()->sizeHint());
    // A line a pixel lower than the clock beside it is centred to the pixel.
    const int above = next->geometry().top();
    const int below = w.height() - 1 - next->geometry().bottom();
    QVERIFY2(qAbs(above - below) <= 1, qPrintable(QStringLiteral("%1 %2").arg(above).arg(below)));
    // The window cannot hold a second line: for a label at y=6 and 20 pixels high it must be under
    // 2×20 + 2×6 = 52 pixels tall.
    QVERIFY(w.height() < 2 * next->height() + 2 * next->y());
    // The width may grow beyond the full window only by less than the line's own width.
    QVERIFY(w.width() < full.width() + next->sizeHint().width());
    QVERIFY(w.height() < full.height());

    compact->trigger();
    QVERIFY(!compact->isChecked());
    QVERIFY(!next->isVisible());
    for (QLabel *row : rows)
        QVERIFY2(row->isVisible(), qPrintable(row->objectName()));
    // Leaving compact mode restores exactly the size measured before.
    QCOMPARE(w.size(), full);
}

void TrayTest::compactBarIsRemembered()
{
    {
        Widget w;
        w.show();
        action(w, "compactAction")->trigger();
    }
    {
        Widget again;
        // The choice comes back before show(), so isVisibleTo is used to check the rows' intended
        // visibility while the window is still hidden.
        QVERIFY(action(again, "compactAction")->isChecked());
        QVERIFY(!label(again, "veldeTimeLabel")->isVisibleTo(&again));
        QVERIFY(label(again, "compactNextLabel")->isVisibleTo(&again));
        again.show();
        action(again, "compactAction")->trigger();
        auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
        QCOMPARE(settings->value("window/compact").toBool(), false);
    }
    Widget full;
    // Switching the bar off in the second run is remembered, so the third run opens full.
    QVERIFY(!action(full, "compactAction")->isChecked());
    QVERIFY(label(full, "veldeTimeLabel")->isVisibleTo(&full));
    QVERIFY(!label(full, "compactNextLabel")->isVisibleTo(&full));
}

void TrayTest::closeQuestion_data()
{
    QTest::addColumn<bool>("visibleBefore");
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("visibleAfter");

    // No hides the timer into the tray; Cancel leaves it as it was, except that a hidden timer is
    // brought back; Yes closes it.
    QTest::newRow("shown, No hides it") << true << int(QMessageBox::No) << false;
    QTest::newRow("shown, Cancel keeps it") << true << int(QMessageBox::Cancel) << true;
    QTest::newRow("shown, Yes closes it") << true << int(QMessageBox::Yes) << false;
    QTest::newRow("in tray, Cancel brings it back") << false << int(QMessageBox::Cancel) << true;
    QTest::newRow("in tray, Yes closes it") << false << int(QMessageBox::Yes) << false;
}

void TrayTest::closeQuestion()
{
    QFETCH(bool, visibleBefore);
    QFETCH(int, reply);
    QFETCH(bool, visibleAfter);

    Widget w;
    if (visibleBefore)
        w.show();
    folder->answer = QMessageBox::StandardButton(reply);
    action(w, "exitAction")->trigger();

    // Asked once; hiding into the tray says so in a balloon after the question.
    QCOMPARE(folder->boxes.size(), reply == QMessageBox::No ? 2 : 1);
    const MessageBoxes::Request &asked = folder->boxes.first();
    QCOMPARE(asked.icon, QMessageBox::Question);
    QCOMPARE(asked.parent, &w);
    QCOMPARE(asked.title, QStringLiteral("확인"));
    QCOMPARE(asked.defaultButton, QMessageBox::Cancel);
    // A shown window is offered No, with a line about the tray; a window already in the tray only
    // gets Yes and Cancel.
    if (visibleBefore) {
        QCOMPARE(asked.text, QStringLiteral("프로그램을 종료 하시겠습니까?\n"
                                            "아니오를 하시면 트레이 아이콘으로 최소화 됩니다."));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    } else {
        QCOMPARE(asked.text, QStringLiteral("프로그램을 종료 하시겠습니까?"));
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::Cancel);
    }
    QCOMPARE(w.isVisible(), visibleAfter);
    QVERIFY(w.findChild<QSystemTrayIcon *>("trayIcon")->isVisible());
    // A hidden window has no close button to click, so the second half runs only when the window
    // stays visible.
    if (!visibleAfter)
        return;

    // The close button asks the very same question.
    folder->boxes.clear();
    folder->answer = QMessageBox::Cancel;
    // The window's own close button must raise one question, and Cancel must leave the window
    // shown.
    QTest::mouseClick(w.findChild<QToolButton *>("closeToolButton"), Qt::LeftButton);
    QCOMPARE(folder->boxes.size(), 1);
    QVERIFY(w.isVisible());
}

void TrayTest::yesEndsTheProgramWhileOtherWindowsShow()
{
    Widget w;
    w.show();
    QVERIFY(weatherWindow()->isVisible());
    // The pop-up shows from its first notice on.
    const QWidgetList tops = QApplication::topLevelWidgets();
    // The pop-up is found by type among the top-level windows, since the Widget does not hand it
    // out.
    const auto popup = std::find_if(tops.begin(), tops.end(), [](QWidget *top) {
        return dynamic_cast<AlertWidget *>(top) != nullptr;
    });
    QVERIFY(popup != tops.end());
    static_cast<AlertWidget *>(*popup)->showAlert(QStringLiteral("변신시간 10분 전입니다."));
    QVERIFY((*popup)->isVisible());
    QPointer<UpdateWindow> notes = new UpdateWindow;
    notes->show();

    folder->answer = QMessageBox::Yes;
    // The exit item is triggered only once the event loop is running, so the reply Yes can end
    // that loop.
    QTimer::singleShot(0, &w, [&] { action(w, "exitAction")->trigger(); });
    // Only a safety net: a loop that never ended would report 99.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(99); });
    // A return of 0 means the Yes reply ended the loop, even with the weather window, the alert
    // pop-up and the update notes still showing.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!w.isVisible());
    // Asked once: ending the run does not ask again.
    QCOMPARE(folder->boxes.size(), 1);
    // If the notes window was already deleted, data() is null and deleting null does nothing.
    delete notes.data();
}

void TrayTest::trayClicksAgainstAHiddenWindow_data()
{
    QTest::addColumn<bool>("trayHasDoubleClicks");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("shows");

    // A tray that sends double clicks: only a double click shows the hidden timer.
    QTest::newRow("double-click tray, double click")
        << true << int(QSystemTrayIcon::DoubleClick) << true;
    QTest::newRow("double-click tray, single click")
        << true << int(QSystemTrayIcon::Trigger) << false;
    QTest::newRow("double-click tray, menu") << true << int(QSystemTrayIcon::Context) << false;
    QTest::newRow("double-click tray, middle click")
        << true << int(QSystemTrayIcon::MiddleClick) << false;
    QTest::newRow("double-click tray, unknown") << true << int(QSystemTrayIcon::Unknown) << false;
    // A StatusNotifierItem tray never sends a double click: its single activation shows it.
    QTest::newRow("single-click tray, single click")
        << false << int(QSystemTrayIcon::Trigger) << true;
    QTest::newRow("single-click tray, menu") << false << int(QSystemTrayIcon::Context) << false;
    QTest::newRow("single-click tray, middle click")
        << false << int(QSystemTrayIcon::MiddleClick) << false;
    QTest::newRow("single-click tray, unknown") << false << int(QSystemTrayIcon::Unknown) << false;
}

void TrayTest::trayClicksAgainstAHiddenWindow()
{
    QFETCH(bool, trayHasDoubleClicks);
    QFETCH(int, reason);
    QFETCH(bool, shows);

    // The hook fixes which tray style the click handling assumes, independent of the desktop the
    // test runs on.
    TrayClicks::setTrayHasDoubleClicksForTesting(trayHasDoubleClicks);
    Widget w;
    w.show();
    // Hidden into the tray as the player does it: No to the close question.
    folder->answer = QMessageBox::No;
    action(w, "exitAction")->trigger();
    QVERIFY(!w.isVisible());

    // Only the listed reason reaches the hidden window; the data rows decide whether it must
    // reappear.
    trayClick(w, QSystemTrayIcon::ActivationReason(reason));
    QCOMPARE(w.isVisible(), shows);
}

void TrayTest::singleClickBringsAShownWindowForward_data()
{
    QTest::addColumn<bool>("trayHasDoubleClicks");
    QTest::newRow("double-click tray") << true;
    QTest::newRow("single-click tray") << false;
}

void TrayTest::singleClickBringsAShownWindowForward()
{
    QFETCH(bool, trayHasDoubleClicks);

    TrayClicks::setTrayHasDoubleClicksForTesting(trayHasDoubleClicks);
    Widget w;
    w.show();
    // Another window takes the focus first, so the test can see the tray click bring the timer
    // forward.
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation goes through the window manager and arrives later, hence QTRY.
    QTRY_VERIFY(other.isActiveWindow());
    trayClick(w, QSystemTrayIcon::Trigger);
    QTRY_VERIFY(w.isActiveWindow());
    QVERIFY(w.isVisible());
}

void TrayTest::hidingSaysWhichClickBringsItBack_data()
{
    QTest::addColumn<bool>("trayHasDoubleClicks");
    QTest::addColumn<QString>("text");

    // The two expected balloon texts differ only in the word naming the click, matching the tray
    // style in use.
    QTest::newRow("double-click tray")
        << true
        << QStringLiteral("트레이 아이콘으로 실행 중입니다.\n"
                          "아이콘을 더블클릭 하여 창을 다시 보일 수 있습니다.\n"
                          "우클릭 하시면 메뉴 항목이 불러집니다.");
    QTest::newRow("single-click tray")
        << false
        << QStringLiteral("트레이 아이콘으로 실행 중입니다.\n"
                          "아이콘을 클릭 하여 창을 다시 보일 수 있습니다.\n"
                          "우클릭 하시면 메뉴 항목이 불러집니다.");
}

void TrayTest::hidingSaysWhichClickBringsItBack()
{
    QFETCH(bool, trayHasDoubleClicks);
    QFETCH(QString, text);

    TrayClicks::setTrayHasDoubleClicksForTesting(trayHasDoubleClicks);
    Widget w;
    w.show();
    folder->answer = QMessageBox::No;
    action(w, "exitAction")->trigger();

    // The question comes first and the balloon last, so last() is the balloon.
    QCOMPARE(folder->boxes.size(), 2);
    const MessageBoxes::Request &balloon = folder->boxes.last();
    QVERIFY(balloon.inTray);
    QCOMPARE(balloon.icon, QMessageBox::Information);
    QCOMPARE(balloon.title, QStringLiteral("Orvane 타이머"));
    QCOMPARE(balloon.text, text);
    QCOMPARE(balloon.balloonMs, 3000);
}

void TrayTest::trayItemsBringTheWindowBack()
{
    Widget w;
    w.show();
    folder->answer = QMessageBox::No;
    action(w, "exitAction")->trigger();
    QVERIFY(!w.isVisible());
    // The menu's show item brings back a window hidden by answering No.
    action(w, "showTimerAction")->trigger();
    QVERIFY(w.isVisible());

    action(w, "exitAction")->trigger();
    QVERIFY(!w.isVisible());
    folder->answer = QMessageBox::Ok;
    // Switching on transparent mode, with Ok to its notice, also shows a hidden window.
    action(w, "transparentAction")->trigger();
    QVERIFY(w.isVisible());
}

void TrayTest::transparentNoticeComesOncePerRun()
{
    Widget w;
    w.show();
    folder->answer = QMessageBox::Ok;
    QAction *transparent = action(w, "transparentAction");

    transparent->trigger();
    // The first switch-on raises the notice exactly once, as an information box over the main
    // window with only Ok.
    QCOMPARE(folder->boxes.size(), 1);
    QCOMPARE(folder->boxes[0].icon, QMessageBox::Information);
    QCOMPARE(folder->boxes[0].parent, &w);
    QCOMPARE(folder->boxes[0].title, QStringLiteral("확인"));
    QCOMPARE(folder->boxes[0].text,
             QStringLiteral("마우스 동작을 무시하는 투명 윈도우 모드로 실행합니다.\n"
                            "트레이 메뉴에서 '투명 윈도우' 항목을 다시 선택 하시면 해제됩니다."));
    QCOMPARE(folder->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(folder->boxes[0].defaultButton, QMessageBox::Ok);
    QVERIFY(transparent->isChecked());
    QVERIFY(hasFlag(&w, Qt::WindowTransparentForInput));

    transparent->trigger();
    QVERIFY(!transparent->isChecked());
    QVERIFY(!hasFlag(&w, Qt::WindowTransparentForInput));
    transparent->trigger();
    QVERIFY(hasFlag(&w, Qt::WindowTransparentForInput));
    // Switching off and on again toggles the input flag each time but raises no second notice in
    // the same run.
    QCOMPARE(folder->boxes.size(), 1);
    QVERIFY(w.isVisible());
}

void TrayTest::clickThroughFollowsTheTopmostBox()
{
    Widget w;
    w.show();
    folder->answer = QMessageBox::Ok;
    auto *topmost = w.findChild<QCheckBox *>("topmostCheck");

    action(w, "transparentAction")->trigger();
    // Transparent mode alone does not make the window stay on top while the topmost box is
    // unticked.
    QVERIFY(!hasFlag(&w, Qt::WindowStaysOnTopHint));
    action(w, "transparentAction")->trigger();

    QTest::mouseClick(topmost, Qt::LeftButton);
    QVERIFY(topmost->isChecked());
    QVERIFY(hasFlag(&w, Qt::WindowStaysOnTopHint));
    action(w, "transparentAction")->trigger();
    // With the box ticked, the stay-on-top hint survives transparent mode going both on and off.
    QVERIFY(hasFlag(&w, Qt::WindowStaysOnTopHint));
    QVERIFY(hasFlag(&w, Qt::WindowTransparentForInput));
    action(w, "transparentAction")->trigger();
    QVERIFY(hasFlag(&w, Qt::WindowStaysOnTopHint));
    QVERIFY(!hasFlag(&w, Qt::WindowTransparentForInput));

    QTest::mouseClick(topmost, Qt::LeftButton);
    // Unticking the box removes the hint again, and the window stays visible after the flag
    // changes.
    QVERIFY(!hasFlag(&w, Qt::WindowStaysOnTopHint));
    QVERIFY(w.isVisible());
}

void TrayTest::opacityTouchesOnlyTheMainWindow()
{
    Widget w;
    w.show();
    auto *slider = w.findChild<QSlider *>("opacitySlider");
    // The slider's lower bound is 20, so the window can be made no fainter than 0.2 opacity.
    QCOMPARE(slider->minimum(), 20);
    slider->setValue(20);
    // Compared with a tolerance, since the window's opacity need not come back as exactly the
    // value set.
    QVERIFY(qAbs(w.windowOpacity() - 0.2) < 0.01);
    slider->setValue(73);
    QVERIFY(qAbs(w.windowOpacity() - 0.73) < 0.01);
    // Every other top-level window, the weather window included, must keep full opacity.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &w)
            QCOMPARE(top->windowOpacity(), 1.0);
    }
}

void TrayTest::weatherItemsDriveTheWeatherWindow()
{
    Widget w;
    WeatherWidget *weather = weatherWindow();
    QAction *show = action(w, "weatherShowAction");
    QVERIFY(weather->isVisible());
    // Each trigger toggles the weather window, starting from shown.
    show->trigger();
    QVERIFY(!weather->isVisible());
    show->trigger();
    QVERIFY(weather->isVisible());

    // Choosing right sets alignment 1 and, through the exclusive group, unticks left.
    action(w, "alignRightAction")->trigger();
    QCOMPARE(weather->alignment(), 1);
    QVERIFY(!action(w, "alignLeftAction")->isChecked());
    // Choosing the item already ticked keeps it ticked and still places the window.
    weather->setAlign(0);
    action(w, "alignRightAction")->trigger();
    QVERIFY(action(w, "alignRightAction")->isChecked());
    QCOMPARE(weather->alignment(), 1);
}

namespace
{
// Answers every request with `body`, as the update server would.
void answerWith(LoopbackServer &server, const QByteArray &body)
{
    QVERIFY(server.isListening());
    // Every request gets the same answer, whatever bytes it carried.
    server.respond = [body](const QByteArray &) { return httpAnswer(body); };
    // The window's own check asks the build's address; this one asks ours instead.
    UpdateEndpoint::setUrlForTesting(server.url());
}
} // namespace

void TrayTest::noticeSettingsItemOpensItsWindow()
{
    // The stored job index 2 must still be in the file after the notice setting is saved and the
    // app is gone.
    writeIni("[global]\narbeit=2\nweatherShow=false\n");
    {
        TimerApp app;
        Widget &w = app.window();
        w.hide();
        action(w, "noticeSettingsAction")->trigger();
        QWidget *window = nullptr;
        // The settings window is found by its object name among the top-level windows.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("noticeSettingsWindow"))
                window = top;
        }
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("알림 설정"));
        window->findChild<QCheckBox *>("chimeCheck")->setChecked(true);
        // Closing it while the timer sits in the tray leaves the program running.
        QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
        window->close();
        QVERIFY(!window->isVisible());
        // The choice is in the file as soon as the player stops changing things, beside the
        // four kept choices.
        QVERIFY(fireSettingsSave(&app.settings()));
        QSettings file(iniPath(), QSettings::IniFormat);
        QCOMPARE(file.value("notices/chime").toInt(), 1);
    }
    auto settings = std::make_unique<QSettings>(iniPath(), QSettings::IniFormat);
    // The job index written earlier is still there after the final save, so the notice save kept
    // the other choices.
    QCOMPARE(savedChoices().arbeit, 2);
}

void TrayTest::updateAnswerOpensTheNotes()
{
    LoopbackServer server;
    // The notes are HTML inside the JSON answer; the window must show them as text.
    answerWith(server, "{\"version\": \"0.5.4.0\", \"notes\": \"<h3>0.5.4.0</h3><p>새 "
                       "지역이 열렸습니다.</p>\"}");
    Widget w;

    // The check runs on its own after construction; up to 10 seconds are allowed for the window to
    // appear.
    QTRY_COMPARE_WITH_TIMEOUT(updateWindows().size(), 1, 10000);
    UpdateWindow *notes = updateWindows().first();
    QVERIFY(notes->isVisible());
    QCOMPARE(notes->windowTitle(), QStringLiteral("업데이트 확인"));
    // toPlainText drops the markup, so the heading and paragraph become two plain lines.
    QCOMPARE(notes->notesBrowser->toPlainText(), QStringLiteral("0.5.4.0\n새 지역이 열렸습니다."));
    QVERIFY(hasFlag(notes, Qt::WindowStaysOnTopHint));
    // A lower bound on size, so the notes window is never opened too small to read.
    QVERIFY(notes->width() >= 250 && notes->height() >= 300);
}

void TrayTest::hostileNotesNeverReadThisComputer_data()
{
    QTest::addColumn<QString>("source");
    // "$DIR" is replaced with a temporary directory that holds a freshly made named pipe.
    QTest::newRow("pipe nobody writes to") << QStringLiteral("$DIR/pipe");
    QTest::newRow("endless device") << QStringLiteral("file:///dev/zero");
    QTest::newRow("system file") << QStringLiteral("/etc/passwd");
}

// Notes from the web with pictures on this computer open the window as any notes do, at once,
// without reading the pictures: the whole road from the answer to the painted window runs
// under a watchdog, as a pipe that is read blocks for good.
void TrayTest::hostileNotesNeverReadThisComputer()
{
    QFETCH(QString, source);
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    // mkfifo returns 0 on success; the pipe has no writer, so opening it to read would block.
    QCOMPARE(mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    source.replace(QStringLiteral("$DIR"), dir.path());
#else
    QSKIP("pipes and devices are a Unix matter");
#endif
    // Each \\\" becomes \" in the text, an escaped quote inside the JSON string, so the img tag
    // keeps its quoted src.
    const QString notes =
        QStringLiteral("<h3>0.5.4.0</h3><img src=\\\"%1\\\"><p>새 소식</p>").arg(source);
    LoopbackServer server;
    answerWith(server, "{\"version\": \"0.5.4.0\", \"notes\": \"" + notes.toUtf8() + "\"}");
    // The window must log which source the notes asked for; the test fails if that warning never
    // appears.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("the update notes ask for '.*'")));

    Watchdog watchdog(10000, 200 * 1024 * 1024);
    Widget w;
    QTRY_COMPARE_WITH_TIMEOUT(updateWindows().size(), 1, 8000);
    UpdateWindow *window = updateWindows().first();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // grab() forces a full paint, so the image path is exercised during rendering as well.
    window->grab();
    // U+FFFC is the object replacement character: the image stands there as a placeholder and
    // nothing was read from the source.
    QCOMPARE(window->notesBrowser->toPlainText(), QStringLiteral("0.5.4.0\uFFFC\n새 소식"));
}

void TrayTest::noNotesWithoutAnUpdate_data()
{
    QTest::addColumn<QByteArray>("body");
    // One answer gives a version the check treats as no update; the other is cut-off JSON.
    QTest::newRow("same version") << QByteArray("{\"version\": \"0.5.3.1\", \"notes\": \"x\"}");
    QTest::newRow("broken answer") << QByteArray("{\"version\": ");
}

void TrayTest::noNotesWithoutAnUpdate()
{
    QFETCH(QByteArray, body);
    LoopbackServer server;
    answerWith(server, body);
    Widget w;
    auto *check = w.findChild<HttpInformation *>();
    QVERIFY(check);
    bool finished = false;
    // Connected after the window's own handler, so the window has had its say when it fires.
    connect(check, &HttpInformation::done, this, [&] { finished = true; });
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    // Exactly one request was made, and neither answer may open a notes window.
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(updateWindows().isEmpty());
}

void TrayTest::closingTheNotesKeepsATrayProgramRunning()
{
    Widget w;
    w.show();
    // No hides the timer into the tray, so the notes window becomes the only visible window.
    folder->answer = QMessageBox::No;
    action(w, "exitAction")->trigger();
    QVERIFY(!w.isVisible());
    QPointer<UpdateWindow> notes = new UpdateWindow;
    notes->show();

    // The close button is clicked from inside the running loop, as a player would click it.
    QTimer::singleShot(0, notes, [&] { QTest::mouseClick(notes->closeButton, Qt::LeftButton); });
    QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
    // A result of 7 shows that the timer, not the closed notes window, ended the loop.
    QCOMPARE(QCoreApplication::exec(), 7);
    // The notes window deletes itself after closing; QPointer turns null once it is gone.
    QTRY_VERIFY(notes.isNull());
}

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
