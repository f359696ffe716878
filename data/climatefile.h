#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <optional>

// The weather regions of the game world have ids 1..kWeatherRegionCount.
constexpr int kWeatherRegionCount = 12;

// A region's weather is one of kWeatherTypeCount types; the weather model's EWeatherType takes
// these numbers.
enum WeatherType : int { WeatherClear = 0, WeatherCloudy = 1, WeatherRain = 2, WeatherThunder = 3 };
constexpr int kWeatherTypeCount = 4;

// A weather slot: the weather holds for this many real seconds, slots aligned to
// 1970-01-01 00:00:00 UTC.
constexpr qint64 kWeatherSlotSeconds = 1200;

// How one region's weather behaves, as read from weathercommon.xml (the file documents every
// field and its range).
struct Climate {
    // Indexed by weather type: how often a new spell of weather is of that type (0..1000) and
    // how many slots such a spell lasts on average (1..24).
    int weight[kWeatherTypeCount];
    int meanRun[kWeatherTypeCount];
    // Rain levels 0..19 of a rain spell and of a thunderstorm.
    int rainMin, rainMax;
    int thunderMin, thunderMax;
};

using Climates = std::array<Climate, kWeatherRegionCount>;

// The built-in climate of a region, used wherever the file says nothing sound. Ids outside
// 1..kWeatherRegionCount get the mild climate of region 1.
Climate builtInClimate(int regionId);
Climates builtInClimates();

// One thing in the file that was not used as written, and where it stands (line and column
// 1-based, as an editor counts them).
struct ClimateIssue {
    qint64 line = 0;
    qint64 column = 0;
    // The region concerned, or 0 for the file as a whole.
    int regionId = 0;
    // Why, in English for the log: "weight '-1' of <rain> is not a whole number 0..1000".
    QString reason;

    // "line 3, column 17: region 2: ..." for the log and for telling the player.
    QString toString() const;
};

struct ClimateParse {
    // The climates to use: the file's fields merged one by one over the built-in climates.
    Climates climates;
    // The first error that stopped the reading (bad XML, a cut-off file, the wrong root
    // element); what was read before it still counts.
    std::optional<ClimateIssue> error;
    // Fields and regions that fell back to the built-in values, in file order.
    QVector<ClimateIssue> fallbacks;

    bool isClean() const { return !error && fallbacks.isEmpty(); }
};

// Reads the text of a weathercommon.xml. Never fails: anything unsound falls back and says so.
ClimateParse parseClimates(const QByteArray &data);

// Reads the climate file `fileName` (a plain file of at most kMaxClimateFileBytes; anything
// past that is not read) and logs every error and fallback under orvane.weather. A missing or
// unreadable file gives the built-in climates.
constexpr qint64 kMaxClimateFileBytes = 256 * 1024;
ClimateParse readClimateFile(const QString &fileName);
