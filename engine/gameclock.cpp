#include "engine/gameclock.h"

#include <QTimeZone>

QString formatBase60(quint32 value)
{
    return QString::asprintf("%02u:%02u", value / 60, value % 60);
}

namespace
{

// The start of the date of `t`, in its own zone. Each kind of date-time is asked its own way:
// the toolkit warns about an offset passed with the local time.
QDateTime midnightOf(const QDateTime &t)
{
    switch (t.timeSpec()) {
    case Qt::TimeZone:
        return t.date().startOfDay(t.timeZone());
    case Qt::OffsetFromUTC:
        return t.date().startOfDay(Qt::OffsetFromUTC, t.offsetFromUtc());
    case Qt::UTC:
        return t.date().startOfDay(Qt::UTC);
    case Qt::LocalTime:
        break;
    }
    return t.date().startOfDay();
}

// The zone's offset outside daylight-saving time, which stays put over the year.
int standardOffset(const QDateTime &t)
{
    switch (t.timeSpec()) {
    case Qt::TimeZone:
        return t.timeZone().standardTimeOffset(t);
    case Qt::OffsetFromUTC:
        return t.offsetFromUtc();
    case Qt::UTC:
        return 0;
    case Qt::LocalTime:
        break;
    }
    return QTimeZone::systemTimeZone().standardTimeOffset(t);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

} // namespace

quint32 secondsIntoVeldeDay(const QDateTime &localTime)
{
    const quint32 now = quint32(localTime.toSecsSinceEpoch());
    const quint32 midnight = quint32(midnightOf(localTime).toSecsSinceEpoch());
    return (now - midnight) % kVeldeDaySeconds;
}

qint64 veldeDayNumber(const QDateTime &localTime)
{
    const QDateTime midnight = midnightOf(localTime);
    const qint64 daysSince1970 = localTime.date().toJulianDay() - QDate(1970, 1, 1).toJulianDay();
    const qint64 dayOfDate =
        floorDiv(daysSince1970 * 86400 - standardOffset(localTime), kVeldeDaySeconds);
    return dayOfDate + midnight.secsTo(localTime) / kVeldeDaySeconds;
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
