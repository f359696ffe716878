// How long the weather model, the weather row and the weather window take; run by hand.

#include "components/orvaneweather.h"
#include "data/gamedata.h"
#include "engine/clock.h"
#include "weather/forecast.h"
#include "weather/regionweather.h"
#include "weather/weatherwidget.h"

#include <QApplication>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace
{

using Steady = std::chrono::steady_clock;

// Divides the elapsed nanoseconds by `count`, giving an average per call.
double nsSince(Steady::time_point start, long long count)
{
    return std::chrono::duration<double, std::nano>(Steady::now() - start).count() / count;
}

// Never rains and never thunders: every search of the row runs to its bound.
class DryWeather : public COrvaneWeather
{
  public:
    DryWeather() : COrvaneWeather(1, defaultClimate(1)) {}
    // The time argument is ignored, so every slot, near or far, reads as Clear.
    float getWeather(qint64) override { return makeValue(Clear); }
};

// A weather the benchmark switches for all rows at once.
class SwitchedWeather : public COrvaneWeather
{
  public:
    // The value is read through the pointer on every call, so changing the one float changes the
    // weather of every instance at once. The float must outlive the models.
    SwitchedWeather(int regionId, const float *value)
        : COrvaneWeather(regionId, defaultClimate(regionId)), value(value)
    {
    }
    float getWeather(qint64) override { return *value; }

  private:
    const float *value;
};

// Writing results here, where the compiler must keep every store, stops it from dropping the loops
// whose sums would otherwise go unused.
volatile float sink;

// The best of a few rounds: the machine may be busy with other work.
template <typename Body> double bestNs(long long calls, Body body)
{
    // Starting this high means the first round's average always replaces it in the minimum.
    double best = 1e300;
    for (int round = 0; round < 5; ++round) {
        const auto t0 = Steady::now();
        for (long long i = 0; i < calls; ++i)
            body(i);
        // Each round is reduced to its per-call average, and the fastest of the five rounds is
        // kept.
        best = std::min(best, nsSince(t0, calls));
    }
    return best;
}

void benchModel()
{
    const qint64 start = 1709251200; // 2024-03-01 00:00:00 UTC, a slot start
    const long long calls = 1000000;
    float sum = 0;

    COrvaneWeather model(6, COrvaneWeather::defaultClimate(
                                6)); // the sunniest region looks furthest back for a fresh draw
    std::printf("getWeather, slot after slot:       %8.1f ns/call\n",
                bestNs(calls, [&](long long i) {
                    // Call i asks for the i-th slot after `start`, so each call follows the one
                    // before.
                    sum += model.getWeather(start + i * kWeatherSlotSeconds);
                }));

    // Slots far apart, as a fresh instance or a jump in time would ask.
    double worst = 0;
    double total = 0;
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        COrvaneWeather each(region, COrvaneWeather::defaultClimate(region));
        const double ns = bestNs(calls / 4, [&](long long i) {
            // Because 1000003 is prime and 7919 is not a multiple of it, every one of the 250000
            // calls hits a different slot. For example, i=1 gives 7919, and i=127 gives 1005713 %
            // 1000003 = 5710.
            sum += each.getWeather(start + ((i * 7919) % 1000003) * kWeatherSlotSeconds);
        });
        // `worst` keeps the slowest region's best per-call time, while `total` feeds the average
        // across all regions.
        worst = std::max(worst, ns);
        total += ns;
    }
    std::printf("getWeather, scattered slots:       %8.1f ns/call (worst region %.1f)\n",
                total / kWeatherRegionCount, worst);
    // Storing the sum keeps every getWeather call observable.
    sink = sum;
}

void benchForecast()
{
    // A fixed instant at UTC+9 makes each run ask about the same times.
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 34, 56), QTimeZone(9 * 3600));
    const int rounds = 2000;
    int length = 0;

    DryWeather dry;
    auto t0 = Steady::now();
    // Each row is one second later. DryWeather never matches, so every search runs to its bound.
    for (int i = 0; i < rounds; ++i)
        length += forecastText(&dry, now.addSecs(i)).size();
    std::printf("forecastText, never rains (bound): %8.1f us/row\n", nsSince(t0, rounds) / 1000);

    COrvaneWeather real(6, COrvaneWeather::defaultClimate(6));
    t0 = Steady::now();
    // Steps of 601 s spread the 2000 rows over about 13.9 days (1999 × 601 = 1201399 s).
    for (int i = 0; i < rounds; ++i)
        length += forecastText(&real, now.addSecs(i * 601)).size();
    std::printf("forecastText, dry canyon region:   %8.1f us/row\n", nsSince(t0, rounds) / 1000);
    sink = float(length);
}

void benchWindow()
{
    // The clock is pinned, so every step of the window works at the same moment.
    Clock::setNowForTesting(
        [] { return QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone(9 * 3600)); });
    float value = COrvaneWeather::makeValue(COrvaneWeather::Clear);
    GameData data;
    // The factory gives every region a SwitchedWeather reading `value`, so one assignment changes
    // all twelve rows.
    RegionWeather switched(&data, [&value](int regionId, const Climate &) {
        return new SwitchedWeather(regionId, &value);
    });
    WeatherWidget window(&switched);

    const int rounds = 300;
    double updateNs = 0;
    double fadeNs = 0;
    for (int i = 0; i < rounds; ++i) {
        // Alternate rain levels so that every row fades, badge included.
        value = i % 2 ? COrvaneWeather::makeValue(COrvaneWeather::Rain, i % 20)
                      : COrvaneWeather::makeValue(COrvaneWeather::Cloudy);
        auto t0 = Steady::now();
        window.updateStep();
        updateNs += nsSince(t0, 1);
        t0 = Steady::now();
        for (int frame = 0; frame < 10; ++frame)
            window.fadeStep();
        // This is the average over the 10 fade frames of this round.
        fadeNs += nsSince(t0, 10);
    }
    std::printf("window update step, 12 changes:    %8.1f us/step\n", updateNs / rounds / 1000);
    std::printf("window fade step, 12 rows fading:  %8.1f us/step\n", fadeNs / rounds / 1000);

    // With real models and the clock still pinned, every step asks about the same moment.
    RegionWeather real(&data);
    WeatherWidget idle(&real);
    const int idleRounds = 2000;
    auto t0 = Steady::now();
    for (int i = 0; i < idleRounds; ++i)
        idle.updateStep();
    std::printf("window update step, real models:   %8.1f us/step\n",
                nsSince(t0, idleRounds) / 1000);
    // Clears the clock hook set at the start of this function.
    Clock::setNowForTesting({});
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform is used unless one is already set, so the bench runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchModel();
    benchForecast();
    benchWindow();
    return 0;
}
