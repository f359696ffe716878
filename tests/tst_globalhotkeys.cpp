/*
 * Checks the global hot-key layer, from stored settings down to a real desktop grab. readHotkey
 * and writeHotkey run against INI files in a temporary directory. GlobalHotkeys is driven through
 * RecordingBackend, which takes the platform's place and records each grab by action id. Each
 * GlobalHotkeys owns the backend moved into it, so the tests keep a raw pointer to inspect grabs
 * and to fake presses. The last test uses the platform backend: on Windows two instances compete
 * for one combination, and on X11 a second X connection holds a grab while xdotool sends real key
 * presses.
 */
#include "components/globalhotkeys.h"
#include "data/settingsstore.h"

#include "support/logcapture.h"

#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#if defined(ORVANE_HAVE_XCB)
#include <xcb/xcb.h>
#endif

namespace
{
// Records what the timer asks of the platform; the combinations in `taken` are another
// program's.
class RecordingBackend : public HotkeyBackend
{
  public:
    // When offered is false, GlobalHotkeys must report Unavailable and leave nothing grabbed, as
    // the row for a desktop without global keys checks.
    bool available() const override { return offered; }
    Grab grab(int id, QKeyCombination combination) override
    {
        // A combination in taken is refused before the Escape check. Only a combination that
        // passes both is recorded under its id, replacing any earlier one for that id.
        if (taken.contains(combination))
            return Grab::Taken;
        // Escape stands for a key the platform cannot register, which gives the Unsupported row.
        if (combination.key() == Qt::Key_Escape)
            return Grab::Unsupported;
        grabbed.insert(id, combination);
        return Grab::Done;
    }
    // QHash::remove on an id that holds nothing changes nothing, so releasing an empty action
    // leaves the map as it was.
    void release(int id) override { grabbed.remove(id); }

    bool offered = true;
    QList<QKeyCombination> taken;
    // Maps each action id to its current combination. The reassignment test reads it to see which
    // combination the backend last heard about.
    QHash<int, QKeyCombination> grabbed;
};

// Parses PortableText, the same form that the INI values and expected strings use, so comparisons
// do not depend on the locale's key names.
QKeySequence keys(const char *text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}
#if defined(ORVANE_HAVE_XCB)
// Searches the server's whole keyboard map for the first keycode that carries keysym in any
// column. It returns 0 when the map cannot be fetched or nothing matches, and callers treat 0 as
// not found.
xcb_keycode_t keycodeOf(xcb_connection_t *connection, xcb_keysym_t keysym)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto *reply = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    xcb_keycode_t found = 0;
    // The map holds count rows of keysyms_per_keycode entries, and dividing the index by the row
    // width gives the row. With 4 entries per row, index 10 is row 2, so the keycode is
    // min_keycode + 2. The !found condition stops the loop at the first match.
    for (int i = 0; i < count * reply->keysyms_per_keycode && !found; ++i)
        if (symbols[i] == keysym)
            found = xcb_keycode_t(setup->min_keycode + i / reply->keysyms_per_keycode);
    // XCB replies are malloc'd and belong to the caller, hence std::free.
    std::free(reply);
    return found;
}
#endif
} // namespace

// Lets QFETCH, the data columns and QVariant::value carry these two enums.
Q_DECLARE_METATYPE(HotkeyAction)
Q_DECLARE_METATYPE(GlobalHotkeys::State)

// The key combinations that work from anywhere: what is stored, what is taken, what a press does.
class TestGlobalHotkeys : public QObject
{
    Q_OBJECT

  private slots:
    void storedCombinations_data();
    void storedCombinations();
    void noneStaysNoneAfterASave();
    void assigningReportsWhatBecameOfIt_data();
    void assigningReportsWhatBecameOfIt();
    void reassigningReleasesTheOldCombination();
    void aPressTriggersItsAction();
    void theDesktopsGrabTakesAndReports();
};

void TestGlobalHotkeys::storedCombinations_data()
{
    // Each row holds the file contents, the expected PortableText for two actions, and whether a
    // hot-key warning is logged. ClickThrough and Planner are never stored, so they must keep
    // their defaults in every row.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("toggleWindow");
    QTest::addColumn<QString>("speakNext");
    QTest::addColumn<bool>("logged");

    QTest::newRow("nothing stored: the defaults") << QByteArray() << "Ctrl+Alt+O"
                                                  << "Ctrl+Alt+N" << false;
    QTest::newRow("chosen") << QByteArray("[hotkeys]\ntoggleWindow=Ctrl+Shift+F9\n")
                            << "Ctrl+Shift+F9"
                            << "Ctrl+Alt+N" << false;
    // An empty value is a deliberate choice of no combination and logs nothing. Unreadable text
    // also reads as none, but it is reported.
    QTest::newRow("empty means none") << QByteArray("[hotkeys]\ntoggleWindow=\nspeakNext=\n") << ""
                                      << "" << false;
    QTest::newRow("garbage reads as none")
        << QByteArray("[hotkeys]\ntoggleWindow=Ctrl+Alt+Banana\n") << ""
        << "Ctrl+Alt+N" << true;
    // The value is quoted so that the comma survives INI parsing. A stored multi-chord sequence is
    // refused as a whole, whereas assign below keeps only the first chord.
    QTest::newRow("a series of keys is no desktop combination")
        << QByteArray("[hotkeys]\ntoggleWindow=\"Ctrl+A, B\"\n") << ""
        << "Ctrl+Alt+N" << true;
}

void TestGlobalHotkeys::storedCombinations()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, toggleWindow);
    QFETCH(QString, speakNext);
    QFETCH(bool, logged);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("OrvaneTimer.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Writing the file before SettingsStore opens it makes the store read this row's contents. An
    // empty ini gives an empty file, so the defaults apply.
    file.write(ini);
    file.close();
    // Created before the store and the reads, so any warning raised while reading is captured.
    LogCapture log;
    SettingsStore settings(file.fileName());

    QCOMPARE(readHotkey(settings, HotkeyAction::ToggleWindow).toString(QKeySequence::PortableText),
             toggleWindow);
    QCOMPARE(readHotkey(settings, HotkeyAction::SpeakNext).toString(QKeySequence::PortableText),
             speakNext);
    QCOMPARE(readHotkey(settings, HotkeyAction::ClickThrough), keys("Ctrl+Alt+T"));
    QCOMPARE(readHotkey(settings, HotkeyAction::Planner), keys("Ctrl+Alt+P"));
    // Only lines in the orvane.hotkeys category count, so unrelated warnings cannot change the
    // result.
    QCOMPARE(!log.lines.filter(QStringLiteral("orvane.hotkeys")).isEmpty(), logged);
}

void TestGlobalHotkeys::noneStaysNoneAfterASave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OrvaneTimer.ini"));
    {
        SettingsStore settings(path);
        // An empty sequence must be written as an explicit empty value. If it were dropped,
        // reopening the file would bring back the Planner default.
        writeHotkey(settings, HotkeyAction::Planner, QKeySequence());
        writeHotkey(settings, HotkeyAction::SpeakNext, keys("Meta+F12"));
        // The inner scope destroys this store before the second one opens the same path, so the
        // second sees only what save() put on disk.
        settings.save();
    }
    SettingsStore settings(path);
    QVERIFY(readHotkey(settings, HotkeyAction::Planner).isEmpty());
    QCOMPARE(readHotkey(settings, HotkeyAction::SpeakNext), keys("Meta+F12"));
    // Reading the raw file checks that the key hotkeys/speakNext on disk holds the PortableText
    // string.
    QSettings file(path, QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("hotkeys/speakNext")).toString(),
             QStringLiteral("Meta+F12"));
}

void TestGlobalHotkeys::assigningReportsWhatBecameOfIt_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<GlobalHotkeys::State>("state");
    // held says whether the backend is left holding a grab for ClickThrough. Only the Active rows
    // hold one.
    QTest::addColumn<bool>("held");

    QTest::newRow("free") << true << "Ctrl+Alt+T" << GlobalHotkeys::State::Active << true;
    QTest::newRow("another program holds it")
        << true << "Ctrl+Alt+O" << GlobalHotkeys::State::Taken << false;
    QTest::newRow("a key the platform cannot take")
        << true << "Ctrl+Escape" << GlobalHotkeys::State::Unsupported << false;
    QTest::newRow("none") << true << "" << GlobalHotkeys::State::None << false;
    // Bare covers combinations with no Ctrl, Alt or Meta: a plain key and Shift with a key both
    // land here. A function key alone is accepted.
    QTest::newRow("a plain key would stop the player typing it")
        << true << "T" << GlobalHotkeys::State::Bare << false;
    QTest::newRow("shift alone is no desktop combination")
        << true << "Shift+T" << GlobalHotkeys::State::Bare << false;
    QTest::newRow("a function key alone") << true << "F9" << GlobalHotkeys::State::Active << true;
    QTest::newRow("a desktop without global keys")
        << false << "Ctrl+Alt+T" << GlobalHotkeys::State::Unavailable << false;
    // Only the first chord of a multi-chord sequence is assigned and grabbed.
    QTest::newRow("only the first of a series")
        << true << "Ctrl+Alt+T, X" << GlobalHotkeys::State::Active << true;
}

void TestGlobalHotkeys::assigningReportsWhatBecameOfIt()
{
    QFETCH(bool, available);
    QFETCH(QString, sequence);
    QFETCH(GlobalHotkeys::State, state);
    QFETCH(bool, held);

    auto backend = std::make_unique<RecordingBackend>();
    backend->offered = available;
    // Ctrl+Alt+O is marked as another program's, which matches the row where another program holds
    // it.
    backend->taken = {QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O)};
    // The raw pointer is taken before the move and stays valid while hotkeys, now the owner, is
    // alive.
    RecordingBackend *platform = backend.get();
    GlobalHotkeys hotkeys(std::move(backend));
    QSignalSpy changed(&hotkeys, &GlobalHotkeys::stateChanged);

    const QKeySequence asked = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    QCOMPARE(hotkeys.assign(HotkeyAction::ClickThrough, asked), state);
    QCOMPARE(hotkeys.state(HotkeyAction::ClickThrough), state);
    // Exactly one stateChanged is expected per assign, including the None and failed outcomes.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(platform->grabbed.contains(int(HotkeyAction::ClickThrough)), held);
    // An empty sequence has no chord 0 to compare, so that row checks only the state and the grab.
    if (!asked.isEmpty())
        QCOMPARE(hotkeys.sequence(HotkeyAction::ClickThrough), QKeySequence(asked[0]));
}

void TestGlobalHotkeys::reassigningReleasesTheOldCombination()
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend *platform = backend.get();
    {
        GlobalHotkeys hotkeys(std::move(backend));
        hotkeys.assign(HotkeyAction::Planner, keys("Ctrl+Alt+P"));
        hotkeys.assign(HotkeyAction::Planner, keys("Ctrl+Alt+J"));
        // The map is keyed by action id, so this value shows that the second assign replaced the
        // first combination in the backend.
        QCOMPARE(platform->grabbed.value(int(HotkeyAction::Planner)),
                 QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_J));
        hotkeys.assign(HotkeyAction::Planner, QKeySequence());
        // Assigning an empty sequence must release the action's grab.
        QVERIFY(platform->grabbed.isEmpty());
        // This leaves a grab held when the scope closes. The destructor of hotkeys, which also
        // destroys the backend, therefore runs with an action still grabbed, and platform must not
        // be used past the closing brace.
        hotkeys.assign(HotkeyAction::SpeakNext, keys("Ctrl+Alt+N"));
    }
}

void TestGlobalHotkeys::aPressTriggersItsAction()
{
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend *platform = backend.get();
    GlobalHotkeys hotkeys(std::move(backend));
    hotkeys.assign(HotkeyAction::SpeakNext, keys("Ctrl+Alt+N"));
    QSignalSpy triggered(&hotkeys, &GlobalHotkeys::triggered);
    // pressed comes from HotkeyBackend. The id 99 matches no action, so only the first call may
    // produce a triggered signal.
    platform->pressed(int(HotkeyAction::SpeakNext));
    platform->pressed(99); // not ours
    QCOMPARE(triggered.count(), 1);
    QCOMPARE(triggered.at(0).at(0).value<HotkeyAction>(), HotkeyAction::SpeakNext);
}

// The platform's own registration: on X11 the X server's grab, pressed with xdotool; on Windows
// the system's hot-key table. A combination another program holds is reported as taken.
void TestGlobalHotkeys::theDesktopsGrabTakesAndReports()
{
#if defined(Q_OS_WIN)
    GlobalHotkeys first(makePlatformHotkeyBackend());
    // Both instances go through the same system table, so the second sees the first one's
    // combination as held by another program.
    GlobalHotkeys second(makePlatformHotkeyBackend());
    QVERIFY(first.available());
    QCOMPARE(first.assign(HotkeyAction::ClickThrough, keys("Ctrl+Alt+T")),
             GlobalHotkeys::State::Active);
    QCOMPARE(second.assign(HotkeyAction::Planner, keys("Ctrl+Alt+T")), GlobalHotkeys::State::Taken);
    // After a Taken result, the same action can still be assigned a free combination.
    QCOMPARE(second.assign(HotkeyAction::Planner, keys("Ctrl+Alt+P")),
             GlobalHotkeys::State::Active);
#elif defined(ORVANE_HAVE_XCB)
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server: the suite runs this test a second time under Xvfb");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QVERIFY2(!xdotool.isEmpty(), "xdotool presses the keys");

    // Another program holds Ctrl+Alt+O.
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(other));
    const xcb_setup_t *setup = xcb_get_setup(other);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    // Latin-1 keysyms equal their character codes, so 'o' is the keysym of the O key.
    const xcb_keycode_t code = keycodeOf(other, 'o');
    QVERIFY2(code > 0, "the keyboard map names the O key");
    // Grabs on the root window with owner_events set to 1 and the mask Control plus Mod1, where
    // Alt usually sits. The grab is made on this separate connection, so it belongs to a different
    // client than the timer.
    xcb_grab_key(other, 1, root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1, code, XCB_GRAB_MODE_ASYNC,
                 XCB_GRAB_MODE_ASYNC);
    // A round trip, so that the grab stands before the timer asks for the same keys.
    std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));

    {
        // The inner scope destroys hotkeys, releasing its grabs, before the other connection
        // closes.
        GlobalHotkeys hotkeys(makePlatformHotkeyBackend());
        QVERIFY(hotkeys.available());
        QCOMPARE(hotkeys.assign(HotkeyAction::ToggleWindow, keys("Ctrl+Alt+O")),
                 GlobalHotkeys::State::Taken);
        QCOMPARE(hotkeys.assign(HotkeyAction::ClickThrough, keys("Ctrl+Alt+T")),
                 GlobalHotkeys::State::Active);

        QSignalSpy triggered(&hotkeys, &GlobalHotkeys::triggered);
        // QProcess::execute blocks until xdotool exits, and 0 means the keys were sent. The
        // triggered signal arrives later through the event loop, hence the wait.
        QCOMPARE(QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+t")}),
                 0);
        QVERIFY(triggered.wait(5000));
        QCOMPARE(triggered.at(0).at(0).value<HotkeyAction>(), HotkeyAction::ClickThrough);

        // Released, the combination no longer reaches the timer.
        hotkeys.assign(HotkeyAction::ClickThrough, QKeySequence());
        QProcess::execute(xdotool, {QStringLiteral("key"), QStringLiteral("ctrl+alt+t")});
        // Gives a stray press time to arrive before the count is checked. With the grab released,
        // the press should reach nothing.
        QTest::qWait(300);
        QCOMPARE(triggered.count(), 1);
    }
    // Closing the connection drops its grab on Ctrl+Alt+O.
    xcb_disconnect(other);
#else
    QSKIP("this platform has no global key combinations");
#endif
}

// QTEST_MAIN creates a GUI application, which platformName and the platform backend need.
QTEST_MAIN(TestGlobalHotkeys)
#include "tst_globalhotkeys.moc"
