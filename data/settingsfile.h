#pragma once

#include "data/settingkey.h"

#include <QSettings>
#include <QString>

#include <memory>

// The four choices kept between runs, in the group "global" of OrvaneTimer.ini.
struct StoredChoices {
    int arbeit = 0;
    int weather = 0;
    bool weatherShow = true;
    int weatherAlign = 0; // 0 left edge, anything else right edge
};

// The rows of the group "global". Their names, defaults and meaning are fixed: files written by
// every earlier version read the same. New choices go in groups of their own.
namespace GlobalKeys
{
// An index outside the job box leaves it without a selection until the first tick.
inline const IntSetting arbeit{"global", "arbeit", 0};
inline const IntSetting weather{"global", "weather", 0};
inline const BoolSetting weatherShow{"global", "weatherShow", true};
// 0 puts the weather window at the left edge; any other value leaves it at the right.
inline const IntSetting weatherAlign{"global", "weatherAlign", 0};
} // namespace GlobalKeys

// The timer window's place and look, in a group of their own. The position is written only by a
// timer that was shown, so a failed start keeps the place from before.
namespace WindowKeys
{
inline const IntSetting x{"window", "x", 0};
inline const IntSetting y{"window", "y", 0};
// The opacity slider's value, 20 (0.20) to 100 (opaque).
inline const IntSetting opacity{"window", "opacity", 100, 20, 100};
inline const BoolSetting stayOnTop{"window", "stayOnTop", false};
} // namespace WindowKeys

// The planner window's rows: its size and tab when it last closed. A size of 0 was never kept.
namespace PlannerKeys
{
inline const IntSetting width{"planner", "width", 0, 0, 100000};
inline const IntSetting height{"planner", "height", 0, 0, 100000};
// 0 the agenda, 1 the weather timeline.
inline const IntSetting tab{"planner", "tab", 0, 0, 1};
} // namespace PlannerKeys

struct PlannerLook {
    int width = 0;
    int height = 0;
    int tab = 0;
};
// Reading never touches the file; writing only sets the rows, the timer saves the file.
PlannerLook readPlannerLook(QSettings &settings);
void writePlannerLook(QSettings &settings, const PlannerLook &look);

// OrvaneTimer.ini in the executable's directory, whatever the working directory is; in the
// player's settings folder when the executable's directory is not writable (an installed copy).
QString settingsFilePath();

// A settings file is a few lines; one beyond this is corrupt whatever it holds.
constexpr qint64 kSettingsFileLimit = 64 * 1024;

// The settings in the INI file at `path`. A file larger than kSettingsFileLimit is treated as
// corrupt (defaults now, rewritten at exit) without being read; a pipe or device in its place
// gives the defaults and keeps nothing. Never null.
std::unique_ptr<QSettings> openSettings(const QString &path);
// Ends `settings` at exit: deletes it, which writes what is still unwritten, unless its file has
// become something other than a plain file (a pipe would hold the quit for good): then nothing
// is written, which saveSettingsFile has logged, and the object is let go undeleted.
void closeSettings(QSettings *settings);

StoredChoices readChoices(QSettings &settings);
void writeChoices(QSettings &settings, const StoredChoices &choices);
