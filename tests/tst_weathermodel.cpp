/*
 * Tests COrvaneWeather and the loading of climates by GameData. It covers values that pack a
 * weather type with a rain level, harmless answers for foreign values, identical answers across
 * instances, query order and offsets within a slot, a fingerprint pinned across machines, a
 * fallback for unknown regions, bounded waits for rain and thunder, believable runs, and a climate
 * file that is read per region and survives missing, oversized, deep or non-file input. init moves
 * every test into a fresh temporary working directory, so the only weathercommon.xml seen is one
 * the test writes itself; cleanup moves back.
 */
#include "components/orvaneweather.h"
#include "data/gamedata.h"
#include "support/climatetext.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using Climate = COrvaneWeather::Climate;

namespace
{

// Times are slot index times kSlot; the tests' counts of 72 slots per day and offsets up to 1199
// assume a slot of 1200 seconds.
constexpr qint64 kSlot = kWeatherSlotSeconds;
// 2024-03-01 00:00:00 UTC, a slot start.
constexpr qint64 kMarch2024 = 1709251200;
// Each test starts in an empty directory, so reading climates before writing a file always logs
// this message at info level.
const char kMissing[] = "weathercommon.xml is missing; the built-in climates are used";

// Takes a slot index, not seconds, and returns only the type of the slot's weather.
int typeAt(COrvaneWeather &model, qint64 slot)
{
    return COrvaneWeather::getType(model.getWeather(slot * kSlot));
}

// The model of a region with its built-in climate, whatever lies in the working directory.
COrvaneWeather builtIn(int region)
{
    return COrvaneWeather(region, COrvaneWeather::defaultClimate(region));
}

// The climates as the run's data reads them from the working directory at start.
Climates climatesRead()
{
    // A fresh GameData each time, so the climates come from whatever is in the working directory
    // at the moment of the call.
    GameData data;
    data.loadClimates();
    return data.climates();
}

// Scales the rain amount in 0 to 1 to levels of one twentieth each: an amount of 0.37 gives 7.4,
// which floors to 7. A dry value, whose amount is 0, gives 0.
int levelOf(float value)
{
    return int(std::floor(COrvaneWeather::getRainAmount(value) * 20.0f));
}

} // namespace

// The weather model: a pure function of region, climate and slot, its climates read from the
// climate file once,
// with rain and thunder promised within three days in every region.
class WeatherModelTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    void valuesCarryTypeAndLevel_data();
    void valuesCarryTypeAndLevel();
    void foreignValuesAreHarmless();

    void isPureAcrossInstancesAndOrder();
    void isConstantWithinEachSlot_data();
    void isConstantWithinEachSlot();
    void isPinnedAcrossMachines();
    void unknownRegionIdsStillAnswer();

    void reachesRainAndThunderWithinBound_data();
    void reachesRainAndThunderWithinBound();
    void comesInBelievableRuns();
    void followsTheFileRegionByRegion();

    void shippedFileMatchesBuiltInClimates();
    void readsTheFileOnlyOnce();
    void survivesUnreadableFiles();

  private:
    void useFile(const QByteArray &content);

    // Owned here: created in init and deleted in cleanup, which removes the directory together
    // with any climate file a test wrote.
    QTemporaryDir *dir = nullptr;
    QString previousDir;
};

void WeatherModelTest::init()
{
    previousDir = QDir::currentPath();
    dir = new QTemporaryDir;
    QVERIFY(dir->isValid());
    // From here on, every relative path, the climate file included, resolves inside the temporary
    // directory.
    QVERIFY(QDir::setCurrent(dir->path()));
}

void WeatherModelTest::cleanup()
{
    // Leaves the directory before deleting it, so the process never sits in a removed directory.
    QDir::setCurrent(previousDir);
    delete dir;
    dir = nullptr;
}

void WeatherModelTest::useFile(const QByteArray &content)
{
    // A relative name, so the file lands in the temporary working directory; opening WriteOnly
    // replaces any earlier content.
    QFile file(QStringLiteral("weathercommon.xml"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
}

void WeatherModelTest::valuesCarryTypeAndLevel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("level");
    // Four types, each with one dry row and 20 level rows, make 84 rows.
    for (int type = 0; type < 4; ++type) {
        QTest::addRow("type %d dry", type) << type << -1;
        for (int level = 0; level < 20; ++level)
            QTest::addRow("type %d level %d", type, level) << type << level;
    }
}

void WeatherModelTest::valuesCarryTypeAndLevel()
{
    QFETCH(int, type);
    QFETCH(int, level);
    const float value = COrvaneWeather::makeValue(type, level);
    QCOMPARE(int(COrvaneWeather::getType(value)), type);
    const float amount = COrvaneWeather::getRainAmount(value);
    QVERIFY(amount >= 0.0f && amount <= 1.0f);
    // A dry value has no amount at all; level 0 rain has a small one that floors to 0.
    QCOMPARE(levelOf(value), level < 0 ? 0 : level);
    // The amount is positive exactly when a level was given, which is what tells a dry value from
    // level 0 rain.
    QCOMPARE(amount > 0.0f, level >= 0);
}

void WeatherModelTest::foreignValuesAreHarmless()
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN, the infinities and huge magnitudes must give a type outside 0 to 3 and no rain, so
    // callers can never mistake them for weather.
    for (float value : {nan, inf, -inf, 1.0e30f, -1.0e30f}) {
        const int type = COrvaneWeather::getType(value);
        QVERIFY2(type < 0 || type > 3, qPrintable(QString::number(double(value))));
        QCOMPARE(COrvaneWeather::getRainAmount(value), 0.0f);
    }
    // Out-of-range values keep their whole part as the type, rounded down: 7.0 gives 7, and -0.5
    // gives -1 rather than 0.
    QCOMPARE(int(COrvaneWeather::getType(7.0f)), 7);
    QCOMPARE(int(COrvaneWeather::getType(-0.5f)), -1);
    // A fraction just below the next whole number must still give an amount inside 0 to 1.
    const float amount = COrvaneWeather::getRainAmount(2.99f);
    QVERIFY(amount >= 0.0f && amount <= 1.0f);
}

void WeatherModelTest::isPureAcrossInstancesAndOrder()
{
    const int slotCount = 3000;
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        COrvaneWeather forward = builtIn(region);
        QVector<float> expected;
        for (int i = 0; i < slotCount; ++i)
            expected.append(forward.getWeather((kMarch2024 / kSlot + i) * kSlot));

        // Backwards, in large strides and through fresh instances the answers stay the same.
        COrvaneWeather backward = builtIn(region);
        for (int i = slotCount - 1; i >= 0; --i)
            QCOMPARE(backward.getWeather((kMarch2024 / kSlot + i) * kSlot), expected[i]);
        COrvaneWeather strided = builtIn(region);
        // 97 passes, each beginning one slot later and stepping 97 slots, visit every slot exactly
        // once and out of order; the 17 seconds added also test an offset inside the slot.
        for (int start = 0; start < 97; ++start) {
            for (int i = start; i < slotCount; i += 97)
                QCOMPARE(strided.getWeather((kMarch2024 / kSlot + i) * kSlot + 17), expected[i]);
        }
        // Every 37th slot is asked of a brand-new instance at the last second of the slot, so no
        // state carried between calls can influence the answer.
        for (int i = 0; i < slotCount; i += 37) {
            COrvaneWeather fresh = builtIn(region);
            QCOMPARE(fresh.getWeather((kMarch2024 / kSlot + i) * kSlot + 1199), expected[i]);
        }
    }
}

void WeatherModelTest::isConstantWithinEachSlot_data()
{
    QTest::addColumn<qint64>("start");
    QTest::newRow("2024") << kMarch2024;
    QTest::newRow("epoch") << qint64(0);
    // -50 days is -4320000 seconds, the start of slot -3600, so the slot of a negative time must
    // round down and not toward zero.
    QTest::newRow("before 1970") << qint64(-50 * 86400);
    // 5000000400 is 4166667 slots of 1200 seconds, a slot start beyond the range of unsigned
    // 32-bit seconds.
    QTest::newRow("after 2106") << qint64(5000000400LL);
}

void WeatherModelTest::isConstantWithinEachSlot()
{
    QFETCH(qint64, start);
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        COrvaneWeather model = builtIn(region);
        COrvaneWeather other = builtIn(region);
        for (qint64 slot = start; slot < start + 400 * kSlot; slot += kSlot) {
            const float value = model.getWeather(slot);
            // A second instance, asked only at offsets inside the slot, must give the value the
            // first gave at the slot's start.
            for (qint64 within : {1, 599, 600, 1198, 1199})
                QCOMPARE(other.getWeather(slot + within), value);
            const int type = COrvaneWeather::getType(value);
            QVERIFY(type >= 0 && type <= 3);
        }
    }
}

// The same instant gives the same weather in every build on every machine; a change here
// means players on different versions see different weather.
void WeatherModelTest::isPinnedAcrossMachines()
{
    // Twelve samples per region, seven slots apart, are recorded as the type digit, a plus sign
    // and the level for types at Rain or above, with a space after each region.
    QString seen;
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        COrvaneWeather model = builtIn(region);
        for (int i = 0; i < 12; ++i) {
            const float value = model.getWeather(kMarch2024 + i * 7 * kSlot);
            seen += QString::number(int(COrvaneWeather::getType(value)));
            if (COrvaneWeather::getType(value) >= COrvaneWeather::Rain)
                seen += QLatin1Char('+') + QString::number(levelOf(value));
        }
        seen += QLatin1Char(' ');
    }
    QCOMPARE(
        seen,
        QStringLiteral(
            "02+51111012+32+62+63+7 12+812+510112+42+210 003+100012+42+80000 111112+713+101112+9 "
            "11111110112+10 000000000000 001100000002+3 113+123+150003+102+72+1011 "
            "002+82+100000101 1102+710000000 110000000000 100000000000 "));
}

void WeatherModelTest::unknownRegionIdsStillAnswer()
{
    // Ids below 1 and past the last region must still give valid weather, the same for every
    // instance.
    for (int id : {0, -3, 13, 1000}) {
        // Said once for each of the two models.
        const QByteArray why =
            "region id " + QByteArray::number(id) + " is unknown; the climate of region 1 is used";
        // Expected twice because both models log it; a message that is missing or comes only once
        // fails the test.
        QTest::ignoreMessage(QtWarningMsg, why.constData());
        QTest::ignoreMessage(QtWarningMsg, why.constData());
        COrvaneWeather a(id);
        COrvaneWeather b(id);
        for (qint64 slot = 0; slot < 300; ++slot) {
            const float value = a.getWeather((kMarch2024 / kSlot + slot) * kSlot);
            QCOMPARE(b.getWeather((kMarch2024 / kSlot + slot) * kSlot), value);
            const int type = COrvaneWeather::getType(value);
            QVERIFY(type >= 0 && type <= 3);
        }
    }
}

void WeatherModelTest::reachesRainAndThunderWithinBound_data()
{
    QTest::addColumn<bool>("dry");
    QTest::newRow("built-in climates") << false;
    QTest::newRow("a climate that never rains") << true;
}

void WeatherModelTest::reachesRainAndThunderWithinBound()
{
    QFETCH(bool, dry);
    // Two years of slots, looking from every slot for the next rain and the next thunder.
    const qint64 first = kMarch2024 / kSlot - 700;
    // Two years at 72 slots per day make 52560 slots.
    const int count = 2 * 365 * 72;
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        Climate climate = COrvaneWeather::defaultClimate(region);
        if (dry) {
            // All weight on Clear, with long clear runs, so any rain or thunder can only come from
            // the promised wet slots.
            for (int type = 0; type < kWeatherTypeCount; ++type)
                climate.weight[type] = type == COrvaneWeather::Clear ? 1000 : 0;
            climate.meanRun[COrvaneWeather::Clear] = 24;
        }
        COrvaneWeather model(region, climate);
        QVector<int> types(count);
        for (int i = 0; i < count; ++i)
            types[i] = typeAt(model, first + i);
        int nextRain = -1;
        int nextThunder = -1;
        int worstRain = 0;
        int worstThunder = 0;
        // Walks backwards, keeping the index of the next rain and the next thunder. Slots after
        // the last occurrence of either are skipped, since their wait is unknown. With rain at
        // slots 10 and 50, slot 11 waits 39 slots.
        for (int i = count - 1; i >= 0; --i) {
            if (types[i] == COrvaneWeather::Rain)
                nextRain = i;
            if (types[i] == COrvaneWeather::Thunder)
                nextThunder = i;
            if (nextRain < 0 || nextThunder < 0)
                continue;
            worstRain = std::max(worstRain, nextRain - i);
            worstThunder = std::max(worstThunder, nextThunder - i);
        }
        QVERIFY2(
            worstRain < COrvaneWeather::kWetGuaranteeSlots,
            qPrintable(
                QStringLiteral("region %1 waits %2 slots for rain").arg(region).arg(worstRain)));
        QVERIFY2(worstThunder < COrvaneWeather::kWetGuaranteeSlots,
                 qPrintable(QStringLiteral("region %1 waits %2 slots for thunder")
                                .arg(region)
                                .arg(worstThunder)));
    }
}

// Weather is not noise: it holds for a while, every kind occurs, levels stay in range and the
// sunny canyon is sunnier than the marsh.
void WeatherModelTest::comesInBelievableRuns()
{
    // 90 days of slots, 6480 in all.
    const int count = 90 * 72;
    // Thirteen entries so the region id itself can be the index; entry 0 stays unused.
    QVector<double> clearShare(13);
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        const Climate climate = COrvaneWeather::defaultClimate(region);
        COrvaneWeather model(region, climate);
        int changes = 0;
        int previous = -1;
        int seen[4] = {};
        for (int i = 0; i < count; ++i) {
            const float value = model.getWeather((kMarch2024 / kSlot + i) * kSlot);
            const int type = COrvaneWeather::getType(value);
            ++seen[type];
            // The first slot always counts as a change because previous starts at -1, so changes
            // is at least 1 and the division below is defined.
            if (type != previous)
                ++changes;
            previous = type;
            if (type == COrvaneWeather::Rain) {
                QVERIFY(levelOf(value) >= climate.rainMin && levelOf(value) <= climate.rainMax);
            } else if (type == COrvaneWeather::Thunder) {
                QVERIFY(levelOf(value) >= climate.thunderMin &&
                        levelOf(value) <= climate.thunderMax);
            } else {
                QCOMPARE(COrvaneWeather::getRainAmount(value), 0.0f);
            }
        }
        // With 6480 slots and 2592 changes the mean run is exactly 2.5, the smallest accepted
        // value.
        const double meanRun = double(count) / changes;
        QVERIFY2(meanRun >= 2.5,
                 qPrintable(
                     QStringLiteral("region %1 changes every %2 slots").arg(region).arg(meanRun)));
        for (int type = 0; type < 4; ++type)
            QVERIFY2(
                seen[type] > 0,
                qPrintable(QStringLiteral("region %1 never has type %2").arg(region).arg(type)));
        clearShare[region] = double(seen[0]) / count;
    }
    // Indices are region ids: region 6 must be clear in a share more than 0.3 above that of region
    // 5.
    QVERIFY(clearShare[6] > clearShare[5] + 0.3);
    QVERIFY(clearShare[12] > clearShare[2]);
}

void WeatherModelTest::followsTheFileRegionByRegion()
{
    const int count = 30 * 72;
    QVector<float> untouched;
    // Read once before any file exists, so the message appears here and nowhere else in this test.
    QTest::ignoreMessage(QtInfoMsg, kMissing);
    {
        // Climates are indexed from 0, so region 2 takes entry 1.
        COrvaneWeather model(2, climatesRead()[1]);
        for (int i = 0; i < count; ++i)
            untouched.append(model.getWeather((kMarch2024 / kSlot + i) * kSlot));
    }
    // The file changes only region 1, putting all weight on cloudy runs of 3 slots; every other
    // region keeps its built-in climate.
    useFile("<weathercommon><region id='1'><clear weight='0'/><cloudy weight='1000' run='3'/>"
            "<rain weight='0'/><thunder weight='0'/></region></weathercommon>");
    const Climates read = climatesRead();
    COrvaneWeather overcast(1, read[0]);
    COrvaneWeather other(2, read[1]);
    int wet = 0;
    for (int i = 0; i < count; ++i) {
        const int type = typeAt(overcast, kMarch2024 / kSlot + i);
        QVERIFY(type != COrvaneWeather::Clear);
        wet += type != COrvaneWeather::Cloudy;
        // Region 2 must give exactly the weather it gave before the file existed, so one region's
        // change leaves the others untouched.
        QCOMPARE(other.getWeather((kMarch2024 / kSlot + i) * kSlot), untouched[i]);
    }
    // Only the forced shower and storm of each 36 hours are left.
    QVERIFY(wet > 0);
    // One window of 108 slots is 36 hours; 2160 slots hold 20 windows, plus one partial, so at
    // most 42 wet slots are allowed.
    QVERIFY(wet <= 2 * (count / 108 + 1));
}

void WeatherModelTest::shippedFileMatchesBuiltInClimates()
{
    // SAMPLE_DIR is set at build time and points at the weathercommon.xml that ships with the
    // program.
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"),
                        QStringLiteral("weathercommon.xml")));
    const Climates read = climatesRead();
    for (int region = 1; region <= kWeatherRegionCount; ++region) {
        // Region ids run from 1 and entries from 0, so each region is compared with entry region -
        // 1.
        QCOMPARE(describe(read[size_t(region - 1)]),
                 describe(COrvaneWeather::defaultClimate(region)));
    }
}

void WeatherModelTest::readsTheFileOnlyOnce()
{
    useFile("<weathercommon><region id='1'><clear weight='5'/></region></weathercommon>");
    GameData data;
    data.loadClimates();
    // The file is gone before the climates are asked for, so the 5 can only come from what
    // loadClimates kept.
    QFile::remove(QStringLiteral("weathercommon.xml"));
    // Later models of the same run keep the climates read at first.
    QCOMPARE(data.climates()[0].weight[0], 5);
    QTest::ignoreMessage(QtInfoMsg, kMissing);
    // A further loadClimates reads the directory again and, with no file present, falls back to
    // the built-in value.
    data.loadClimates();
    QCOMPARE(data.climates()[0].weight[0], COrvaneWeather::defaultClimate(1).weight[0]);
}

void WeatherModelTest::survivesUnreadableFiles()
{
    // A directory of that name and a file far larger than any climate list.
    QVERIFY(QDir().mkdir(QStringLiteral("weathercommon.xml")));
    QTest::ignoreMessage(QtWarningMsg,
                         "weathercommon.xml is not a plain file; the built-in climates are used");
    QCOMPARE(describe(climatesRead()[3]), describe(COrvaneWeather::defaultClimate(4)));
    QVERIFY(QDir().rmdir(QStringLiteral("weathercommon.xml")));

    // 20 MiB of padding inside a comment, far past the 262144-byte limit. Reading stops at the
    // limit, inside the unclosed comment, so the parser also reports a break at column 262144.
    QByteArray huge = "<weathercommon><!--";
    huge += QByteArray(20 * 1024 * 1024, ' ');
    huge += "--><region id='4'><clear weight='1'/></region></weathercommon>";
    useFile(huge);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("larger than 262144 bytes"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("broken at line 1, column 262144"));
    QCOMPARE(describe(climatesRead()[3]), describe(COrvaneWeather::defaultClimate(4)));

    // 20000 nested elements that are never closed; the loader must report the file broken and use
    // the built-in climate for region 4.
    QByteArray deep = "<weathercommon><region id='4'>";
    for (int i = 0; i < 20000; ++i)
        deep += "<a>";
    useFile(deep);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is broken at line 1, column"));
    QCOMPARE(describe(climatesRead()[3]), describe(COrvaneWeather::defaultClimate(4)));
}

// No widgets here, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(WeatherModelTest)
#include "tst_weathermodel.moc"
