#pragma once

#include <QtGlobal>

// The weather of one region of the game world as a pure function of real time.
class COrvaneWeather
{
public:
    enum EWeatherType : int { Clear = 0, Cloudy = 1, Rain = 2, Thunder = 3 };

    // regionId 1..12
    explicit COrvaneWeather(int regionId);
    virtual ~COrvaneWeather();

    // t: seconds since 1970-01-01 00:00:00 UTC. The value is the same at every instant of a
    // 1200-second slot and only means something to getType() and getRainAmount().
    virtual float getWeather(qint64 t);

    static EWeatherType getType(float value);
    static float getRainAmount(float value);

    int regionId() const { return m_regionId; }

private:
    int m_regionId;
};
