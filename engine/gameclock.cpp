/*
 * Converts between the real clock and Velde time and keeps date-times in the zone they were read
 * in. Velde seconds are the elapsed seconds since local midnight modulo 2160, and
 * computeTimeBases() applies the web offset before that count, so game time follows the corrected
 * clock. The text helpers print minutes as base-60 pairs.
 */
#include "engine/gameclock.h"

#include <QTimeZone>

QString formatBase60(quint32 value)
{
    return QString::asprintf("%02u:%02u", value / 60, value % 60);
}

qint64 epochSecond(const QDateTime &t)
{
    const qint64 msecs = t.toMSecsSinceEpoch();
    // Rounds toward minus infinity rather than toward zero: -1500 ms gives -2 and 1500 ms gives 1.
    return msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
}

quint32 secondsUntilVeldeSecond(qint64 target, quint32 gameSeconds)
{
    qint64 until = target - qint64(gameSeconds);
    // A passed target wraps into the next Velde day: target 540 from second 600 gives 2100.
    if (until < 0)
        until += kVeldeDaySeconds;
    return quint32(until);
}

bool isVeldeDaytime(quint32 gameSeconds)
{
    const quint32 minute = veldeMinute(gameSeconds);
    // Minutes 360..1079 are real seconds 540..1619 of the Velde day.
    return minute >= 360 && minute <= 1079;
}

QDateTime atSameZone(const QDateTime &zoneOf, qint64 secs)
{
    switch (zoneOf.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime::fromSecsSinceEpoch(secs, zoneOf.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, zoneOf.offsetFromUtc());
    case Qt::UTC:
        return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
    case Qt::LocalTime:
        break;
    }
    return QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime);
}

// Each kind of date-time is asked its own way: the toolkit warns about an offset passed with the
// local time.
QDateTime startOfDateInZone(const QDateTime &zoneOf, const QDate &date)
{
    switch (zoneOf.timeSpec()) {
    case Qt::TimeZone:
        return date.startOfDay(zoneOf.timeZone());
    case Qt::OffsetFromUTC:
        return date.startOfDay(Qt::OffsetFromUTC, zoneOf.offsetFromUtc());
    case Qt::UTC:
        return date.startOfDay(Qt::UTC);
    case Qt::LocalTime:
        break;
    }
    return date.startOfDay();
}

QDateTime wallTimeInZone(const QDateTime &zoneOf, const QDate &date, const QTime &time)
{
    switch (zoneOf.timeSpec()) {
    case Qt::TimeZone:
        return QDateTime(date, time, zoneOf.timeZone());
    case Qt::OffsetFromUTC:
        return QDateTime(date, time, Qt::OffsetFromUTC, zoneOf.offsetFromUtc());
    case Qt::UTC:
        return QDateTime(date, time, Qt::UTC);
    case Qt::LocalTime:
        break;
    }
    return QDateTime(date, time);
}

quint32 secondsIntoVeldeDay(const QDateTime &localTime)
{
    const quint32 now = quint32(localTime.toSecsSinceEpoch());
    const quint32 midnight =
        quint32(startOfDateInZone(localTime, localTime.date()).toSecsSinceEpoch());
    // Example: 01:00 on an ordinary day is 3600 seconds past midnight, and 3600 % 2160 = 1440, so
    // the second Velde day is 1440 seconds in.
    return (now - midnight) % kVeldeDaySeconds;
}

TimeBases computeTimeBases(const QDateTime &localNow, int offsetSeconds)
{
    TimeBases bases;
    // The offset is added before the Velde second is taken, so both fields follow the corrected
    // clock.
    bases.realTime = localNow.addSecs(offsetSeconds);
    bases.gameSeconds = secondsIntoVeldeDay(bases.realTime);
    return bases;
}

QString realClockText(const QDateTime &realTime)
{
    const QTime t = realTime.time();
    // The wall hour and minute, so a daylight-saving shift shows here, unlike in
    // secondsIntoVeldeDay().
    return formatBase60(quint32(t.hour() * 60 + t.minute()));
}

QString veldeClockText(quint32 gameSeconds)
{
    return formatBase60(veldeMinute(gameSeconds));
}
