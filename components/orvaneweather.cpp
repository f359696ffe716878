#include "components/orvaneweather.h"

#include "data/datafolders.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

// The weather of a region is a chain of slots: each slot keeps the weather of the one before or
// draws it afresh from the region's weights, decided by a hash of (region, slot) alone. A fresh
// draw forgets the past, so the weather of any slot follows from the latest fresh draw at or
// before it; every 64th slot draws afresh regardless, which bounds how far back that lies. On
// top of the chain each 108-slot block carries one forced shower and thunderstorm at a hashed
// place, which keeps the wait for rain and thunder below three days in every region.

namespace
{

constexpr qint64 kSlotSeconds = 1200;
constexpr quint64 kAnchorMask = 63;
constexpr qint64 kStormBlockSlots = 108;
constexpr quint64 kSeed = 0x4f7276616e655754ull;
constexpr quint64 kGamma = 0x9e3779b97f4a7c15ull;
constexpr qint64 kMaxFileBytes = 256 * 1024;
constexpr int kRegionCount = 12;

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

inline bool isWet(int type)
{
    return type == COrvaneWeather::Rain || type == COrvaneWeather::Thunder;
}

// weight clear, cloudy, rain, thunder; mean run clear, cloudy, rain, thunder; rain levels;
// thunder levels. The same numbers as the shipped weathercommon.xml.
const Climate kDefaults[kRegionCount] = {
    {{40, 35, 20, 5}, {8, 6, 4, 2}, 1, 6, 4, 9},    // 서리벌, cool plain
    {{30, 35, 28, 7}, {6, 7, 5, 2}, 2, 9, 6, 12},   // 달무리숲, damp forest
    {{40, 30, 22, 8}, {8, 5, 4, 2}, 2, 10, 7, 14},  // 은모래항, harbour
    {{35, 35, 20, 10}, {5, 4, 3, 2}, 3, 11, 8, 15}, // 바람고개, windy pass
    {{15, 50, 30, 5}, {4, 9, 6, 2}, 1, 7, 5, 10},   // 안개늪, marsh
    {{75, 18, 5, 2}, {16, 4, 2, 1}, 0, 4, 6, 13},   // 붉은협곡, dry canyon
    {{50, 28, 17, 5}, {10, 5, 4, 2}, 1, 7, 5, 11},  // 별빛호수, lake
    {{25, 40, 22, 13}, {5, 8, 4, 3}, 3, 12, 9, 17}, // 잿빛산맥, mountains
    {{45, 30, 20, 5}, {9, 6, 4, 2}, 1, 8, 5, 11},   // 푸른들녘, farmland
    {{50, 25, 18, 7}, {10, 5, 3, 2}, 2, 9, 6, 13},  // 노을해안, coast
    {{35, 45, 15, 5}, {7, 9, 5, 1}, 0, 4, 3, 8},    // 얼음골, cold valley
    {{65, 22, 10, 3}, {14, 5, 3, 2}, 1, 6, 5, 10},  // 햇살언덕, sunny hills
};

const char *const kTypeElements[4] = {"clear", "cloudy", "rain", "thunder"};

struct ClimateTable {
    std::array<Climate, kRegionCount> regions;
};

std::unique_ptr<ClimateTable> &loadedTable()
{
    static std::unique_ptr<ClimateTable> table;
    return table;
}

bool readInt(const QXmlStreamAttributes &attributes, const char *name, int low, int high, int *out)
{
    const QStringView text = attributes.value(QLatin1String(name));
    if (text.isNull())
        return false;
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return false;
    *out = value;
    return true;
}

void readTypeElement(QXmlStreamReader &reader, int type, Climate &climate)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    readInt(attributes, "weight", 0, 1000, &climate.weight[type]);
    readInt(attributes, "run", 1, 24, &climate.meanRun[type]);
    if (type == COrvaneWeather::Rain || type == COrvaneWeather::Thunder) {
        int low = 0;
        int high = 0;
        if (readInt(attributes, "minLevel", 0, 19, &low) &&
            readInt(attributes, "maxLevel", 0, 19, &high) && low <= high) {
            if (type == COrvaneWeather::Rain) {
                climate.rainMin = low;
                climate.rainMax = high;
            } else {
                climate.thunderMin = low;
                climate.thunderMax = high;
            }
        }
    }
}

void readRegion(QXmlStreamReader &reader, ClimateTable &table, std::array<bool, 12> &seen)
{
    int id = 0;
    if (!readInt(reader.attributes(), "id", 1, kRegionCount, &id) || seen[id - 1]) {
        reader.skipCurrentElement();
        return;
    }
    seen[id - 1] = true;
    Climate &climate = table.regions[id - 1];
    while (reader.readNextStartElement()) {
        for (int type = 0; type < 4; ++type) {
            if (reader.name() == QLatin1String(kTypeElements[type]))
                readTypeElement(reader, type, climate);
        }
        reader.skipCurrentElement();
    }
    if (std::all_of(std::begin(climate.weight), std::end(climate.weight),
                    [](int w) { return w == 0; })) {
        std::copy(std::begin(kDefaults[id - 1].weight), std::end(kDefaults[id - 1].weight),
                  std::begin(climate.weight));
    }
}

std::unique_ptr<ClimateTable> readTable()
{
    auto table = std::make_unique<ClimateTable>();
    std::copy(std::begin(kDefaults), std::end(kDefaults), table->regions.begin());

    // Only a plain file is opened: a pipe or device by that name could block forever.
    const QString fileName = locateDataFile(QStringLiteral("weathercommon.xml"));
    if (!QFileInfo(fileName).isFile())
        return table;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QByteArray data = file.read(kMaxFileBytes);

    QXmlStreamReader reader(data);
    std::array<bool, 12> seen{};
    if (reader.readNextStartElement() && reader.name() == QLatin1String("weathercommon")) {
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("region"))
                readRegion(reader, *table, seen);
            else
                reader.skipCurrentElement();
        }
    }
    return table;
}

int levelIn(quint64 h, int low, int high)
{
    return low + int(h % quint64(high - low + 1));
}

} // namespace

COrvaneWeather::Climate COrvaneWeather::defaultClimate(int regionId)
{
    // Ids outside the list are unknown regions: they get the mild climate of the first one.
    const int index = (regionId >= 1 && regionId <= kRegionCount) ? regionId - 1 : 0;
    return kDefaults[index];
}

COrvaneWeather::Climate COrvaneWeather::climate(int regionId)
{
    if (regionId < 1 || regionId > kRegionCount)
        return defaultClimate(regionId);
    std::unique_ptr<ClimateTable> &table = loadedTable();
    if (!table)
        table = readTable();
    return table->regions[regionId - 1];
}

void COrvaneWeather::reloadClimates()
{
    loadedTable().reset();
}

COrvaneWeather::COrvaneWeather(int regionId) : m_regionId(regionId)
{
    const Climate c = climate(regionId);
    m_key = mix(kSeed + quint64(qint64(regionId)) * kGamma);
    m_stormKey = mix(m_key ^ 0x73746f726d73ull);

    m_regenerate = 0;
    quint32 total = 0;
    for (int type = 0; type < 4; ++type) {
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
    if (!isWet(type))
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
    if (isWet(previous.type)) {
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
    const qint64 slot = floorDiv(t, kSlotSeconds);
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
