#pragma once

#include <QDateTime>
#include <QString>

// One Velde day lasts 2160 real seconds: 40 Velde days to a real day, the first beginning at
// local midnight.
constexpr quint32 kVeldeDaySeconds = 2160;

// The transformation time, Velde 06:00.
constexpr quint32 kTransformationMinute = 360;

// "%02d:%02d" of value / 60 and value % 60; the fields grow past two digits (6000 -> "100:00").
QString formatBase60(quint32 value);

// Real seconds elapsed in the Velde day that `localTime` falls in, counted from the midnight of
// its own date in its own zone. A difference of instants: across a daylight-saving change it
// follows the elapsed seconds, not the wall clock.
quint32 secondsIntoVeldeDay(const QDateTime &localTime);

// The whole second of `t` since 1970 UTC, rounded down as the rows count it: a row and a list
// that both read it at one instant show the same second.
qint64 epochSecond(const QDateTime &t);

// Velde minute of the day, 0..1439: a game minute lasts 1.5 real seconds.
inline quint32 veldeMinute(quint32 gameSeconds)
{
    return (2 * gameSeconds) / 3;
}

// The real second of the Velde day at which Velde minute `minute` begins: ceil(3 x minute / 2).
inline quint32 firstSecondOfVeldeMinute(quint32 minute)
{
    return (3 * minute + 1) / 2;
}

// Seconds from `gameSeconds` until the Velde day reaches second `target`: 0 in
// that very second, otherwise counted into the next Velde day if it has passed.
quint32 secondsUntilVeldeSecond(qint64 target, quint32 gameSeconds);

// Velde 06:00 to 17:59 is day; the weather pictures show the sun or the moon by it.
bool isVeldeDaytime(quint32 gameSeconds);

// The three ways the program puts a time into the zone or offset another date-time is read in
// (a named zone, a fixed offset, UTC or the computer's local time), one helper each.
// The instant `secs` (seconds since 1970 UTC).
QDateTime atSameZone(const QDateTime &zoneOf, qint64 secs);
// The first instant of `date`.
QDateTime startOfDateInZone(const QDateTime &zoneOf, const QDate &date);
// The wall-clock `time` of `date`; a time the zone skips comes back as another time or invalid.
QDateTime wallTimeInZone(const QDateTime &zoneOf, const QDate &date, const QTime &time);

struct TimeBases {
    QDateTime realTime;      // the local clock corrected by the web offset
    quint32 gameSeconds = 0; // 0..2159
};

TimeBases computeTimeBases(const QDateTime &localNow, int offsetSeconds);

// "HH:MM" of the corrected wall clock, without seconds.
QString realClockText(const QDateTime &realTime);
// "HH:MM" of Velde time.
QString veldeClockText(quint32 gameSeconds);
