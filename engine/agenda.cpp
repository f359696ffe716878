/*
 * Builds the agenda by simulating each row's countdown over real seconds. Each adder walks forward
 * from the first second, jumping straight to the next instant its row could read 00:00 instead of
 * stepping second by second, and appends an entry there. Every instant goes through instantAt(),
 * so an entry carries exactly the clock and Velde second a row would show. buildAgenda() runs the
 * adders the filter asks for into one list and sorts it; the remaining helpers turn an entry or
 * its kind into text.
 */
#include "engine/agenda.h"

#include "engine/gameclock.h"
#include "engine/jobboard.h"
#include "engine/rotations.h"
#include "engine/weekdayeffects.h"

#include <QCoreApplication>
#include <algorithm>

namespace
{

// The rows' inputs at one whole second: the corrected clock in the player's zone and the Velde
// second of the day derived from it, exactly as the refresh tick computes them.
struct Instant {
    qint64 secs = 0;
    QDateTime local;
    quint32 gameSeconds = 0;
};

// Offset 0 because `zoneOf` already carries the corrected clock: only its zone is taken, and the
// instant `secs` is re-expressed in it.
Instant instantAt(const QDateTime &zoneOf, qint64 secs)
{
    Instant at;
    at.secs = secs;
    const TimeBases bases = computeTimeBases(atSameZone(zoneOf, secs), 0);
    at.local = bases.realTime;
    at.gameSeconds = bases.gameSeconds;
    return at;
}

qint64 nextMidnight(const Instant &at)
{
    // The first instant of the following local date, where Velde second 0 starts again, so a Velde
    // day that would run past it is cut short there.
    return startOfDateInZone(at.local, at.local.date().addDays(1)).toSecsSinceEpoch();
}

// Calls `found` at every instant from `first` to before `end` at which a row's countdown reads
// 00:00. `countdown` gives the row's seconds left at an instant. A Velde day begins afresh at every
// local midnight, so a countdown that would run past one is read again there; and an instant is
// reported only if the row really reads 00:00 in it.
template <typename Countdown, typename Found>
void walkCountdown(const QDateTime &zoneOf, qint64 first, qint64 end, Countdown countdown,
                   Found found)
{
    // Each pass moves t strictly forward (to the midnight after t, or past due), so the walk ends.
    // Example: a countdown reading 5 at t gives due = t + 5; if the row reads 0 there it is
    // reported and the walk resumes at t + 6. A countdown of 0 at `first` reports `first` itself.
    qint64 t = first;
    while (t < end) {
        const Instant now = instantAt(zoneOf, t);
        const qint64 due = t + qint64(countdown(now));
        const qint64 midnight = nextMidnight(now);
        // due equal to midnight is still checked: the row may reach 00:00 in the very second the
        // new day begins.
        if (due > midnight) {
            t = midnight;
            continue;
        }
        if (due >= end)
            break;
        const Instant at = instantAt(zoneOf, due);
        if (countdown(at) == 0)
            found(at);
        t = due + 1;
    }
}

AgendaEntry entryAt(AgendaKind kind, const Instant &at)
{
    AgendaEntry entry;
    entry.kind = kind;
    entry.at = at.local;
    entry.gameSeconds = at.gameSeconds;
    return entry;
}

void addMoongate(QList<AgendaEntry> &out, const ScheduleTables &tables, const QDateTime &zoneOf,
                 qint64 first, qint64 end)
{
    const QStringList &gates = tables.moongateSequence;
    if (gates.isEmpty())
        return;
    const int count = int(gates.size());
    // One state function serves both the countdown and the report, so the entry's kind and places
    // come from the same reading the walk stopped on.
    const auto stateAt = [count](const Instant &at) {
        return moongateState(count, quint32(at.secs), at.gameSeconds);
    };
    walkCountdown(
        zoneOf, first, end, [&](const Instant &at) { return stateAt(at).secondsLeft; },
        [&](const Instant &at) {
            const MoongateState state = stateAt(at);
            // An open gate whose countdown reads 00:00 is closing; a closed one is opening.
            if (state.open) {
                // In the second it closes the row already names the next night's destination;
                // the gate that closes is the one of the second before.
                AgendaEntry entry = entryAt(AgendaKind::MoongateCloses, at);
                const Instant before = instantAt(zoneOf, at.secs - 1);
                entry.subject = gates[stateAt(before).places.current];
                entry.detail = gates[state.places.current];
                out.append(entry);
            } else {
                AgendaEntry entry = entryAt(AgendaKind::MoongateOpens, at);
                entry.subject = gates[state.places.current];
                out.append(entry);
            }
        });
}

void addTransformation(QList<AgendaEntry> &out, const QDateTime &zoneOf, qint64 first, qint64 end)
{
    // Velde 06:00 begins at real second (3 x 360 + 1) / 2 = 540 of the Velde day; from Velde
    // second 600 the countdown is 540 - 600 + 2160 = 2100.
    const quint32 second = firstSecondOfVeldeMinute(kTransformationMinute);
    walkCountdown(
        zoneOf, first, end,
        [second](const Instant &at) { return secondsUntilVeldeSecond(second, at.gameSeconds); },
        [&](const Instant &at) { out.append(entryAt(AgendaKind::Transformation, at)); });
}

void addJobs(QList<AgendaEntry> &out, const ScheduleTables &tables, const QDateTime &zoneOf,
             qint64 first, qint64 end, int chosenJob, bool chosenOnly)
{
    const QList<ArbeitEntry> &jobs = tables.arbeitSequence;
    // Resolved once for all jobs, so an index outside the list is treated the same way for the
    // chosen-only filter and for each entry's chosen flag.
    const int chosen = effectiveJobIndex(chosenJob, int(jobs.size()));
    for (int i = 0; i < jobs.size(); ++i) {
        if (chosenOnly && i != chosen)
            continue;
        const ArbeitEntry &job = jobs[i];
        // Each job is walked on its own; entries of different jobs interleave only after
        // buildAgenda() sorts them, and same-second ties keep job-index order.
        walkCountdown(
            zoneOf, first, end,
            [&job](const Instant &at) { return jobState(job, at.gameSeconds).secondsLeft; },
            [&](const Instant &at) {
                // A row reading 00:00 while the job runs marks its end; otherwise its start.
                const bool running = jobState(job, at.gameSeconds).running;
                AgendaEntry entry =
                    entryAt(running ? AgendaKind::JobEnds : AgendaKind::JobStarts, at);
                entry.subject = job.name;
                entry.jobIndex = i;
                entry.chosen = i == chosen;
                out.append(entry);
            });
    }
}

void addDorrik(QList<AgendaEntry> &out, const ScheduleTables &tables, const QDateTime &zoneOf,
               qint64 first, qint64 end)
{
    const QStringList &places = tables.dorrikSequence;
    if (places.isEmpty())
        return;
    const int count = int(places.size());
    const auto stateAt = [count](const Instant &at) {
        return dorrikState(count, quint32(at.secs), at.gameSeconds);
    };
    // His countdown never reads 00:00: it ends where the next Velde day begins and he stands
    // somewhere new. Read from the second before, so that a move in the first second counts.
    qint64 t = first - 1;
    while (t < end) {
        const Instant now = instantAt(zoneOf, t);
        // The next candidate is whichever comes first: the countdown running out, or local
        // midnight, where a new Velde day may place him elsewhere.
        const qint64 due = std::min(t + qint64(stateAt(now).secondsLeft), nextMidnight(now));
        if (due >= end)
            break;
        const Instant at = instantAt(zoneOf, due);
        const int to = stateAt(at).places.current;
        // A move is found by comparing the place one second before due with the place at due.
        // Example: with secondsLeft 1 at first - 1, due = first, and the places at first - 1 and
        // first decide whether a move in the very first second is listed.
        const int from = stateAt(instantAt(zoneOf, due - 1)).places.current;
        // A Velde day that daylight saving cuts short may end without a new place.
        if (to != from) {
            AgendaEntry entry = entryAt(AgendaKind::DorrikMoves, at);
            entry.subject = places[to];
            entry.detail = places[from];
            out.append(entry);
        }
        // Resuming after due keeps t strictly increasing even when secondsLeft reads 0.
        t = due + 1;
    }
}

void addWeekdays(QList<AgendaEntry> &out, const ScheduleTables &tables, const QDateTime &zoneOf,
                 qint64 first, qint64 end)
{
    const Instant start = instantAt(zoneOf, first);
    QDate date = start.local.date();
    // A midnight falling exactly on `first` is kept and an earlier one skipped: starting at 10:00
    // on a Monday gives Tuesday 00:00 as the first entry.
    if (startOfDateInZone(zoneOf, date).toSecsSinceEpoch() < first)
        date = date.addDays(1);
    for (;; date = date.addDays(1)) {
        const qint64 midnight = startOfDateInZone(zoneOf, date).toSecsSinceEpoch();
        if (midnight >= end)
            break;
        const WeekdayTexts texts = weekdayTexts(tables, date);
        // The instant is the date's own start, so its Velde second is 0 and its local date is the
        // new weekday.
        AgendaEntry entry = entryAt(AgendaKind::WeekdayChanges, instantAt(zoneOf, midnight));
        entry.subject = texts.name;
        entry.detail = texts.content;
        out.append(entry);
    }
}

} // namespace

QList<AgendaEntry> buildAgenda(const ScheduleTables &tables, const QDateTime &from, qint64 seconds,
                               int chosenJob, unsigned filter)
{
    QList<AgendaEntry> entries;
    // An invalid start has no zone or second to walk from.
    if (!from.isValid())
        return entries;
    const qint64 first = epochSecond(from);
    // A negative span gives end == first and so an empty list; a longer one stops after a week.
    const qint64 end = first + std::clamp<qint64>(seconds, 0, kAgendaMaxSeconds);

    if (filter & AgendaWeekday)
        addWeekdays(entries, tables, from, first, end);
    if (filter & AgendaDorrik)
        addDorrik(entries, tables, from, first, end);
    if (filter & AgendaMoongate)
        addMoongate(entries, tables, from, first, end);
    if (filter & AgendaTransformation)
        addTransformation(entries, from, first, end);
    if (filter & AgendaJobs)
        addJobs(entries, tables, from, first, end, chosenJob, filter & AgendaChosenJobOnly);

    // Ties within one second follow the enum's declared order (weekday change, Dorrik, gate
    // closing, transformation, gate opening, job end, job start); the stable sort keeps insertion
    // order among equal entries.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AgendaEntry &a, const AgendaEntry &b) {
                         const qint64 ta = a.at.toSecsSinceEpoch();
                         const qint64 tb = b.at.toSecsSinceEpoch();
                         if (ta != tb)
                             return ta < tb;
                         return int(a.kind) < int(b.kind);
                     });
    return entries;
}

QString agendaKindName(AgendaKind kind)
{
    switch (kind) {
    case AgendaKind::WeekdayChanges:
        return QCoreApplication::translate("Agenda", "요일 변경");
    case AgendaKind::DorrikMoves:
        return QCoreApplication::translate("Agenda", "Dorrik 이동");
    case AgendaKind::MoongateCloses:
        return QCoreApplication::translate("Agenda", "문게이트 닫힘");
    case AgendaKind::Transformation:
        return QCoreApplication::translate("Agenda", "변신 시간");
    case AgendaKind::MoongateOpens:
        return QCoreApplication::translate("Agenda", "문게이트 열림");
    case AgendaKind::JobEnds:
        return QCoreApplication::translate("Agenda", "아르바이트 종료");
    case AgendaKind::JobStarts:
        return QCoreApplication::translate("Agenda", "아르바이트 시작");
    }
    // A value outside the enum has no name.
    return QString();
}

QString agendaKindKey(AgendaKind kind)
{
    switch (kind) {
    case AgendaKind::WeekdayChanges:
        return QStringLiteral("weekdayChanges");
    case AgendaKind::DorrikMoves:
        return QStringLiteral("dorrikMoves");
    case AgendaKind::MoongateCloses:
        return QStringLiteral("moongateCloses");
    case AgendaKind::Transformation:
        return QStringLiteral("transformation");
    case AgendaKind::MoongateOpens:
        return QStringLiteral("moongateOpens");
    case AgendaKind::JobEnds:
        return QStringLiteral("jobEnds");
    case AgendaKind::JobStarts:
        return QStringLiteral("jobStarts");
    }
    return QString();
}

AgendaFilter agendaKindGroup(AgendaKind kind)
{
    switch (kind) {
    case AgendaKind::WeekdayChanges:
        return AgendaWeekday;
    case AgendaKind::DorrikMoves:
        return AgendaDorrik;
    case AgendaKind::MoongateCloses:
    case AgendaKind::MoongateOpens:
        return AgendaMoongate;
    case AgendaKind::Transformation:
        return AgendaTransformation;
    case AgendaKind::JobEnds:
    case AgendaKind::JobStarts:
        return AgendaJobs;
    }
    // A value outside the enum counts as every group.
    return AgendaEverything;
}

QString agendaEntryTitle(const AgendaEntry &entry)
{
    switch (entry.kind) {
    case AgendaKind::WeekdayChanges:
        return QCoreApplication::translate("Agenda", "요일 변경: %1").arg(entry.subject);
    case AgendaKind::DorrikMoves:
        // %1 is where Dorrik came from (detail), %2 where he goes (subject).
        return QCoreApplication::translate("Agenda", "Dorrik 이동: %1 → %2")
            .arg(entry.detail, entry.subject);
    case AgendaKind::MoongateCloses:
        return QCoreApplication::translate("Agenda", "문게이트 닫힘: %1").arg(entry.subject);
    case AgendaKind::Transformation:
        return QCoreApplication::translate("Agenda", "변신 시간");
    case AgendaKind::MoongateOpens:
        return QCoreApplication::translate("Agenda", "문게이트 열림: %1").arg(entry.subject);
    case AgendaKind::JobEnds:
        return QCoreApplication::translate("Agenda", "%1 아르바이트 종료").arg(entry.subject);
    case AgendaKind::JobStarts:
        return QCoreApplication::translate("Agenda", "%1 아르바이트 시작").arg(entry.subject);
    }
    return QString();
}

qint64 agendaSecondsLeft(const AgendaEntry &entry, const QDateTime &now)
{
    // Whole seconds on both sides, negative once the entry has passed: an entry at 12:00:10 read
    // at 12:00:03.9 gives 7.
    return entry.at.toSecsSinceEpoch() - epochSecond(now);
}

QString agendaVeldeTime(const AgendaEntry &entry)
{
    return veldeClockText(entry.gameSeconds);
}

QString agendaCountdown(qint64 seconds)
{
    // Negative counts clamp to zero; hours are s / 3600 with no modulo, so a span of a week still
    // prints in full.
    const qint64 s = std::max<qint64>(seconds, 0);
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}
