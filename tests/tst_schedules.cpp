/*
 * Checks the Velde schedules with fixed numbers and by walking real time: the moongate and Dorrik
 * rotations, job status text, the job selector's fallback index and the weekday tables. Rows built
 * with epochAt pass epoch seconds and Velde-day seconds that agree. shownAt instead goes through
 * computeTimeBases as the timer's tick does, so zone offsets and date correction are covered too.
 * Countdowns are real minutes and seconds within a 2160-second Velde day, so 546 seconds reads
 * 09:06.
 */
#include "engine/gameclock.h"
#include "engine/jobboard.h"
#include "engine/rotations.h"
#include "engine/weekdayeffects.h"

#include <QTest>
#include <QTimeZone>

namespace
{

// A Velde day number divisible by ten, so rotations of five or two entries stand on entry 0. Epoch
// seconds and seconds of the Velde day agree modulo 2160, as they do in UTC+9.
constexpr quint32 kDay = 787030;

// (kDay + dayOffset) * 2160 + seconds. Because kDay is a multiple of ten, day offset 1 puts a
// five-entry rotation on entry 1.
quint32 epochAt(quint32 dayOffset, quint32 gameSeconds)
{
    return (kDay + dayOffset) * kVeldeDaySeconds + gameSeconds;
}

// A wall-clock time in a named zone. An unknown zone id gives an invalid time, which the rotation
// test rejects with QVERIFY.
QDateTime at(const char *zone, int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

// What the timer shows at `now`, as its tick computes it.
struct Shown {
    QString gate;
    QString dorrik;
};
Shown shownAt(const QDateTime &now)
{
    // Epoch seconds and gameSeconds come from the same bases, so the gate and Dorrik see one
    // instant.
    const TimeBases bases = computeTimeBases(now, 0);
    const quint32 epoch = quint32(bases.realTime.toSecsSinceEpoch());
    return {moongateLines(QStringList{"A", "B", "C", "D", "E"}, epoch, bases.gameSeconds).current,
            dorrikLines(QStringList{"A", "B", "C", "D", "E"}, epoch, bases.gameSeconds).current};
}

const QStringList kFive{"A", "B", "C", "D", "E"};

} // namespace

class TestSchedules : public QObject
{
    Q_OBJECT

  private slots:
    void moongate_data();
    void moongate();
    void shortRotations_data();
    void shortRotations();
    void dorrik_data();
    void dorrik();
    void rotationsMoveWhenTheirCountdownEnds_data();
    void rotationsMoveWhenTheirCountdownEnds();
    void utcPlusNineKeepsItsEntries_data();
    void utcPlusNineKeepsItsEntries();
    void jobStatus_data();
    void jobStatus();
    void selectorIndex_data();
    void selectorIndex();
    void weekday_data();
    void weekday();
    void weekdayFollowsCorrectedDate();
};

void TestSchedules::moongate_data()
{
    QTest::addColumn<quint32>("dayOffset");
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");

    // Until 06:04 the gate still leads where it opened to the evening before.
    QTest::newRow("0") << 0u << 0u << "E - 열림 (09:06 후 닫힘)"
                       << " → A → B";
    // The gate opened at second 1627 the day before and stays open through Velde midnight to 546.
    // At 545 one second is left, and at 0 it reads 546 s = 09:06. It still names the previous
    // day's entry, E, because day kDay - 1 is entry 4.
    QTest::newRow("545") << 0u << 545u << "E - 열림 (00:01 후 닫힘)"
                         << " → A → B";
    // At 546 the countdown reads 00:00 and the line already names this day's entry, A. From 547
    // the gate waits until 1626: 1626 - 547 = 1079 s = 17:59.
    QTest::newRow("546 already names the next") << 0u << 546u << "A - 열림 (00:00 후 닫힘)"
                                                << " → B → C";
    QTest::newRow("547") << 0u << 547u << "A - 대기 (17:59 후 열림)"
                         << " → B → C";
    QTest::newRow("1626") << 0u << 1626u << "A - 대기 (00:00 후 열림)"
                          << " → B → C";
    QTest::newRow("1627") << 0u << 1627u << "A - 열림 (17:59 후 닫힘)"
                          << " → B → C";
    // At 2159 the gate closes at the next day's 546: 2160 + 546 - 2159 = 547 s = 09:07.
    QTest::newRow("2159") << 0u << 2159u << "A - 열림 (09:07 후 닫힘)"
                          << " → B → C";
    // Crossing Velde midnight does not move the gate; it moves only at 546.
    QTest::newRow("next midnight keeps it") << 1u << 0u << "A - 열림 (09:06 후 닫힘)"
                                            << " → B → C";
    // Day offset 4 is entry 4, E, and the entries after it wrap to A and B.
    QTest::newRow("after the last, the first") << 4u << 546u << "E - 열림 (00:00 후 닫힘)"
                                               << " → A → B";
}

void TestSchedules::moongate()
{
    QFETCH(quint32, dayOffset);
    QFETCH(quint32, seconds);
    QFETCH(QString, current);
    QFETCH(QString, next);
    // The Velde seconds passed in agree with epochAt's epoch seconds, as they do in UTC+9.
    const MoongateLines lines = moongateLines(kFive, epochAt(dayOffset, seconds), seconds);
    QCOMPARE(lines.current, current);
    QCOMPARE(lines.next, next);
}

void TestSchedules::shortRotations_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("gateNext");
    QTest::addColumn<QString>("dorrikNext");
    QTest::addColumn<QString>("dorrikAfterNext");
    // A one-entry list repeats itself and a two-entry list alternates. At second 1000 the gate
    // waits for A, so its next two are B, then A.
    QTest::newRow("one") << QStringList{"A"} << " → A → A"
                         << "→ A"
                         << "→ A";
    QTest::newRow("two") << QStringList{"A", "B"} << " → B → A"
                         << "→ B"
                         << "→ A";
}

void TestSchedules::shortRotations()
{
    QFETCH(QStringList, list);
    QFETCH(QString, gateNext);
    QFETCH(QString, dorrikNext);
    QFETCH(QString, dorrikAfterNext);
    const quint32 seconds = 1000;
    QCOMPARE(moongateLines(list, epochAt(0, seconds), seconds).next, gateNext);
    const DorrikLines dorrik = dorrikLines(list, epochAt(0, seconds), seconds);
    // Dorrik counts down to Velde midnight: 2160 - 1000 = 1160 s = 19:20.
    QCOMPARE(dorrik.current, QStringLiteral("A - 19:20 후 이동"));
    QCOMPARE(dorrik.next, dorrikNext);
    QCOMPARE(dorrik.afterNext, dorrikAfterNext);
}

void TestSchedules::dorrik_data()
{
    QTest::addColumn<quint32>("dayOffset");
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("afterNext");

    // Dorrik's countdown is 2160 minus the seconds: 36:00 at 0, 26:54 at 546 (1614 s) and 00:01 at
    // 2159.
    QTest::newRow("0") << 0u << 0u << "A - 36:00 후 이동"
                       << "→ B"
                       << "→ C";
    QTest::newRow("546") << 0u << 546u << "A - 26:54 후 이동"
                         << "→ B"
                         << "→ C";
    QTest::newRow("2159") << 0u << 2159u << "A - 00:01 후 이동"
                          << "→ B"
                          << "→ C";
    // He moves at Velde midnight, one entry per day.
    QTest::newRow("next midnight moves him") << 1u << 0u << "B - 36:00 후 이동"
                                             << "→ C"
                                             << "→ D";
    QTest::newRow("after the last, the first") << 4u << 0u << "E - 36:00 후 이동"
                                               << "→ A"
                                               << "→ B";
}

void TestSchedules::dorrik()
{
    QFETCH(quint32, dayOffset);
    QFETCH(quint32, seconds);
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, afterNext);
    const DorrikLines lines = dorrikLines(kFive, epochAt(dayOffset, seconds), seconds);
    QCOMPARE(lines.current, current);
    QCOMPARE(lines.next, next);
    QCOMPARE(lines.afterNext, afterNext);
}

void TestSchedules::rotationsMoveWhenTheirCountdownEnds_data()
{
    QTest::addColumn<QDateTime>("from");
    QTest::newRow("Berlin, winter") << at("Europe/Berlin", 2026, 12, 7, 10, 0, 0);
    QTest::newRow("Berlin, summer") << at("Europe/Berlin", 2026, 7, 1, 10, 0, 0);
    QTest::newRow("Berlin, over local midnight") << at("Europe/Berlin", 2026, 12, 7, 23, 0, 0);
    QTest::newRow("Shanghai") << at("Asia/Shanghai", 2026, 12, 7, 10, 0, 0);
    QTest::newRow("Seoul") << at("Asia/Seoul", 2026, 12, 7, 10, 0, 0);
    // The toolkit's Windows zone table knows India's zone by its older name only.
    const char *kolkata =
        QTimeZone::isTimeZoneIdAvailable("Asia/Kolkata") ? "Asia/Kolkata" : "Asia/Calcutta";
    QTest::newRow("Kolkata, half hours") << at(kolkata, 2026, 12, 7, 23, 0, 0);
    // A negative half-hour offset given directly, not as a named zone.
    QTest::newRow("UTC-3:30") << QDateTime(QDate(2026, 12, 7), QTime(23, 0), Qt::OffsetFromUTC,
                                           -(3 * 3600 + 1800));
}

// Second by second over two Velde days: Dorrik moves on exactly when his line has counted down
// to zero, and the gate's destination changes exactly when its line reads "00:00 후 닫힘".
void TestSchedules::rotationsMoveWhenTheirCountdownEnds()
{
    QFETCH(QDateTime, from);
    QVERIFY(from.isValid());
    // The place is the line's first word, the entry name.
    const auto place = [](const QString &line) { return line.section(QLatin1Char(' '), 0, 0); };
    Shown before = shownAt(from);
    int dorrikMoves = 0, gateMoves = 0;
    // Two Velde days, second by second.
    for (int i = 1; i <= 2 * int(kVeldeDaySeconds); ++i) {
        const Shown now = shownAt(from.addSecs(i));
        // Dorrik's place must change exactly on the second after his line read 00:01.
        const bool dorrikCountedOut = before.dorrik.endsWith(QStringLiteral(" 00:01 후 이동"));
        QCOMPARE(place(now.dorrik) != place(before.dorrik), dorrikCountedOut);
        // The gate's place must change exactly on the second whose line reads 00:00 before
        // closing, as in the 546 row.
        const bool gateShut = now.gate.endsWith(QStringLiteral("(00:00 후 닫힘)"));
        QCOMPARE(place(now.gate) != place(before.gate), gateShut);
        dorrikMoves += dorrikCountedOut;
        gateMoves += gateShut;
        before = now;
    }
    // One move of each per Velde day.
    QCOMPARE(dorrikMoves, 2);
    QCOMPARE(gateMoves, 2);
}

void TestSchedules::utcPlusNineKeepsItsEntries_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("gate");
    QTest::addColumn<QString>("dorrik");
    QTest::newRow("Seoul, 18:04:01")
        << at("Asia/Seoul", 2026, 12, 7, 18, 4, 1) << "E - 열림 (05:05 후 닫힘)"
        << "A - 31:59 후 이동";
    QTest::newRow("Seoul, midnight")
        << at("Asia/Seoul", 2026, 12, 7, 0, 0, 0) << "E - 열림 (09:06 후 닫힘)"
        << "A - 36:00 후 이동";
    QTest::newRow("Seoul, last second of the date")
        << at("Asia/Seoul", 2026, 12, 7, 23, 59, 59) << "E - 열림 (09:07 후 닫힘)"
        << "E - 00:01 후 이동";
    QTest::newRow("Seoul, gate shuts")
        << at("Asia/Seoul", 2026, 7, 1, 12, 9, 6) << "A - 열림 (00:00 후 닫힘)"
        << "A - 26:54 후 이동";
    QTest::newRow("Tokyo") << at("Asia/Tokyo", 2026, 12, 8, 6, 30, 0) << "A - 열림 (15:06 후 닫힘)"
                           << "A - 06:00 후 이동";
    QTest::newRow("UTC") << at("UTC", 2026, 12, 7, 0, 8, 13) << "E - 열림 (00:53 후 닫힘)"
                         << "A - 27:47 후 이동";
    QTest::newRow("Moscow") << at("Europe/Moscow", 2026, 3, 29, 3, 0, 0)
                            << "E - 열림 (09:06 후 닫힘)"
                            << "A - 36:00 후 이동";
}

// Where the Velde days already began at multiples of 2160 epoch seconds, every entry stays.
void TestSchedules::utcPlusNineKeepsItsEntries()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, gate);
    QFETCH(QString, dorrik);
    const Shown shown = shownAt(now);
    QCOMPARE(shown.gate, gate);
    QCOMPARE(shown.dorrik, dorrik);

    // Over a whole Seoul day Dorrik stands at the epoch second / 2160, as he always did there.
    if (now.timeZone().id() == "Asia/Seoul") {
        // Samples every 30 s for one day from the row's time.
        for (qint64 t = now.toSecsSinceEpoch(); t < now.toSecsSinceEpoch() + 86400; t += 30) {
            const QString expected = QStringList{"A", "B", "C", "D", "E"}[int(t / 2160 % 5)];
            QCOMPARE(shownAt(QDateTime::fromSecsSinceEpoch(t, now.timeZone()))
                         .dorrik.section(QLatin1Char(' '), 0, 0),
                     expected);
        }
    }
}

void TestSchedules::jobStatus_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("text");

    // At its start second a job still reads waiting with 00:00, and at its end second running with
    // 00:00. At 811 the job is running: 1350 - 811 = 539 s = 08:59.
    QTest::newRow("start") << 810 << 1350 << 810u << "대기 중 (00:00 후 시작)";
    QTest::newRow("start + 1") << 810 << 1350 << 811u << "진행 중 (08:59 후 종료)";
    QTest::newRow("end") << 810 << 1350 << 1350u << "진행 중 (00:00 후 종료)";
    // After the end, the next start is about a day away: 810 + 2160 - 1351 = 1619 s = 26:59.
    QTest::newRow("end + 1") << 810 << 1350 << 1351u << "대기 중 (26:59 후 시작)";
    QTest::newRow("2000, start 810") << 810 << 1350 << 2000u << "대기 중 (16:10 후 시작)";
    QTest::newRow("day begins") << 810 << 1350 << 0u << "대기 중 (13:30 후 시작)";
    QTest::newRow("start 0, last second") << 0 << 300 << 2159u << "대기 중 (00:01 후 시작)";

    // A span across the Velde midnight runs from its start through midnight to its end.
    QTest::newRow("across midnight, at start") << 2000 << 300 << 2000u << "대기 중 (00:00 후 시작)";
    // Across midnight the end is counted into the next day: 2160 - 2001 + 300 = 459 s = 07:39.
    QTest::newRow("across midnight, start + 1")
        << 2000 << 300 << 2001u << "진행 중 (07:39 후 종료)";
    QTest::newRow("across midnight, last second")
        << 2000 << 300 << 2159u << "진행 중 (05:01 후 종료)";
    QTest::newRow("across midnight, midnight") << 2000 << 300 << 0u << "진행 중 (05:00 후 종료)";
    QTest::newRow("across midnight, early") << 2000 << 300 << 100u << "진행 중 (03:20 후 종료)";
    QTest::newRow("across midnight, end") << 2000 << 300 << 300u << "진행 중 (00:00 후 종료)";
    QTest::newRow("across midnight, end + 1") << 2000 << 300 << 301u << "대기 중 (28:19 후 시작)";
    // A 2100 start with end 0 ends exactly at midnight. One second later the next start is 2100 -
    // 1 = 2099 s = 34:59 away.
    QTest::newRow("across midnight, end 0") << 2100 << 0 << 0u << "진행 중 (00:00 후 종료)";
    QTest::newRow("across midnight, end 0, after") << 2100 << 0 << 1u << "대기 중 (34:59 후 시작)";
    // A span whose start equals its end never runs. At 501 the next start is 500 + 2160 - 501 =
    // 2159 s = 35:59 away.
    QTest::newRow("empty span") << 500 << 500 << 501u << "대기 중 (35:59 후 시작)";
    // Out-of-range ends still give a countdown. End -1 leaves the job waiting at 200: 100 + 2160 -
    // 200 = 2060 s = 34:20. Start -100 gives -100 + 2160 - 200 = 1860 s = 31:00.
    QTest::newRow("end below zero") << 100 << -1 << 200u << "대기 중 (34:20 후 시작)";
    QTest::newRow("start below zero") << -100 << 300 << 200u << "대기 중 (31:00 후 시작)";
}

void TestSchedules::jobStatus()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(quint32, seconds);
    QFETCH(QString, text);
    QCOMPARE(jobStatusText(ArbeitEntry{QStringLiteral("빵집"), start, end}, seconds), text);
}

void TestSchedules::selectorIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("used");
    QTest::newRow("inside") << 2 << 3 << 2;
    // A negative index, or one at or past the count, falls back to 0.
    QTest::newRow("nothing chosen") << -1 << 3 << 0;
    QTest::newRow("past the end") << 3 << 3 << 0;
    QTest::newRow("far past the end") << 40 << 3 << 0;
}

void TestSchedules::selectorIndex()
{
    QFETCH(int, index);
    QFETCH(int, count);
    QFETCH(int, used);
    QCOMPARE(effectiveJobIndex(index, count), used);
}

void TestSchedules::weekday_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("advance");
    // weekdayIndex counts from Sunday as 0 to Saturday as 6.
    QTest::newRow("Sunday") << QDate(2024, 6, 2) << 0 << "일"
                            << "일요일"
                            << "일-템";
    QTest::newRow("Monday") << QDate(2024, 6, 3) << 1 << "월"
                            << "월요일"
                            << "월-템";
    QTest::newRow("Saturday") << QDate(2024, 6, 8) << 6 << "토"
                              << "토요일"
                              << "토-템";
}

void TestSchedules::weekday()
{
    QFETCH(QDate, date);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QString, advance);

    ScheduleTables tables;
    tables.weekdayEffectsName = QStringList{"일", "월", "화", "수", "목", "금", "토"};
    tables.weekdayEffectsContent =
        QStringList{"일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"};
    tables.weekdayEffectsAdvance =
        QStringList{"일-템", "월-템", "화-템", "수-템", "목-템", "금-템", "토-템"};
    QCOMPARE(weekdayIndex(date), index);
    const WeekdayTexts texts = weekdayTexts(tables, date);
    QCOMPARE(texts.name, name);
    QCOMPARE(texts.content, content);
    QCOMPARE(texts.advance, advance);

    // A file that lists only the first days leaves the others blank instead of failing.
    ScheduleTables shortLists;
    // Only one name and two contents are listed, so the name is blank from index 1 and the content
    // from index 2. The full advance list still answers for every day.
    shortLists.weekdayEffectsName = QStringList{"일"};
    shortLists.weekdayEffectsContent = tables.weekdayEffectsContent.mid(0, 2);
    shortLists.weekdayEffectsAdvance = tables.weekdayEffectsAdvance;
    const WeekdayTexts partial = weekdayTexts(shortLists, date);
    QCOMPARE(partial.name, index < 1 ? name : QString());
    QCOMPARE(partial.content, index < 2 ? content : QString());
    QCOMPARE(partial.advance, advance);
}

void TestSchedules::weekdayFollowsCorrectedDate()
{
    ScheduleTables tables;
    tables.weekdayEffectsName = QStringList{"일", "월", "화", "수", "목", "금", "토"};
    // 23:59:59 on a Monday at UTC+9.
    const QDateTime mondayNight(QDate(2024, 6, 3), QTime(23, 59, 59), Qt::OffsetFromUTC, 9 * 3600);
    // With 0 the date stays Monday, and with 1 the corrected real time falls on Tuesday. The
    // weekday therefore follows computeTimeBases' corrected date, not the input date.
    QCOMPARE(weekdayTexts(tables, computeTimeBases(mondayNight, 0).realTime.date()).name,
             QStringLiteral("월"));
    QCOMPARE(weekdayTexts(tables, computeTimeBases(mondayNight, 1).realTime.date()).name,
             QStringLiteral("화"));
}

QTEST_GUILESS_MAIN(TestSchedules)
#include "tst_schedules.moc"
