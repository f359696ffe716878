// The climate file: any bytes as weathercommon.xml, through its parser and on into the weather
// model that runs on what it gives.
#include "components/orvaneweather.h"
#include "data/climatefile.h"
#include "fuzz/quiet.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceLogging();
    return 0;
}

namespace
{
bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const ClimateParse parse = parseClimates(bytes);

    // Whatever the file says, every climate in use stays within its documented ranges, and an
    // error or fallback says where it stands.
    for (const Climate &climate : parse.climates) {
        for (int type = 0; type < kWeatherTypeCount; ++type) {
            if (!within(climate.weight[type], 0, 1000) || !within(climate.meanRun[type], 1, 24))
                std::abort();
        }
        if (!within(climate.rainMin, 0, 19) || !within(climate.rainMax, 0, 19) ||
            !within(climate.thunderMin, 0, 19) || !within(climate.thunderMax, 0, 19))
            std::abort();
    }
    if (parse.error && (parse.error->line < 1 || parse.error->column < 1))
        std::abort();
    for (const ClimateIssue &fallback : parse.fallbacks) {
        if (fallback.line < 1 || fallback.column < 1 || fallback.reason.isEmpty())
            std::abort();
    }

    // The model runs on each climate: a type of the four, and a forward walk that agrees
    // with a fresh model asked for the same slot.
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        COrvaneWeather walking(region, parse.climates[region - 1]);
        const qint64 start = qint64(1765000000) / 1200 * 1200;
        for (int slot = 0; slot < 24; ++slot) {
            const float value = walking.getWeather(start + slot * 1200);
            if (!within(COrvaneWeather::getType(value), 0, 3))
                std::abort();
        }
        COrvaneWeather fresh(region, parse.climates[region - 1]);
        const float a = fresh.getWeather(start + 23 * 1200);
        const float b = walking.getWeather(start + 23 * 1200);
        if (std::memcmp(&a, &b, sizeof a) != 0)
            std::abort();
    }
    return 0;
}
