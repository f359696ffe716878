#pragma once

#include <QImage>

// The six weather pictures, compiled in.
enum WeatherIcon : int {
    IconClear = 0,
    IconClearNight,
    IconClouds,
    IconCloudsNight,
    IconRain,
    IconStorm,
    IconCount
};

// The picture of a weather type (Clear, Cloudy, Thunder) by day or night; Rain shows IconRain;
// -1 for a type without a picture.
int weatherIconFor(int type, bool day);

// One of the six pictures, premultiplied; an empty 32 x 32 picture if the build lacks it.
QImage loadWeatherIcon(int icon);
