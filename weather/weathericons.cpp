/*
 * Maps a weather type and a day flag to one of six compiled-in icon resources, and loads them as
 * premultiplied images. A transparent 32 x 32 square takes the place of any icon that fails to
 * load.
 */
#include "weather/weathericons.h"

#include "data/climatefile.h"

#include <QString>

namespace
{

// Indexed by WeatherIcon, so this order must match the enum's.
const char *const kIconResources[IconCount] = {":/clear.png",  ":/clearNight.png",
                                               ":/clouds.png", ":/cloudsNight.png",
                                               ":/rain.png",   ":/storm.png"};

} // namespace

int weatherIconFor(int type, bool day)
{
    switch (type) {
    case WeatherClear:
        return day ? IconClear : IconClearNight;
    case WeatherCloudy:
        return day ? IconClouds : IconCloudsNight;
    case WeatherRain:
        return IconRain;
    case WeatherThunder:
        return IconStorm;
    // Loading -1 gives the transparent square, because the index check rejects it.
    default:
        return -1;
    }
}

QImage loadWeatherIcon(int icon)
{
    QImage image;
    if (icon >= 0 && icon < IconCount)
        image.load(QString::fromLatin1(kIconResources[icon]));
    if (image.isNull()) {
        // A build without the picture still shows a row: an empty cell of the usual size.
        image = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    // The final conversion also brings a loaded file that is stored in another format to
    // premultiplied form.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
