#pragma once

#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

// What the window system itself says and keeps of a window: where it stands, and whether the
// task bar lists it.
//
// An X11 window manager takes a new window into a frame of its own, made at the screen's corner,
// and then moves the frame to the window's place. Now and then (openbox: about one start in
// thirty) the program hears of the window's place while the frame still stands at the corner,
// and hears nothing when the frame moves on. Qt believes (0, 0), and the next resize sends that
// corner back as the window's place: the window jumps there for real, and is saved there. Asked
// again once the window manager is done, the X server answers where the window is.
namespace WindowSystem
{

// The top-left corner of `window`'s client area where the window system has it now, in Qt's
// desktop coordinates; empty where it cannot be asked (not X11, the window not made yet).
std::optional<QPoint> clientPosition(const QWidget *window);

// Called with each move the window system reported for the top-level `window`: where the
// window system answers a different place for it than the one just reported, the window takes
// the answered place, so that Qt's idea and the screen agree again. The place is asked for once
// more by the next confirm().
void follow(QWidget *window);
// Asks, once, for the place of a window whose last reported move has not been confirmed since,
// as follow() does. True where it asked.
bool confirm(QWidget *window);

// Keeps the top-level `window` out of the task bar and the pager: the window manager's frame
// of a tool window (a utility window to X11 task bars) gets a button of its own otherwise. To be
// called each time before the window is mapped (from showEvent), as a window manager drops the
// state of a window it withdraws. Windows never lists a tool window; there it does nothing.
void keepOffTaskBar(QWidget *window);

// Tests stand in for the window system's answer; an empty function puts the real one back.
void setClientPositionForTesting(std::function<std::optional<QPoint>(const QWidget *)> answer);

} // namespace WindowSystem
