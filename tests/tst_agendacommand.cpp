#include "app/agendacommand.h"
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

QStringList args(const QStringList &rest)
{
    return QStringList{QStringLiteral("OrvaneTimer")} + rest;
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("absent");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// In Seoul through the clock: a Windows program cannot choose its own time zone.
void inSeoul()
{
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
    void recognisesItsOwnOptions_data();
    void recognisesItsOwnOptions();
    void badArguments_data();
    void badArguments();
    void help();
    void textAtAFixedInstant();
    void jsonAtAFixedInstant();
    void onlyChosenKinds();
    void calendarWithReminder();
    void brokenScheduleFile();
    void atIsReadInTheClocksZone();
    void runsHeadlessWithoutTouchingTheSettings();

  private:
    std::unique_ptr<TestDataFolder> folder;
};

void AgendaCommandTest::initTestCase()
{
    inSeoul();
    folder = std::make_unique<TestDataFolder>();
    QVERIFY(folder->isValid());
    QVERIFY(folder->copy(QStringLiteral(TEST_FIXTURES "/mainwindow/Sequence.lua"),
                         QStringLiteral("Sequence.lua")));
}

void AgendaCommandTest::cleanupTestCase()
{
    Clock::setNowForTesting({});
    folder.reset();
}

void AgendaCommandTest::recognisesItsOwnOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("no arguments start the timer") << QStringList{} << false;
    QTest::newRow("the toolkit's own options too")
        << QStringList{"-platform", "offscreen", "-style", "fusion"} << false;
    QTest::newRow("--agenda") << QStringList{"--agenda"} << true;
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("--format=json alone, to be refused") << QStringList{"--format=json"} << true;
}

void AgendaCommandTest::recognisesItsOwnOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, commandLine);
    QCOMPARE(isCommandLineRequest(args(arguments)), commandLine);
}

void AgendaCommandTest::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option")
        << QStringList{"--agenda", "--days", "3"} << "알 수 없는 옵션입니다: --days";
    QTest::newRow("stray argument")
        << QStringList{"--agenda", "tomorrow"} << "알 수 없는 인자입니다: tomorrow";
    QTest::newRow("options without --agenda")
        << QStringList{"--hours", "3"} << "--agenda 와 함께 씁니다.";
    QTest::newRow("missing value")
        << QStringList{"--agenda", "--hours"} << "옵션에 값이 필요합니다";
    QTest::newRow("hours not a number") << QStringList{"--agenda", "--hours", "six"}
                                        << "--hours 는 1부터 168까지의 정수입니다: six";
    QTest::newRow("hours zero") << QStringList{"--agenda", "--hours", "0"}
                                << "--hours 는 1부터 168까지의 정수입니다: 0";
    QTest::newRow("hours past a week")
        << QStringList{"--agenda", "--hours=169"} << "--hours 는 1부터 168까지의 정수입니다: 169";
    QTest::newRow("hours twice") << QStringList{"--agenda", "--hours", "1", "--hours", "2"}
                                 << "옵션을 두 번 주었습니다: --hours";
    QTest::newRow("unknown format") << QStringList{"--agenda", "--format", "xml"}
                                    << "--format 은 text, json, ics 중 하나입니다: xml";
    QTest::newRow("time in another form") << QStringList{"--agenda", "--at", "07.12.2026 10:00"}
                                          << "--at 은 \"YYYY-MM-DD HH:MM:SS\" 형식입니다";
    QTest::newRow("impossible date") << QStringList{"--agenda", "--at", "2026-02-30 10:00:00"}
                                     << "--at 은 \"YYYY-MM-DD HH:MM:SS\" 형식입니다";
    QTest::newRow("reminder out of range") << QStringList{"--agenda", "--reminder", "-5"}
                                           << "--reminder 는 -1부터 1440까지의 정수입니다: -5";
    QTest::newRow("unknown kind") << QStringList{"--agenda", "--only", "moongate,rain"}
                                  << "--only 에 모르는 종류가 있습니다: rain";
    QTest::newRow("job beyond the list")
        << QStringList{"--agenda", "--job", "3"} << "--job 은 1부터 2까지의 정수입니다: 3";
}

void AgendaCommandTest::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const CommandResult result = runAgendaCommand(args(arguments));
    QCOMPARE(result.status, 2);
    QVERIFY(result.out.isEmpty());
    const QString err = QString::fromUtf8(result.err);
    QVERIFY2(err.startsWith(QStringLiteral("OrvaneTimer: ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    QVERIFY(err.contains(QStringLiteral("OrvaneTimer --help")));
}

void AgendaCommandTest::help()
{
    for (const char *option : {"--help", "-h"}) {
        const CommandResult result = runAgendaCommand(args({QString::fromLatin1(option)}));
        QCOMPARE(result.status, 0);
        QVERIFY(result.err.isEmpty());
        const QString text = QString::fromUtf8(result.out);
        QVERIFY(text.startsWith(QStringLiteral("사용법: OrvaneTimer --agenda")));
        for (const char *named : {"--hours", "--format", "--at", "--reminder", "--job", "--only"})
            QVERIFY2(text.contains(QString::fromLatin1(named)), named);
    }
}

void AgendaCommandTest::textAtAFixedInstant()
{
    const CommandResult result = runAgendaCommand(
        args({"--agenda", "--hours", "1", "--at", "2026-12-07 00:08:00", "--job", "2"}));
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
    QVERIFY(lines[lines.size() - 2].startsWith(QStringLiteral("12/07 01:03:06")));
}

void AgendaCommandTest::jsonAtAFixedInstant()
{
    const CommandResult result =
        runAgendaCommand(args({"--agenda", "--format", "json", "--hours", "2", "--at",
                               "2026-12-07 00:35:00", "--job=1"}));
    QCOMPARE(result.status, 0);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(result.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(root[QStringLiteral("from")].toString(), QStringLiteral("2026-12-07T00:35:00+09:00"));
    QCOMPARE(root[QStringLiteral("hours")].toInt(), 2);
    const QJsonArray entries = root[QStringLiteral("entries")].toArray();
    QVERIFY(entries.size() > 10);
    const QJsonObject first = entries[0].toObject();
    QCOMPARE(first[QStringLiteral("kind")].toString(), QStringLiteral("dorrikMoves"));
    QCOMPARE(first[QStringLiteral("time")].toString(), QStringLiteral("2026-12-07T00:36:00+09:00"));
    QCOMPARE(first[QStringLiteral("epoch")].toInteger(), qint64(1796571360));
    QCOMPARE(first[QStringLiteral("velde")].toString(), QStringLiteral("00:00"));
    QCOMPARE(first[QStringLiteral("secondsUntil")].toInt(), 60);
    QCOMPARE(first[QStringLiteral("countdown")].toString(), QStringLiteral("00:01:00"));
    QVERIFY(first[QStringLiteral("job")].isNull());
    int chosenStarts = 0;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        if (entry[QStringLiteral("kind")] == QStringLiteral("jobStarts") &&
            entry[QStringLiteral("chosen")].toBool()) {
            QCOMPARE(entry[QStringLiteral("subject")].toString(), QStringLiteral("빵집"));
            QCOMPARE(entry[QStringLiteral("job")].toInt(), 0);
            ++chosenStarts;
        }
    }
    QCOMPARE(chosenStarts, 3); // 00:49:30, 01:25:30 and 02:01:30
}

void AgendaCommandTest::onlyChosenKinds()
{
    const CommandResult result =
        runAgendaCommand(args({"--agenda", "--hours", "1", "--at", "2026-12-07 00:08:00", "--job",
                               "1", "--only", "moongate, chosen-job"}));
    QCOMPARE(result.status, 0);
    const QStringList lines = QString::fromUtf8(result.out).split(QLatin1Char('\n'));
    QCOMPARE(lines.mid(1, 4),
             (QStringList{"12/07 00:09:06  Velde 06:04  00:01:06 후  문게이트 닫힘: 가",
                          "12/07 00:13:30  Velde 09:00  00:05:30 후  빵집 아르바이트 시작 (선택)",
                          "12/07 00:22:30  Velde 15:00  00:14:30 후  빵집 아르바이트 종료 (선택)",
                          "12/07 00:27:06  Velde 18:04  00:19:06 후  문게이트 열림: 나"}));
}

void AgendaCommandTest::calendarWithReminder()
{
    const CommandResult result = runAgendaCommand(
        args({"--agenda", "--format", "ics", "--reminder", "10", "--at", "2026-12-07 00:08:00"}));
    QCOMPARE(result.status, 0);
    QVERIFY(result.out.startsWith("BEGIN:VCALENDAR\r\n"));
    QVERIFY(result.out.contains("DTSTART:20261206T150900Z\r\n")); // 00:09:00 in Seoul
    QVERIFY(result.out.contains("TRIGGER:-PT10M\r\n"));
    const CommandResult silent = runAgendaCommand(
        args({"--agenda", "--format", "ics", "--reminder", "-1", "--at", "2026-12-07 00:08:00"}));
    QVERIFY(!silent.out.contains("VALARM"));
}

void AgendaCommandTest::brokenScheduleFile()
{
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    const CommandResult missing = runAgendaCommand(args({"--agenda"}));
    QFile broken(empty.filePath(QStringLiteral("Sequence.lua")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("moongateSequence = {");
    broken.close();
    const CommandResult garbled = runAgendaCommand(args({"--agenda"}));
    QDir::setCurrent(folder->filePath(QString()));

    for (const CommandResult &result : {missing, garbled}) {
        QCOMPARE(result.status, 1);
        QVERIFY(result.out.isEmpty());
        QVERIFY(QString::fromUtf8(result.err).contains(QStringLiteral("Sequence.lua")));
    }
}

// `--at` is a wall-clock time of the zone the clock is read in, and one that zone skips is
// refused.
void AgendaCommandTest::atIsReadInTheClocksZone()
{
    const auto backToSeoul = qScopeGuard([] { inSeoul(); });
    Clock::setNowForTesting(
        [] { return QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone("Europe/Berlin")); });
    const CommandResult summer =
        runAgendaCommand(args({"--agenda", "--format", "json", "--at", "2026-07-13 23:50:00"}));
    QCOMPARE(summer.status, 0);
    QCOMPARE(QJsonDocument::fromJson(summer.out).object()[QStringLiteral("from")].toString(),
             QStringLiteral("2026-07-13T23:50:00+02:00"));
    // Berlin's clocks skip from 02:00 to 03:00 that night.
    const CommandResult skipped =
        runAgendaCommand(args({"--agenda", "--at", "2026-03-29 02:30:00"}));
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
    Q_UNUSED(env);
    return QTimeZone::systemTimeZone();
#else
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
    const QString ini = QFileInfo(program).absolutePath() + QStringLiteral("/OrvaneTimer.ini");
    const QByteArray before = fileDigest(ini);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    const QTimeZone zone = startedTimersZone(env);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder->filePath(QString()));
    run.start(program, {"--agenda", "--format", "json", "--at", "2026-07-13 23:50:00"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.readAllStandardError(), QByteArray());
    const QJsonObject root = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    const QDateTime from(QDate(2026, 7, 13), QTime(23, 50), zone);
    QCOMPARE(root[QStringLiteral("from")].toString(),
             from.toOffsetFromUtc(from.offsetFromUtc()).toString(Qt::ISODate));
    QVERIFY(!root[QStringLiteral("entries")].toArray().isEmpty());

    run.start(program, {"--agenda", "--format", "ics", "--hours", "1"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 0);
    const QByteArray calendar = run.readAllStandardOutput();
    QVERIFY(calendar.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"));
    QVERIFY(!calendar.contains("\r\r"));

    run.start(program, {"--agenda", "--hours", "abc"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), 2);
    QVERIFY(QString::fromUtf8(run.readAllStandardError()).contains(QStringLiteral("--hours")));
    // Berlin's clocks skip from 02:00 to 03:00 that night; the computer's own zone may not.
    const QDateTime skipped(QDate(2026, 3, 29), QTime(2, 30), zone);
    const bool zoneSkipsIt = !skipped.isValid() || skipped.time() != QTime(2, 30);
    run.start(program, {"--agenda", "--at", "2026-03-29 02:30:00"});
    QVERIFY(run.waitForFinished(30000));
    QCOMPARE(run.exitCode(), zoneSkipsIt ? 2 : 0);
    QCOMPARE(QString::fromUtf8(run.readAllStandardError())
                 .contains(QStringLiteral("이 시간대에 없는 시각입니다: 2026-03-29 02:30:00")),
             zoneSkipsIt);
    QCOMPARE(fileDigest(ini), before);
}

QTEST_GUILESS_MAIN(AgendaCommandTest)
#include "tst_agendacommand.moc"
