#pragma once

#include "engine/agenda.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>

// The agenda as an iCalendar file (RFC 5545) that calendar programs import: one event per entry,
// at its instant in UTC, with a reminder the chosen number of minutes before it.

constexpr int kNoReminder = -1;
constexpr int kMaxReminderMinutes = 24 * 60;

// Which events carry the reminder: every one, or only the starts of the job chosen in the
// selector (a calendar that rings hundreds of times a day is one nobody keeps).
enum class CalendarReminders { Every, ChosenJobStarts };

// reminderMinutes: 0..kMaxReminderMinutes, or kNoReminder for events without a reminder; `stamp`
// is when the file is made. Lines end in CRLF and are folded at 75 octets, never inside a
// character; texts are escaped. Each event keeps its UID from export to export, so importing a
// newer file updates the events instead of doubling them.
QByteArray agendaToICalendar(const QList<AgendaEntry> &entries, int reminderMinutes,
                             const QDateTime &stamp,
                             CalendarReminders reminders = CalendarReminders::Every);

// One content line folded as the format wants it: at most 75 octets a line, continued after
// CRLF and a blank; the result ends in CRLF.
QByteArray foldContentLine(const QByteArray &line);
// TEXT value escaping: backslash, semicolon, comma and line breaks.
QString escapeCalendarText(const QString &text);
