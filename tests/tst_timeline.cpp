#include "tests/support/fakeweather.h"
#include "weather/forecast.h"
#include "weather/timeline.h"

#include <QTest>
#include <QTimeZone>

#include <cmath>

namespace
{

// 2026-12-07 00:00:00 in Seoul: a slot start and the start of a Velde day.
const QDateTime kBase(QDate(2026, 12, 7), QTime(0, 0), QTimeZone("Asia/Seoul"));

qint64 slotAt(int slot)
{
    return kBase.toSecsSinceEpoch() + qint64(slot) * 1200;
}

float scriptValue(char c)
{
    switch (c) {
    case 'K':
        return COrvaneWeather::makeValue(COrvaneWeather::Cloudy);
    case 'R':
        return COrvaneWeather::makeValue(COrvaneWeather::Rain, 3);
    case 'T':
        return COrvaneWeather::makeValue(COrvaneWeather::Thunder, 9);
    case 'X':
        return COrvaneWeather::makeValue(7);
    default:
        return COrvaneWeather::makeValue(COrvaneWeather::Clear);
    }
}

// Plays a weather written slot by slot from kBase on: C clear, K cloudy, R rain, T thunder, X a
// type without a name; `before` and `after` fill the slots around it.
class ScriptedWeather : public FakeWeather
{
  public:
    ScriptedWeather(char before, const QByteArray &script, char after)
        : FakeWeather(1, [before, script, after](qint64 t) {
              const qint64 slot = qint64(std::floor(double(t - kBase.toSecsSinceEpoch()) / 1200.0));
              if (slot < 0)
                  return scriptValue(before);
              return scriptValue(slot < script.size() ? script.at(slot) : after);
          })
    {
    }
};

// "MM/dd hh:mm:ss" of a forecast line, or the line's own words when it found nothing.
QString forecastDate(const QString &text, const QString &caption)
{
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(caption))
            return line.mid(caption.size()).left(14);
    return QString();
}

} // namespace

class TimelineTest : public QObject
{
    Q_OBJECT

  private slots:
    void search_data();
    void search();
    void cellsCarryTypeLevelAndDaylight();
    void slotCountIsClamped();
    void agreesWithTheWeatherRow_data();
    void agreesWithTheWeatherRow();
};

void TimelineTest::search_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<unsigned>("types");
    QTest::addColumn<int>("minSlots");
    QTest::addColumn<int>("nowSlot");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("startSlot");
    QTest::addColumn<int>("endSlot"); // -1: lasts past the search

    const unsigned rain = weatherTypeBit(COrvaneWeather::Rain);
    const unsigned thunder = weatherTypeBit(COrvaneWeather::Thunder);
    const unsigned clear = weatherTypeBit(COrvaneWeather::Clear);
    //                       slots 0123456789
    const QByteArray script("KKRRCKTTTK");
    QTest::newRow("next rain") << script << rain << 1 << 0 << true << 2 << 4;
    QTest::newRow("rain for three slots never comes")
        << script << rain << 3 << 0 << false << 0 << 0;
    QTest::newRow("wet for three slots skips the short rain")
        << script << kWetTypes << 3 << 0 << true << 6 << 9;
    QTest::newRow("raining now: the stretch began before")
        << script << rain << 1 << 3 << true << 2 << 4;
    QTest::newRow("slots already gone do not count towards the length")
        << script << rain << 2 << 3 << false << 0 << 0;
    QTest::newRow("thunder lasting past the search")
        << QByteArray("KKT") << thunder << 2 << 0 << true << 2 << -1;
    QTest::newRow("a type without a name counts as clear")
        << QByteArray("KXXK") << clear << 2 << 0 << true << 1 << 3;
    QTest::newRow("zero slots asks for one") << script << thunder << 0 << 0 << true << 6 << 9;
}

void TimelineTest::search()
{
    QFETCH(QByteArray, script);
    QFETCH(unsigned, types);
    QFETCH(int, minSlots);
    QFETCH(int, nowSlot);
    QFETCH(bool, found);
    QFETCH(int, startSlot);
    QFETCH(int, endSlot);

    const char after = script.endsWith('T') ? 'T' : 'K';
    ScriptedWeather model('K', script, after);
    // Half-way through the present slot.
    const WeatherStretch stretch =
        findWeatherStretch(&model, types, minSlots, slotAt(nowSlot) + 600, 36);
    QCOMPARE(stretch.found, found);
    if (!found)
        return;
    QCOMPARE(stretch.start, slotAt(startSlot));
    QCOMPARE(stretch.endKnown, endSlot >= 0);
    if (endSlot >= 0)
        QCOMPARE(stretch.end, slotAt(endSlot));
}

void TimelineTest::cellsCarryTypeLevelAndDaylight()
{
    ScriptedWeather model('C', "CRTX", 'K');
    // Velde 05:20 (night) at 00:08:00; the next slots begin at Velde 13:20 (day) and 02:40.
    const QList<TimelineCell> cells = weatherTimeline(&model, kBase.addSecs(480), 5);
    QCOMPARE(cells.size(), 5);
    QCOMPARE(cells[0].start, slotAt(0));
    QCOMPARE(cells[4].start, slotAt(4));
    const QList<int> types{cells[0].type, cells[1].type, cells[2].type, cells[3].type,
                           cells[4].type};
    QCOMPARE(types, (QList<int>{0, 2, 3, 7, 1}));
    QCOMPARE(cells[1].rainLevel, 3);
    QCOMPARE(cells[2].rainLevel, 9);
    QCOMPARE(cells[0].rainLevel, 0);
    const QList<bool> days{cells[0].day, cells[1].day, cells[2].day};
    QCOMPARE(days, (QList<bool>{false, true, false}));
}

void TimelineTest::slotCountIsClamped()
{
    COrvaneWeather model(3);
    QCOMPARE(weatherTimeline(&model, kBase, 0).size(), 1);
    QCOMPARE(weatherTimeline(&model, kBase, 100000).size(), kTimelineMaxSlots);
}

void TimelineTest::agreesWithTheWeatherRow_data()
{
    QTest::addColumn<int>("regionId");
    QTest::addColumn<qint64>("offset");
    for (int region = 1; region <= 12; ++region)
        for (qint64 offset : {qint64(0), qint64(86400 * 3 + 777), qint64(86400 * 40 + 5000)})
            QTest::addRow("region %d +%lld s", region, offset) << region << offset;
}

// The timeline and its search say what the weather row says at the same instant: the present
// type, the next change, the rain date and the thunder date.
void TimelineTest::agreesWithTheWeatherRow()
{
    QFETCH(int, regionId);
    QFETCH(qint64, offset);
    COrvaneWeather model(regionId);
    const QDateTime now = kBase.addSecs(offset);
    const qint64 nowSecs = now.toSecsSinceEpoch();

    const QList<TimelineCell> cells = weatherTimeline(&model, now, kTimelineMaxSlots);
    const int presentType = COrvaneWeather::getType(model.getWeather(nowSecs));
    QCOMPARE(cells[0].type, presentType);
    int change = 1;
    while (change < cells.size() && compareWeatherType(cells[change].type, presentType) == 0)
        ++change;
    QCOMPARE(cells[change].start, nextWeatherChange(&model, presentType, nowSecs));

    const QString row = forecastText(&model, now);
    const auto dateOf = [&now](const WeatherStretch &stretch) {
        return QDateTime::fromSecsSinceEpoch(stretch.start, now.timeZone())
            .toString(QStringLiteral("MM/dd hh:mm:ss"));
    };
    // While it rains the row's rain date is where this rain began; otherwise where wet weather
    // (rain or thunder) begins or began.
    const unsigned rainTypes =
        presentType == COrvaneWeather::Rain ? weatherTypeBit(COrvaneWeather::Rain) : kWetTypes;
    QCOMPARE(dateOf(findWeatherStretch(&model, rainTypes, 1, nowSecs)),
             forecastDate(row, QStringLiteral("비올 날짜: ")));
    QCOMPARE(
        dateOf(findWeatherStretch(&model, weatherTypeBit(COrvaneWeather::Thunder), 1, nowSecs)),
        forecastDate(row, QStringLiteral("천둥 예정: ")));
}

QTEST_GUILESS_MAIN(TimelineTest)
#include "tst_timeline.moc"
