/*
 * Parses the program's arguments into a CommandLine: an action and, for --agenda, an
 * AgendaRequest. kOptions is the one table that drives parser registration, the usage and help
 * texts and the checks, and each row either selects an action or tunes one. parseCommandLine first
 * strips Qt's own options and hands the rest to QCommandLineParser. It answers help and version
 * before anything else, then refuses stray arguments, tuning options without their action,
 * repeated options and bad values, and finally fills the request. Each refusal carries a message
 * for the player, with typed text escaped for the terminal.
 */
#include "app/commandline.h"

#include "engine/agenda.h"
#include "engine/clock.h"
#include "engine/icalendar.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <optional>

// With QtWarningMsg as the default level, the debug line logged by refused appears only when
// logging rules enable it.
Q_LOGGING_CATEGORY(lcCommandLine, "orvane.commandline", QtWarningMsg)

namespace
{

enum class Option { Agenda, Hours, Format, At, Reminder, Only, Job, SendTest, Version, Help };

enum class Value {
    None,   // a switch
    Number, // an integer from low to high (high 0: no upper limit here), fallback when not given
    OneOf,  // one of the option's choices
    SomeOf, // choices separated by commas
    Time,   // "YYYY-MM-DD HH:MM:SS" of a year from low to high
};

// An option either asks for an action by itself, or tunes the action it names.
enum class Role { Selects, Tunes };

// One row per option. For Number rows, low, high and fallback bound and default the value; for
// Time rows, low and high are the first and last year.
struct OptionRow {
    Option option;
    const char *name;
    char shortName; // 0: none
    Role role;
    CommandLineAction action;
    Value value;
    const char *valueName;
    // Lines of the help text. A number's %1, %2 and %3 are its low, high and fallback; a time's
    // %1 and %2 its first and last year; a choice's %1 its choices.
    const char *help;
    int low = 0;
    int high = 0;
    int fallback = 0;
};

// Adding an option is adding a row (and handling what it asks for).
const OptionRow kOptions[] = {
    {Option::Agenda, "agenda", 0, Role::Selects, CommandLineAction::Agenda, Value::None, nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "타이머 창이 읽는 Sequence.lua(작업 폴더부터\n"
                                      "찾습니다)로 앞으로의 일정(문게이트 열림과 닫힘,\n"
                                      "변신 시간, 아르바이트 시작과 종료, Dorrik 이동,\n"
                                      "요일 변경)을 출력하고 끝납니다. 창을 열지 않고\n"
                                      "아무 파일도 쓰지 않습니다.")},
    {Option::Hours, "hours", 0, Role::Tunes, CommandLineAction::Agenda, Value::Number, "N",
     QT_TRANSLATE_NOOP("CommandLine", "앞으로 N시간 (%1~%2, 기본 %3)."), 1,
     int(kAgendaMaxSeconds / 3600), 6},
    {Option::Format, "format", 0, Role::Tunes, CommandLineAction::Agenda, Value::OneOf, "FORMAT",
     QT_TRANSLATE_NOOP("CommandLine", "출력 형식: %1 (기본 text). ics 는 iCalendar\n"
                                      "달력 파일입니다. text 는 이름 속의 제어 문자를\n"
                                      "\\x1b 처럼 적습니다.")},
    {Option::At, "at", 0, Role::Tunes, CommandLineAction::Agenda, Value::Time, "TIME",
     QT_TRANSLATE_NOOP("CommandLine", "이 시각(\"YYYY-MM-DD HH:MM:SS\", 이 컴퓨터의\n"
                                      "시간대)부터 계산합니다 (%1년부터 %2년까지).\n"
                                      "기본은 지금."),
     1970, 9000},
    {Option::Reminder, "reminder", 0, Role::Tunes, CommandLineAction::Agenda, Value::Number, "M",
     QT_TRANSLATE_NOOP("CommandLine", "ics 의 알림: 일정 M분 전 (%1~%2, 기본 %3,\n"
                                      "%1 은 알림 없음)."),
     kNoReminder, kMaxReminderMinutes, 5},
    {Option::Only, "only", 0, Role::Tunes, CommandLineAction::Agenda, Value::SomeOf, "KINDS",
     QT_TRANSLATE_NOOP("CommandLine", "쉼표로 나눈 이 종류만 (chosen-job 은 선택한\n"
                                      "아르바이트만):\n"
                                      "%1")},
    {Option::Job, "job", 0, Role::Tunes, CommandLineAction::Agenda, Value::Number, "N",
     QT_TRANSLATE_NOOP("CommandLine", "N번째(%1부터) 아르바이트를 선택한 것으로 표시합니다.\n"
                                      "기본은 타이머에서 고른 아르바이트."),
     1, 0, 0},
    {Option::SendTest, "send-test", 0, Role::Selects, CommandLineAction::SendTest, Value::None,
     nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "설정 파일의 원격 알림 주소마다 시험 알림을 보내고,\n"
                                      "어떻게 되었는지 한 줄씩 출력하고 끝납니다. 모두\n"
                                      "받으면 0, 하나라도 못 받았거나 주소가 없으면 1.")},
    {Option::Version, "version", 'v', Role::Selects, CommandLineAction::Version, Value::None,
     nullptr, QT_TRANSLATE_NOOP("CommandLine", "판 번호를 출력하고 끝납니다.")},
    {Option::Help, "help", 'h', Role::Selects, CommandLineAction::Help, Value::None, nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "이 도움말을 출력하고 끝납니다.")},
};

// The values of --format and of --only.
const std::pair<const char *, AgendaFormat> kFormats[] = {
    {"text", AgendaFormat::Text}, {"json", AgendaFormat::Json}, {"ics", AgendaFormat::Calendar}};
// Bit flags that --only ORs together. choicesOf lists names in table order, so an index into those
// names is also an index into this table.
const std::pair<const char *, unsigned> kAgendaKinds[] = {
    {"moongate", AgendaMoongate}, {"transformation", AgendaTransformation},
    {"jobs", AgendaJobs},         {"chosen-job", AgendaChosenJobOnly},
    {"dorrik", AgendaDorrik},     {"weekday", AgendaWeekday}};

// Qt's own options, which the toolkit takes out of the command line itself: those with a value,
// given as "-name value" or "-name=value", and the switches. One or two dashes, as Qt reads them.
const char *const kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
// These take no value and are dropped only when typed with no "=value".
const char *const kToolkitSwitches[] = {"reverse", "widgetcount"};

// The usage lines: each after "사용법: " or as many spaces, and within 80 columns.
constexpr int kSynopsisIndent = 8;
// The wrap limit in synopsis counts the "사용법: " prefix as kSynopsisIndent columns.
constexpr int kSynopsisWidth = 80;

// A linear search. Every Option value has a row in kOptions, so the loop always returns.
const OptionRow &rowOf(Option option)
{
    for (const OptionRow &row : kOptions)
        if (row.option == option)
            return row;
    Q_UNREACHABLE();
}

QString longName(const OptionRow &row)
{
    return QStringLiteral("--") + QString::fromLatin1(row.name);
}

template <typename Table> QStringList namesOf(const Table &table)
{
    QStringList names;
    for (const auto &entry : table)
        names << QString::fromLatin1(entry.first);
    return names;
}

QStringList choicesOf(const OptionRow &row)
{
    // Only the Format and Only rows ask for choices: Format gets the format names and every other
    // row the kind names.
    return row.option == Option::Format ? namesOf(kFormats) : namesOf(kAgendaKinds);
}

template <typename Table> bool contains(const Table &table, const QString &name)
{
    for (const char *entry : table)
        if (name == QLatin1String(entry))
            return true;
    return false;
}

// The arguments without Qt's own options and their values.
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    // The program name, anything after "--" and any argument without a leading dash stay, and "--"
    // itself stays too. A value option written without '=' also drops the next argument. For
    // example, OrvaneTimer -platform offscreen --agenda keeps OrvaneTimer --agenda.
    QStringList own;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        optionsEnded = optionsEnded || argument == QLatin1String("--");
        if (i == 0 || optionsEnded || !argument.startsWith(QLatin1Char('-'))) {
            own << argument;
            continue;
        }
        const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const QString name = word.section(QLatin1Char('='), 0, 0);
        if (contains(kToolkitValueOptions, name)) {
            if (!word.contains(QLatin1Char('=')))
                ++i; // its value
        } else if (!contains(kToolkitSwitches, word)) {
            own << argument;
        }
    }
    return own;
}

// One line for the bare program, then one per selecting option followed by its tuning options in
// brackets.
QString synopsis()
{
    const QString program = QStringLiteral("OrvaneTimer");
    QStringList lines{program};
    for (const OptionRow &action : kOptions) {
        if (action.role != Role::Selects)
            continue;
        QString line = program + QLatin1Char(' ') + longName(action);
        // Continued under the first option, lines fit a terminal of 80 columns.
        const qsizetype indent = kSynopsisIndent + line.size() + 1;
        // Starting at -kSynopsisIndent makes line.size() - lineStart the screen column, prefix
        // included. After a wrap it is reset so the new line's column starts at the indent.
        qsizetype lineStart = -kSynopsisIndent;
        for (const OptionRow &row : kOptions) {
            if (row.role != Role::Tunes || row.action != action.action)
                continue;
            const QString part =
                row.valueName ? QStringLiteral("[%1 %2]").arg(longName(row),
                                                              QString::fromLatin1(row.valueName))
                              : QStringLiteral("[%1]").arg(longName(row));
            // A part that would reach column 80 moves to a new line.
            if (line.size() - lineStart + part.size() >= kSynopsisWidth) {
                line += QStringLiteral("\n") + QString(indent, QLatin1Char(' '));
                lineStart = line.size() - indent;
            } else {
                line += QLatin1Char(' ');
            }
            line += part;
        }
        lines << line;
    }
    // Joined lines are indented by the prefix width, so every usage line starts in the same
    // column.
    return QCoreApplication::translate("CommandLine", "사용법: ") +
           lines.join(QLatin1Char('\n') + QString(kSynopsisIndent, QLatin1Char(' '))) +
           QLatin1Char('\n');
}

QString helpOf(const OptionRow &row)
{
    // Placeholders are replaced rather than filled with arg, so a text may leave some out or
    // repeat one. The Job text uses only %1, and the Reminder text uses %1 twice.
    QString text = QCoreApplication::translate("CommandLine", row.help);
    // Each placeholder where the text has it: not every number's text names all three.
    const auto fill = [&text](const QStringList &values) {
        for (qsizetype i = 0; i < values.size(); ++i)
            text.replace(QStringLiteral("%") + QString::number(i + 1), values[i]);
    };
    switch (row.value) {
    case Value::Number:
        fill({QString::number(row.low), QString::number(row.high), QString::number(row.fallback)});
        break;
    case Value::Time:
        fill({QString::number(row.low), QString::number(row.high)});
        break;
    case Value::OneOf:
    case Value::SomeOf:
        fill({choicesOf(row).join(QStringLiteral(", "))});
        break;
    case Value::None:
        break;
    }
    return text;
}

CommandLine refused(const QString &why)
{
    qCDebug(lcCommandLine).noquote() << "refused:" << why;
    CommandLine line;
    line.action = CommandLineAction::Refuse;
    line.refusal = why;
    return line;
}

// The upper limit is a parameter so jobOutOfRange can pass the table size. 0 words the range as
// "at least low".
QString numberRefusal(const OptionRow &row, int high, const QString &typed)
{
    const QString range =
        high > 0 ? QCoreApplication::translate("CommandLine", "%1부터 %2까지의 정수")
                       .arg(row.low)
                       .arg(high)
                 : QCoreApplication::translate("CommandLine", "%1 이상의 정수").arg(row.low);
    return QCoreApplication::translate("CommandLine", "%1 의 값은 %2입니다: %3")
        .arg(longName(row), range, escapedForTerminal(typed));
}

// The first argument that named an option the parser does not know, as it was typed.
QString firstUnknown(const QStringList &arguments, const QStringList &unknownNames)
{
    // A two-dash argument is matched by its name before '='. A one-dash argument is checked letter
    // by letter, because the parser reports each of its letters as an option. When nothing
    // matches, the first unknown name reported is used.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) {
            if (unknownNames.contains(argument.mid(2).section(QLatin1Char('='), 0, 0)))
                return argument;
        } else if (argument.startsWith(QLatin1Char('-'))) {
            // "-agenda" reads as the one-letter options a, g, e, ...
            for (const QChar letter : argument.mid(1).section(QLatin1Char('='), 0, 0))
                if (unknownNames.contains(QString(letter)))
                    return argument;
        }
    }
    return unknownNames.value(0);
}

QString unknownOption(const QStringList &arguments, const QStringList &unknownNames)
{
    const QString typed = firstUnknown(arguments, unknownNames);
    // One dash where two were meant.
    const QString word = typed.mid(1).section(QLatin1Char('='), 0, 0);
    for (const OptionRow &row : kOptions)
        if (!typed.startsWith(QLatin1String("--")) && word == QLatin1String(row.name))
            return QCoreApplication::translate("CommandLine",
                                               "알 수 없는 옵션입니다: %1 (빼기 두 개: %2)")
                .arg(escapedForTerminal(typed), longName(row));
    return QCoreApplication::translate("CommandLine", "알 수 없는 옵션입니다: %1")
        .arg(escapedForTerminal(typed));
}

// A value missing after an option that takes one, or given to a switch. The parser names the
// option between quotes.
QString valueMistake(const QString &parserError)
{
    // The option is taken from between the first pair of single quotes and stripped of its dashes.
    // A known row with a value name needed a value, any other known row takes none. An unmatched
    // text is passed on as the parser wrote it.
    const QString typed = parserError.section(QLatin1Char('\''), 1, 1);
    const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const OptionRow &row : kOptions)
        if (name == QLatin1String(row.name) || (name.size() == 1 && name.at(0) == row.shortName))
            return row.valueName
                       ? QCoreApplication::translate("CommandLine", "%1 뒤에 값이 필요합니다.")
                             .arg(typed)
                       : QCoreApplication::translate("CommandLine", "%1 에는 값을 주지 않습니다.")
                             .arg(typed);
    return parserError;
}

// The value of a time option, or the reason it is refused.
std::optional<QDateTime> readTime(const OptionRow &row, const QString &typed, QString *why)
{
    // The trimmed text must be exactly 19 characters with a space at index 10. The date and the
    // time are parsed from their own slices.
    const QString text = typed.trimmed();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    if (text.size() != 19 || text.at(10) != QLatin1Char(' ') || !date.isValid() ||
        !time.isValid()) {
        *why = QCoreApplication::translate("CommandLine",
                                           "%1 의 값은 \"YYYY-MM-DD HH:MM:SS\" 형식입니다: %2")
                   .arg(longName(row), escapedForTerminal(text));
        return std::nullopt;
    }
    // Outside these years a calendar or a JSON time would need more than four digits.
    if (date.year() < row.low || date.year() > row.high) {
        *why = QCoreApplication::translate("CommandLine",
                                           "%1 의 값은 %2년부터 %3년까지의 시각입니다: %4")
                   .arg(longName(row))
                   .arg(row.low)
                   .arg(row.high)
                   .arg(text);
        return std::nullopt;
    }
    // A wall-clock time that the local time zone skips comes back with a different date or time,
    // which the comparison catches; for example, 02:30 on a night the clock jumps from 02:00 to
    // 03:00.
    const QDateTime from = Clock::at(date, time);
    // A wall-clock time skipped by a daylight-saving change would silently become another.
    if (!from.isValid() || from.date() != date || from.time() != time) {
        *why =
            QCoreApplication::translate("CommandLine", "이 시간대에 없는 시각입니다: %1").arg(text);
        return std::nullopt;
    }
    return from;
}

} // namespace

// Characters below 0x20, DEL and the C1 range 0x80–0x9f are written as two lowercase hex digits:
// ESC becomes \x1b and a tab \x09. Every other character is kept.
QString escapedForTerminal(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code <= 0x9f))
            safe += QStringLiteral("\\x%1").arg(uint(code), 2, 16, QLatin1Char('0'));
        else
            safe += c;
    }
    return safe;
}

CommandLine parseCommandLine(const QStringList &arguments)
{
    const QStringList own = withoutToolkitOptions(arguments);
    // With only the program name left, the default CommandLine is returned, and the parser is
    // never built.
    if (own.size() <= 1)
        return {};

    QCommandLineParser parser;
    // Every row is registered with its long name and any short name. A value name makes the option
    // take a value.
    for (const OptionRow &row : kOptions) {
        QStringList names{QString::fromLatin1(row.name)};
        if (row.shortName)
            names << QString(QLatin1Char(row.shortName));
        QCommandLineOption option(names);
        if (row.valueName)
            option.setValueName(QString::fromLatin1(row.valueName));
        parser.addOption(option);
    }
    const auto isSet = [&parser](const OptionRow &row) {
        return parser.isSet(QString::fromLatin1(row.name));
    };

    // Unknown options are reported first; any other parse error is taken to be a missing or
    // unwanted value.
    if (!parser.parse(own)) {
        if (!parser.unknownOptionNames().isEmpty())
            return refused(unknownOption(own, parser.unknownOptionNames()));
        return refused(valueMistake(parser.errorText()));
    }
    // Help is checked before version, and both come before the positional and pairing checks, so
    // "--help extra" still prints the help.
    for (const Option first : {Option::Help, Option::Version})
        if (isSet(rowOf(first))) {
            CommandLine line;
            line.action = rowOf(first).action;
            return line;
        }
    if (!parser.positionalArguments().isEmpty())
        return refused(
            QCoreApplication::translate("CommandLine", "알 수 없는 인자입니다: %1")
                .arg(escapedForTerminal(parser.positionalArguments().join(QLatin1Char(' ')))));

    CommandLine line;
    // When several selecting options are set, the last one in table order wins.
    for (const OptionRow &row : kOptions)
        if (row.role == Role::Selects && isSet(row))
            line.action = row.action;
    // A tuning option set without its own action is refused, with all of that action's tuning
    // options and its selector named. For example, "--hours 3" alone names every agenda option and
    // --agenda. Every tuning row's action has a selecting row in kOptions, so find_if always finds
    // one.
    for (const OptionRow &row : kOptions) {
        if (row.role != Role::Tunes || !isSet(row) || row.action == line.action)
            continue;
        QStringList tuning;
        for (const OptionRow &other : kOptions)
            if (other.role == Role::Tunes && other.action == row.action)
                tuning << longName(other);
        const OptionRow &selector = *std::find_if(
            std::begin(kOptions), std::end(kOptions), [&row](const OptionRow &candidate) {
                return candidate.role == Role::Selects && candidate.action == row.action;
            });
        return refused(QCoreApplication::translate("CommandLine", "%1 는 %2 와 함께 씁니다.")
                           .arg(tuning.join(QStringLiteral(", ")), longName(selector)));
    }
    if (line.action != CommandLineAction::Agenda)
        return line;

    AgendaRequest &request = line.agenda;
    // Every kind by default; --only replaces the set.
    request.kinds = AgendaEverything;
    for (const OptionRow &row : kOptions) {
        if (row.value == Value::None)
            continue;
        const QStringList values = parser.values(QString::fromLatin1(row.name));
        // The parser returns one value per occurrence, so two occurrences are refused even when
        // they are equal.
        if (values.size() > 1)
            return refused(QCoreApplication::translate("CommandLine", "옵션을 두 번 주었습니다: %1")
                               .arg(longName(row)));
        // An unset Number option keeps its fallback: --hours defaults to 6 and --reminder to 5.
        int number = row.fallback;
        if (row.value == Value::Number && !values.isEmpty()) {
            bool ok = false;
            number = values[0].trimmed().toInt(&ok);
            // A high of 0 skips the upper check. For --job this means any value from 1 passes
            // here, and runAgendaCommand checks it against the job table.
            if (!ok || number < row.low || (row.high > 0 && number > row.high))
                return refused(numberRefusal(row, row.high, values[0]));
        }
        switch (row.option) {
        case Option::Hours:
            request.hours = number;
            break;
        case Option::Reminder:
            request.reminderMinutes = number;
            break;
        case Option::Job:
            // 0 records that --job was not given, which runAgendaCommand reads as "use the stored
            // choice".
            request.job = values.isEmpty() ? 0 : number;
            break;
        case Option::Format:
            if (values.isEmpty())
                break;
            if (!choicesOf(row).contains(values[0]))
                return refused(
                    QCoreApplication::translate("CommandLine", "%1 의 값은 %2 중 하나입니다: %3")
                        .arg(longName(row), choicesOf(row).join(QStringLiteral(", ")),
                             escapedForTerminal(values[0])));
            // The choice names and kFormats share their order, so the name's index selects the
            // format. Matching is case-sensitive.
            request.format = kFormats[choicesOf(row).indexOf(values[0])].second;
            break;
        case Option::Only:
            if (values.isEmpty())
                break;
            request.kinds = 0;
            // Each comma-separated piece is trimmed and must be a known kind: "moongate, dorrik"
            // gives the two flags ORed together.
            for (const QString &typed : values[0].split(QLatin1Char(','))) {
                const qsizetype at = choicesOf(row).indexOf(typed.trimmed());
                if (at < 0)
                    return refused(QCoreApplication::translate("CommandLine",
                                                               "%1 에 모르는 종류가 있습니다: %2")
                                       .arg(longName(row), escapedForTerminal(typed.trimmed())));
                request.kinds |= kAgendaKinds[at].second;
            }
            // chosen-job also sets the jobs flag, so "--only chosen-job" gives AgendaChosenJobOnly
            // | AgendaJobs.
            if (request.kinds & AgendaChosenJobOnly)
                request.kinds |= AgendaJobs;
            break;
        case Option::At:
            if (!values.isEmpty()) {
                QString why;
                const std::optional<QDateTime> from = readTime(row, values[0], &why);
                if (!from)
                    return refused(why);
                request.from = from->addMSecs(-from->time().msec());
            }
            break;
        case Option::Agenda:
        case Option::SendTest:
        case Option::Version:
        case Option::Help:
            break;
        }
    }
    return line;
}

QString commandLineHelp()
{
    QString text = synopsis();
    text += QLatin1Char('\n');
    text += QCoreApplication::translate(
        "CommandLine", "옵션 없이 시작하면 타이머 창을 엽니다. 이미 열려 있으면 그 창을 앞으로\n"
                       "가져옵니다.\n");
    text +=
        QLatin1Char('\n') + QCoreApplication::translate("CommandLine", "옵션:") + QLatin1Char('\n');
    // Names are padded to 20 columns. A longer lead gets two spaces instead, and later help lines
    // are indented by 20.
    constexpr int kColumn = 20;
    for (const OptionRow &row : kOptions) {
        QString names = longName(row);
        if (row.shortName)
            names = QStringLiteral("-%1, %2").arg(QLatin1Char(row.shortName)).arg(names);
        if (row.valueName)
            names += QLatin1Char(' ') + QString::fromLatin1(row.valueName);
        QString lead = QStringLiteral("  ") + names;
        lead = lead.size() < kColumn ? lead.leftJustified(kColumn) : lead + QStringLiteral("  ");
        const QStringList lines = helpOf(row).split(QLatin1Char('\n'));
        text += lead + lines.first() + QLatin1Char('\n');
        for (const QString &more : lines.mid(1))
            text += QString(kColumn, QLatin1Char(' ')) + more + QLatin1Char('\n');
    }
    text += QLatin1Char('\n');
    text += QCoreApplication::translate(
        "CommandLine",
        "Qt 의 옵션(-platform, -style 등)은 타이머 창에 그대로 전해집니다.\n"
        "종료 코드: 0 성공, 1 데이터 파일 오류(창을 열 때도), 2 잘못된 인자.\n"
        "--agenda 는 웹 시간 보정을 적용하지 않습니다: 이 컴퓨터의 시계를 따릅니다.\n");
    return text;
}

QString commandLineVersion()
{
    // The version text comes from the ORVANE_VERSION macro.
    return QStringLiteral("OrvaneTimer %1\n").arg(QStringLiteral(ORVANE_VERSION));
}

QString commandLineRefusal(const QString &why)
{
    // Every refusal is printed as the reason, then the usage lines, then a pointer to --help.
    return QStringLiteral("OrvaneTimer: ") + why + QLatin1Char('\n') + synopsis() +
           QCoreApplication::translate("CommandLine",
                                       "자세한 설명은 OrvaneTimer --help 로 볼 수 있습니다.\n");
}

QString jobOutOfRange(const QString &typed, int jobs)
{
    // Reuses the --job message with the table size as the upper limit: with 5 jobs, --job 7 is
    // refused as needing an integer from 1 to 5.
    return numberRefusal(rowOf(Option::Job), jobs, typed);
}
