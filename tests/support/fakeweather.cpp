/*
 * Passes every reading to the test's `weatherAt`; the base model is only built with the region's
 * defaultClimate.
 */
#include "tests/support/fakeweather.h"

#include <utility>

FakeWeather::FakeWeather(int regionId, Source weatherAt)
    : COrvaneWeather(regionId, defaultClimate(regionId)), weatherAt(std::move(weatherAt))
{
}

float FakeWeather::getWeather(qint64 t)
{
    return weatherAt(t);
}
