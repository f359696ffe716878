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

// OrvaneTimer.ini in the executable's directory, whatever the working directory is; in the
// player's settings folder when the executable's directory is not writable (an installed copy).
QString settingsFilePath();

std::unique_ptr<QSettings> openSettings(const QString &path);
StoredChoices readChoices(QSettings &settings);
void writeChoices(QSettings &settings, const StoredChoices &choices);
