/*
 * Checks the iCalendar export four ways: text escaping and line folding against exact expected
 * bytes, every line of an exported agenda for CRLF endings, the 75-octet limit and whole UTF-8
 * characters, and a round trip through Python's icalendar parser that compares each parsed event
 * with the agenda entry it came from. fixtureTables supplies the schedule tables that buildAgenda
 * turns into entries, and agendaToICalendar turns those into the bytes under test.
 * pythonWithICalendar picks the interpreter, and parsedByPython writes the script and the calendar
 * into a temporary folder, runs the script and reads back its JSON or its error file.
 */
#include "engine/agenda.h"
#include "engine/icalendar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

namespace
{

// Reads the .ics named first with Python's iCalendar parser and writes its events as JSON into the
// file named second, or why it failed into that name with ".error" added: any error in the .ics
// makes the parser fail.
const char *const kParser = R"(
import json, os, sys, traceback
try:
    import icalendar
    with open(sys.argv[1], 'rb') as f:
        cal = icalendar.Calendar.from_ical(f.read())
    assert str(cal['VERSION']) == '2.0' and 'PRODID' in cal
    events = []
    for ev in cal.walk('VEVENT'):
        start = ev.decoded('DTSTART')
        assert start.utcoffset() is not None and start.utcoffset().total_seconds() == 0
        alarms = [a.decoded('TRIGGER').total_seconds() for a in ev.walk('VALARM')]
        events.append({'uid': str(ev['UID']), 'summary': str(ev['SUMMARY']),
                       'description': str(ev['DESCRIPTION']), 'start': int(start.timestamp()),
                       'alarms': alarms})
    result, text = sys.argv[2], json.dumps(events)
except Exception:
    result, text = sys.argv[2] + '.error', traceback.format_exc()
with open(result + '.part', 'w') as f:
    f.write(text)
os.replace(result + '.part', result)
)";

// The interpreter that runs the parser. Under Wine (scripts/windows-test.sh) it is the host's
// own, which Wine starts detached from this program: no waiting on it, and it reads the host's
// paths, drive Z: being the host's root.
struct Python {
    // Empty when no interpreter was found, or when the one named for the host is not a file;
    // roundTripThroughAParser fails at once on that.
    QString program;
    // When true, parsedByPython starts the interpreter detached, polls for its output files
    // instead of waiting on the process, and strips the drive prefix from the paths it passes.
    bool onWineHost = false;
};

// On Windows a set environment variable decides alone: a name that is not a file gives an empty
// program with onWineHost still true. Otherwise python3 in /usr/bin is preferred, then the first
// python3 on the search path.
Python pythonWithICalendar()
{
#ifdef Q_OS_WIN
    const QString host = qEnvironmentVariable("ORVANE_WINE_HOST_PYTHON");
    if (!host.isEmpty())
        return {QFileInfo(host).isFile() ? host : QString(), true};
#endif
    // Debian's own interpreter carries the python3-icalendar package that scripts/deps.sh installs.
    const QString system =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return {system.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : system};
}

// Returns an empty array on every failure (folder not made, a file not writable, interpreter not
// started, no result file, unreadable JSON), so the callers' size checks catch it.
QJsonArray parsedByPython(const QByteArray &ics)
{
    const Python python = pythonWithICalendar();
    // An empty template gives QTemporaryDir's default place; for the host interpreter the folder
    // is made under the executable's folder instead.
    QTemporaryDir dir(python.onWineHost
                          ? QCoreApplication::applicationDirPath() + QStringLiteral("/ics-XXXXXX")
                          : QString());
    // Only the paths handed to the interpreter go through this: on the host, "Z:/tmp/x/parse.py"
    // becomes "/tmp/x/parse.py". Existence checks and reads in this process keep the full names.
    const auto pathFor = [&](const QString &name) {
        const QString path = dir.filePath(name);
        return python.onWineHost && path.startsWith(QStringLiteral("Z:"), Qt::CaseInsensitive)
                   ? path.mid(2)
                   : path;
    };
    QFile parser(dir.filePath(QStringLiteral("parse.py")));
    QFile file(dir.filePath(QStringLiteral("agenda.ics")));
    if (!dir.isValid() || !parser.open(QIODevice::WriteOnly) || !file.open(QIODevice::WriteOnly))
        return {};
    parser.write(kParser);
    parser.close();
    file.write(ics);
    file.close();
    const QStringList arguments{pathFor(QStringLiteral("parse.py")),
                                pathFor(QStringLiteral("agenda.ics")),
                                pathFor(QStringLiteral("events.json"))};
    const QString result = dir.filePath(QStringLiteral("events.json"));
    const QString error = result + QStringLiteral(".error");
    if (python.onWineHost) {
        if (!QProcess::startDetached(python.program, arguments))
            return {};
        // The script writes a ".part" file and renames it, so the first sight of either name means
        // its content is whole; the loop looks every 20 ms for up to 30 seconds while qWait keeps
        // events flowing.
        QDeadlineTimer deadline(30000);
        while (!QFile::exists(result) && !QFile::exists(error) && !deadline.hasExpired())
            QTest::qWait(20);
        // A timeout only warns; with no result file the function then returns an empty array.
        if (deadline.hasExpired())
            qWarning().noquote() << python.program << "gave no answer within 30 seconds";
    } else {
        QProcess run;
        run.start(python.program, arguments);
        // Whether the process finished in time is not checked: the files it left decide the
        // outcome.
        run.waitForFinished(30000);
    }
    // The traceback is only reported; the return value comes from the result file alone.
    QFile reason(error);
    if (reason.open(QIODevice::ReadOnly))
        qWarning().noquote() << "the parser refused the file:" << reason.readAll();
    QFile events(result);
    if (!events.open(QIODevice::ReadOnly))
        return {};
    // Invalid JSON gives a null document, whose array() is empty.
    return QJsonDocument::fromJson(events.readAll()).array();
}

// Two moongate names, one dorrik name, one bakery shift from 810 to 1200, and seven weekday
// effects sharing content with a comma, a semicolon, a line break and a trailing backslash, all
// characters the export must escape; advance items are empty.
ScheduleTables fixtureTables()
{
    ScheduleTables tables;
    tables.moongateSequence = {"은모래항", "얼음골"};
    tables.dorrikSequence = {"서리벌"};
    ArbeitEntry bakery;
    bakery.name = QStringLiteral("빵집");
    bakery.start = 810;
    bakery.end = 1200;
    tables.arbeitSequence = {bakery};
    for (int i = 0; i < 7; ++i) {
        tables.weekdayEffectsName << QStringLiteral("효과 %1").arg(i);
        tables.weekdayEffectsContent << QStringLiteral("내용, 줄 하나\n줄 둘; 끝\\");
        tables.weekdayEffectsAdvance << QString();
    }
    return tables;
}

} // namespace

class ICalendarTest : public QObject
{
    Q_OBJECT

  private slots:
    void escaping_data();
    void escaping();
    void folding_data();
    void folding();
    void linesEndInCrlfAndStayShort();
    void roundTripThroughAParser_data();
    void roundTripThroughAParser();
};

// Non-ASCII text with a colon passes unchanged; comma, semicolon and backslash each gain a
// backslash; LF, CRLF and lone CR each become the two characters \n; other controls such as tab
// and DEL are dropped.
void ICalendarTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << "문게이트 열림: 은모래항"
                           << "문게이트 열림: 은모래항";
    QTest::newRow("specials") << "a,b;c\\d"
                              << "a\\,b\\;c\\\\d";
    QTest::newRow("line breaks") << "one\ntwo\r\nthree\rfour"
                                 << "one\\ntwo\\nthree\\nfour";
    QTest::newRow("other controls dropped") << QString("a\tb") + QChar(0x7f) << "ab";
}

void ICalendarTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(escapeCalendarText(text), escaped);
}

void ICalendarTest::folding_data()
{
    // Every result ends in CRLF, folded or not; each fold inserts CRLF and one blank.
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("folded");
    const QByteArray a75(75, 'a');
    QTest::newRow("75 octets stay one line") << a75 << a75 + "\r\n";
    QTest::newRow("76 octets fold once") << a75 + "b" << a75 + "\r\n b\r\n";
    // 73 ASCII octets, then three-octet characters: the first does not fit whole into 75.
    const QByteArray korean = QByteArray(73, 'x') + QString("가나").toUtf8();
    // 73 + 3 = 76 octets would pass 75, so the break falls after the 73 x's and both three-octet
    // characters move whole to the continuation line.
    QTest::newRow("a character is never split")
        << korean << QByteArray(73, 'x') + "\r\n " + QString("가나").toUtf8() + "\r\n";
    const QByteArray long160(160, 'c');
    // 160 = 75 + 74 + 11: the blank that opens each continuation line counts toward its 75 octets.
    QTest::newRow("continuation lines hold 74 octets after the blank")
        << long160
        << QByteArray(75, 'c') + "\r\n " + QByteArray(74, 'c') + "\r\n " + QByteArray(11, 'c') +
               "\r\n";
}

void ICalendarTest::folding()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, folded);
    QCOMPARE(foldContentLine(line), folded);
}

void ICalendarTest::linesEndInCrlfAndStayShort()
{
    // Ten minutes before local midnight, so the agenda crosses a day; exported with a 10-minute
    // reminder.
    const QDateTime from(QDate(2026, 12, 7), QTime(23, 50), QTimeZone("Asia/Seoul"));
    const QByteArray ics = agendaToICalendar(buildAgenda(fixtureTables(), from, 7200, 0), 10, from);
    QVERIFY(ics.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(ics.endsWith("END:VCALENDAR\r\n"));
    // Splitting on LF leaves an empty last piece when the text ends in CRLF; every other piece
    // must still end in CR.
    const QList<QByteArray> lines = ics.split('\n');
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY2(lines[i].endsWith('\r'), lines[i].constData());
        // The CR is not counted: at most 75 octets before CRLF.
        QVERIFY2(lines[i].size() - 1 <= 75, lines[i].constData());
        // Decoding gives a replacement character wherever folding cut a UTF-8 sequence.
        QVERIFY(!QString::fromUtf8(lines[i]).contains(QChar::ReplacementCharacter));
    }
}

void ICalendarTest::roundTripThroughAParser_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<int>("reminder");
    // A positive reminder, one of zero, and kNoReminder, in zones at different offsets from UTC.
    QTest::newRow("Seoul, 5 minutes before") << QByteArray("Asia/Seoul") << 5;
    QTest::newRow("Berlin in summer, at the event") << QByteArray("Europe/Berlin") << 0;
    QTest::newRow("New York, no reminder") << QByteArray("America/New_York") << kNoReminder;
}

// What a calendar program reads back: every entry, at its instant, with its title, its text and
// its reminder, whatever zone the agenda was made in.
void ICalendarTest::roundTripThroughAParser()
{
    QFETCH(QByteArray, zone);
    QFETCH(int, reminder);
    // Fails rather than skips, so a missing parser cannot pass unnoticed.
    if (pythonWithICalendar().program.isEmpty())
        QFAIL("python3 with its iCalendar module is needed (scripts/deps.sh installs it)");

    // Across local midnight, so a weekday change with its commas and line breaks is in it.
    const QDateTime from(QDate(2026, 7, 13), QTime(23, 40), QTimeZone(zone));
    const QList<AgendaEntry> entries = buildAgenda(fixtureTables(), from, 3 * 3600, 0);
    QVERIFY(entries.size() > 10);
    const QByteArray ics = agendaToICalendar(entries, reminder, from);

    const QJsonArray events = parsedByPython(ics);
    // Events are matched by position, so the export must keep entry order and the parser its file
    // order.
    QCOMPARE(events.size(), entries.size());
    QSet<QString> uids;
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject event = events[i].toObject();
        const AgendaEntry &entry = entries[i];
        QCOMPARE(event[QStringLiteral("summary")].toString(), agendaEntryTitle(entry));
        // The script accepts only UTC start times and hands them over as epoch seconds, compared
        // here with the entry's instant whatever its zone.
        QCOMPARE(qint64(event[QStringLiteral("start")].toDouble()), entry.at.toSecsSinceEpoch());
        QVERIFY(event[QStringLiteral("description")].toString().startsWith(
            QStringLiteral("Velde ") + agendaVeldeTime(entry)));
        if (entry.kind == AgendaKind::WeekdayChanges)
            QVERIFY(event[QStringLiteral("description")].toString().endsWith(
                QStringLiteral("내용, 줄 하나\n줄 둘; 끝\\")));
        const QJsonArray alarms = event[QStringLiteral("alarms")].toArray();
        if (reminder == kNoReminder) {
            QVERIFY(alarms.isEmpty());
        } else {
            QCOMPARE(alarms.size(), 1);
            // A trigger before the event decodes as a negative duration: a 5-minute reminder gives
            // -300 seconds, one of 0 gives 0.
            QCOMPARE(alarms[0].toDouble(), -60.0 * reminder);
        }
        uids.insert(event[QStringLiteral("uid")].toString());
    }
    // As many distinct UIDs as entries: no two events share one.
    QCOMPARE(uids.size(), entries.size());

    // The same entries exported again keep their identities.
    const QJsonArray again = parsedByPython(agendaToICalendar(entries, reminder, from.addDays(1)));
    QCOMPARE(again.size(), events.size());
    QCOMPARE(again[0].toObject()[QStringLiteral("uid")],
             events[0].toObject()[QStringLiteral("uid")]);
}

QTEST_GUILESS_MAIN(ICalendarTest)
#include "tst_icalendar.moc"
