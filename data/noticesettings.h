#pragma once

#include "data/settingkey.h"

#include <QList>

class SettingsStore;

// A notice of the player's own that comes a chosen number of real minutes before its event.
struct LeadNotice {
    bool on = false;
    int minutes = 3; // 0..30
};

// Everything the notice settings window chooses; all off by default, so a timer that was never
// told otherwise gives the built-in notices only, silently.
struct NoticeChoices {
    bool chime = false;
    int chimeVolume = 80; // 0..100
    bool voice = false;
    int voiceVolume = 80; // 0..100

    LeadNotice jobLead;   // before the chosen part-time job starts
    LeadNotice gateOpen;  // before the moongate opens
    LeadNotice gateClose; // before the moongate closes
    LeadNotice dorrikMove;

    QList<int> weatherRegions; // region ids 1..12, ascending, no repeats
    bool weatherRain = false;
    bool weatherThunder = false;
    bool weatherClear = false;
    int weatherLeadMinutes = 10; // 0..60

    bool operator==(const NoticeChoices &other) const;
    bool operator!=(const NoticeChoices &other) const { return !(*this == other); }
};

constexpr int kMaxLeadMinutes = 30;
constexpr int kMaxWeatherLeadMinutes = 60;
constexpr int kNoticeRegionCount = 12;

// The rows of the group "notices", with the defaults of NoticeChoices. A choice that is on or
// off is stored as 1 or 0; anything else reads as its default.
namespace NoticeKeys
{
inline const IntSetting chime{"notices", "chime", 0, 0, 1};
inline const IntSetting chimeVolume{"notices", "chimeVolume", 80, 0, 100};
inline const IntSetting voice{"notices", "voice", 0, 0, 1};
inline const IntSetting voiceVolume{"notices", "voiceVolume", 80, 0, 100};
inline const IntSetting jobLead{"notices", "jobLead", 0, 0, 1};
inline const IntSetting jobLeadMinutes{"notices", "jobLeadMinutes", 3, 0, kMaxLeadMinutes};
inline const IntSetting gateOpenLead{"notices", "gateOpenLead", 0, 0, 1};
inline const IntSetting gateOpenLeadMinutes{"notices", "gateOpenLeadMinutes", 3, 0,
                                            kMaxLeadMinutes};
inline const IntSetting gateCloseLead{"notices", "gateCloseLead", 0, 0, 1};
inline const IntSetting gateCloseLeadMinutes{"notices", "gateCloseLeadMinutes", 3, 0,
                                             kMaxLeadMinutes};
inline const IntSetting dorrikLead{"notices", "dorrikLead", 0, 0, 1};
inline const IntSetting dorrikLeadMinutes{"notices", "dorrikLeadMinutes", 3, 0, kMaxLeadMinutes};
// Region id i + 1 is watched when weatherRegion<i + 1> is 1.
inline const IntSetting weatherRegion[kNoticeRegionCount] = {
    {"notices", "weatherRegion1", 0, 0, 1},  {"notices", "weatherRegion2", 0, 0, 1},
    {"notices", "weatherRegion3", 0, 0, 1},  {"notices", "weatherRegion4", 0, 0, 1},
    {"notices", "weatherRegion5", 0, 0, 1},  {"notices", "weatherRegion6", 0, 0, 1},
    {"notices", "weatherRegion7", 0, 0, 1},  {"notices", "weatherRegion8", 0, 0, 1},
    {"notices", "weatherRegion9", 0, 0, 1},  {"notices", "weatherRegion10", 0, 0, 1},
    {"notices", "weatherRegion11", 0, 0, 1}, {"notices", "weatherRegion12", 0, 0, 1}};
inline const IntSetting weatherRain{"notices", "weatherRain", 0, 0, 1};
inline const IntSetting weatherThunder{"notices", "weatherThunder", 0, 0, 1};
inline const IntSetting weatherClear{"notices", "weatherClear", 0, 0, 1};
inline const IntSetting weatherLeadMinutes{"notices", "weatherLeadMinutes", 10, 0,
                                           kMaxWeatherLeadMinutes};
} // namespace NoticeKeys

// The group "notices" of OrvaneTimer.ini; a missing or broken value gives its default (logged).
NoticeChoices readNoticeChoices(const SettingsStore &settings);
// Sets the rows of the group "notices" only; the four keys of "global" are left as they are.
void writeNoticeChoices(SettingsStore &settings, const NoticeChoices &choices);
