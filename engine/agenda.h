#pragma once

#include "data/scheduletables.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What comes in the next hours, as the rows of the timer would count it down: every moongate
// opening and closing, each transformation time, each job's start and end, Dorrik's moves and each
// weekday change at real midnight. This is the one list of coming events: the planner, --agenda,
// the notices and the tray's next notice all take their instants from buildAgenda().

enum class AgendaKind {
    WeekdayChanges,
    DorrikMoves,
    MoongateCloses,
    Transformation,
    MoongateOpens,
    JobEnds,
    JobStarts,
};

// Groups of kinds a player filters by.
enum AgendaFilter : unsigned {
    AgendaMoongate = 1u << 0,
    AgendaTransformation = 1u << 1,
    AgendaJobs = 1u << 2,
    AgendaChosenJobOnly = 1u << 3, // with AgendaJobs: only the chosen job
    AgendaDorrik = 1u << 4,
    AgendaWeekday = 1u << 5,
    AgendaEverything =
        AgendaMoongate | AgendaTransformation | AgendaJobs | AgendaDorrik | AgendaWeekday,
};

struct AgendaEntry {
    AgendaKind kind = AgendaKind::Transformation;
    // The real instant at which the row's countdown reads 00:00, in the zone of the agenda's
    // start; whole seconds.
    QDateTime at;
    // The Velde second of the day at that instant.
    quint32 gameSeconds = 0;
    // The destination, the job, where Dorrik goes, or the weekday's effect.
    QString subject;
    // Where Dorrik came from, the weekday's effect text; may be empty.
    QString detail;
    // For jobs: the index in the job list, and whether it is the one chosen in the selector.
    int jobIndex = -1;
    bool chosen = false;
};

// The longest span an agenda covers: a week.
constexpr qint64 kAgendaMaxSeconds = 7 * 24 * 3600;

// The entries from `from` (its seconds truncated; an entry due in that very second is included)
// up to but not including `from` + `seconds`, in time order. `from` is the corrected clock in the
// player's zone, as the rows read it; `chosenJob` is the selector's index (one outside the list
// counts as the first job, as the row does). `seconds` is clamped to 0..kAgendaMaxSeconds.
QList<AgendaEntry> buildAgenda(const ScheduleTables &tables, const QDateTime &from, qint64 seconds,
                               int chosenJob, unsigned filter = AgendaEverything);

// "문게이트 열림", "변신 시간", "아르바이트 시작" ...
QString agendaKindName(AgendaKind kind);
// A stable key for scripts: "moongateOpens", "jobStarts" ...
QString agendaKindKey(AgendaKind kind);
// The filter group a kind belongs to.
AgendaFilter agendaKindGroup(AgendaKind kind);
// The one line a calendar or a list shows: "문게이트 열림: 은모래항", "빵집 아르바이트 시작".
QString agendaEntryTitle(const AgendaEntry &entry);
// The seconds the entry's row counts down at `now`: from the whole second `now` falls in, as the
// main window's rows count, so a list and a row read at one instant show the same second.
qint64 agendaSecondsLeft(const AgendaEntry &entry, const QDateTime &now);
// "HH:MM" of Velde time at the entry.
QString agendaVeldeTime(const AgendaEntry &entry);
// A countdown of any length: "hh:mm:ss" with the hours in full (30:00:00); "00:00:00" for none.
QString agendaCountdown(qint64 seconds);
