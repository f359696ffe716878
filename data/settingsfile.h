#pragma once

#include "data/settingkey.h"

#include <QString>

class SettingsStore;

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
// The window shows one line, the Velde clock and the next notice, instead of its rows.
inline const BoolSetting compact{"window", "compact", false};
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
PlannerLook readPlannerLook(const SettingsStore &settings);
void writePlannerLook(SettingsStore &settings, const PlannerLook &look);

// OrvaneTimer.ini of this run, whatever the working directory is: beside the executable of a copy
// the player unpacked, otherwise in the player's settings folder (see settingsFolder()). Empty
// when there is no folder for it.
QString settingsFilePath();
// Where an earlier version kept OrvaneTimer.ini when this run keeps it elsewhere (beside an
// installed executable); empty when it is the same file.
QString earlierSettingsFilePath();

StoredChoices readChoices(const SettingsStore &settings);
void writeChoices(SettingsStore &settings, const StoredChoices &choices);
