/*
 * Tests the Velde clock: base-60 formatting, the split of the corrected local time into a real
 * time and seconds into a Velde day, the Clock seam that tests use to fix now, and reading the
 * computer's clock under several TZ settings. In every row, gameSeconds is the seconds since local
 * midnight taken modulo 2160, so a Velde day lasts 36 real minutes. The Velde clock advances two
 * thirds of a minute per second, so 2160 seconds make 1440 minutes.
 */
#include "engine/clock.h"
#include "engine/gameclock.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QTimeZone>

#include <ctime>

// Velde time from the corrected local clock, in several zones and across midnight and
// daylight-saving changes.
class GameClockTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void formatsBase60_data();
    void formatsBase60();
    void computesTimeBases_data();
    void computesTimeBases();
    void readsNowThroughTheSeam();
    void localClockIsReadQuietly_data();
    void localClockIsReadQuietly();
};

// Each field takes at least two digits; 6000 gives 100 minutes, so the first field can grow past
// two.
void GameClockTest::formatsBase60_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "00:00";
    QTest::newRow("59") << 59u << "00:59";
    QTest::newRow("60") << 60u << "01:00";
    QTest::newRow("a Velde day of seconds") << 2160u << "36:00";
    QTest::newRow("last minute of a day") << 1439u << "23:59";
    QTest::newRow("three digits") << 6000u << "100:00";
}

void GameClockTest::formatsBase60()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(formatBase60(value), text);
}

// A reading of the computer's clock at `date` `time` in `zone`, of the kind the program gets: a
// local date-time under TZ; on Windows one in the system's zone (engine/clock.cpp), which no
// program can choose for itself, so the zone itself stands in for it there.
static QDateTime localClockReading(const QByteArray &zone, const QDate &date, const QTime &time)
{
#ifdef Q_OS_WIN
    return QDateTime(date, time, QTimeZone(zone));
#else
    // tzset() makes the C library pick up the new TZ before the local date-time is built; the
    // caller restores TZ afterwards.
    qputenv("TZ", zone);
    tzset();
    return QDateTime(date, time);
#endif
}

static QDateTime at(const char *zone, int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

// offset is the correction in seconds added to localNow. Worked row: 23:59:59 is 86399 s after
// midnight, and 86399 mod 2160 = 2159, shown as 23:59 because 2159 × 2/3 rounds down to 1439
// minutes. With +90 at 23:59:00, the real time becomes 00:00:30 of the next date: 30 s, Velde
// 00:20.
void GameClockTest::computesTimeBases_data()
{
    QTest::addColumn<QDateTime>("localNow");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QDateTime>("realTime");
    QTest::addColumn<quint32>("gameSeconds");
    QTest::addColumn<QString>("veldeText");
    QTest::addColumn<QString>("realText");

    const char *seoul = "Asia/Seoul";
    QTest::newRow("local midnight")
        << at(seoul, 2026, 12, 7, 0, 0, 0) << 0 << at(seoul, 2026, 12, 7, 0, 0, 0) << 0u << "00:00"
        << "00:00";
    QTest::newRow("1 s into a day")
        << at(seoul, 2026, 12, 7, 0, 0, 1) << 0 << at(seoul, 2026, 12, 7, 0, 0, 1) << 1u << "00:00"
        << "00:00";
    QTest::newRow("2 s into a day")
        << at(seoul, 2026, 12, 7, 0, 0, 2) << 0 << at(seoul, 2026, 12, 7, 0, 0, 2) << 2u << "00:01"
        << "00:00";
    QTest::newRow("3 s into a day")
        << at(seoul, 2026, 12, 7, 0, 0, 3) << 0 << at(seoul, 2026, 12, 7, 0, 0, 3) << 3u << "00:02"
        << "00:00";
    QTest::newRow("last second of the first Velde day")
        << at(seoul, 2026, 12, 7, 0, 35, 59) << 0 << at(seoul, 2026, 12, 7, 0, 35, 59) << 2159u
        << "23:59"
        << "00:35";
    QTest::newRow("second Velde day begins at 00:36")
        << at(seoul, 2026, 12, 7, 0, 36, 0) << 0 << at(seoul, 2026, 12, 7, 0, 36, 0) << 0u
        << "00:00"
        << "00:36";
    QTest::newRow("last second of the real day")
        << at(seoul, 2026, 12, 7, 23, 59, 59) << 0 << at(seoul, 2026, 12, 7, 23, 59, 59) << 2159u
        << "23:59"
        << "23:59";
    QTest::newRow("+90 s at 23:59:00 carries into the next date")
        << at(seoul, 2026, 12, 7, 23, 59, 0) << 90 << at(seoul, 2026, 12, 8, 0, 0, 30) << 30u
        << "00:20"
        << "00:00";
    QTest::newRow("-60 s at 00:00:30 counts from the previous midnight")
        << at(seoul, 2026, 12, 8, 0, 0, 30) << -60 << at(seoul, 2026, 12, 7, 23, 59, 30) << 2130u
        << "23:40"
        << "23:59";
    // 2026-03-29 has only 23 hours in Berlin: 04:00 is 3 h after midnight.
    QTest::newRow("spring forward follows elapsed seconds")
        << at("Europe/Berlin", 2026, 3, 29, 4, 0, 0) << 0
        << at("Europe/Berlin", 2026, 3, 29, 4, 0, 0) << 0u << "00:00"
        << "04:00";
    // 2026-10-25 has 25 hours: 04:00 is 5 h after midnight.
    QTest::newRow("fall back follows elapsed seconds")
        << at("Europe/Berlin", 2026, 10, 25, 4, 0, 0) << 0
        << at("Europe/Berlin", 2026, 10, 25, 4, 0, 0) << 720u << "08:00"
        << "04:00";
    // 01:00 in a fixed UTC-5 zone is 3600 s, and 3600 mod 2160 = 1440, shown as Velde 16:00.
    QTest::newRow("fixed offset zone")
        << QDateTime(QDate(2026, 12, 7), QTime(1, 0, 0), Qt::OffsetFromUTC, -5 * 3600) << 0
        << QDateTime(QDate(2026, 12, 7), QTime(1, 0, 0), Qt::OffsetFromUTC, -5 * 3600) << 1440u
        << "16:00"
        << "01:00";
}

void GameClockTest::computesTimeBases()
{
    QFETCH(QDateTime, localNow);
    QFETCH(int, offset);
    QFETCH(QDateTime, realTime);
    QFETCH(quint32, gameSeconds);
    QFETCH(QString, veldeText);
    QFETCH(QString, realText);

    const TimeBases bases = computeTimeBases(localNow, offset);
    QCOMPARE(bases.realTime, realTime);
    // QDateTime equality compares instants only, so the date is checked on its own to catch a
    // right instant carried with the wrong calendar date.
    QCOMPARE(bases.realTime.date(), realTime.date());
    QCOMPARE(bases.gameSeconds, gameSeconds);
    QCOMPARE(veldeClockText(bases.gameSeconds), veldeText);
    QCOMPARE(realClockText(bases.realTime), realText);
}

// The fixed function is asked once by Clock::now() and once by Clock::at(), whose result takes the
// Seoul zone of that fixed now.
void GameClockTest::readsNowThroughTheSeam()
{
    const QDateTime fixed = at("Asia/Seoul", 2026, 12, 7, 18, 4, 1);
    int asked = 0;
    Clock::setNowForTesting([fixed, &asked] {
        ++asked;
        return fixed;
    });
    QCOMPARE(Clock::now(), fixed);
    QCOMPARE(Clock::at(QDate(2026, 12, 8), QTime(6, 30)),
             QDateTime(QDate(2026, 12, 8), QTime(6, 30), QTimeZone("Asia/Seoul")));
    QCOMPARE(asked, 2);
    // Emptied, the seam is asked no more: the computer's clock answers.
    Clock::setNowForTesting({});
    QVERIFY(Clock::now().isValid());
    QCOMPARE(asked, 2);
}

void GameClockTest::localClockIsReadQuietly_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<quint32>("gameSeconds");
    // Winter Berlin at 10:48:01 is 38881 s, 18 × 2160 + 1, giving 1. Shanghai at 18:04:01 is 65041
    // s, 30 × 2160 + 241, giving 241.
    QTest::newRow("Berlin, winter")
        << QByteArray("Europe/Berlin") << QDate(2026, 12, 7) << QTime(10, 48, 1) << 1u;
    QTest::newRow("Berlin, summer")
        << QByteArray("Europe/Berlin") << QDate(2026, 7, 1) << QTime(0, 36, 5) << 5u;
    QTest::newRow("Berlin, spring forward")
        << QByteArray("Europe/Berlin") << QDate(2026, 3, 29) << QTime(4, 0, 0) << 0u;
    QTest::newRow("Shanghai") << QByteArray("Asia/Shanghai") << QDate(2026, 12, 7)
                              << QTime(18, 4, 1) << 241u;
    QTest::newRow("Seoul") << QByteArray("Asia/Seoul") << QDate(2026, 12, 7) << QTime(23, 59, 59)
                           << 2159u;
}

// The program reads the clock as a local date-time. In every zone that gives the same Velde
// time as the zone's own date-time does, without a word from the toolkit.
void GameClockTest::localClockIsReadQuietly()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(quint32, gameSeconds);

    // Restores TZ, or unsets it if it had been unset, and calls tzset() again whether the test
    // passes or fails, so later tests read the clock in the original zone.
    const auto restoreZone = qScopeGuard([zoneBefore = qgetenv("TZ")] {
        zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
        tzset();
    });
    // Any message from Qt during the rest of the test fails it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));

    const QDateTime local = localClockReading(zone, date, time);
    Clock::setNowForTesting([local] { return local; });
    const TimeBases bases = computeTimeBases(Clock::now(), 0);
    QCOMPARE(bases.gameSeconds, gameSeconds);
    // The same moment built directly in the zone must give the same seconds as the TZ-based
    // reading.
    const QDateTime inZone(date, time, QTimeZone(zone));
    QCOMPARE(computeTimeBases(inZone, 0).gameSeconds, gameSeconds);

    // And the computer's clock itself, as a normal run reads it.
    Clock::setNowForTesting({});
    // For a live reading only the range can be checked: below the 2160 s of a Velde day.
    const TimeBases live = computeTimeBases(Clock::now(), 0);
    QVERIFY(live.gameSeconds < kVeldeDaySeconds);
}

QTEST_GUILESS_MAIN(GameClockTest)
#include "tst_gameclock.moc"
