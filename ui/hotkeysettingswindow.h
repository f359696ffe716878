#pragma once

#include "components/globalhotkeys.h"

#include <QWidget>

#include <array>

class QKeySequenceEdit;
class QLabel;

// "단축키": the four desktop-wide key combinations, each set by pressing it or cleared by its
// button, with what became of it beside it (in use, held by another program, ...). The hotkeys own
// the combinations; the window only asks them and shows their answer.
class HotkeySettingsWindow : public QWidget
{
    Q_OBJECT
  public:
    explicit HotkeySettingsWindow(GlobalHotkeys *hotkeys, QWidget *parent = nullptr);
    ~HotkeySettingsWindow() override;

    // What the window says of a combination's state: "다른 프로그램이 이미 쓰고 있습니다" ...
    static QString stateText(GlobalHotkeys::State state);
    static QString actionText(HotkeyAction action);

  private:
    struct Row {
        QKeySequenceEdit *edit = nullptr;
        QLabel *state = nullptr;
    };

    void choose(HotkeyAction action, const QKeySequence &sequence);
    void showState(HotkeyAction action);

    GlobalHotkeys *hotkeys;
    std::array<Row, kHotkeyActions.size()> rows;
};
