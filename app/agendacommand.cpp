#include "app/agendacommand.h"

#include "app/sendtestcommand.h"
#include "data/datafiles.h"
#include "data/datafolders.h"
#include "data/sequenceloader.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/agenda.h"
#include "engine/clock.h"
#include "engine/icalendar.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#endif

namespace
{

// Where the answer goes. The Windows timer has no console of its own: started from one with
// nothing redirected, it writes to that console, in UTF-8; and its C runtime would turn every
// "\n" into "\r\n", a calendar's "\r\n" into "\r\r\n", so the answer goes out byte for byte.
void prepareStandardStreams()
{
#ifdef Q_OS_WIN
    const auto unusable = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
               GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool noOut = unusable(STD_OUTPUT_HANDLE);
    const bool noErr = unusable(STD_ERROR_HANDLE);
    if ((noOut || noErr) && AttachConsole(ATTACH_PARENT_PROCESS)) {
        SetConsoleOutputCP(CP_UTF8);
        if (noOut)
            std::freopen("CONOUT$", "w", stdout);
        if (noErr)
            std::freopen("CONOUT$", "w", stderr);
    }
    for (FILE *stream : {stdout, stderr})
        if (_fileno(stream) >= 0)
            _setmode(_fileno(stream), _O_BINARY);
#endif
}

const char *const kTimeFormat = "yyyy-MM-dd HH:mm:ss";
constexpr int kDefaultHours = 6;
constexpr int kMaxHours = 7 * 24;
constexpr int kDefaultReminder = 5;

const QStringList kOwnOptions{
    QStringLiteral("--agenda"), QStringLiteral("--hours"),    QStringLiteral("--format"),
    QStringLiteral("--at"),     QStringLiteral("--reminder"), QStringLiteral("--job"),
    QStringLiteral("--only"),   QStringLiteral("--help"),     QStringLiteral("-h")};
// Sends a test notice to the remote addresses of the settings file instead.
const QString kSendTestOption = QStringLiteral("--send-test");

QByteArray helpText()
{
    return QStringLiteral(
               "사용법: OrvaneTimer --agenda [--hours N] [--format text|json|ics]\n"
               "                    [--at \"YYYY-MM-DD HH:MM:SS\"] [--reminder M] [--job N]\n"
               "                    [--only 종류,...]\n"
               "\n"
               "타이머 창이 읽는 Sequence.lua(작업 폴더부터 찾습니다)로 앞으로의 일정\n"
               "(문게이트 열림과 닫힘, 변신 시간, 아르바이트 시작과 종료, Dorrik 이동,\n"
               "요일 변경)을 출력하고 끝납니다.\n"
               "창을 열지 않고 설정 파일도 바꾸지 않습니다.\n"
               "\n"
               "  --agenda          일정을 출력합니다.\n"
               "  --hours N         앞으로 N시간 (1~168, 기본 6).\n"
               "  --format F        text (기본), json 또는 ics (iCalendar 달력 파일).\n"
               "  --at 시각         이 시각(이 컴퓨터의 시간대)부터 계산합니다. 기본은 지금.\n"
               "  --reminder M      ics 의 알림: 일정 M분 전 (0~1440, 기본 5, -1 은 알림 없음).\n"
               "  --only 종류,...    이 종류만: moongate, transformation, jobs, chosen-job,\n"
               "                    dorrik, weekday (chosen-job 은 선택한 아르바이트만).\n"
               "  --job N           N번째(1부터) 아르바이트를 선택한 것으로 표시합니다.\n"
               "                    기본은 타이머에서 고른 아르바이트.\n"
               "  --help, -h        이 도움말.\n"
               "\n"
               "종료 코드: 0 성공, 1 Sequence.lua 오류, 2 잘못된 인자.\n"
               "웹 시간 보정은 적용하지 않습니다: 이 컴퓨터의 시계를 따릅니다.\n")
        .toUtf8();
}

CommandResult refuse(const QString &why)
{
    CommandResult result;
    result.status = 2;
    result.err = (QStringLiteral("OrvaneTimer: ") + why +
                  QStringLiteral("\n사용법은 OrvaneTimer --help 로 볼 수 있습니다.\n"))
                     .toUtf8();
    return result;
}

bool readNumber(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    *value = number;
    return true;
}

// "+09:00" included, whatever kind of date-time it is.
QString isoWithOffset(const QDateTime &t)
{
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

// The filter group named on the command line, 0 for a name it does not know.
unsigned filterGroup(const QString &name)
{
    static const std::pair<const char *, unsigned> kGroups[] = {
        {"moongate", AgendaMoongate}, {"transformation", AgendaTransformation},
        {"jobs", AgendaJobs},         {"chosen-job", AgendaChosenJobOnly},
        {"dorrik", AgendaDorrik},     {"weekday", AgendaWeekday}};
    for (const auto &[key, group] : kGroups)
        if (name == QLatin1String(key))
            return group;
    return 0;
}

int storedJobChoice()
{
    QString path = settingsFilePath();
    if (!QFileInfo(path).isFile())
        path = earlierSettingsFilePath();
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || file.size() > kSettingsFileLimit)
        return GlobalKeys::arbeit.fallback;
    // Only read, past the store: nothing is set, so nothing is written back.
    QSettings settings(path, QSettings::IniFormat);
    if (!settingsReadable(settings))
        return GlobalKeys::arbeit.fallback;
    return readSetting(settings, GlobalKeys::arbeit);
}

QByteArray asText(const QList<AgendaEntry> &entries, const QDateTime &from, int hours)
{
    QString text = QStringLiteral("Orvane 일정표: %1부터 %2시간\n")
                       .arg(from.toString(QString::fromLatin1(kTimeFormat)))
                       .arg(hours);
    for (const AgendaEntry &entry : entries) {
        QString title = agendaEntryTitle(entry);
        if (entry.chosen)
            title += QStringLiteral(" (선택)");
        text += entry.at.toString(QStringLiteral("MM/dd HH:mm:ss")) + QStringLiteral("  Velde ") +
                agendaVeldeTime(entry) + QStringLiteral("  ") +
                agendaCountdown(from.secsTo(entry.at)) + QStringLiteral(" 후  ") + title +
                QLatin1Char('\n');
    }
    if (entries.isEmpty())
        text += QStringLiteral("일정이 없습니다.\n");
    return text.toUtf8();
}

QByteArray asJson(const QList<AgendaEntry> &entries, const QDateTime &from, int hours)
{
    QJsonArray list;
    for (const AgendaEntry &entry : entries) {
        QJsonObject item;
        item[QStringLiteral("kind")] = agendaKindKey(entry.kind);
        item[QStringLiteral("kindName")] = agendaKindName(entry.kind);
        item[QStringLiteral("title")] = agendaEntryTitle(entry);
        item[QStringLiteral("subject")] = entry.subject;
        item[QStringLiteral("detail")] = entry.detail;
        item[QStringLiteral("time")] = isoWithOffset(entry.at);
        item[QStringLiteral("epoch")] = entry.at.toSecsSinceEpoch();
        item[QStringLiteral("velde")] = agendaVeldeTime(entry);
        item[QStringLiteral("secondsUntil")] = from.secsTo(entry.at);
        item[QStringLiteral("countdown")] = agendaCountdown(from.secsTo(entry.at));
        item[QStringLiteral("job")] =
            entry.jobIndex >= 0 ? QJsonValue(entry.jobIndex) : QJsonValue();
        item[QStringLiteral("chosen")] = entry.chosen;
        list.append(item);
    }
    QJsonObject root;
    root[QStringLiteral("from")] = isoWithOffset(from);
    root[QStringLiteral("hours")] = hours;
    root[QStringLiteral("entries")] = list;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace

bool isCommandLineRequest(const QStringList &arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString name = arguments[i].section(QLatin1Char('='), 0, 0);
        if (kOwnOptions.contains(name) || name == kSendTestOption)
            return true;
    }
    return false;
}

CommandResult runAgendaCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption agenda(QStringLiteral("agenda"));
    const QCommandLineOption hours(QStringLiteral("hours"), QString(), QStringLiteral("N"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("F"));
    const QCommandLineOption at(QStringLiteral("at"), QString(), QStringLiteral("time"));
    const QCommandLineOption reminder(QStringLiteral("reminder"), QString(), QStringLiteral("M"));
    const QCommandLineOption job(QStringLiteral("job"), QString(), QStringLiteral("N"));
    const QCommandLineOption only(QStringLiteral("only"), QString(), QStringLiteral("kinds"));
    const QCommandLineOption help(QStringList{QStringLiteral("help"), QStringLiteral("h")});
    parser.addOptions({agenda, hours, format, at, reminder, job, only, help});

    if (!parser.parse(arguments)) {
        QStringList unknown;
        for (const QString &name : parser.unknownOptionNames())
            unknown << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        if (!unknown.isEmpty())
            return refuse(QStringLiteral("알 수 없는 옵션입니다: ") +
                          unknown.join(QStringLiteral(", ")));
        return refuse(QStringLiteral("옵션에 값이 필요합니다 (") + parser.errorText() +
                      QLatin1Char(')'));
    }
    if (parser.isSet(help)) {
        CommandResult result;
        result.out = helpText();
        return result;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("알 수 없는 인자입니다: ") +
                      parser.positionalArguments().join(QLatin1Char(' ')));
    if (!parser.isSet(agenda))
        return refuse(QStringLiteral("--hours, --format, --at, --reminder, --job, --only 는 "
                                     "--agenda 와 함께 씁니다."));
    for (const QCommandLineOption &option : {hours, format, at, reminder, job, only})
        if (parser.values(option).size() > 1)
            return refuse(QStringLiteral("옵션을 두 번 주었습니다: --") + option.names().first());

    int span = kDefaultHours;
    if (parser.isSet(hours) && !readNumber(parser.value(hours), 1, kMaxHours, &span))
        return refuse(QStringLiteral("--hours 는 1부터 168까지의 정수입니다: ") +
                      parser.value(hours));

    const QString kind = parser.isSet(format) ? parser.value(format) : QStringLiteral("text");
    if (kind != QLatin1String("text") && kind != QLatin1String("json") &&
        kind != QLatin1String("ics"))
        return refuse(QStringLiteral("--format 은 text, json, ics 중 하나입니다: ") + kind);

    int alarm = kDefaultReminder;
    if (parser.isSet(reminder) &&
        !readNumber(parser.value(reminder), kNoReminder, kMaxReminderMinutes, &alarm))
        return refuse(QStringLiteral("--reminder 는 -1부터 1440까지의 정수입니다: ") +
                      parser.value(reminder));

    unsigned filter = AgendaEverything;
    if (parser.isSet(only)) {
        filter = 0;
        for (const QString &name : parser.value(only).split(QLatin1Char(','))) {
            const unsigned group = filterGroup(name.trimmed());
            if (group == 0)
                return refuse(QStringLiteral("--only 에 모르는 종류가 있습니다: ") +
                              name.trimmed());
            filter |= group;
        }
        if (filter & AgendaChosenJobOnly)
            filter |= AgendaJobs;
    }

    QDateTime from = Clock::now();
    if (parser.isSet(at)) {
        const QString text = parser.value(at).trimmed();
        const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
        if (text.size() != 19 || text.at(10) != QLatin1Char(' ') || !date.isValid() ||
            !time.isValid())
            return refuse(QStringLiteral("--at 은 \"YYYY-MM-DD HH:MM:SS\" 형식입니다: ") + text);
        from = Clock::at(date, time);
        // A wall-clock time skipped by a daylight-saving change would silently become another.
        if (!from.isValid() || from.date() != date || from.time() != time)
            return refuse(QStringLiteral("이 시간대에 없는 시각입니다: ") + text);
    }
    from = from.addMSecs(-from.time().msec());

    ScheduleTables tables;
    // The file the window would read: the same folders, in the same order.
    const SequenceFailure failure =
        loadSequenceFile(locateDataFile(QString::fromLatin1(kSequenceFileName)), tables);
    if (failure != SequenceFailure::None) {
        CommandResult result;
        result.status = 1;
        result.err =
            (QStringLiteral("OrvaneTimer: ") + sequenceFailureText(failure) + QLatin1Char('\n'))
                .toUtf8();
        return result;
    }

    int chosen = 0;
    if (parser.isSet(job)) {
        if (!readNumber(parser.value(job), 1, int(tables.arbeitSequence.size()), &chosen))
            return refuse(QStringLiteral("--job 은 1부터 %1까지의 정수입니다: ")
                              .arg(tables.arbeitSequence.size()) +
                          parser.value(job));
        --chosen;
    } else {
        chosen = storedJobChoice();
    }

    const QList<AgendaEntry> entries =
        buildAgenda(tables, from, qint64(span) * 3600, chosen, filter);
    CommandResult result;
    if (kind == QLatin1String("json"))
        result.out = asJson(entries, from, span);
    else if (kind == QLatin1String("ics"))
        result.out = agendaToICalendar(entries, alarm, QDateTime::currentDateTimeUtc());
    else
        result.out = asText(entries, from, span);
    return result;
}

int runCommandLine(const QStringList &arguments)
{
    setFolderPlaces(currentFolderPlaces());
    const CommandResult result = arguments.contains(kSendTestOption)
                                     ? runSendTestCommand(settingsFilePath())
                                     : runAgendaCommand(arguments);
    prepareStandardStreams();
    std::fwrite(result.out.constData(), 1, size_t(result.out.size()), stdout);
    std::fwrite(result.err.constData(), 1, size_t(result.err.size()), stderr);
    std::fflush(stdout);
    return result.status;
}
