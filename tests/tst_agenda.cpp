/*
 * Tests buildAgenda against fixed tables. The cases are table-driven spans and filters in Seoul, a
 * second-by-second comparison with the main window's row text functions, the zone and Velde time
 * of entries, spans and inputs that yield nothing or are capped, and the countdown text. Each
 * entry is compared as one line, so a failure shows the whole list.
 */
#include "engine/agenda.h"
#include "engine/gameclock.h"
#include "engine/jobboard.h"
#include "engine/rotations.h"

#include <QTest>
#include <QTimeZone>

namespace
{

// Three gates and two places, so that the last entry of each rotation comes round often.
ScheduleTables fixtureTables()
{
    ScheduleTables tables;
    tables.moongateSequence = {"A", "B", "C"};
    tables.dorrikSequence = {"P", "Q"};
    // Two jobs, so the selector index in a case can mark either one, or fall outside the list.
    tables.arbeitSequence = {ArbeitEntry{"빵집", 810, 1200}, ArbeitEntry{"우유배달", 0, 300}};
    // One text per weekday in each list, so every index from 0 to 6 finds a text.
    for (const char *day : {"일", "월", "화", "수", "목", "금", "토"}) {
        tables.weekdayEffectsName << QString::fromUtf8(day) + QStringLiteral("요일 효과");
        tables.weekdayEffectsContent << QString::fromUtf8(day) + QStringLiteral(" 내용");
        tables.weekdayEffectsAdvance << QString::fromUtf8(day) + QStringLiteral(" 아이템");
    }
    return tables;
}

QDateTime at(const char *zone, const QString &local)
{
    // The wall time is parsed with no zone. setTimeZone keeps that wall time and places it in
    // `zone`, so "00:08:00" means 00:08 in Seoul.
    QDateTime t = QDateTime::fromString(local, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeZone(QTimeZone(zone));
    return t;
}

QString describe(const AgendaEntry &entry)
{
    QString line = entry.at.toString(QStringLiteral("HH:mm:ss ")) + agendaKindKey(entry.kind);
    if (!entry.subject.isEmpty())
        line += QLatin1Char(' ') + entry.subject;
    // Only these two kinds carry a second name: the gate that follows the closing one, and the
    // place Dorrik left.
    if (entry.kind == AgendaKind::MoongateCloses || entry.kind == AgendaKind::DorrikMoves)
        line += QLatin1Char('/') + entry.detail;
    // The star marks an entry the agenda flags as the chosen job.
    if (entry.chosen)
        line += QLatin1Char('*');
    return line;
}

QStringList describeAll(const QList<AgendaEntry> &entries)
{
    QStringList lines;
    for (const AgendaEntry &entry : entries)
        lines << describe(entry);
    return lines;
}

// The name at the front of a row's first line, "A - 열림 (...)" or "P - 12:00 후 이동".
QString rowName(const QString &line)
{
    // The text before the first " - ", or the whole line when there is none.
    return line.section(QStringLiteral(" - "), 0, 0);
}

} // namespace

class AgendaTest : public QObject
{
    Q_OBJECT

  private slots:
    void entries_data();
    void entries();
    void agreesWithTheRowsSecondBySecond_data();
    void agreesWithTheRowsSecondBySecond();
    void veldeTimeAndZoneOfEntries();
    void spanIsClamped();
    void countdownText_data();
    void countdownText();
};

void AgendaTest::entries_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<unsigned>("filter");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("expected");

    // Seoul, Monday 7 December 2026: local midnight begins a Velde day on which gate B opens
    // and Dorrik stands at Q.
    QTest::newRow("transformation, then the night's gate closes")
        << "2026-12-07 00:08:00" << qint64(120) << unsigned(AgendaEverything) << 0
        << QStringList{"00:09:00 transformation", "00:09:06 moongateCloses A/B"};
    // Chosen 0 marks the first job, so both of its entries carry a star.
    QTest::newRow("a Velde day: jobs start and end, the gate opens")
        << "2026-12-07 00:10:00" << qint64(1560) << unsigned(AgendaEverything) << 0
        << QStringList{"00:13:30 jobStarts 빵집*", "00:20:00 jobEnds 빵집*",
                       "00:27:06 moongateOpens B"};
    // Chosen 1 marks the second job. 00:35:00 plus 361 s ends at 00:41:01, so the job's end at
    // 00:41:00 is just inside the span.
    QTest::newRow("across Velde midnight: Dorrik moves from the last place to the first")
        << "2026-12-07 00:35:00" << qint64(361) << unsigned(AgendaEverything) << 1
        << QStringList{"00:36:00 dorrikMoves P/Q", "00:36:00 jobStarts 우유배달*",
                       "00:41:00 jobEnds 우유배달*"};
    // AgendaMoongate alone drops every other kind of entry.
    QTest::newRow("the last gate of the rotation closes, the first follows")
        << "2026-12-07 01:21:00" << qint64(60) << unsigned(AgendaMoongate) << 0
        << QStringList{"01:21:06 moongateCloses C/A"};
    // From Sunday 23:59, two minutes reach Monday 00:00. There is no star, because chosen 0 marks
    // the other job.
    QTest::newRow("across real midnight: the weekday changes")
        << "2026-12-06 23:59:00" << qint64(120) << unsigned(AgendaEverything) << 0
        << QStringList{"00:00:00 weekdayChanges 월요일 효과", "00:00:00 dorrikMoves Q/P",
                       "00:00:00 jobStarts 우유배달"};
    // 00:09:06 plus 1080 s is 00:27:06, when gate B opens. That entry falls at the span's end and
    // is left out, so the span is half-open.
    QTest::newRow("an entry due in the first second is included, one at the end is not")
        << "2026-12-07 00:09:06" << qint64(1080) << unsigned(AgendaMoongate) << 0
        << QStringList{"00:09:06 moongateCloses A/B"};
    // AgendaChosenJobOnly with chosen 1 keeps only the second job's entries over the 2160 s.
    QTest::newRow("only the chosen job")
        << "2026-12-07 00:00:00" << qint64(2160) << unsigned(AgendaJobs | AgendaChosenJobOnly) << 1
        << QStringList{"00:00:00 jobStarts 우유배달*", "00:05:00 jobEnds 우유배달*"};
    // Index 7 with two jobs marks the first job.
    QTest::newRow("a selector index outside the list marks the first job")
        << "2026-12-07 00:13:00" << qint64(60) << unsigned(AgendaJobs) << 7
        << QStringList{"00:13:30 jobStarts 빵집*"};
    // Filter 0 gives no entries, even over two hours.
    QTest::newRow("nothing chosen")
        << "2026-12-07 00:00:00" << qint64(7200) << 0u << 0 << QStringList{};
}

void AgendaTest::entries()
{
    QFETCH(QString, from);
    QFETCH(qint64, seconds);
    QFETCH(unsigned, filter);
    QFETCH(int, chosen);
    QFETCH(QStringList, expected);

    const QList<AgendaEntry> entries =
        buildAgenda(fixtureTables(), at("Asia/Seoul", from), seconds, chosen, filter);
    // Entries must match one for one and in order, including the order of entries in the same
    // second.
    QCOMPARE(describeAll(entries), expected);
}

void AgendaTest::agreesWithTheRowsSecondBySecond_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("from");

    // Each start lies three hours before a time past local midnight, so both runs cross the
    // weekday change.
    QTest::newRow("Seoul") << QByteArray("Asia/Seoul") << "2026-12-07 22:30:00";
    QTest::newRow("UTC") << QByteArray("UTC") << "2026-12-07 23:00:00";
}

// Every instant at which a row of the main window reads 00:00, or Dorrik's place changes, is an
// entry, and nothing else is: the rows' own text functions read second by second for hours.
void AgendaTest::agreesWithTheRowsSecondBySecond()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, from);

    ScheduleTables tables = fixtureTables();
    // A job meant to run across Velde midnight; the agenda says what its row says.
    tables.arbeitSequence << ArbeitEntry{"야간경비", 2000, 100};
    const QDateTime start = at(zone.constData(), from);
    const qint64 span = 3 * 3600;

    QStringList expected;
    QString gateBefore;
    QString placeBefore;
    // The loop starts one second early, so gateBefore and placeBefore hold the rows of the second
    // before `start`. That second adds nothing, because counted is false.
    for (qint64 t = start.toSecsSinceEpoch() - 1; t < start.toSecsSinceEpoch() + span; ++t) {
        const TimeBases bases = computeTimeBases(atSameZone(start, t), 0);
        const quint32 s = bases.gameSeconds;
        const QString clock = bases.realTime.toString(QStringLiteral("HH:mm:ss "));
        const MoongateLines gate = moongateLines(tables.moongateSequence, quint32(t), s);
        const DorrikLines dorrik = dorrikLines(tables.dorrikSequence, quint32(t), s);
        const bool counted = t >= start.toSecsSinceEpoch();
        if (counted) {
            // dayOfWeek gives 7 for Sunday; % 7 turns it into 0, so the index counts from Sunday
            // as weekdayIndex does.
            if (bases.realTime.time() == QTime(0, 0))
                expected << clock + "weekdayChanges " +
                                tables.weekdayEffectsName[bases.realTime.date().dayOfWeek() % 7];
            if (rowName(dorrik.current) != placeBefore)
                expected << clock + "dorrikMoves " + rowName(dorrik.current) + "/" + placeBefore;
            // A gate row whose countdown to closing reads 00:00 marks the close; the entry names
            // the gate of the second before and the one now shown.
            if (gate.current.endsWith(QStringLiteral("(00:00 후 닫힘)")))
                expected << clock + "moongateCloses " + gateBefore + "/" + rowName(gate.current);
            // The transformation is the first second at which the Velde clock reads 06:00.
            if (veldeClockText(s) == QStringLiteral("06:00") &&
                veldeClockText(s - 1) != QStringLiteral("06:00"))
                expected << clock + "transformation";
            if (gate.current.endsWith(QStringLiteral("(00:00 후 열림)")))
                expected << clock + "moongateOpens " + rowName(gate.current);
            // The order of these checks fixes the order expected for entries in the same second,
            // job ends before job starts.
            for (const char *kind : {"종료", "시작"}) {
                for (int i = 0; i < tables.arbeitSequence.size(); ++i) {
                    const ArbeitEntry &entry = tables.arbeitSequence[i];
                    const QString row = jobStatusText(entry, s);
                    if (row.endsWith(QStringLiteral("(00:00 후 ") + QString::fromUtf8(kind) + ")"))
                        expected << clock +
                                        (qstrcmp(kind, "시작") == 0 ? "jobStarts " : "jobEnds ") +
                                        entry.name + (i == 0 ? "*" : "");
                }
            }
        }
        // Updated only after the checks, so the next second compares against this one.
        gateBefore = rowName(gate.current);
        placeBefore = rowName(dorrik.current);
    }

    // Given no filter, the list must hold every kind the loop records, with chosen 0 starring the
    // first job.
    const QList<AgendaEntry> entries = buildAgenda(tables, start, span, 0);
    QCOMPARE(describeAll(entries), expected);
    // Guards against a match in which both lists are empty.
    QVERIFY(entries.size() > 20);
}

void AgendaTest::veldeTimeAndZoneOfEntries()
{
    // Berlin in winter: the entries are given in the zone the agenda was asked in.
    const QDateTime from = at("Europe/Berlin", "2026-12-07 10:00:00");
    const QList<AgendaEntry> entries =
        buildAgenda(fixtureTables(), from, 2160, 0, AgendaMoongate | AgendaTransformation);
    // Over 2160 s, gate and transformation entries alone come to three.
    QCOMPARE(entries.size(), 3);
    for (const AgendaEntry &entry : entries) {
        QCOMPARE(entry.at.timeZone(), QTimeZone("Europe/Berlin"));
        // Each entry's Velde seconds agree with those computed afresh from its instant.
        QCOMPARE(entry.gameSeconds, secondsIntoVeldeDay(entry.at));
    }
    const QStringList velde{agendaVeldeTime(entries[0]), agendaVeldeTime(entries[1]),
                            agendaVeldeTime(entries[2])};
    QCOMPARE(velde, (QStringList{"18:04", "06:00", "06:04"}));
}

void AgendaTest::spanIsClamped()
{
    const QDateTime from = at("Asia/Seoul", "2026-12-07 00:00:00");
    const ScheduleTables tables = fixtureTables();
    // A negative span gives no entries.
    QVERIFY(buildAgenda(tables, from, -100, 0).isEmpty());
    // Empty tables give no gate, job or Dorrik entries.
    QVERIFY(buildAgenda(ScheduleTables(), from, 7200, 0, AgendaMoongate | AgendaJobs | AgendaDorrik)
                .isEmpty());
    // An invalid start gives no entries.
    QVERIFY(buildAgenda(tables, QDateTime(), 7200, 0).isEmpty());

    // Asking for thirty days still yields seven weekday entries, the midnights of 7 to 13
    // December, so the span is capped.
    const QList<AgendaEntry> week = buildAgenda(tables, from, 30 * 86400, 0, AgendaWeekday);
    QCOMPARE(week.size(), 7); // the first midnight and six more, not thirty
    QCOMPARE(week.last().at.date(), QDate(2026, 12, 13));
}

void AgendaTest::countdownText_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << qint64(0) << "00:00:00";
    // A negative count reads as zero.
    QTest::newRow("past") << qint64(-5) << "00:00:00";
    // 800 s is 13 × 60 + 20, so it reads 00:13:20.
    QTest::newRow("minutes") << qint64(800) << "00:13:20";
    // 90000 s is 25 hours; the hours do not wrap at 24.
    QTest::newRow("a day and an hour do not wrap") << qint64(90000) << "25:00:00";
    // 604799 s is 167 × 3600 + 59 × 60 + 59.
    QTest::newRow("a week") << qint64(604799) << "167:59:59";
}

void AgendaTest::countdownText()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(agendaCountdown(seconds), text);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(AgendaTest)
#include "tst_agenda.moc"
