#pragma once

#include "components/orvaneweather.h"

#include <QString>

constexpr qint64 kWeatherSlotSeconds = 1200;

// "맑음", "흐림", "비옴", "천둥", or "INF" for any other value.
QString weatherTypeName(int type);
// Clamped a minus clamped b; a value outside 0..3 counts as Clear.
int compareWeatherType(int a, int b);
// The first slot start, from the slot of `now` on, whose type differs from `type`.
qint64 nextWeatherChange(COrvaneWeather *model, int type, qint64 now);

// The three lines of the weather row for the instant `now` (seconds since 1970 UTC).
QString forecastText(COrvaneWeather *model, qint64 now);
