#include "components/orvaneweather.h"

#include "data/logging.h"

#include <algorithm>
#include <cmath>

// The weather of a region is a chain of slots: each slot keeps the weather of the one before or
// draws it afresh from the region's weights, decided by a hash of (region, slot) alone. A fresh
// draw forgets the past, so the weather of any slot follows from the latest fresh draw at or
// before it; every 64th slot draws afresh regardless, which bounds how far back that lies. On
// top of the chain each 108-slot block carries one forced shower and thunderstorm at a hashed
// place, which keeps the wait for rain and thunder below three days in every region.

namespace
{

constexpr quint64 kAnchorMask = 63;
constexpr qint64 kStormBlockSlots = 108;
constexpr quint64 kSeed = 0x4f7276616e655754ull;
constexpr quint64 kGamma = 0x9e3779b97f4a7c15ull;
// The salt of the storm key, so that the storm hashes differ from the chain's.
constexpr quint64 kStormSalt = 0x73746f726d73ull;

using Climate = COrvaneWeather::Climate;

inline quint64 mix(quint64 z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

inline qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Rain and thunder carry a rain level; the other types have none.
inline bool hasRainLevel(int type)
{
    return type == COrvaneWeather::Rain || type == COrvaneWeather::Thunder;
}

int levelIn(quint64 h, int low, int high)
{
    return low + int(h % quint64(high - low + 1));
}

} // namespace

COrvaneWeather::Climate COrvaneWeather::defaultClimate(int regionId)
{
    return builtInClimate(regionId);
}

namespace
{

COrvaneWeather::Climate climateOfRegion(int regionId)
{
    // Unknown regions still answer, with the mild climate of the first one.
    if (regionId < 1 || regionId > kWeatherRegionCount) {
        qCWarning(lcWeather, "region id %d is unknown; the climate of region 1 is used", regionId);
    }
    return builtInClimate(regionId);
}

} // namespace

COrvaneWeather::COrvaneWeather(int regionId) : COrvaneWeather(regionId, climateOfRegion(regionId))
{
}

COrvaneWeather::COrvaneWeather(int regionId, const Climate &c) : m_regionId(regionId)
{
    m_key = mix(kSeed + quint64(qint64(regionId)) * kGamma);
    m_stormKey = mix(m_key ^ kStormSalt);

    m_regenerate = 0;
    quint32 total = 0;
    for (int type = 0; type < kWeatherTypeCount; ++type) {
        const quint64 run = quint64(c.meanRun[type]);
        m_keep[type] = quint32(((run - 1) << 32) / run);
        m_regenerate = std::max(m_regenerate, m_keep[type]);
        total += quint32(c.weight[type]);
        m_cumulative[type] = total;
    }
    m_totalWeight = total;
    m_levelMin[Clear] = m_levelMax[Clear] = -1;
    m_levelMin[Cloudy] = m_levelMax[Cloudy] = -1;
    m_levelMin[Rain] = c.rainMin;
    m_levelMax[Rain] = c.rainMax;
    m_levelMin[Thunder] = c.thunderMin;
    m_levelMax[Thunder] = c.thunderMax;
}

COrvaneWeather::~COrvaneWeather() = default;

COrvaneWeather::ChainState COrvaneWeather::draw(quint64 h) const
{
    const quint32 pick = quint32((quint64(quint32(h >> 32)) * m_totalWeight) >> 32);
    int type = Clear;
    while (type < Thunder && pick >= m_cumulative[type])
        ++type;
    if (!hasRainLevel(type))
        return {type, -1};
    return {type, levelIn(mix(h), m_levelMin[type], m_levelMax[type])};
}

COrvaneWeather::ChainState COrvaneWeather::step(ChainState previous, qint64 slot) const
{
    return step(previous, slot, mix(m_key + quint64(slot) * kGamma));
}

COrvaneWeather::ChainState COrvaneWeather::step(ChainState previous, qint64 slot, quint64 h) const
{
    if ((quint64(slot) & kAnchorMask) == 0 || quint32(h) >= m_keep[previous.type])
        return draw(h);
    if (hasRainLevel(previous.type)) {
        // Rain eases and swells by a level now and then within the region's range.
        const quint32 drift = quint32(h >> 32) & 3;
        if (drift == 0 && previous.level > m_levelMin[previous.type])
            --previous.level;
        else if (drift == 1 && previous.level < m_levelMax[previous.type])
            ++previous.level;
    }
    return previous;
}

COrvaneWeather::ChainState COrvaneWeather::chainAt(qint64 slot)
{
    if (m_cacheValid && slot == m_cacheSlot)
        return m_cacheState;

    ChainState state;
    if (m_cacheValid && slot > m_cacheSlot && slot - m_cacheSlot <= 8) {
        state = m_cacheState;
        for (qint64 s = m_cacheSlot + 1; s <= slot; ++s)
            state = step(state, s);
    } else {
        // Back to the latest fresh draw, at most to the anchor, keeping the hashes on the way.
        quint64 hashes[kAnchorMask + 1];
        int count = 0;
        qint64 from = slot;
        for (;;) {
            const quint64 h = mix(m_key + quint64(from) * kGamma);
            if ((quint64(from) & kAnchorMask) == 0 || quint32(h) >= m_regenerate) {
                state = draw(h);
                break;
            }
            hashes[count++] = h;
            --from;
        }
        while (count > 0) {
            ++from;
            state = step(state, from, hashes[--count]);
        }
    }

    m_cacheValid = true;
    m_cacheSlot = slot;
    m_cacheState = state;
    return state;
}

float COrvaneWeather::getWeather(qint64 t)
{
    const qint64 slot = floorDiv(t, kWeatherSlotSeconds);
    const qint64 block = floorDiv(slot, kStormBlockSlots);
    const qint64 offset = slot - block * kStormBlockSlots;
    const quint64 storm = mix(m_stormKey + quint64(block) * kGamma);
    const qint64 showerAt = qint64(storm % quint64(kStormBlockSlots - 1));
    if (offset == showerAt)
        return makeValue(Rain, levelIn(storm >> 24, m_levelMin[Rain], m_levelMax[Rain]));
    if (offset == showerAt + 1)
        return makeValue(Thunder, levelIn(storm >> 40, m_levelMin[Thunder], m_levelMax[Thunder]));

    const ChainState state = chainAt(slot);
    return makeValue(state.type, state.level);
}

// A value is the type plus (level + 1) / 32, or the bare type without rain: every value is
// exact in single precision and both parts come back unchanged.
float COrvaneWeather::makeValue(int type, int rainLevel)
{
    const int code = rainLevel < 0 ? 0 : std::min(rainLevel, 19) + 1;
    return float(type) + float(code) / 32.0f;
}

COrvaneWeather::EWeatherType COrvaneWeather::getType(float value)
{
    if (!std::isfinite(value))
        return EWeatherType(-1);
    const float whole = std::floor(value);
    if (whole < -1.0e6f || whole > 1.0e6f)
        return EWeatherType(-1);
    return EWeatherType(int(whole));
}

float COrvaneWeather::getRainAmount(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    const float fraction = value - std::floor(value);
    const int code = std::min(int(std::lround(fraction * 32.0f)), 20);
    if (code <= 0)
        return 0.0f;
    // The middle of the level's band, so floor(amount * 20) gives the level back exactly.
    return (float(code) - 0.5f) / 20.0f;
}
