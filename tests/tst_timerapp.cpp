/*
 * Drives a whole TimerApp through its tray menu, key combinations, stored settings and language
 * choice. init gives each test a fresh data folder holding two sample files, with OrvaneTimer.ini
 * living in that folder. Most tests build TimerApp with a RecordingBackend, so combinations are
 * recorded and pressed in-process instead of grabbed from the desktop. Settings are written before
 * an app is built and read back only after it is destroyed, so that order matters. folder->boxes
 * records message boxes, letting tests require that none or one appeared.
 */
#include "app/timerapp.h"
#include "app/translations.h"
#include "data/settingsstore.h"
#include "tests/support/datafolder.h"
#include "ui/alertwidget.h"
#include "ui/plannerwindow.h"
#include "ui/widget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace
{
// Takes every combination asked for and lets the test press it.
class RecordingBackend : public HotkeyBackend
{
  public:
    // Every grab succeeds, so each combination the app asks for ends up in grabbed.
    bool available() const override { return true; }
    Grab grab(int id, QKeyCombination combination) override
    {
        // insert replaces any earlier combination for the same id, and release removes it. grabbed
        // therefore mirrors what the app holds right now.
        grabbed.insert(id, combination);
        return Grab::Done;
    }
    void release(int id) override { grabbed.remove(id); }
    void press(QKeyCombination combination)
    {
        // Reverse lookup gives -1 when no id holds the combination. QVERIFY2 then fails the test
        // and returns from press only, before pressed is reached.
        const int id = grabbed.key(combination, -1);
        QVERIFY2(id >= 0, "the combination is held");
        pressed(id);
    }

    // Maps each action id to the combination it currently holds.
    QHash<int, QKeyCombination> grabbed;
};

QKeyCombination keys(const char *text)
{
    // Parses text such as "Ctrl+Shift+K" and keeps the first combination of the sequence.
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText)[0];
}

AlertWidget *popup()
{
    // Takes the first top-level AlertWidget whether visible or not, or nullptr when there is none.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *alert = dynamic_cast<AlertWidget *>(window))
            return alert;
    return nullptr;
}

bool plannerShown()
{
    // Only a visible PlannerWindow counts, so one that was created and then hidden reads as not
    // shown.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (qobject_cast<PlannerWindow *>(window) && window->isVisible())
            return true;
    return false;
}

bool clickThrough(const QWidget &window)
{
    // Click-through is read straight from the window flag, not from any app state.
    return window.windowFlags().testFlag(Qt::WindowTransparentForInput);
}

QStringList menuTexts(const QMenu *menu)
{
    QStringList texts;
    // Separators become "---", so a whole menu layout compares as one string list.
    for (const QAction *item : menu->actions())
        texts << (item->isSeparator() ? QStringLiteral("---") : item->text());
    return texts;
}
} // namespace

// Lets HotkeyAction serve as a QTest data column.
Q_DECLARE_METATYPE(HotkeyAction)

// The running timer as a whole: what its key combinations reach, the items it adds to the tray
// and the language it speaks.
class TimerAppTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void trayHoldsTheAddedItemsAboveTheExit();
    void hotkeyReachesItsAction_data();
    void hotkeyReachesItsAction();
    void storedCombinationsAreTakenAtStart();
    void combinationSetInTheWindowIsKept();
    void hotkeySettingsOpenFromTheTray();
    void languageMenuStoresTheChoice_data();
    void languageMenuStoresTheChoice();
    void storedLanguageWinsOverTheSystem_data();
    void storedLanguageWinsOverTheSystem();
    void readingTheLanguageCreatesNothing();
    void desktopKeyTogglesClickThrough();

  private:
    void writeSettings(const QString &group, const QString &key, const QString &value);

    // Created in init and destroyed in cleanup, so settings and recorded boxes never carry over
    // between tests.
    std::unique_ptr<TestDataFolder> folder;
};

void TimerAppTest::initTestCase()
{
    // Tests open and close many windows; without this, closing the last one would quit the
    // application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TimerAppTest::init()
{
    folder = std::make_unique<TestDataFolder>();
    QVERIFY(folder->isValid());
    // startedOk is checked against a folder that holds only these two files and whatever ini a
    // test writes.
    for (const char *name : {"weathercommon.xml", "Sequence.lua"})
        QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/") + QString::fromLatin1(name),
                             QString::fromLatin1(name)));
}

void TimerAppTest::cleanup()
{
    folder.reset();
}

void TimerAppTest::writeSettings(const QString &group, const QString &key, const QString &value)
{
    // The QSettings object is destroyed at the end of this method, which writes the file before
    // any TimerApp built afterwards reads it.
    QSettings ini(folder->filePath(QStringLiteral("OrvaneTimer.ini")), QSettings::IniFormat);
    ini.setValue(group + QLatin1Char('/') + key, value);
}

void TimerAppTest::trayHoldsTheAddedItemsAboveTheExit()
{
    TimerApp app(nullptr, std::make_unique<RecordingBackend>());
    QVERIFY(app.startedOk());
    auto *menu = app.window().findChild<QMenu *>(QStringLiteral("trayMenu"));
    QVERIFY(menu);
    // The exact order is required: the separator sits only directly above the exit item.
    QCOMPARE(menuTexts(menu),
             QStringList({"타이머 보이기(&S)", "투명 윈도우(&T)", "작게 보기", "날씨 윈도우",
                          "일정표(&P)", "데이터 다시 읽기", "알림 설정(&N)...", "단축키 설정...",
                          "언어 / Language", "컴퓨터 시작 시 실행", "---", "종료(&X)"}));
}

// The window starts shown. ToggleWindow must hide it (windowShown false), while each other action
// leaves it shown and sets only its own effect.
void TimerAppTest::hotkeyReachesItsAction_data()
{
    QTest::addColumn<HotkeyAction>("action");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("clickThrough");
    QTest::addColumn<bool>("planner");
    QTest::addColumn<bool>("toldNextEvent");

    QTest::newRow("show or hide") << HotkeyAction::ToggleWindow << false << false << false << false;
    QTest::newRow("click-through") << HotkeyAction::ClickThrough << true << true << false << false;
    QTest::newRow("planner") << HotkeyAction::Planner << true << false << true << false;
    QTest::newRow("next event") << HotkeyAction::SpeakNext << true << false << false << true;
}

void TimerAppTest::hotkeyReachesItsAction()
{
    QFETCH(HotkeyAction, action);
    auto recording = std::make_unique<RecordingBackend>();
    RecordingBackend *backend = recording.get();
    TimerApp app(nullptr, std::move(recording));
    QVERIFY(app.startedOk());
    Widget &window = app.window();
    window.show();
    // The first tick puts the next event into the tray's tooltip.
    window.refresh();
    // The tooltip is captured before the press so the popup's text can be compared with it
    // exactly.
    const QString nextEvent = app.window().systemTrayIcon()->toolTip();
    QVERIFY(!nextEvent.isEmpty());

    // Presses whatever combination the action currently has, so the row follows the defaults
    // rather than fixed keys.
    backend->press(app.hotkeys().sequence(action)[0]);

    QTEST(window.isVisible(), "windowShown");
    QTEST(clickThrough(window), "clickThrough");
    QTEST(plannerShown(), "planner");
    QTEST(popup() && popup()->text() == nextEvent, "toldNextEvent");
    // A key combination never stops the player with a box.
    QCOMPARE(folder->boxes.size(), 0);
}

void TimerAppTest::storedCombinationsAreTakenAtStart()
{
    // The click-through entry gets a new combination, while the planner's entry is stored as an
    // empty value.
    writeSettings(QStringLiteral("hotkeys"), QStringLiteral("clickThrough"),
                  QStringLiteral("Ctrl+Shift+K"));
    writeSettings(QStringLiteral("hotkeys"), QStringLiteral("planner"), QString());
    auto recording = std::make_unique<RecordingBackend>();
    RecordingBackend *backend = recording.get();
    TimerApp app(nullptr, std::move(recording));
    QVERIFY(app.startedOk());

    QCOMPARE(app.hotkeys().state(HotkeyAction::ClickThrough), GlobalHotkeys::State::Active);
    QVERIFY(backend->grabbed.values().contains(keys("Ctrl+Shift+K")));
    // Ctrl+Alt+T is the combination the desktop test presses for click-through with no stored
    // settings. Once replaced, it must no longer be held.
    QVERIFY(!backend->grabbed.values().contains(keys("Ctrl+Alt+T")));
    // An empty stored value turns the planner off (State::None), yet Ctrl+Alt+O must still be
    // held.
    QCOMPARE(app.hotkeys().state(HotkeyAction::Planner), GlobalHotkeys::State::None);
    QVERIFY(backend->grabbed.values().contains(keys("Ctrl+Alt+O")));

    app.window().show();
    backend->press(keys("Ctrl+Shift+K"));
    QVERIFY(clickThrough(app.window()));
}

void TimerAppTest::combinationSetInTheWindowIsKept()
{
    {
        // The app is destroyed at the end of this block, so assignments must reach the ini by
        // then.
        TimerApp app(nullptr, std::make_unique<RecordingBackend>());
        QVERIFY(app.startedOk());
        app.hotkeys().assign(HotkeyAction::SpeakNext, QKeySequence(keys("Ctrl+Alt+J")));
        app.hotkeys().assign(HotkeyAction::ToggleWindow, QKeySequence());
    }
    const QSettings ini(folder->filePath(QStringLiteral("OrvaneTimer.ini")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("hotkeys/speakNext")).toString(),
             QStringLiteral("Ctrl+Alt+J"));
    // Clearing a combination stores an empty value under a present key. On the next start this
    // yields State::None, where an absent key would not.
    QVERIFY(ini.contains(QStringLiteral("hotkeys/toggleWindow")));
    QCOMPARE(ini.value(QStringLiteral("hotkeys/toggleWindow")).toString(), QString());

    // A second app built on the same folder must pick up both stored changes.
    TimerApp again(nullptr, std::make_unique<RecordingBackend>());
    QCOMPARE(again.hotkeys().sequence(HotkeyAction::SpeakNext), QKeySequence(keys("Ctrl+Alt+J")));
    QCOMPARE(again.hotkeys().state(HotkeyAction::ToggleWindow), GlobalHotkeys::State::None);
}

void TimerAppTest::hotkeySettingsOpenFromTheTray()
{
    TimerApp app(nullptr, std::make_unique<RecordingBackend>());
    QVERIFY(app.startedOk());
    auto *item = app.window().findChild<QAction *>(QStringLiteral("hotkeySettingsAction"));
    QVERIFY(item);
    item->trigger();
    QWidget *shown = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->inherits("HotkeySettingsWindow") && window->isVisible())
            shown = window;
    QVERIFY(shown);
    // Asked again, the same window comes forward.
    item->trigger();
    int windows = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows += window->inherits("HotkeySettingsWindow") ? 1 : 0;
    QCOMPARE(windows, 1);
}

// told means a box appears. Choosing the language already in effect says nothing. With "fr"
// stored, "system" shows checked, yet picking it still tells and stores "system".
void TimerAppTest::languageMenuStoresTheChoice_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("told");

    QTest::newRow("none stored, English") << QString() << "en" << true;
    QTest::newRow("English, back to the system") << "en"
                                                 << "system" << true;
    QTest::newRow("Korean, Korean again") << "ko"
                                          << "ko" << false;
    // Picked by the player, the system is stored in place of what the timer does not know.
    QTest::newRow("unknown, the system picked") << "fr"
                                                << "system" << true;
}

void TimerAppTest::languageMenuStoresTheChoice()
{
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    if (!stored.isEmpty())
        writeSettings(QStringLiteral("ui"), QStringLiteral("language"), stored);
    {
        TimerApp app(nullptr, std::make_unique<RecordingBackend>());
        QVERIFY(app.startedOk());
        auto *menu = app.window().findChild<QMenu *>(QStringLiteral("languageMenu"));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu), QStringList({"시스템", "한국어", "English"}));
        // What is in effect is what shows checked; a choice it does not know follows the system.
        const QString shownChoice =
            stored == QLatin1String("en") || stored == QLatin1String("ko") ? stored : "system";
        auto *item = menu->findChild<QAction *>(QStringLiteral("language_") + chosen);
        QVERIFY(item);
        // Menu items are found by object name: "language_" followed by the choice.
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("language_") + shownChoice)->isChecked());

        item->trigger();
        QVERIFY(item->isChecked());
        QTEST(!folder->boxes.isEmpty(), "told");
        if (!folder->boxes.isEmpty()) {
            QCOMPARE(folder->boxes.last().text,
                     QStringLiteral("언어 설정은 다음에 시작할 때부터 적용됩니다."));
            // The notice must not be modal, so it never blocks the timer.
            QVERIFY(!folder->boxes.last().modal);
        }
    }
    // Read after the app is gone: the chosen value is stored as is, so "system" replaces "fr".
    const QSettings ini(folder->filePath(QStringLiteral("OrvaneTimer.ini")), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("ui/language")).toString(), chosen);
}

// English wins unless Korean is stored, or nothing usable is stored and the system list is Korean.
// An unreadable file behaves like no choice.
void TimerAppTest::storedLanguageWinsOverTheSystem_data()
{
    QTest::addColumn<QString>("iniText");
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<bool>("english");

    const QStringList german{"de-DE", "en-US"};
    const QStringList korean{"ko-KR"};
    QTest::newRow("English chosen, Korean system") << "[ui]\nlanguage=en\n" << korean << true;
    QTest::newRow("Korean chosen, German system") << "[ui]\nlanguage=ko\n" << german << false;
    QTest::newRow("system chosen, German system") << "[ui]\nlanguage=system\n" << german << true;
    QTest::newRow("nothing stored, German system") << "[window]\nx=3\n" << german << true;
    QTest::newRow("nothing stored, Korean system") << QString() << korean << false;
    QTest::newRow("unreadable file, Korean system") << "\x01\x02[[[" << korean << false;
}

void TimerAppTest::storedLanguageWinsOverTheSystem()
{
    QFETCH(QString, iniText);
    QFETCH(QStringList, system);
    const QString path = folder->filePath(QStringLiteral("OrvaneTimer.ini"));
    // A null text writes no file at all, which differs from an empty file.
    if (!iniText.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(iniText.toUtf8());
    }
    const bool english = chooseLanguage(storedLanguage(path), system) == UiLanguage::English;
    QTEST(english, "english");
}

void TimerAppTest::readingTheLanguageCreatesNothing()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString folderPath = scratch.filePath(QStringLiteral("config/orvane"));
    const QString path = QDir(folderPath).filePath(QStringLiteral("OrvaneTimer.ini"));
    // Kept by an earlier version elsewhere: read there, and still nothing is written.
    const QString earlier = scratch.filePath(QStringLiteral("old.ini"));
    {
        QSettings before(earlier, QSettings::IniFormat);
        before.setValue(QStringLiteral("ui/language"), QStringLiteral("en"));
    }
    // With the current file absent, the second path is read instead, giving "en"; without it the
    // answer is "system".
    QCOMPARE(storedLanguage(path, earlier), QStringLiteral("en"));
    QCOMPARE(storedLanguage(path), QStringLiteral("system"));
    // Reading must create neither the folder nor the file: the scratch folder still holds only
    // old.ini.
    QVERIFY(!QFileInfo::exists(folderPath));
    QCOMPARE(QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList({"old.ini"}));
}

// The real desktop: the X server's grab, pressed with xdotool, reaches the real timer window.
void TimerAppTest::desktopKeyTogglesClickThrough()
{
    // The grab and the key presses need an X server, so any other platform skips.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server: the suite runs this test a second time under Xvfb");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool.isEmpty(), "xdotool presses the keys");

    // Built with no arguments, unlike every other test, so no RecordingBackend stands in.
    TimerApp app;
    QVERIFY(app.startedOk());
    QCOMPARE(app.hotkeys().state(HotkeyAction::ClickThrough), GlobalHotkeys::State::Active);
    Widget &window = app.window();
    window.show();
    // The window must be exposed before keys are sent, so that the X server has it.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!clickThrough(window));

    // execute returns xdotool's exit code. The toggle arrives later through the event loop, so
    // QTRY waits up to five seconds.
    QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(clickThrough(window), 5000);
    QVERIFY(window.isVisible());

    // The second press turns click-through off again, which must bring up the popup below.
    QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!clickThrough(window), 5000);
    // Nothing else says it to a player who cannot click the window.
    QVERIFY(popup());
    QCOMPARE(popup()->text(),
             QStringLiteral("투명 윈도우를 껐습니다. 창을 다시 클릭할 수 있습니다."));
    // Like every hotkey path, this one must tell the player through the popup and never through a
    // box.
    QCOMPARE(folder->boxes.size(), 0);
}

// QTEST_MAIN creates a QApplication, which the widgets and the tray need.
QTEST_MAIN(TimerAppTest)
#include "tst_timerapp.moc"
