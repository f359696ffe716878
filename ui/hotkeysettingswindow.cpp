/*
 * Builds a window with one row per hotkey action: a key-sequence box, a clear button and a state
 * label. Pressing a combination or the button goes through choose to GlobalHotkeys::assign; the
 * window keeps no combination of its own. Each stateChanged from the hotkeys calls showState,
 * which copies the hotkeys' current combination and state back into that action's row, so the
 * boxes always end up showing what the hotkeys hold.
 */
#include "ui/hotkeysettingswindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

HotkeySettingsWindow::HotkeySettingsWindow(GlobalHotkeys *hotkeys, QWidget *parent)
    : QWidget(parent, Qt::Window), hotkeys(hotkeys)
{
    setObjectName(QStringLiteral("hotkeySettingsWindow"));
    setWindowTitle(tr("단축키"));

    auto *group = new QGroupBox(tr("단축키"), this);
    auto *form = new QFormLayout(group);
    for (HotkeyAction action : kHotkeyActions) {
        const QString key = QString::fromLatin1(hotkeySetting(action).name);
        // Rows are indexed by the action's integer value; the array has one slot per entry of
        // kHotkeyActions.
        Row &row = rows[int(action)];
        row.edit = new QKeySequenceEdit(group);
        // Each row's box, button and label get the same action-name suffix, so every name is
        // unique per action.
        row.edit->setObjectName(QStringLiteral("hotkeyEdit_") + key);
        row.edit->setAccessibleName(actionText(action));
        auto *clear = new QToolButton(group);
        clear->setObjectName(QStringLiteral("hotkeyClear_") + key);
        clear->setText(tr("지우기"));
        clear->setAccessibleName(tr("%1 단축키 지우기").arg(actionText(action)));
        row.state = new QLabel(group);
        row.state->setObjectName(QStringLiteral("hotkeyState_") + key);
        auto *line = new QHBoxLayout;
        line->addWidget(row.edit, 1);
        line->addWidget(clear);
        line->addWidget(row.state);
        form->addRow(actionText(action), line);

        // A box left empty (only Ctrl or Alt pressed, or a combination the desktop kept for
        // itself) is no choice: the box shows the combination again. Only the button clears.
        connect(row.edit, &QKeySequenceEdit::editingFinished, this,
                [this, action, edit = row.edit] {
                    if (edit->keySequence().isEmpty())
                        showState(action);
                    else
                        choose(action, edit->keySequence());
                });
        connect(clear, &QToolButton::clicked, this,
                [this, action] { choose(action, QKeySequence()); });
        // Fills the row with the hotkeys' current combination and state before any change is
        // reported.
        showState(action);
    }
    // From here on every state change the hotkeys report refreshes only that action's row.
    connect(hotkeys, &GlobalHotkeys::stateChanged, this, &HotkeySettingsWindow::showState);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto *note = new QLabel(this);
    note->setObjectName(QStringLiteral("hotkeyNote"));
    note->setWordWrap(true);
    note->setText(hotkeys->available()
                      ? tr("게임이 전체 화면이어도 이 키로 타이머를 부를 수 있습니다.")
                      : tr("이 데스크톱에서는 단축키를 쓸 수 없습니다."));
    layout->addWidget(note);
    // Where hotkeys are not available the whole group is disabled and the note says why.
    group->setEnabled(hotkeys->available());
}

HotkeySettingsWindow::~HotkeySettingsWindow()
{
    // A box losing the focus as the window goes finishes its edit: nothing is to answer it.
    for (const Row &row : rows)
        row.edit->disconnect(this);
}

void HotkeySettingsWindow::choose(HotkeyAction action, const QKeySequence &sequence)
{
    // Only the first combination counts; the box shows what was kept.
    const QKeySequence first = sequence.isEmpty() ? QKeySequence() : QKeySequence(sequence[0]);
    // An unchanged choice is not assigned again unless it is held by another program, in which
    // case assign is called once more to retry it.
    if (first == hotkeys->sequence(action) && hotkeys->state(action) != GlobalHotkeys::State::Taken)
        return;
    hotkeys->assign(action, first);
}

void HotkeySettingsWindow::showState(HotkeyAction action)
{
    const Row &row = rows[int(action)];
    // Only a box that differs is rewritten, and its signals are blocked meanwhile, so setting it
    // programmatically does not feed back into choose.
    if (row.edit->keySequence() != hotkeys->sequence(action)) {
        const QSignalBlocker quiet(row.edit);
        row.edit->setKeySequence(hotkeys->sequence(action));
    }
    row.state->setText(stateText(hotkeys->state(action)));
}

QString HotkeySettingsWindow::stateText(GlobalHotkeys::State state)
{
    switch (state) {
    case GlobalHotkeys::State::None:
        return tr("없음");
    case GlobalHotkeys::State::Active:
        return tr("사용 중");
    case GlobalHotkeys::State::Taken:
        return tr("다른 프로그램이 이미 쓰고 있습니다");
    case GlobalHotkeys::State::Unsupported:
        return tr("이 키는 단축키로 쓸 수 없습니다");
    case GlobalHotkeys::State::Unavailable:
        return tr("이 데스크톱에서는 쓸 수 없습니다");
    case GlobalHotkeys::State::Bare:
        return tr("Ctrl, Alt 또는 Windows 키와 함께 눌러 주세요");
    }
    // Any value outside the cases gives an empty text.
    return {};
}

QString HotkeySettingsWindow::actionText(HotkeyAction action)
{
    switch (action) {
    case HotkeyAction::ToggleWindow:
        return tr("타이머 보이기/숨기기");
    case HotkeyAction::ClickThrough:
        return tr("클릭 통과 켜기/끄기");
    case HotkeyAction::Planner:
        return tr("플래너 열기");
    case HotkeyAction::SpeakNext:
        return tr("다음 일정 알려 주기");
    }
    return {};
}
