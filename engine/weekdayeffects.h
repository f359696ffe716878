#pragma once

#include "data/scheduletables.h"

#include <QDate>

// Sunday 0, Monday 1 ... Saturday 6.
int weekdayIndex(const QDate &date);

struct WeekdayTexts {
    QString name;
    QString content;
    QString advance;
};
// The day's texts; a list too short for the day gives an empty text.
WeekdayTexts weekdayTexts(const ScheduleTables &tables, const QDate &date);
