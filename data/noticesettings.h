#pragma once

#include <QList>
#include <QSettings>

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

// The group "notices" of OrvaneTimer.ini; a missing or broken value gives its default.
NoticeChoices readNoticeChoices(QSettings &settings);
// Writes the group "notices" only; the four keys of "global" are left as they are.
void writeNoticeChoices(QSettings &settings, const NoticeChoices &choices);
