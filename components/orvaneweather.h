#pragma once

#include "data/climatefile.h"

#include <QtGlobal>

// The weather of one region of the game world as a pure function of real time.
class COrvaneWeather
{
  public:
    enum EWeatherType : int { Clear = 0, Cloudy = 1, Rain = 2, Thunder = 3 };

    // How one region's weather behaves; read from weathercommon.xml by data/climatefile.h.
    using Climate = ::Climate;

    // A weather slot: the weather holds for this many seconds, aligned to 1970-01-01 UTC.
    static constexpr qint64 kSlotSeconds = 1200;

    // Every region reaches Rain and Thunder within this many slots (three real days) from any
    // slot on, whatever the data file says.
    static constexpr qint64 kWetGuaranteeSlots = 216;

    // regionId 1..kWeatherRegionCount, with the climate of climate(regionId); an unknown id
    // gets the climate of region 1.
    explicit COrvaneWeather(int regionId);
    // A region with a climate of the caller's choice, whatever the climate file says.
    COrvaneWeather(int regionId, const Climate &climate);
    virtual ~COrvaneWeather();

    // t: seconds since 1970-01-01 00:00:00 UTC. The value is the same at every instant of a
    // slot and only means something to getType() and getRainAmount().
    virtual float getWeather(qint64 t);

    static EWeatherType getType(float value);
    static float getRainAmount(float value);

    // The weather value of `type` with rain level `rainLevel` (0..19), or no rain for -1.
    static float makeValue(int type, int rainLevel = -1);

    int regionId() const { return m_regionId; }

    // The built-in climate of a region, used wherever the data file says nothing sound.
    static Climate defaultClimate(int regionId);
    // The climate in use for a region: weathercommon.xml of the first data folder that holds it,
    // shared by all instances until reloaded, merged field by field over the built-in one.
    static Climate climate(int regionId);
    // Forgets the climates read so far; the next new model reads the file again.
    static void reloadClimates();
    // Sets the climates every new model takes, as read by a caller that checked the file.
    static void useClimates(const Climates &climates);

  private:
    struct ChainState {
        int type;
        int level;
    };

    ChainState draw(quint64 h) const;
    ChainState step(ChainState previous, qint64 slot) const;
    ChainState step(ChainState previous, qint64 slot, quint64 h) const;
    ChainState chainAt(qint64 slot);

    int m_regionId;
    quint64 m_key;
    quint64 m_stormKey;
    quint32 m_keep[kWeatherTypeCount];
    quint32 m_regenerate;
    quint32 m_cumulative[kWeatherTypeCount];
    quint32 m_totalWeight;
    int m_levelMin[kWeatherTypeCount];
    int m_levelMax[kWeatherTypeCount];

    // The last slot this instance answered for, so that a forecast walking forward slot by
    // slot costs one chain step per slot.
    bool m_cacheValid = false;
    qint64 m_cacheSlot = 0;
    ChainState m_cacheState{Clear, -1};
};
