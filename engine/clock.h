#pragma once

#include <QDateTime>

#include <functional>

// The one place the program reads "now". Tests replace it to stand at any instant and in any
// time zone (a QDateTime carrying a QTimeZone or a fixed UTC offset).
namespace Clock
{

QDateTime now();

// The wall-clock `time` of `date` in the zone now() is read in. A time that zone skips comes back
// as another time or invalid.
QDateTime at(const QDate &date, const QTime &time);

// An empty function restores the system clock.
void setNowForTesting(std::function<QDateTime()> now);

} // namespace Clock
