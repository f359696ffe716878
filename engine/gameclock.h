#pragma once

#include "data/veldeminute.h"

#include <QDateTime>
#include <QString>

// One Velde day lasts 2160 real seconds: 40 Velde days to a real day, the first beginning at
// local midnight.
constexpr quint32 kVeldeDaySeconds = 2160;

// "%02d:%02d" of value / 60 and value % 60; the fields grow past two digits (6000 -> "100:00").
QString formatBase60(quint32 value);

// Real seconds elapsed in the Velde day that `localTime` falls in, counted from the midnight of
// its own date in its own zone. A difference of instants: across a daylight-saving change it
// follows the elapsed seconds, not the wall clock.
quint32 secondsIntoVeldeDay(const QDateTime &localTime);

// Seconds from `gameSeconds` until the Velde day reaches second `target`: 0 in
// that very second, otherwise counted into the next Velde day if it has passed.
quint32 secondsUntilVeldeSecond(qint64 target, quint32 gameSeconds);

// Velde 06:00 to 17:59 is day; the weather pictures show the sun or the moon by it.
bool isVeldeDaytime(quint32 gameSeconds);

// The instant `secs` (seconds since 1970 UTC) in the same zone or offset as `zoneOf`.
QDateTime atSameZone(const QDateTime &zoneOf, qint64 secs);

struct TimeBases {
    QDateTime realTime;      // the local clock corrected by the web offset
    quint32 gameSeconds = 0; // 0..2159
};

TimeBases computeTimeBases(const QDateTime &localNow, int offsetSeconds);

// "HH:MM" of the corrected wall clock, without seconds.
QString realClockText(const QDateTime &realTime);
// "HH:MM" of Velde time.
QString veldeClockText(quint32 gameSeconds);
