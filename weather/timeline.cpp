/*
 * Turns a region's weather model into per-slot cells for display, and scans the slots ahead for a
 * run of wanted weather types. Both functions round the time down to a slot boundary with slotOf
 * and then ask the model about each slot's start in turn.
 */
#include "weather/timeline.h"

#include "engine/gameclock.h"
#include "weather/forecast.h"

#include <algorithm>

namespace
{

qint64 slotOf(qint64 t)
{
    const qint64 q = t / kWeatherSlotSeconds;
    // Floors rather than truncates: for slot length S, t = -1 gives q = 0 with remainder -1, so
    // the result is -S, not 0.
    return (t % kWeatherSlotSeconds < 0 ? q - 1 : q) * kWeatherSlotSeconds;
}

bool matches(COrvaneWeather *model, unsigned types, qint64 slot)
{
    // compareWeatherType's clamping: a type the model does not name counts as Clear.
    const int type = COrvaneWeather::getType(model->getWeather(slot));
    const int clamped = compareWeatherType(type, COrvaneWeather::Clear);
    return types & weatherTypeBit(clamped);
}

} // namespace

QList<TimelineCell> weatherTimeline(COrvaneWeather *model, const QDateTime &now, int slotCount)
{
    QList<TimelineCell> cells;
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const qint64 first = slotOf(nowSecs);
    const int count = std::clamp(slotCount, 1, kTimelineMaxSlots);
    cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        TimelineCell cell;
        cell.start = first + i * kWeatherSlotSeconds;
        const float value = model->getWeather(cell.start);
        cell.type = COrvaneWeather::getType(value);
        cell.rainLevel = rainLevelNumber(value);
        // The first cell's day flag uses the present moment rather than its slot start, which can
        // be up to one slot earlier.
        const qint64 shown = i == 0 ? nowSecs : cell.start;
        cell.day = isVeldeDaytime(secondsIntoVeldeDay(atSameZone(now, shown)));
        cells.append(cell);
    }
    return cells;
}

WeatherStretch findWeatherStretch(COrvaneWeather *model, unsigned types, int minSlots, qint64 now,
                                  int maxSlots)
{
    WeatherStretch stretch;
    const int needed = std::max(minSlots, 1);
    const qint64 present = slotOf(now);
    int run = 0; // matching slots counted from the present slot on
    // Runs to maxSlots inclusive, so maxSlots + 1 slots are examined.
    for (int i = 0; i <= maxSlots; ++i) {
        const qint64 slot = present + i * kWeatherSlotSeconds;
        if (matches(model, types, slot)) {
            if (run == 0)
                stretch.start = slot;
            ++run;
            continue;
        }
        // A miss after enough matches closes the stretch. A shorter run is dropped: with needed 3,
        // the sequence match, match, miss resets run to 0 and the search goes on.
        if (run >= needed) {
            stretch.end = slot;
            stretch.endKnown = true;
            break;
        }
        run = 0;
    }
    // This is reached when no run got long enough. A long enough run that is still going at the
    // last slot falls through instead, and leaves endKnown false.
    if (run < needed)
        return WeatherStretch();
    stretch.found = true;
    // Looks backwards only when the run began at the present slot, because a later start already
    // follows a miss.
    if (stretch.start == present) {
        // A stretch under way began where the slots before it stop matching.
        for (int back = 0; back < maxSlots; ++back) {
            if (!matches(model, types, stretch.start - kWeatherSlotSeconds))
                break;
            stretch.start -= kWeatherSlotSeconds;
        }
    }
    return stretch;
}
