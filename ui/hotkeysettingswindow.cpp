#include "ui/hotkeysettingswindow.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLabel>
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
        Row &row = rows[int(action)];
        row.edit = new QKeySequenceEdit(group);
        row.edit->setObjectName(QStringLiteral("hotkeyEdit_") + key);
        row.edit->setClearButtonEnabled(true);
        row.edit->setAccessibleName(actionText(action));
        row.state = new QLabel(group);
        row.state->setObjectName(QStringLiteral("hotkeyState_") + key);
        auto *line = new QHBoxLayout;
        line->addWidget(row.edit, 1);
        line->addWidget(row.state);
        form->addRow(actionText(action), line);

        connect(row.edit, &QKeySequenceEdit::editingFinished, this,
                [this, action, edit = row.edit] { choose(action, edit->keySequence()); });
        // The clear button empties the box without finishing an edit.
        connect(row.edit, &QKeySequenceEdit::keySequenceChanged, this,
                [this, action](const QKeySequence &sequence) {
                    if (sequence.isEmpty())
                        choose(action, sequence);
                });
        showState(action);
    }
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
    group->setEnabled(hotkeys->available());
}

void HotkeySettingsWindow::choose(HotkeyAction action, const QKeySequence &sequence)
{
    // Only the first combination counts; the box shows what was kept.
    const QKeySequence first = sequence.isEmpty() ? QKeySequence() : QKeySequence(sequence[0]);
    if (first == hotkeys->sequence(action) && hotkeys->state(action) != GlobalHotkeys::State::Taken)
        return;
    hotkeys->assign(action, first);
}

void HotkeySettingsWindow::showState(HotkeyAction action)
{
    const Row &row = rows[int(action)];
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
