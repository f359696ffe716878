#include "engine/gameclock.h"

#include <QTimeZone>

QString formatBase60(quint32 value)
{
    return QString::asprintf("%02u:%02u", value / 60, value % 60);
}

quint32 secondsUntilVeldeSecond(qint64 target, quint32 gameSeconds)
{
    qint64 until = target - qint64(gameSeconds);
    if (until < 0)
        until += kVeldeDaySeconds;
    return quint32(until);
}

bool isVeldeDaytime(quint32 gameSeconds)
{
    const quint32 minute = veldeMinute(gameSeconds);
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

static QDateTime midnightOf(const QDateTime &t)
{
    if (t.timeSpec() == Qt::TimeZone)
        return t.date().startOfDay(t.timeZone());
    return t.date().startOfDay(t.timeSpec(), t.offsetFromUtc());
}

quint32 secondsIntoVeldeDay(const QDateTime &localTime)
{
    const quint32 now = quint32(localTime.toSecsSinceEpoch());
    const quint32 midnight = quint32(midnightOf(localTime).toSecsSinceEpoch());
    return (now - midnight) % kVeldeDaySeconds;
}

TimeBases computeTimeBases(const QDateTime &localNow, int offsetSeconds)
{
    TimeBases bases;
    bases.realTime = localNow.addSecs(offsetSeconds);
    bases.gameSeconds = secondsIntoVeldeDay(bases.realTime);
    return bases;
}

QString realClockText(const QDateTime &realTime)
{
    const QTime t = realTime.time();
    return formatBase60(quint32(t.hour() * 60 + t.minute()));
}

QString veldeClockText(quint32 gameSeconds)
{
    return formatBase60(veldeMinute(gameSeconds));
}
