#pragma once

#include "components/orvaneweather.h"

#include <QDateTime>
#include <QString>

#include <limits>

// The searches look this many slots (seven real days) away from the present slot at most,
// well past the model's promise of rain and thunder within three days.
constexpr int kForecastSearchSlots = 504;
// nextWeatherChange's answer when the weather stays the same for the whole search.
constexpr qint64 kNoWeatherChange = std::numeric_limits<qint64>::min();

// floor(rain amount x 20) in single precision: the number shown beside rain. A value without
// rain gives 0; a value the model does not know may give anything, NaN included.
float rainLevel(float value);
// rainLevel as the whole number the weather pictures carry; 0 for a level that is no sane number.
int rainLevelNumber(float value);

// "맑음", "흐림", "비옴", "천둥", or "INF" for any other value.
QString weatherTypeName(int type);
// Clamped a minus clamped b; a value outside 0..3 counts as Clear.
int compareWeatherType(int a, int b);
// The first slot start, from the slot of `now` on, whose type differs from `type`; searches
// the present slot and `maxSlots` after it, then gives kNoWeatherChange.
qint64 nextWeatherChange(COrvaneWeather *model, int type, qint64 now,
                         int maxSlots = kForecastSearchSlots);

// The three lines of the weather row at the instant `now`; dates are shown in its zone.
QString forecastText(COrvaneWeather *model, const QDateTime &now);
