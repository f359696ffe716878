#include "engine/clock.h"

#include "engine/gameclock.h"

#include <QTimeZone>

namespace
{
std::function<QDateTime()> &nowOverride()
{
    static std::function<QDateTime()> fn;
    return fn;
}

// The computer's clock in the computer's zone. On Windows the toolkit's local time goes through
// the C runtime, which reads a TZ variable in a form of its own (a zone name such as
// "Europe/Berlin" becomes UTC with American daylight-saving dates); the system's own zone has
// the rules the player chose in Windows.
QDateTime systemNow()
{
#ifdef Q_OS_WIN
    thread_local QByteArray zoneId;
    thread_local QTimeZone zone;
    const QByteArray id = QTimeZone::systemTimeZoneId();
    if (id != zoneId || !zone.isValid()) {
        zoneId = id;
        zone = QTimeZone::systemTimeZone();
    }
    if (zone.isValid())
        return QDateTime::currentDateTimeUtc().toTimeZone(zone);
#endif
    return QDateTime::currentDateTime();
}
} // namespace

namespace Clock
{

QDateTime now()
{
    const auto &fn = nowOverride();
    return fn ? fn() : systemNow();
}

QDateTime at(const QDate &date, const QTime &time)
{
    return wallTimeInZone(now(), date, time);
}

void setNowForTesting(std::function<QDateTime()> now)
{
    nowOverride() = std::move(now);
}

} // namespace Clock
