/*
 * Turns a parsed command line into output bytes and an exit status, and opens no window.
 * runCommandLine parses the arguments and answerCommandLine dispatches on the action. For the
 * agenda, runAgendaCommand loads the schedule tables through GameData, settles which job counts as
 * chosen, builds the entries and renders them as text, JSON or iCalendar. Status 1 means the
 * schedule failed to load and 2 a refused argument. Nothing reaches the console until
 * runCommandLine writes both streams at the end.
 */
#include "app/agendacommand.h"

#include "app/consoleoutput.h"
#include "app/sendtestcommand.h"
#include "data/gamedata.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/agenda.h"
#include "engine/clock.h"
#include "engine/icalendar.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace
{

const char *const kTimeFormat = "yyyy-MM-dd HH:mm:ss";

// "+09:00" included, whatever kind of date-time it is.
QString isoWithOffset(const QDateTime &t)
{
    // Converting to the value's own offset gives a fixed-offset date-time for the same instant, so
    // ISODate always writes the offset, which it leaves out for plain local time.
    return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate);
}

// The saved job index, read from the current settings file or, when that path names no plain file,
// from the earlier one. A missing, oversized or unreadable file gives the key's fallback instead.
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

// A header with the start time and the hour count (plural through %n), then one line per entry:
// date and time, Velde time, countdown from `from` and title. For example, an entry 90 seconds
// after `from` gets agendaCountdown(90).
QByteArray asText(const QList<AgendaEntry> &entries, const QDateTime &from, int hours)
{
    QString text =
        QCoreApplication::translate("CommandLine", "Orvane 일정표: %1부터 %n시간\n", nullptr, hours)
            .arg(from.toString(QString::fromLatin1(kTimeFormat)));
    for (const AgendaEntry &entry : entries) {
        // Names come from Sequence.lua: an escape sequence in one must not reach the terminal.
        QString title = escapedForTerminal(agendaEntryTitle(entry));
        if (entry.chosen)
            title = QCoreApplication::translate("CommandLine", "%1 (선택)").arg(title);
        text += QCoreApplication::translate("CommandLine", "%1  Velde %2  %3 후  %4")
                    .arg(entry.at.toString(QStringLiteral("MM/dd HH:mm:ss")),
                         agendaVeldeTime(entry), agendaCountdown(from.secsTo(entry.at)), title) +
                QLatin1Char('\n');
    }
    // An empty agenda still prints the header, followed by a line saying there is no schedule.
    if (entries.isEmpty())
        text += QCoreApplication::translate("CommandLine", "일정이 없습니다.\n");
    return text.toUtf8();
}

// Titles are not escaped here: the JSON writer escapes control characters in strings itself.
// secondsUntil and countdown are measured from the same `from` as the text output.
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
        // jobIndex counts from 0 and a negative value means no job, written as null; index 0
        // becomes 1, the number --job takes for it.
        item[QStringLiteral("job")] =
            entry.jobIndex >= 0 ? QJsonValue(entry.jobIndex + 1) : QJsonValue(); // as --job counts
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

CommandResult runAgendaCommand(const AgendaRequest &request)
{
    // Milliseconds are dropped so printed times and countdowns agree at whole seconds; for
    // example, 12:00:00.750 becomes 12:00:00.
    QDateTime from = request.from.isValid() ? request.from : Clock::now();
    from = from.addMSecs(-from.time().msec());

    // The file the window would read, read as the window reads it.
    GameData data;
    const GameData::Load load = data.loadSchedule();
    // A load failure gives status 1 and the failure text on stderr only, with nothing on stdout.
    if (!load.ok) {
        CommandResult result;
        result.status = 1;
        result.err = (QStringLiteral("OrvaneTimer: ") + sequenceFailureText(load.failure) +
                      QLatin1Char('\n'))
                         .toUtf8();
        return result;
    }
    const ScheduleTables &tables = data.tables();

    // request.job is 0 when --job was not given, and then the stored choice applies. Otherwise it
    // counts from 1: --job 3 selects index 2. A number beyond the table is refused with status 2,
    // naming the table's size as the upper limit.
    int chosen = 0;
    if (request.job == 0) {
        chosen = storedJobChoice();
    } else if (request.job <= tables.arbeitSequence.size()) {
        chosen = request.job - 1;
    } else {
        CommandResult result;
        result.status = 2;
        result.err = commandLineRefusal(jobOutOfRange(QString::number(request.job),
                                                      int(tables.arbeitSequence.size())))
                         .toUtf8();
        return result;
    }

    const QList<AgendaEntry> entries =
        buildAgenda(tables, from, qint64(request.hours) * 3600, chosen, request.kinds);
    CommandResult result;
    switch (request.format) {
    case AgendaFormat::Json:
        result.out = asJson(entries, from, request.hours);
        break;
    case AgendaFormat::Calendar:
        result.out =
            agendaToICalendar(entries, request.reminderMinutes, QDateTime::currentDateTimeUtc());
        break;
    case AgendaFormat::Text:
        result.out = asText(entries, from, request.hours);
        break;
    }
    return result;
}

CommandResult answerCommandLine(const CommandLine &line)
{
    // Version, help and refusals fill result here. StartTimer leaves it at status 0 with no
    // output.
    CommandResult result;
    switch (line.action) {
    case CommandLineAction::Agenda:
        return runAgendaCommand(line.agenda);
    case CommandLineAction::SendTest:
        return runSendTestCommand(settingsFilePath());
    case CommandLineAction::Version:
        result.out = commandLineVersion().toUtf8();
        break;
    case CommandLineAction::Help:
        result.out = commandLineHelp().toUtf8();
        break;
    case CommandLineAction::Refuse:
        result.status = 2;
        result.err = commandLineRefusal(line.refusal).toUtf8();
        break;
    case CommandLineAction::StartTimer:
        break;
    }
    return result;
}

int runCommandLine(const QStringList &arguments)
{
    // Parsing, answering and writing happen in this order, with output written once, after the
    // whole answer is known.
    const CommandResult result = answerCommandLine(parseCommandLine(arguments));
    const ConsoleOutput console;
    console.write(result.out, result.err);
    return result.status;
}
