#pragma once

#include "data/noticesettings.h"
#include "data/scheduletables.h"
#include "engine/agenda.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Everything that raises a notice. The first three are the timer's own and always on; the rest
// are the player's choices. Within one second notices come in this order.
enum class NoticeKind {
    Transformation30, // Velde 05:30
    Transformation10, // Velde 05:50
    JobStart,
    JobLead,
    GateOpenLead,
    GateCloseLead,
    DorrikLead,
    Weather,
};

struct Notice {
    NoticeKind kind = NoticeKind::Transformation30;
    QString text;
    // The epoch second of what is announced (the weather clock's for weather, the corrected
    // clock's otherwise) and, for weather, region id * 4 + weather type: together with the kind
    // they tell one notice from another, however many seconds it falls due in.
    qint64 eventAt = 0;
    int subject = 0;
    // Seconds from the asked instant to the second the notice falls due.
    int secondsAway = 0;
    // Seconds from the second the notice falls due to its event.
    int secondsBefore = 0;

    bool isSameNotice(const Notice &other) const
    {
        return kind == other.kind && eventAt == other.eventAt && subject == other.subject;
    }
};

// A stable name for scripts and remote notices: the agenda's key of the event announced
// ("transformation", "jobStarts", "moongateOpens" ...), or "weather".
QString noticeKindKey(NoticeKind kind);

// A notice of the player's own before an event of the agenda: a new kind is its NoticeKind, one
// row here with its text, and its choice in NoticeChoices with its two settings keys.
struct LeadNoticeRow {
    NoticeKind kind;
    LeadNotice NoticeChoices::*choice;
    const char *name;  // the settings window's object names: <name>Check, <name>Spin
    const char *label; // the settings window's row, untranslated (context "Notices")
    AgendaKind event;
    // The notice's text `minutes` before `event`; empty for none.
    QString (*text)(const AgendaEntry &event, int minutes);
};
const QList<LeadNoticeRow> &leadNoticeRows();

// The instant asked about, in whole seconds on both clocks.
struct NoticeMoment {
    QDateTime realTime;   // the corrected clock in the player's zone, as the rows read it
    QDateTime weatherNow; // the computer's own clock in its zone; weather times are shown in it
};

// What the notices are about.
struct NoticeData {
    const ScheduleTables *tables = nullptr;
    int jobIndex = -1;       // the selector's index; one outside the list announces no job
    QStringList regionNames; // region id i + 1 is entry i
    // The weather type (0 clear .. 3 thunder) of a region in the slot starting at slotStart.
    std::function<int(int regionId, qint64 slotStart)> weatherType;
};

// The notices falling due in the seconds [from, to) after the instant (negative: before it),
// earliest first; each falls due a fixed number of seconds before an event of buildAgenda() or a
// weather change. The timer's own come in their seconds with their texts; the transformation
// notices in the two seconds of their Velde minute, everything else in one.
QList<Notice> noticesWithin(const NoticeMoment &moment, const NoticeData &data,
                            const NoticeChoices &choices, int from, int to);

// The notices due at the instant itself.
inline QList<Notice> noticesAt(const NoticeMoment &moment, const NoticeData &data,
                               const NoticeChoices &choices)
{
    return noticesWithin(moment, data, choices, 0, 1);
}

// The moment `seconds` later, on both clocks.
NoticeMoment momentAfter(const NoticeMoment &moment, qint64 seconds);

// How far the tray looks ahead for the next notice: one Velde day always holds a transformation
// notice, plus the longest weather lead.
constexpr int kNextNoticeHorizon = 2160 + 60 * kMaxWeatherLeadMinutes;

// The next notice after the instant, as the tray and the compact bar name it: the earliest one
// falling due from the next second on, within kNextNoticeHorizon, that `isNoNews` does not pass
// over (the second half of a notice given at the instant). Its secondsAway tells when.
std::optional<Notice> nextNotice(const NoticeMoment &moment, const NoticeData &data,
                                 const NoticeChoices &choices,
                                 const std::function<bool(const Notice &)> &isNoNews = {});
