#pragma once

#include <QString>

class QAction;
class QMenu;
class QObject;

// Starting the timer when the player logs in: an XDG autostart entry on Linux, the player's Run
// key on Windows.

// The desktop entry id the timer is installed under, also the autostart entry's file name.
inline constexpr const char *kDesktopId = "org.orvanetimer.OrvaneTimer";

// The autostart entry for Linux: starts `executable` in `workingFolder`. Empty when either holds
// a control character, which no desktop entry can carry safely.
QString autostartEntryText(const QString &executable, const QString &workingFolder);

// `value` as one argument of a desktop entry's Exec key, quoted where it has to be.
QString desktopExecArgument(const QString &value);

// Where the switch is kept: the entry's file, or the Run key's value.
QString autostartLocation();

// True when the entry exists and the desktop has not switched it off (Hidden=true or
// X-GNOME-Autostart-enabled=false in the entry).
bool isAutostartEnabled();

// Starts this executable, from the current working folder, at the next login, or no longer.
// False, logged, when that could not be written, with the reason for the player in `why`.
bool setAutostartEnabled(bool enabled, QString *why = nullptr);

// Adds the checkable item "컴퓨터 시작 시 실행" to `menu` before `before` (at the end when null).
// It shows whether autostart is on and switches it; a switch that fails is reported and the
// item goes back.
QAction *addAutostartItem(QMenu *menu, QAction *before);
// The same item, for a menu its owner places it in.
QAction *makeAutostartItem(QObject *parent);
