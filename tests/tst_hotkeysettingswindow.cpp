/*
 * Checks HotkeySettingsWindow against a live GlobalHotkeys backed by DesktopBackend. Each action
 * has a QKeySequenceEdit, a state label and a clear button, found by object names built from the
 * action's name. The window shows the states of combinations assigned before it was created, and
 * edits made in the window go back through GlobalHotkeys. Each test therefore asserts both the
 * model's state and the label text.
 */
#include "ui/hotkeysettingswindow.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace
{
// Another program holds Ctrl+Alt+O; everything else is free.
class DesktopBackend : public HotkeyBackend
{
  public:
    bool available() const override { return offered; }
    // The id is ignored and only Ctrl+Alt+O is refused. release keeps no record, so these tests
    // judge only states and labels, never which grabs remain.
    Grab grab(int, QKeyCombination combination) override
    {
        return combination == QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_O)
                   ? Grab::Taken
                   : Grab::Done;
    }
    void release(int) override {}
    // Set to false before constructing GlobalHotkeys to model a desktop without global keys.
    bool offered = true;
};

QKeySequence keys(const char *text)
{
    return QKeySequence::fromString(QString::fromLatin1(text), QKeySequence::PortableText);
}
} // namespace

// The "단축키" group: each box shows its combination and what became of it, and a combination
// pressed into a box is taken for the whole desktop or reported.
class TestHotkeySettingsWindow : public QObject
{
    Q_OBJECT

  private slots:
    void showsWhatBecameOfEachCombination();
    void aPressedCombinationIsTakenOrReported();
    void clearingReleases();
    void anEmptiedBoxKeepsTheCombination();
    void aDesktopWithoutGlobalKeysSaysSo();
};

void TestHotkeySettingsWindow::showsWhatBecameOfEachCombination()
{
    GlobalHotkeys hotkeys(std::make_unique<DesktopBackend>());
    hotkeys.assign(HotkeyAction::ToggleWindow, keys("Ctrl+Alt+O"));
    hotkeys.assign(HotkeyAction::ClickThrough, keys("Ctrl+Alt+T"));
    // The window is constructed after the assignments, so its labels must be filled from existing
    // states. Planner was never assigned and shows the text for none.
    HotkeySettingsWindow window(&hotkeys);

    auto *toggle = window.findChild<QKeySequenceEdit *>(QStringLiteral("hotkeyEdit_toggleWindow"));
    QVERIFY(toggle);
    QCOMPARE(toggle->keySequence(), keys("Ctrl+Alt+O"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("hotkeyState_toggleWindow"))->text(),
             QStringLiteral("다른 프로그램이 이미 쓰고 있습니다"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("hotkeyState_clickThrough"))->text(),
             QStringLiteral("사용 중"));
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("hotkeyState_planner"))->text(),
             QStringLiteral("없음"));
}

void TestHotkeySettingsWindow::aPressedCombinationIsTakenOrReported()
{
    GlobalHotkeys hotkeys(std::make_unique<DesktopBackend>());
    HotkeySettingsWindow window(&hotkeys);
    // Key clicks reach the edit only once the window is shown and exposed and the edit has focus.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *edit = window.findChild<QKeySequenceEdit *>(QStringLiteral("hotkeyEdit_planner"));
    auto *state = window.findChild<QLabel *>(QStringLiteral("hotkeyState_planner"));

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_J, Qt::ControlModifier | Qt::AltModifier);
    // QKeySequenceEdit finishes editing only after a pause, so QTRY_COMPARE polls until the window
    // has passed the sequence on to GlobalHotkeys.
    QTRY_COMPARE(hotkeys.sequence(HotkeyAction::Planner), keys("Ctrl+Alt+J"));
    QCOMPARE(hotkeys.state(HotkeyAction::Planner), GlobalHotkeys::State::Active);
    QCOMPARE(state->text(), QStringLiteral("사용 중"));

    // Clearing first makes the next press start a new sequence instead of adding a second chord.
    edit->clear();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    QTRY_COMPARE(hotkeys.state(HotkeyAction::Planner), GlobalHotkeys::State::Taken);
    QCOMPARE(state->text(), QStringLiteral("다른 프로그램이 이미 쓰고 있습니다"));

    edit->clear();
    edit->setFocus();
    // A key with no modifier gives the Bare state, whose label asks for a modifier key.
    QTest::keyClick(edit, Qt::Key_P);
    QTRY_COMPARE(hotkeys.state(HotkeyAction::Planner), GlobalHotkeys::State::Bare);
    QCOMPARE(state->text(), QStringLiteral("Ctrl, Alt 또는 Windows 키와 함께 눌러 주세요"));
}

void TestHotkeySettingsWindow::clearingReleases()
{
    GlobalHotkeys hotkeys(std::make_unique<DesktopBackend>());
    hotkeys.assign(HotkeyAction::SpeakNext, keys("Ctrl+Alt+N"));
    HotkeySettingsWindow window(&hotkeys);
    // The clear button must both release the combination and reset the label to the text for none.
    window.findChild<QToolButton *>(QStringLiteral("hotkeyClear_speakNext"))->click();
    QCOMPARE(hotkeys.state(HotkeyAction::SpeakNext), GlobalHotkeys::State::None);
    QVERIFY(hotkeys.sequence(HotkeyAction::SpeakNext).isEmpty());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("hotkeyState_speakNext"))->text(),
             QStringLiteral("없음"));
}

// Pressing only a modifier, or a combination the desktop keeps for itself, leaves the box empty;
// that is no choice to store as "none".
void TestHotkeySettingsWindow::anEmptiedBoxKeepsTheCombination()
{
    GlobalHotkeys hotkeys(std::make_unique<DesktopBackend>());
    hotkeys.assign(HotkeyAction::ToggleWindow, keys("Ctrl+Alt+O"));
    hotkeys.assign(HotkeyAction::Planner, keys("Ctrl+Alt+P"));
    HotkeySettingsWindow window(&hotkeys);
    auto *edit = window.findChild<QKeySequenceEdit *>(QStringLiteral("hotkeyEdit_planner"));
    // Emitting editingFinished by hand on an empty box mimics a press the edit did not record. The
    // window must keep the stored combination and put it back in the box.
    edit->clear();
    Q_EMIT edit->editingFinished();
    QCOMPARE(hotkeys.sequence(HotkeyAction::Planner), keys("Ctrl+Alt+P"));
    QCOMPARE(hotkeys.state(HotkeyAction::Planner), GlobalHotkeys::State::Active);
    QCOMPARE(edit->keySequence(), keys("Ctrl+Alt+P"));
}

void TestHotkeySettingsWindow::aDesktopWithoutGlobalKeysSaysSo()
{
    auto backend = std::make_unique<DesktopBackend>();
    backend->offered = false;
    GlobalHotkeys hotkeys(std::move(backend));
    // With offered false this assignment ends as Unavailable. The window then shows the note,
    // disables the edit and puts the unavailable text in the state label.
    hotkeys.assign(HotkeyAction::ToggleWindow, keys("Ctrl+Alt+O"));
    HotkeySettingsWindow window(&hotkeys);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("hotkeyNote"))->text(),
             QStringLiteral("이 데스크톱에서는 단축키를 쓸 수 없습니다."));
    QVERIFY(!window.findChild<QKeySequenceEdit *>(QStringLiteral("hotkeyEdit_toggleWindow"))
                 ->isEnabled());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("hotkeyState_toggleWindow"))->text(),
             QStringLiteral("이 데스크톱에서는 쓸 수 없습니다"));
}

QTEST_MAIN(TestHotkeySettingsWindow)
#include "tst_hotkeysettingswindow.moc"
