#pragma once

#include "components/orvaneweather.h"

#include <QDateTime>
#include <QList>

// The coming weather slots of one region, and the search for the next stretch of a weather.

constexpr int kTimelineDefaultSlots = 36; // twelve hours
constexpr int kTimelineMaxSlots = 504;    // seven days

struct TimelineCell {
    qint64 start = 0;                 // slot start, seconds since 1970 UTC
    int type = COrvaneWeather::Clear; // as the model gives it; may lie outside 0..3
    int rainLevel = 0;                // the number the rain picture carries
    bool day = true;                  // Velde daytime at the slot's start (the present one: now)
};

// `slotCount` cells (clamped to 1..kTimelineMaxSlots) from the slot of `now` on. `now` is the
// computer's own clock without the web offset, as the weather row reads it, in the player's zone.
QList<TimelineCell> weatherTimeline(COrvaneWeather *model, const QDateTime &now, int slotCount);

// A set of weather types, one bit per EWeatherType; a type outside 0..3 counts as Clear.
inline unsigned weatherTypeBit(int type)
{
    return 1u << type;
}
constexpr unsigned kWetTypes = (1u << COrvaneWeather::Rain) | (1u << COrvaneWeather::Thunder);

struct WeatherStretch {
    bool found = false;
    qint64 start = 0;      // the first slot of the stretch; before now if it has already begun
    qint64 end = 0;        // the first slot after it
    bool endKnown = false; // false when it lasts past the search
};

// The next stretch, from the present slot on, in which every slot's type is one of `types` for
// at least `minSlots` slots counted from the present slot on. Looks `maxSlots` slots ahead of the
// present one at most (and as far back for the start of a stretch already under way).
WeatherStretch findWeatherStretch(COrvaneWeather *model, unsigned types, int minSlots, qint64 now,
                                  int maxSlots = kTimelineMaxSlots);
