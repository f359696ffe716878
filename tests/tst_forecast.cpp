/*
 * Tests the forecast helpers: the type names, the comparison of clamped types, the search for the
 * next change, and the three-line text that forecastText builds. ScriptedWeather feeds
 * nextWeatherChange and forecastText a weather sequence written slot by slot from kBase, with a
 * fixed value before and after it, so every expected time can be counted by hand. The rows show
 * that a slot is 1200 seconds and that the search reaches 504 slots, seven days. FlickeringWeather
 * breaks the one-type-per-slot rule to check that a wait never goes below zero.
 */
#include "weather/forecast.h"

#include "tests/support/fakeweather.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace
{

// 2023-12-07 14:00:00 at UTC+9, a slot start.
const QDateTime kBase(QDate(2023, 12, 7), QTime(14, 0), QTimeZone(9 * 3600));

// A model that plays a weather sequence written slot by slot from kBase on:
// "C" clear, "K" cloudy, "R3" rain of level 3, "T" thunder, "X" the unnamed type 7,
// "N" not a number; "*n" repeats a token n times.
class ScriptedWeather : public COrvaneWeather
{
  public:
    // before and after each take only the first value their scripts parse to.
    ScriptedWeather(const QString &before, const QString &script, const QString &after)
        : COrvaneWeather(1, defaultClimate(1)), before(parse(before).value(0)),
          after(parse(after).value(0)), slotValues(parse(script))
    {
    }

    float getWeather(qint64 t) override
    {
        // std::floor on a double keeps times before kBase in negative slots. Integer division
        // would round -0.5 of a slot up to slot 0 and replay the first token there.
        const qint64 slot =
            qint64(std::floor(double(t - kBase.toSecsSinceEpoch()) / double(kWeatherSlotSeconds)));
        if (slot < 0)
            return before;
        // Past the script, the after value holds forever, as before does for every negative slot.
        return slot < slotValues.size() ? slotValues.at(slot) : after;
    }

  private:
    // Turns tokens such as "R3*3" into values. The letter picks the type, the digits after it give
    // the level (-1 when there are none), and the number after '*' gives how many slots repeat it.
    // So "K R3*3" gives four values: cloudy, then rain of level 3 three times. A letter not in the
    // list, such as "N", leaves the value NaN.
    static QVector<float> parse(const QString &script)
    {
        QVector<float> values;
        for (const QString &token : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList parts = token.split(QLatin1Char('*'));
            const QChar kind = parts[0].at(0);
            const int level = parts[0].size() > 1 ? parts[0].mid(1).toInt() : -1;
            float value = std::numeric_limits<float>::quiet_NaN();
            if (kind == QLatin1Char('C'))
                value = makeValue(Clear, level);
            else if (kind == QLatin1Char('K'))
                value = makeValue(Cloudy, level);
            else if (kind == QLatin1Char('R'))
                value = makeValue(Rain, level);
            else if (kind == QLatin1Char('T'))
                value = makeValue(Thunder, level);
            else if (kind == QLatin1Char('X'))
                value = makeValue(7, level);
            const int count = parts.size() > 1 ? parts[1].toInt() : 1;
            for (int i = 0; i < count; ++i)
                values.append(value);
        }
        return values;
    }

    float before;
    float after;
    QVector<float> slotValues;
};

// Clear at the first second of every slot and cloudy for the rest of it: breaks the promise
// that a slot has one type.
class FlickeringWeather : public FakeWeather
{
  public:
    // At each multiple of 1200 seconds the model reads clear, and one second later cloudy, so a
    // slot's start and its inside disagree.
    FlickeringWeather()
        : FakeWeather(
              1, [](qint64 t) { return makeValue(t % kWeatherSlotSeconds == 0 ? Clear : Cloudy); })
    {
    }
};

} // namespace

// The weather row: present weather, the next change, the next rain and the next thunder.
class ForecastTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void namesTypes_data();
    void namesTypes();
    void comparesClampedTypes_data();
    void comparesClampedTypes();
    void findsNextChange_data();
    void findsNextChange();

    void composesText_data();
    void composesText();
    void neverShowsNegativeWait();
};

// Only types 0 to 3 have names; 4, 7 and -1 all fall back to "INF".
void ForecastTest::namesTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::newRow("clear") << 0 << "맑음";
    QTest::newRow("cloudy") << 1 << "흐림";
    QTest::newRow("rain") << 2 << "비옴";
    QTest::newRow("thunder") << 3 << "천둥";
    QTest::newRow("4") << 4 << "INF";
    QTest::newRow("7") << 7 << "INF";
    QTest::newRow("-1") << -1 << "INF";
}

void ForecastTest::namesTypes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(weatherTypeName(type), name);
}

// In every row the result is the difference of the two types once 7 and negatives are read as 0.
// For example, 7 against 1 gives 0 - 1 = -1, and 2 against -5 gives 2 - 0 = 2.
void ForecastTest::comparesClampedTypes_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("difference");
    QTest::newRow("same") << 2 << 2 << 0;
    QTest::newRow("thunder over clear") << 3 << 0 << 3;
    QTest::newRow("cloudy under rain") << 1 << 2 << -1;
    QTest::newRow("7 is clear") << 7 << 0 << 0;
    QTest::newRow("7 under cloudy") << 7 << 1 << -1;
    QTest::newRow("negative is clear") << 2 << -5 << 2;
}

void ForecastTest::comparesClampedTypes()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, difference);
    QCOMPARE(compareWeatherType(a, b), difference);
}

// Offsets are seconds from kBase. In "mid slot", now is 700, inside slot 0, and the first slot
// that is not cloudy is slot 2, at 2 × 1200 = 2400. When the present slot already differs, the
// change is that slot's start, 0, although now is 700. A bound of 3 slots still reaches slot 3
// (3600) but not slot 4, which gives kNoWeatherChange.
void ForecastTest::findsNextChange_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("nowOffset");
    QTest::addColumn<int>("maxSlots");
    QTest::addColumn<qint64>("changeOffset");
    QTest::newRow("mid slot") << "K K R1" << 1 << 700 << 504 << qint64(2400);
    QTest::newRow("present slot differs") << "K K R1" << 2 << 700 << 504 << qint64(0);
    QTest::newRow("7 runs on through clear") << "X C X K" << 7 << 0 << 504 << qint64(3600);
    QTest::newRow("last slot of the bound") << "C*3 K" << 0 << 0 << 3 << qint64(3600);
    QTest::newRow("past the bound") << "C*4 K" << 0 << 0 << 3 << kNoWeatherChange;
}

void ForecastTest::findsNextChange()
{
    QFETCH(QString, script);
    QFETCH(int, type);
    QFETCH(int, nowOffset);
    QFETCH(int, maxSlots);
    QFETCH(qint64, changeOffset);
    ScriptedWeather model(QStringLiteral("C"), script, QStringLiteral("C"));
    const qint64 base = kBase.toSecsSinceEpoch();
    const qint64 change = nextWeatherChange(&model, type, base + nowOffset, maxSlots);
    QCOMPARE(change, changeOffset == kNoWeatherChange ? kNoWeatherChange : base + changeOffset);
}

// nowOffset counts seconds from kBase, and zoneOffset sets the zone that now is shown in. In the
// first row, now at 400 s falls in cloudy slot 0. Rain starts at slot 1, 1200 - 400 = 800 s later,
// shown as 00:13:20 and dated 14:20. Thunder is at slot 1 + 3 + 109 = 113, that is 113 × 1200 s =
// 37 h 40 min on, at 03:40 two dates later.
void ForecastTest::composesText_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("nowOffset");
    QTest::addColumn<int>("zoneOffset");
    QTest::addColumn<QString>("text");

    const int seoul = 9 * 3600;
    QTest::newRow("cloudy before rain and a thunderstorm two days on")
        << "C"
        << "K R3*3 K*109 T"
        << "K" << 400 << seoul
        << "현재 날씨: 흐림 (00:13:20 후 비옴 (+3))\n"
           "비올 날짜: 12/07 14:20:00 (+3)\n"
           "천둥 예정: 12/09 03:40:00";
    // The same instants seen from UTC-5: kBase, 14:00 at UTC+9, is 00:00 there. Rain therefore
    // shows 00:20 on the same date, and thunder 13:40 on the next.
    QTest::newRow("dates in the zone of now") << "C"
                                              << "K R3*3 K*109 T"
                                              << "K" << 400 << -5 * 3600
                                              << "현재 날씨: 흐림 (00:13:20 후 비옴 (+3))\n"
                                                 "비올 날짜: 12/07 00:20:00 (+3)\n"
                                                 "천둥 예정: 12/08 13:40:00";
    QTest::newRow("now exactly at a slot start") << "C"
                                                 << "K R3*3 K*109 T"
                                                 << "K" << 0 << seoul
                                                 << "현재 날씨: 흐림 (00:20:00 후 비옴 (+3))\n"
                                                    "비올 날짜: 12/07 14:20:00 (+3)\n"
                                                    "천둥 예정: 12/09 03:40:00";
    // Now, at 2500 s, is in slot 2, rain of level 5. The next change is cloudy slot 4 at 4800 s,
    // 2300 s away, shown as 00:38:20. The rain line points back to the run's start, slot 1 with
    // level 3, not to now.
    QTest::newRow("raining: the run's start with its first level")
        << "C"
        << "K R3 R5 R4 K T"
        << "K" << 2500 << seoul
        << "현재 날씨: 비옴 (+5) (00:38:20 후 흐림)\n"
           "비올 날짜: 12/07 14:20:00 (+3)\n"
           "천둥 예정: 12/07 15:40:00";
    // before is rain, so the wet run reaches back past every slot. The rain line then shows its
    // fixed text instead of a date.
    QTest::newRow("raining since before the search began")
        << "R2"
        << "R6 K T"
        << "K" << 0 << seoul
        << "현재 날씨: 비옴 (+6) (00:20:00 후 흐림)\n"
           "비올 날짜: 7일 넘게 계속\n"
           "천둥 예정: 12/07 14:40:00";
    // Thunder counts as part of the wet spell: the rain line gives slot 1 with level 2, and the
    // thunder line gives slot 2, where the thunder run began.
    QTest::newRow("thundering: where the wet spell and the storm began")
        << "C"
        << "K R2 T6 T8 R4 K"
        << "K" << 3600 << seoul
        << "현재 날씨: 천둥 (+8) (00:20:00 후 비옴 (+4))\n"
           "비올 날짜: 12/07 14:20:00 (+2)\n"
           "천둥 예정: 12/07 14:40:00";
    // A thunder run on its own is also the rain run: both lines show slot 0 at 14:00, the rain
    // line with the thunder's level.
    QTest::newRow("thunder straight out of a clear sky")
        << "C"
        << "T5 C R1 T"
        << "C" << 600 << seoul
        << "현재 날씨: 천둥 (+5) (00:10:00 후 맑음)\n"
           "비올 날짜: 12/07 14:00:00 (+5)\n"
           "천둥 예정: 12/07 14:00:00";
    // X is named INF but compared as clear, so the C slot after it is no change. The first change
    // is cloudy slot 2 at 2400 s, 1800 s after now.
    QTest::newRow("type 7 is named INF and searched as clear")
        << "C"
        << "X C K R1 T"
        << "K" << 600 << seoul
        << "현재 날씨: INF (00:30:00 후 흐림)\n"
           "비올 날짜: 12/07 15:00:00 (+1)\n"
           "천둥 예정: 12/07 15:20:00";
    // NaN is also named INF; the change to cloudy comes at slot 1.
    QTest::newRow("not a number") << "C"
                                  << "N K R2 T"
                                  << "K" << 0 << seoul
                                  << "현재 날씨: INF (00:20:00 후 흐림)\n"
                                     "비올 날짜: 12/07 14:40:00 (+2)\n"
                                     "천둥 예정: 12/07 15:00:00";
    // Rain comes 75 slots later, 90000 s or 25 hours, but the wait shows only the hours within a
    // day: 01:00:00.
    QTest::newRow("a wait of 25 hours wraps to 01:00:00")
        << "C"
        << "C*75 R2 T"
        << "K" << 0 << seoul
        << "현재 날씨: 맑음 (01:00:00 후 비옴 (+2))\n"
           "비올 날짜: 12/08 15:00:00 (+2)\n"
           "천둥 예정: 12/08 15:20:00";
    // Level 0 adds no "(+n)" to either line.
    QTest::newRow("rain of level 0 shows no level") << "C"
                                                    << "R0 K T"
                                                    << "K" << 0 << seoul
                                                    << "현재 날씨: 비옴 (00:20:00 후 흐림)\n"
                                                       "비올 날짜: 12/07 14:00:00\n"
                                                       "천둥 예정: 12/07 14:40:00";
    // Thunder at slot 504, exactly 504 × 1200 = 604800 s or seven days away, still counts. The
    // wait wraps to 00:00:00, and thunder given without a level puts its date on the rain line
    // with no level.
    QTest::newRow("thunder on the last slot of the search")
        << "C"
        << "C*504 T"
        << "C" << 0 << seoul
        << "현재 날씨: 맑음 (00:00:00 후 천둥)\n"
           "비올 날짜: 12/14 14:00:00\n"
           "천둥 예정: 12/14 14:00:00";
    // One slot later, at slot 505, thunder is outside the search, so all three lines show their
    // none-found texts.
    QTest::newRow("thunder one slot past the search") << "C"
                                                      << "C*505 T"
                                                      << "C" << 0 << seoul
                                                      << "현재 날씨: 맑음 (7일 안에 변화 없음)\n"
                                                         "비올 날짜: 7일 안에 없음\n"
                                                         "천둥 예정: 7일 안에 없음";
    QTest::newRow("rain but never thunder") << "C"
                                            << "K R4*2"
                                            << "K" << 0 << seoul
                                            << "현재 날씨: 흐림 (00:20:00 후 비옴 (+4))\n"
                                               "비올 날짜: 12/07 14:20:00 (+4)\n"
                                               "천둥 예정: 7일 안에 없음";
    // Rain before, through and after an empty script: no change within seven days, and a wet run
    // with no start.
    QTest::newRow("a week of rain") << "R5"
                                    << ""
                                    << "R5" << 0 << seoul
                                    << "현재 날씨: 비옴 (+5) (7일 안에 변화 없음)\n"
                                       "비올 날짜: 7일 넘게 계속\n"
                                       "천둥 예정: 7일 안에 없음";
}

void ForecastTest::composesText()
{
    QFETCH(QString, before);
    QFETCH(QString, script);
    QFETCH(QString, after);
    QFETCH(int, nowOffset);
    QFETCH(int, zoneOffset);
    QFETCH(QString, text);
    ScriptedWeather model(before, script, after);
    // The instant is always kBase plus nowOffset; only the zone it is expressed in changes, and
    // the dates in the text follow that zone.
    const QDateTime now = kBase.addSecs(nowOffset).toTimeZone(QTimeZone(zoneOffset));
    QCOMPARE(forecastText(&model, now), text);
}

// At 100 s into slot 0 the model reads cloudy, but slot 0's start reads clear, so the change found
// lies 100 s before now. The wait must show 00:00:00, not a negative time.
void ForecastTest::neverShowsNegativeWait()
{
    FlickeringWeather model;
    const QString text = forecastText(&model, kBase.addSecs(100));
    QVERIFY2(text.startsWith(QStringLiteral("현재 날씨: 흐림 (00:00:00 후 맑음)\n")),
             qPrintable(text));
}

QTEST_GUILESS_MAIN(ForecastTest)
#include "tst_forecast.moc"
