#include "engine/weekdayeffects.h"

int weekdayIndex(const QDate &date)
{
    return date.dayOfWeek() % 7; // ISO Sunday is 7
}

WeekdayTexts weekdayTexts(const ScheduleTables &tables, const QDate &date)
{
    const int day = weekdayIndex(date);
    // The data file may hold fewer than seven days; the missing ones stay blank.
    return WeekdayTexts{tables.weekdayEffectsName.value(day),
                        tables.weekdayEffectsContent.value(day),
                        tables.weekdayEffectsAdvance.value(day)};
}
