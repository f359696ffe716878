#pragma once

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

// Velde minute of the day, 0..1439: a game minute lasts 1.5 real seconds.
inline quint32 veldeMinute(quint32 gameSeconds)
{
    return (2 * gameSeconds) / 3;
}

struct TimeBases {
    QDateTime realTime;      // the local clock corrected by the web offset
    quint32 gameSeconds = 0; // 0..2159
};

TimeBases computeTimeBases(const QDateTime &localNow, int offsetSeconds);

// "HH:MM" of the corrected wall clock, without seconds.
QString realClockText(const QDateTime &realTime);
// "HH:MM" of Velde time.
QString veldeClockText(quint32 gameSeconds);
