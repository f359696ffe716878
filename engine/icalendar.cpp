/*
 * Builds an iCalendar document as raw bytes from agenda entries: a calendar header, one VEVENT per
 * entry and, where the reminder rule allows, a VALARM inside it. Free text is escaped as a
 * QString, then encoded to UTF-8 and folded, so the fold counts real octets and sees the escapes.
 * Fixed ASCII lines are written directly with their CRLF, because they never reach the fold limit.
 * Each event's UID is built from its instant, its kind key and its job index.
 */
#include "engine/icalendar.h"

#include <QCoreApplication>
#include <QTimeZone>

#include <algorithm>

namespace
{

// The RFC 5545 line limit in octets, not counting the CRLF.
constexpr int kMaxLineOctets = 75;

QByteArray utcStamp(const QDateTime &t)
{
    // Converting to UTC first makes the trailing 'Z' true: 18:00 in a UTC+9 zone is written as
    // ...T090000Z.
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")).toLatin1();
}

QByteArray property(const char *name, const QString &text)
{
    // Escaping has to come before folding, or the fold could separate a backslash from the
    // character it escapes.
    return foldContentLine(QByteArray(name) + ':' + escapeCalendarText(text).toUtf8());
}

QByteArray trigger(int minutes)
{
    // Zero minutes is a reminder at the event itself; otherwise it is a negative duration before
    // DTSTART, so 15 gives "-PT15M".
    if (minutes == 0)
        return QByteArrayLiteral("PT0S");
    return "-PT" + QByteArray::number(minutes) + 'M';
}

QString description(const AgendaEntry &entry)
{
    // The detail text is added only for weekday changes, and the chosen-job line only for entries
    // marked chosen.
    QString text = QStringLiteral("Velde ") + agendaVeldeTime(entry);
    if (entry.kind == AgendaKind::WeekdayChanges && !entry.detail.isEmpty())
        text += QLatin1Char('\n') + entry.detail;
    if (entry.chosen)
        text += QLatin1Char('\n') + QCoreApplication::translate("Agenda", "선택한 아르바이트");
    return text;
}

} // namespace

QString escapeCalendarText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // These are the only characters escaped with a backslash; colons and double quotes pass
        // through unchanged.
        if (c == QLatin1Char('\\') || c == QLatin1Char(';') || c == QLatin1Char(',')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\r')) {
            // CRLF and a lone CR are one line break each.
            out += QStringLiteral("\\n");
            // The LF of a CRLF is consumed here, so "a\r\nb" becomes "a\nb" with one break rather
            // than two.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            // Other control characters are not allowed in a TEXT value.
            continue;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray foldContentLine(const QByteArray &line)
{
    QByteArray out;
    int lineStart = 0;
    int budget = kMaxLineOctets;
    // The first physical line may hold 75 octets, and each continuation 74 after its leading
    // blank. A 160-octet ASCII line becomes pieces of 75, 74 and 11 octets.
    while (line.size() - lineStart > budget) {
        // The loop condition guarantees that cut < line.size(), so line.at(cut) is in range.
        int cut = lineStart + budget;
        // Step back over UTF-8 continuation bytes so a character is never split.
        while (cut > lineStart && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(lineStart, cut - lineStart);
        out += "\r\n ";
        lineStart = cut;
        budget = kMaxLineOctets - 1; // the leading blank counts
    }
    // The remainder fits the budget. An empty input yields only the CRLF.
    out += line.mid(lineStart);
    out += "\r\n";
    return out;
}

QByteArray agendaToICalendar(const QList<AgendaEntry> &entries, int reminderMinutes,
                             const QDateTime &stamp, CalendarReminders reminders)
{
    QByteArray out;
    out += "BEGIN:VCALENDAR\r\n";
    out += "VERSION:2.0\r\n";
    // ORVANE_VERSION is concatenated as a string literal, so the line's length is not fixed and it
    // goes through the fold.
    out += foldContentLine("PRODID:-//Orvane Timer//Planner " ORVANE_VERSION "//KO");
    out += "CALSCALE:GREGORIAN\r\n";
    out += "METHOD:PUBLISH\r\n";
    out += property("X-WR-CALNAME", QCoreApplication::translate("Agenda", "Orvane 일정표"));

    const QByteArray dtstamp = utcStamp(stamp);
    // kNoReminder, or any negative value, turns off every alarm. std::min caps large values, so
    // 2000 becomes 1440.
    const bool remind = reminderMinutes >= 0;
    const int minutes = std::min(reminderMinutes, kMaxReminderMinutes);
    for (const AgendaEntry &entry : entries) {
        const QString title = agendaEntryTitle(entry);
        // The UID depends only on the entry's epoch second, kind key and job index, so
        // re-exporting the same entry gives the same UID; for example
        // "1000-jobStarts-2@orvane-timer".
        QByteArray uid = QByteArray::number(entry.at.toSecsSinceEpoch()) + '-' +
                         agendaKindKey(entry.kind).toLatin1();
        if (entry.jobIndex >= 0)
            uid += '-' + QByteArray::number(entry.jobIndex);
        out += "BEGIN:VEVENT\r\n";
        out += foldContentLine("UID:" + uid + "@orvane-timer");
        // Every event in one file shares the DTSTAMP taken from `stamp`.
        out += "DTSTAMP:" + dtstamp + "\r\n";
        // An instant: the event ends where it starts.
        out += "DTSTART:" + utcStamp(entry.at) + "\r\n";
        out += property("SUMMARY", title);
        out += property("DESCRIPTION", description(entry));
        out += property("CATEGORIES", agendaKindName(entry.kind));
        // TRANSPARENT keeps these events from marking the user as busy.
        out += "TRANSP:TRANSPARENT\r\n";
        const bool chosenStart = entry.kind == AgendaKind::JobStarts && entry.chosen;
        // In ChosenJobStarts mode only starts of the chosen job get an alarm, and with remind
        // false no event gets one.
        if (remind && (reminders == CalendarReminders::Every || chosenStart)) {
            out += "BEGIN:VALARM\r\n";
            out += "ACTION:DISPLAY\r\n";
            out += property("DESCRIPTION", title);
            out += "TRIGGER:" + trigger(minutes) + "\r\n";
            out += "END:VALARM\r\n";
        }
        out += "END:VEVENT\r\n";
    }
    out += "END:VCALENDAR\r\n";
    return out;
}
