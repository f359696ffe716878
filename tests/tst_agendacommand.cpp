/*
 * Tests the `--agenda` command line two ways: in process, by handing argument lists to
 * parseCommandLine and answerCommandLine, and as the built executable started with no display. The
 * in-process cases share two pieces of state that initTestCase sets up and cleanupTestCase undoes:
 * a clock fixed to Seoul, and a TestDataFolder holding the main window's test Sequence.lua. Slots
 * that change the schedule, the zone, the current directory or the folder places put the shared
 * state back before they return, through scope guards or explicit calls, so later slots still see
 * Seoul and that schedule. Each case checks standard output, standard error and the exit status;
 * the process cases also check that settings files and folders are left as they were.
 */
#include "app/agendacommand.h"
#include "data/datafolders.h"
#include "engine/clock.h"
#include "tests/support/datafolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace
{

// The program name goes first because parseCommandLine is handed the whole argument list, as a
// started process would receive it.
QStringList args(const QStringList &rest)
{
    return QStringList{QStringLiteral("OrvaneTimer")} + rest;
}

// What the program prints and returns for `rest`, as the command line would be answered.
CommandResult answer(const QStringList &rest)
{
    return answerCommandLine(parseCommandLine(args(rest)));
}

// Returns the SHA-256 of the file's bytes, or the marker "absent" when the file cannot be opened.
// A file missing both before and after a run therefore compares equal, while a file made or
// changed in between changes the value.
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("absent");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// This test's environment with no display of any kind.
QProcessEnvironment withoutDisplay()
{
    // Only the started processes get this environment; the test process itself keeps its own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM is removed as well, so the started program cannot get a platform plugin from
    // the environment.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// In Seoul through the clock: a Windows program cannot choose its own time zone.
void inSeoul()
{
    // Now still moves with real UTC time and only the zone is fixed, so every case that needs a
    // fixed instant passes `--at`.
    Clock::setNowForTesting(
        [] { return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Asia/Seoul")); });
}

} // namespace

// `OrvaneTimer --agenda`: what a script gets on standard output, what a mistake gets on standard
// error, and the exit status; in Seoul, on the main window's test schedule.
class AgendaCommandTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void badArguments_data();
    void badArguments();
    void atBounds_data();
    void atBounds();
    void controlCharactersAreShownEscaped();
    void textAtAFixedInstant();
    void jsonAtAFixedInstant();
    void onlyChosenKinds();
    void calendarWithReminder();
    void brokenScheduleFile();
    void atIsReadInTheClocksZone();
    void runsHeadlessWithoutTouchingTheSettings();
    void refusesMistakesWithoutADisplay_data();
    void refusesMistakesWithoutADisplay();
    void writesNothingInAFreshHome();
    void leavesAnInstalledCopysSettingsFolderUnmade();

  private:
    // A fresh working folder that holds `schedule` as its Sequence.lua.
    bool enterFolderWith(const QString &schedule)
    {
        folder.reset(); // one folder at a time
        folder = std::make_unique<TestDataFolder>();
        // Fails if the folder cannot be made or the copy fails; callers wrap the call in QVERIFY.
        return folder->isValid() && folder->copy(schedule, QStringLiteral("Sequence.lua"));
    }

    // Owned here and shared by every slot; enterFolderWith replaces it, and cleanupTestCase
    // destroys it.
    std::unique_ptr<TestDataFolder> folder;
};

void AgendaCommandTest::initTestCase()
{
    inSeoul();
    // The main window fixture is the schedule every slot expects unless it switches to another one
    // for a while.
    QVERIFY(enterFolderWith(QStringLiteral(TEST_FIXTURES "/mainwindow/Sequence.lua")));
}

void AgendaCommandTest::cleanupTestCase()
{
    // Hands the clock an empty function in place of the Seoul one set in initTestCase.
    Clock::setNowForTesting({});
    folder.reset();
}

void AgendaCommandTest::badArguments_data()
{
    // The arguments exclude the program name, which answer adds; the message is a fragment of the
    // expected standard error.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("misspelt option") << QStringList{"--agnda"} << "알 수 없는 옵션입니다: --agnda";
    // 168 is 7 × 24, a week of hours, so 169 is the first value refused.
    QTest::newRow("hours past a week") << QStringList{"--agenda", "--hours=169"}
                                       << "--hours 의 값은 1부터 168까지의 정수입니다: 169";
    // Known only once Sequence.lua is read.
    QTest::newRow("job beyond the list")
        << QStringList{"--agenda", "--job", "3"} << "--job 의 값은 1부터 2까지의 정수입니다: 3";
}

void AgendaCommandTest::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandResult result = answer(arguments);
    // Status 2 marks a mistake in the arguments, with nothing on standard output and the reason on
    // standard error, prefixed with the program name.
    QCOMPARE(result.status, 2);
    QVERIFY(result.out.isEmpty());
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("OrvaneTimer: ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // The usage follows the reason.
    QVERIFY2(err.contains(QStringLiteral("\n사용법: OrvaneTimer\n")), qPrintable(err));
    QVERIFY(err.contains(QStringLiteral("OrvaneTimer --agenda [--hours N]")));
    QVERIFY(err.contains(QStringLiteral("OrvaneTimer --help")));
    // No ESC byte (0x1b) may appear, so the error text carries no terminal colour or cursor codes.
    QVERIFY(!result.err.contains('\x1b'));
}

// The years whose instants every format writes as it should: a calendar's DTSTART and a JSON time
// have four-digit years, up to a week past the start.
void AgendaCommandTest::atBounds_data()
{
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("status");
    // Every accepted row asks for 168 hours, so each must still write correctly at the far end of
    // that span.
    QTest::newRow("the first second") << "1970-01-01 00:00:00"
                                      << "ics" << 0;
    // 9000-12-31 23:59:59 plus 168 hours lands early in 9001; the output must still hold
    // four-digit years there.
    QTest::newRow("the last second, a week on") << "9000-12-31 23:59:59"
                                                << "ics" << 0;
    QTest::newRow("the last second as JSON") << "9000-12-31 23:59:59"
                                             << "json" << 0;
    // One second before the Unix epoch is refused, in text as in the other formats.
    QTest::newRow("the second before") << "1969-12-31 23:59:59"
                                       << "text" << 2;
    QTest::newRow("the year after") << "9001-01-01 00:00:00"
                                    << "json" << 2;
    // A four-digit year is refused here anyway, because the accepted range ends at 9000.
    QTest::newRow("the last year with four digits") << "9999-12-31 23:00:00"
                                                    << "ics" << 2;
    QTest::newRow("year one") << "0001-01-01 00:00:00"
                              << "text" << 2;
}

void AgendaCommandTest::atBounds()
{
    QFETCH(QString, at);
    QFETCH(QString, format);
    QFETCH(int, status);
    // A week of hours makes the output reach the far end of the permitted span.
    const CommandResult result =
        answer({"--agenda", "--at", at, "--hours", "168", "--format", format});
    QCOMPARE(result.status, status);
    // A refused row only checks the message that names the range and echoes the `--at` value, then
    // stops.
    if (status != 0) {
        QVERIFY2(
            QString::fromUtf8(result.err)
                .contains(QStringLiteral("--at 의 값은 1970년부터 9000년까지의 시각입니다: ") + at),
            result.err.constData());
        return;
    }
    QVERIFY(!result.out.isEmpty());
    // Every JSON time must parse back as ISO 8601; a five-digit or negative year would fail this
    // check.
    if (format == QLatin1String("json")) {
        const QJsonArray entries =
            QJsonDocument::fromJson(result.out).object()[QStringLiteral("entries")].toArray();
        QVERIFY(!entries.isEmpty());
        for (const QJsonValue &entry : entries)
            QVERIFY(QDateTime::fromString(entry[QStringLiteral("time")].toString(), Qt::ISODate)
                        .isValid());
    } else {
        // For ics, each DTSTART line must have the sample's length: 8 for "DTSTART:", 16 for
        // yyyymmddThhmmssZ and 1 for the \r left after splitting on \n, giving 25. Text output has
        // no such lines, so for text this loop checks nothing.
        for (const QByteArray &line : result.out.split('\n'))
            if (line.startsWith("DTSTART:"))
                QVERIFY2(line.size() == int(qstrlen("DTSTART:20261206T150900Z\r")),
                         line.constData());
    }
}

// Names from Sequence.lua reach a terminal with their control characters written out: no escape
// sequence runs, no bell rings, no line is forged. JSON and the calendar escape them their own way.
void AgendaCommandTest::controlCharactersAreShownEscaped()
{
    // The control fixture's names hold ESC, BEL, CR and LF.
    QVERIFY(enterFolderWith(QStringLiteral(TEST_FIXTURES "/control/Sequence.lua")));
    // The guard switches back to the main window fixture when the slot ends, even when a failed
    // QVERIFY returns early.
    const auto back = qScopeGuard(
        [this] { enterFolderWith(QStringLiteral(TEST_FIXTURES "/mainwindow/Sequence.lua")); });
    const CommandResult result =
        answer({"--agenda", "--hours", "1", "--at", "2026-12-07 00:08:00", "--job", "1"});
    const CommandResult json =
        answer({"--agenda", "--format", "json", "--hours", "1", "--at", "2026-12-07 00:08:00"});

    QCOMPARE(result.status, 0);
    const QString text = QString::fromUtf8(result.out);
    // Each UTF-16 unit must be a newline or printable: no C0 control, no DEL, and nothing in the
    // C1 range 0x80–0x9f.
    for (const char16_t c : text.toStdU16String())
        QVERIFY2(c == u'\n' || (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c <= 0x9f)),
                 qPrintable(QString::number(c, 16)));
    QVERIFY2(text.contains(QStringLiteral("문게이트 닫힘: \\x1b[2J\\x1b]0;owned\\x07가\n")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("빵집\\x1b[31m 아르바이트 시작 (선택)\n")),
             qPrintable(text));
    // CR LF in a name is written out as \x0d\x0a, so "forged line" stays on the moongate line and
    // never begins a line of its own.
    QVERIFY2(text.contains(QStringLiteral("문게이트 열림: 나\\x0d\\x0aforged line\n")),
             qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("\nforged line")));
    // The first line is the header; every later line must begin with the date, which shows that no
    // line was forged.
    const QStringList entries = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    for (const QString &line : entries)
        QVERIFY2(line.startsWith(QStringLiteral("12/07 ")), qPrintable(line));

    // JSON carries the names as they are, escaped by JSON itself.
    QCOMPARE(json.status, 0);
    QVERIFY(!json.out.contains('\x1b'));
    bool found = false;
    for (const QJsonValue &entry :
         QJsonDocument::fromJson(json.out).object()[QStringLiteral("entries")].toArray())
        found = found || entry[QStringLiteral("subject")].toString() ==
                             QStringLiteral("\x1b[2J\x1b]0;owned\x07가");
    QVERIFY(found);
}

void AgendaCommandTest::textAtAFixedInstant()
{
    const CommandResult result =
        answer({"--agenda", "--hours", "1", "--at", "2026-12-07 00:08:00", "--job", "2"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.err.isEmpty());
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    QCOMPARE(
        lines.mid(0, 6),
        (QStringList{"Orvane 일정표: 2026-12-07 00:08:00부터 1시간",
                     "12/07 00:09:00  Velde 06:00  00:01:00 후  변신 시간",
                     "12/07 00:09:00  Velde 06:00  00:01:00 후  등대지기 아르바이트 종료 (선택)",
                     "12/07 00:09:06  Velde 06:04  00:01:06 후  문게이트 닫힘: 가",
                     "12/07 00:13:30  Velde 09:00  00:05:30 후  빵집 아르바이트 시작",
                     "12/07 00:22:30  Velde 15:00  00:14:30 후  빵집 아르바이트 종료"}));
    QCOMPARE(lines.last(), QString()); // ends with a line break
    // The last entry, at 01:03:06, still falls within the hour that began at 00:08:00.
    QVERIFY(lines[lines.size() - 2].startsWith(QStringLiteral("12/07 01:03:06")));
}

void AgendaCommandTest::jsonAtAFixedInstant()
{
    const CommandResult result = answer(
        {"--agenda", "--format", "json", "--hours", "2", "--at", "2026-12-07 00:35:00", "--job=1"});
    QCOMPARE(result.status, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(result.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The offset written is Seoul's, +09:00.
    QCOMPARE(root[QStringLiteral("from")].toString(), QStringLiteral("2026-12-07T00:35:00+09:00"));
    QCOMPARE(root[QStringLiteral("hours")].toInt(), 2);
    const QJsonArray entries = root[QStringLiteral("entries")].toArray();
    QVERIFY(entries.size() > 10);
    const QJsonObject first = entries[0].toObject();
    QCOMPARE(first[QStringLiteral("kind")].toString(), QStringLiteral("dorrikMoves"));
    QCOMPARE(first[QStringLiteral("time")].toString(), QStringLiteral("2026-12-07T00:36:00+09:00"));
    // 1796571360 is 2026-12-06 15:36:00 UTC in Unix seconds: 20793 days × 86400 plus 56160
    // seconds, the same instant as the time field.
    QCOMPARE(first[QStringLiteral("epoch")].toInteger(), qint64(1796571360));
    QCOMPARE(first[QStringLiteral("velde")].toString(), QStringLiteral("00:00"));
    // 60 is the gap from 00:35:00 to 00:36:00.
    QCOMPARE(first[QStringLiteral("secondsUntil")].toInt(), 60);
    QCOMPARE(first[QStringLiteral("countdown")].toString(), QStringLiteral("00:01:00"));
    // An entry that belongs to no job has a JSON null here.
    QVERIFY(first[QStringLiteral("job")].isNull());
    int chosenStarts = 0;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry[QStringLiteral("kind")] == QStringLiteral("jobStarts") &&
            entry[QStringLiteral("chosen")].toBool()) {
            QCOMPARE(entry[QStringLiteral("subject")].toString(), QStringLiteral("빵집"));
            QCOMPARE(entry[QStringLiteral("job")].toInt(), 1); // as --job counts
            ++chosenStarts;
        }
    }
    QCOMPARE(chosenStarts, 3); // 00:49:30, 01:25:30 and 02:01:30
}

void AgendaCommandTest::onlyChosenKinds()
{
    const CommandResult result = answer({"--agenda", "--hours", "1", "--at", "2026-12-07 00:08:00",
                                         "--job", "1", "--only", "moongate, chosen-job"});
    QCOMPARE(result.status, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    // mid(1, 4) skips the header line.
    QCOMPARE(lines.mid(1, 4),
             (QStringList{"12/07 00:09:06  Velde 06:04  00:01:06 후  문게이트 닫힘: 가",
                          "12/07 00:13:30  Velde 09:00  00:05:30 후  빵집 아르바이트 시작 (선택)",
                          "12/07 00:22:30  Velde 15:00  00:14:30 후  빵집 아르바이트 종료 (선택)",
                          "12/07 00:27:06  Velde 18:04  00:19:06 후  문게이트 열림: 나"}));
}

void AgendaCommandTest::calendarWithReminder()
{
    const CommandResult result =
        answer({"--agenda", "--format", "ics", "--reminder", "10", "--at", "2026-12-07 00:08:00"});
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("BEGIN:VCALENDAR\r\n"));
    // 00:09:00 in Seoul (+09:00) is 15:09:00 UTC on the day before.
    QVERIFY(result.out.contains("DTSTART:20261206T150900Z\r\n")); // 00:09:00 in Seoul
    // A reminder of 10 becomes an alarm ten minutes before each event.
    QVERIFY(result.out.contains("TRIGGER:-PT10M\r\n"));
    const CommandResult silent =
        answer({"--agenda", "--format", "ics", "--reminder", "-1", "--at", "2026-12-07 00:08:00"});
    QVERIFY(!silent.out.contains("VALARM"));
}

void AgendaCommandTest::brokenScheduleFile()
{
    QTemporaryDir empty;
    // The command reads Sequence.lua from the current directory: first from an empty one, then
    // from one holding Lua that stops short.
    QDir::setCurrent(empty.path());
    const CommandResult missing = answer({"--agenda"});
    QFile broken(empty.filePath(QStringLiteral("Sequence.lua")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("moongateSequence = {");
    broken.close();
    const CommandResult garbled = answer({"--agenda"});
    // The current directory is put back before any check, so a failing check cannot leave later
    // slots inside a folder that QTemporaryDir deletes.
    QDir::setCurrent(folder->filePath(QString()));

    for (const CommandResult &result : {missing, garbled}) {
        // Status 1, not 2: the arguments were right, but the schedule could not be read, and the
        // error names the file.
        QCOMPARE(result.status, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(QString::fromUtf8(result.err).contains(QStringLiteral("Sequence.lua")));
    }
}

// `--at` is a wall-clock time of the zone the clock is read in, and one that zone skips is
// refused.
void AgendaCommandTest::atIsReadInTheClocksZone()
{
    // The guard puts the clock back in Seoul when the slot ends, however it ends.
    const auto backToSeoul = qScopeGuard([] { inSeoul(); });
    Clock::setNowForTesting(
        [] { return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Europe/Berlin")); });
    // In July Berlin keeps summer time, so `from` carries +02:00.
    const CommandResult summer =
        answer({"--agenda", "--format", "json", "--at", "2026-07-13 23:50:00"});
    QCOMPARE(summer.status, 0);
    QCOMPARE(QJsonDocument::fromJson(summer.out).object()[QStringLiteral("from")].toString(),
             QStringLiteral("2026-07-13T23:50:00+02:00"));
    // Berlin's clocks skip from 02:00 to 03:00 that night.
    const CommandResult skipped = answer({"--agenda", "--at", "2026-03-29 02:30:00"});
    // A wall-clock time that the zone skips is refused like a bad argument, with status 2.
    QCOMPARE(skipped.status, 2);
    QVERIFY2(QString::fromUtf8(skipped.err)
                 .contains(QStringLiteral("이 시간대에 없는 시각입니다: 2026-03-29 02:30:00")),
             skipped.err.constData());
}

// The zone a started timer reads its clock in, set in `env` where that can be done: Berlin through
// TZ; on Windows the computer's own zone, which nothing in the environment changes.
static QTimeZone startedTimersZone(QProcessEnvironment &env)
{
#ifdef Q_OS_WIN
    // On Windows the environment is left as it is; the system zone is returned.
    Q_UNUSED(env);
    return QTimeZone::systemTimeZone();
#else
    // TZ chooses the zone the started program reads its clock in.
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    return QTimeZone("Europe/Berlin");
#endif
}

// The real program, with no display at all: it answers, ends, and leaves the settings file as it
// was; its answers reach a pipe byte for byte.
void AgendaCommandTest::runsHeadlessWithoutTouchingTheSettings()
{
    const QString program = QStringLiteral(TIMER_EXECUTABLE);
    QVERIFY(QFile::exists(program));
    // The settings file the check watches sits next to the executable.
    const QString ini = QFileInfo(program).absolutePath() + QStringLiteral("/OrvaneTimer.ini");
    const QByteArray before = fileDigest(ini);

    QProcessEnvironment env = withoutDisplay();
    const QTimeZone zone = startedTimersZone(env);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder->filePath(QString()));
    // `--at` fixes `from`, so the expected value can be computed here in `zone`.
    run.start(program, {"--agenda", "--format", "json", "--at", "2026-07-13 23:50:00"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.readAllStandardError(), QByteArray());
    const QJsonObject root = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    // The expected time is rewritten with a fixed UTC offset so that its ISO form ends in an
    // offset such as +02:00, as the JSON's `from` does.
    const QDateTime from(QDate(2026, 7, 13), QTime(23, 50), zone);
    QCOMPARE(root[QStringLiteral("from")].toString(),
             from.toOffsetFromUtc(from.offsetFromUtc()).toString(Qt::ISODate));
    QVERIFY(!root[QStringLiteral("entries")].toArray().isEmpty());

    // Without `--at` the calendar starts from the real current time; only its frame and line ends
    // are checked.
    run.start(program, {"--agenda", "--format", "ics", "--hours", "1"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    const QByteArray calendar = run.readAllStandardOutput();
    QVERIFY(calendar.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    // A doubled \r would mean each \n was turned into \r\n once more on the way to the pipe; the
    // bytes must arrive unchanged.
    QVERIFY(!calendar.contains("\r\r"));

    // A value that is not a number is refused with status 2, and the error names the option.
    run.start(program, {"--agenda", "--hours", "abc"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 2);
    QVERIFY(QString::fromUtf8(run.readAllStandardError()).contains(QStringLiteral("--hours")));
    // Berlin's clocks skip from 02:00 to 03:00 that night; the computer's own zone may not.
    const QDateTime skipped(QDate(2026, 3, 29), QTime(2, 30), zone);
    // Qt gives an invalid QDateTime, or moves the time off 02:30, when the zone skips that
    // wall-clock time, so the expected outcome follows the zone the started program really reads.
    const bool zoneSkipsIt = !skipped.isValid() || skipped.time() != QTime(2, 30);
    run.start(program, {"--agenda", "--at", "2026-03-29 02:30:00"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), zoneSkipsIt ? 2 : 0);
    QCOMPARE(QString::fromUtf8(run.readAllStandardError())
                 .contains(QStringLiteral("이 시간대에 없는 시각입니다: 2026-03-29 02:30:00")),
             zoneSkipsIt);
    // Every run above must have left the settings file's bytes, or its absence, as they were.
    QCOMPARE(fileDigest(ini), before);
}

// The real program with no display at all, as a script or a mistyped shortcut would start it: a
// mistake is refused with its reason and the usage and status 2, never a window or an abort.
void AgendaCommandTest::refusesMistakesWithoutADisplay_data()
{
    // An empty `out` or `err` means that stream must be empty.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("misspelt") << QStringList{"--agnda"} << 2 << QString()
                              << "알 수 없는 옵션입니다: --agnda";
    QTest::newRow("one dash") << QStringList{"-agenda"} << 2 << QString()
                              << "알 수 없는 옵션입니다: -agenda";
    // `-platform offscreen` is accepted, so the refusal is of the stray word that follows it.
    QTest::newRow("stray word") << QStringList{"-platform", "offscreen", "now"} << 2 << QString()
                                << "알 수 없는 인자입니다: now";
    // ORVANE_VERSION is joined to the literal text by the preprocessor.
    QTest::newRow("version") << QStringList{"--version"} << 0 << "OrvaneTimer " ORVANE_VERSION
                             << QString();
    QTest::newRow("help") << QStringList{"--help"} << 0 << "  --agenda" << QString();
}

void AgendaCommandTest::refusesMistakesWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment env = withoutDisplay();
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder->filePath(QString()));
    run.start(QStringLiteral(TIMER_EXECUTABLE), arguments);
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), status);
    const QString printed = QString::fromUtf8(run.readAllStandardOutput());
    const QString said = QString::fromUtf8(run.readAllStandardError());
    // contains() with an empty string is always true, so only these isEmpty comparisons check that
    // a stream expected to be empty really is.
    QCOMPARE(printed.isEmpty(), out.isEmpty());
    QVERIFY2(printed.contains(out), qPrintable(printed));
    QCOMPARE(said.isEmpty(), err.isEmpty());
    QVERIFY2(said.contains(err), qPrintable(said));
    if (status == 2)
        QVERIFY2(said.contains(QStringLiteral("사용법: OrvaneTimer")), qPrintable(said));
}

// A player's home, settings and runtime folders are as empty after --agenda as before, also
// after a refusal.
void AgendaCommandTest::writesNothingInAFreshHome()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir places(root.path());
    // Two empty folders stand in for the home folder and the runtime folder.
    for (const char *folder : {"home", "run"})
        QVERIFY(places.mkdir(QString::fromLatin1(folder)));
    // The runtime folder is made owner-only, the permissions expected of one.
    QFile::setPermissions(places.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString home = places.filePath(QStringLiteral("home"));
    QProcessEnvironment env = withoutDisplay();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), places.filePath(QStringLiteral("run")));
    // Every XDG and Windows folder variable points inside `home` at a name that does not exist
    // yet, so any folder the program made would show up as an entry there.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "APPDATA", "LOCALAPPDATA", "USERPROFILE"})
        env.insert(QString::fromLatin1(name), home + QLatin1Char('/') + QString::fromLatin1(name));

    // The third list, with `--hours 0`, is refused; even a refusal must write nothing.
    for (const QStringList &arguments :
         {QStringList{"--agenda"}, QStringList{"--agenda", "--format", "ics"},
          QStringList{"--agenda", "--hours", "0"}}) {
        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(folder->filePath(QString()));
        run.start(QStringLiteral(TIMER_EXECUTABLE), arguments);
        QVERIFY(run.waitForFinished(30000));
        // Only a normal exit is checked here, since the three statuses differ.
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    }
    // Hidden and System make dot-files and special files count as well.
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir(home).entryList(everything), QStringList());
    QCOMPARE(QDir(places.filePath(QStringLiteral("run"))).entryList(everything), QStringList());
}

// An installed copy keeps its settings in the player's folder, which --agenda reads if it is there
// and never makes.
void AgendaCommandTest::leavesAnInstalledCopysSettingsFolderUnmade()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // This sets up an installed copy: its executable folder cannot be written and counts as a
    // system folder, and its settings belong in config/OrvaneTimer under the temporary home, which
    // does not exist yet.
    FolderPlaces places = currentFolderPlaces();
    places.executableFolderWritable = false;
    places.systemFolders = {places.executableFolder};
    places.configFolder = home.filePath(QStringLiteral("config/OrvaneTimer"));
    setFolderPlaces(places);
    // The guard calls setFolderPlaces with the result of currentFolderPlaces() when the slot ends.
    const auto restore = qScopeGuard([] { setFolderPlaces(currentFolderPlaces()); });
    // The settings folder resolves to the config folder even though that folder has not been made.
    QCOMPARE(runSettingsFolder(), places.configFolder);

    QCOMPARE(answer({"--agenda"}).status, 0);
    QCOMPARE(answer({"--agenda", "--format", "json"}).status, 0);
    // The temporary home must still be empty after both answers, so the config folder was not
    // made.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// The test runs without a GUI application.
QTEST_GUILESS_MAIN(AgendaCommandTest)
#include "tst_agendacommand.moc"
