/*
 * Keeps one weather model per region, each built from that region's climate in the game data.
 * Whenever the data reloads, every model is rebuilt and modelsChanged tells listeners to fetch
 * fresh pointers.
 */
#include "weather/regionweather.h"

#include "components/orvaneweather.h"
#include "data/gamedata.h"

RegionWeather::RegionWeather(const GameData *data, ModelFactory makeModel, QObject *parent)
    : QObject(parent), data(data), makeModel(std::move(makeModel))
{
    remake();
    // The models are rebuilt before the signal goes out, so listeners that ask again get the new
    // ones.
    connect(data, &GameData::reloaded, this, [this] {
        remake();
        Q_EMIT modelsChanged();
    });
}

RegionWeather::~RegionWeather() = default;

COrvaneWeather *RegionWeather::model(int regionId) const
{
    const bool known = regionId >= 1 && regionId <= kWeatherRegionCount;
    // An id out of range maps to index 0, so ids 0 and 13 both return region 1's model.
    return models[size_t(known ? regionId - 1 : 0)].get();
}

void RegionWeather::remake()
{
    // Each model takes its climate when it is made.
    for (int id = 1; id <= kWeatherRegionCount; ++id) {
        const Climate &climate = data->climates()[size_t(id - 1)];
        COrvaneWeather *made = makeModel ? makeModel(id, climate) : nullptr;
        // Reset deletes the previous model, so pointers handed out before a reload dangle
        // afterwards.
        models[size_t(id - 1)].reset(made ? made : new COrvaneWeather(id, climate));
    }
}
