/*
 * Works out which notices fall due in a window of seconds around an instant, on two clocks: the
 * corrected clock for agenda events and the computer's clock for weather. Collector builds the
 * agenda over the window stretched by the longest lead. It matches each event against rules
 * (transformation, start of the chosen job, the player's lead notices), then walks weather slots
 * for each chosen region looking for changes. The results are sorted by seconds away, then kind,
 * then subject. leadNoticeRows is the shared table behind both the lead rules and noticeKindKey.
 * nextNotice scans forward from the next second, and momentAfter shifts both clocks together.
 */
#include "engine/notices.h"

#include "data/climatefile.h"
#include "engine/gameclock.h"

#include <QCoreApplication>
#include <algorithm>

namespace
{

constexpr qint64 kSlot = kWeatherSlotSeconds;

enum { Clear = WeatherClear, Rain = WeatherRain, Thunder = WeatherThunder };

// Any value outside Clear..Thunder counts as Clear, so an unknown type looks the same as clear
// weather when changes are compared.
int clampedType(int type)
{
    return (type < Clear || type > Thunder) ? Clear : type;
}

// C++ % truncates toward zero, so floorMod(-5, 3) gives 1 here where % gives -2; the weather code
// uses it to round up to a slot boundary.
qint64 floorMod(qint64 value, qint64 divisor)
{
    const qint64 r = value % divisor;
    return r < 0 ? r + divisor : r;
}

QString jobLeadText(const AgendaEntry &event, int minutes)
{
    // With no lead the start notice already says it, in the same second.
    if (minutes <= 0)
        return QString();
    // An empty text makes the collector drop the notice, so a job lead set to 0 minutes produces
    // nothing.
    return QCoreApplication::translate("Notices", "%1 아르바이트 시작 현실 시간 %n분 전입니다.",
                                       nullptr, minutes)
        .arg(event.subject);
}

QString gateOpenText(const AgendaEntry &event, int minutes)
{
    // Unlike the job lead, a gate notice with no lead still has its own text, announcing the
    // opening in the same second.
    const QString text =
        minutes > 0
            ? QCoreApplication::translate("Notices", "문게이트 열림 현실 시간 %n분 전입니다 (%1).",
                                          nullptr, minutes)
            : QCoreApplication::translate("Notices", "문게이트가 열립니다 (%1).");
    return text.arg(event.subject);
}

QString gateCloseText(const AgendaEntry &event, int minutes)
{
    const QString text =
        minutes > 0
            ? QCoreApplication::translate("Notices", "문게이트 닫힘 현실 시간 %n분 전입니다 (%1).",
                                          nullptr, minutes)
            : QCoreApplication::translate("Notices", "문게이트가 닫힙니다 (%1).");
    return text.arg(event.subject);
}

QString dorrikText(const AgendaEntry &event, int minutes)
{
    const QString text =
        minutes > 0 ? QCoreApplication::translate("Notices",
                                                  "Dorrik 이동 현실 시간 %n분 전입니다 (%1 → %2).",
                                                  nullptr, minutes)
                    : QCoreApplication::translate("Notices", "Dorrik이 이동합니다 (%1 → %2).");
    // The entry's detail fills %1 and its subject fills %2.
    return text.arg(event.detail, event.subject);
}

// The timer's own notices before the transformation: in every second of the Velde minute
// 30 and 10 minutes before it.
struct TransformationNotice {
    NoticeKind kind;
    quint32 minutesBefore;
    const char *text;
};
// The texts stay untranslated here and are translated when the rules are built in rotationNotices.
const TransformationNotice kTransformationNotices[] = {
    {NoticeKind::Transformation30, 30, QT_TRANSLATE_NOOP("Notices", "변신시간 30분 전입니다.")},
    {NoticeKind::Transformation10, 10, QT_TRANSLATE_NOOP("Notices", "변신시간 10분 전입니다.")},
};

// The seconds before the transformation in which a notice `minutesBefore` Velde minutes before
// it falls due: 45 and 44 for 30 minutes.
QList<int> secondsBeforeTransformation(quint32 minutesBefore)
{
    // Every second s whose Velde minute is `minute` yields one distance to the first second of the
    // transformation minute.
    const quint32 transformation = firstSecondOfVeldeMinute(kTransformationMinute);
    const quint32 minute = kTransformationMinute - minutesBefore;
    QList<int> seconds;
    for (quint32 s = firstSecondOfVeldeMinute(minute); veldeMinute(s) == minute; ++s)
        seconds.append(int(transformation - s));
    return seconds;
}

} // namespace

const QList<LeadNoticeRow> &leadNoticeRows()
{
    // A function-local static is built once on first use; the row order is also the order in which
    // lead rules are added.
    static const QList<LeadNoticeRow> rows = {
        {NoticeKind::JobLead, &NoticeChoices::jobLead, "jobLead",
         QT_TRANSLATE_NOOP("Notices", "아르바이트 시작"), AgendaKind::JobStarts, jobLeadText},
        {NoticeKind::GateOpenLead, &NoticeChoices::gateOpen, "gateOpen",
         QT_TRANSLATE_NOOP("Notices", "문게이트 열림"), AgendaKind::MoongateOpens, gateOpenText},
        {NoticeKind::GateCloseLead, &NoticeChoices::gateClose, "gateClose",
         QT_TRANSLATE_NOOP("Notices", "문게이트 닫힘"), AgendaKind::MoongateCloses, gateCloseText},
        {NoticeKind::DorrikLead, &NoticeChoices::dorrikMove, "dorrikMove",
         QT_TRANSLATE_NOOP("Notices", "Dorrik 이동"), AgendaKind::DorrikMoves, dorrikText},
    };
    return rows;
}

QString noticeKindKey(NoticeKind kind)
{
    // A lead kind maps to the key of the event it announces, so JobLead and JobStart both give the
    // JobStarts key.
    for (const LeadNoticeRow &row : leadNoticeRows()) {
        if (row.kind == kind)
            return agendaKindKey(row.event);
    }
    switch (kind) {
    case NoticeKind::Transformation30:
    case NoticeKind::Transformation10:
        return agendaKindKey(AgendaKind::Transformation);
    case NoticeKind::JobStart:
        return agendaKindKey(AgendaKind::JobStarts);
    case NoticeKind::Weather:
        return QStringLiteral("weather");
    default: // the lead notices, above
        break;
    }
    // A kind found neither in the table nor in the switch yields an empty string.
    return QString();
}

namespace
{

class Collector
{
  public:
    // Only references are held, so a Collector must not outlive its arguments; noticesWithin uses
    // it as a temporary.
    Collector(const NoticeMoment &moment, const NoticeData &data, const NoticeChoices &choices,
              int from, int to)
        : moment(moment), data(data), choices(choices), from(from), to(to)
    {
    }

    QList<Notice> collect()
    {
        rotationNotices();
        weatherNotices();
        // Ties on seconds away fall back to the NoticeKind order, then the subject; stable_sort
        // keeps insertion order for notices equal on all three.
        std::stable_sort(found.begin(), found.end(), [](const Notice &a, const Notice &b) {
            if (a.secondsAway != b.secondsAway)
                return a.secondsAway < b.secondsAway;
            if (a.kind != b.kind)
                return a.kind < b.kind;
            return a.subject < b.subject;
        });
        return found;
    }

  private:
    void add(NoticeKind kind, const QString &text, qint64 eventAt, qint64 due, int secondsBefore,
             int subject = 0)
    {
        Notice notice;
        notice.kind = kind;
        notice.text = text;
        notice.eventAt = eventAt;
        notice.subject = subject;
        notice.secondsAway = int(due);
        notice.secondsBefore = secondsBefore;
        found.append(notice);
    }

    // The chosen job, if the selector points at one whose start comes round every Velde day.
    const ArbeitEntry *chosenJob() const
    {
        // data.tables is non-null here because noticesWithin returns early without it.
        const QList<ArbeitEntry> &jobs = data.tables->arbeitSequence;
        if (data.jobIndex < 0 || data.jobIndex >= jobs.size())
            return nullptr;
        const ArbeitEntry &job = jobs[data.jobIndex];
        // A job whose start lies outside the Velde day never comes round, so it announces neither
        // its start nor its lead.
        if (job.start < 0 || job.start >= int(kVeldeDaySeconds))
            return nullptr;
        return &job;
    }

    // Every notice falls due a fixed number of seconds before an event of the agenda: the events
    // from the first second asked to the last one plus the longest lead are all it needs.
    void rotationNotices()
    {
        // With no valid real time there are no rotation notices, but weather notices can still be
        // collected.
        if (!moment.realTime.isValid())
            return;
        struct Rule {
            NoticeKind kind;
            AgendaKind event;
            int secondsBefore;
            QString text; // empty: made from the event by `row`
            const LeadNoticeRow *row;
        };
        QList<Rule> rules;
        // Transformation events are always asked for; job events are added only when a usable job
        // is chosen.
        unsigned filter = AgendaTransformation | AgendaChosenJobOnly;
        for (const TransformationNotice &notice : kTransformationNotices) {
            // Each transformation notice becomes one rule per second of its Velde minute; all of
            // those give the same eventAt, so isSameNotice treats them as one notice.
            for (int before : secondsBeforeTransformation(notice.minutesBefore))
                rules.append({notice.kind, AgendaKind::Transformation, before,
                              QCoreApplication::translate("Notices", notice.text), nullptr});
        }
        const bool withJob = chosenJob() != nullptr;
        if (withJob) {
            filter |= AgendaJobs;
            rules.append({NoticeKind::JobStart, AgendaKind::JobStarts, 0, QString(), nullptr});
        }
        for (const LeadNoticeRow &row : leadNoticeRows()) {
            const LeadNotice &lead = choices.*row.choice;
            // Job leads need a chosen job. Other leads add their agenda group to the filter only
            // when switched on.
            if (!lead.on || (agendaKindGroup(row.event) == AgendaJobs && !withJob))
                continue;
            filter |= agendaKindGroup(row.event);
            // Negative minutes count as a lead of zero.
            rules.append({row.kind, row.event, 60 * std::max(lead.minutes, 0), QString(), &row});
        }
        // The agenda window is stretched by the longest lead so that late events still count: for
        // the window [0, 60) and a 10-minute lead, it covers 660 seconds.
        int longest = 0;
        for (const Rule &rule : std::as_const(rules))
            longest = std::max(longest, rule.secondsBefore);

        const qint64 now = epochSecond(moment.realTime);
        const QList<AgendaEntry> events =
            buildAgenda(*data.tables, moment.realTime.addSecs(from), qint64(to - from) + longest,
                        data.jobIndex, filter);
        for (const AgendaEntry &event : events) {
            const qint64 at = event.at.toSecsSinceEpoch();
            for (const Rule &rule : std::as_const(rules)) {
                // For example, an event 700 s away with a 600 s lead is due in 100 s. It is kept
                // only if that lies in [from, to).
                const qint64 due = at - rule.secondsBefore - now;
                if (rule.event != event.kind || due < from || due >= to)
                    continue;
                if (rule.kind == NoticeKind::JobStart) {
                    add(rule.kind,
                        QCoreApplication::translate("Notices", "%1 아르바이트가 시작되었습니다.")
                            .arg(event.subject),
                        at, due, 0);
                    continue;
                }
                const QString text =
                    rule.row ? rule.row->text(event, rule.secondsBefore / 60) : rule.text;
                if (!text.isEmpty())
                    add(rule.kind, text, at, due, rule.secondsBefore);
            }
        }
    }

    bool weatherKindChosen(int type) const
    {
        switch (type) {
        case Rain:
            return choices.weatherRain;
        case Thunder:
            return choices.weatherThunder;
        case Clear:
            return choices.weatherClear;
        default:
            return false;
        }
    }

    // "Region: from hh:mm, ..." for the weather a spell brings.
    static QString weatherSentence(int type)
    {
        switch (type) {
        case Rain:
            return QCoreApplication::translate("Notices", "%1: %2부터 비가 옵니다.");
        case Thunder:
            return QCoreApplication::translate("Notices", "%1: %2부터 천둥이 칩니다.");
        default:
            return QCoreApplication::translate("Notices", "%1: %2부터 날씨가 맑아집니다.");
        }
    }

    void weatherNotices()
    {
        // Weather needs a lookup function and a valid weather clock.
        if (!data.weatherType || !moment.weatherNow.isValid())
            return;
        if (!choices.weatherRain && !choices.weatherThunder && !choices.weatherClear)
            return;
        const qint64 now = moment.weatherNow.toSecsSinceEpoch();
        const qint64 lead = 60 * qint64(choices.weatherLeadMinutes);
        // A spell that begins at slot start S is announced in the second S - lead.
        const qint64 firstSlot = now + from + lead;
        const qint64 endSlot = now + to + lead;
        // This rounds up to the next slot boundary: a firstSlot of 2·kSlot + 1 becomes 3·kSlot,
        // and an exact multiple stays as it is.
        qint64 slot = firstSlot + floorMod(-firstSlot, kSlot);
        if (slot >= endSlot)
            return;
        for (int region : choices.weatherRegions) {
            if (region < 1 || region > data.regionNames.size())
                continue;
            // Seeding with the slot before makes the first slot in the window count as a change
            // when it differs from its predecessor.
            int previous = clampedType(data.weatherType(region, slot - kSlot));
            for (qint64 s = slot; s < endSlot; s += kSlot) {
                const int type = clampedType(data.weatherType(region, s));
                // Only changes to a chosen type are announced. The baseline still moves on every
                // slot, so an unchosen change is not reported again later.
                if (type != previous && weatherKindChosen(type)) {
                    const QString at =
                        moment.weatherNow.addSecs(s - now).toString(QStringLiteral("hh:mm"));
                    add(NoticeKind::Weather,
                        weatherSentence(type).arg(data.regionNames[region - 1], at), s,
                        s - lead - now, int(lead), region * 4 + type);
                }
                previous = type;
            }
        }
    }

    const NoticeMoment &moment;
    const NoticeData &data;
    const NoticeChoices &choices;
    const int from;
    const int to;
    QList<Notice> found;
};

} // namespace

QList<Notice> noticesWithin(const NoticeMoment &moment, const NoticeData &data,
                            const NoticeChoices &choices, int from, int to)
{
    // A missing table or an empty or reversed window yields no notices.
    if (!data.tables || to <= from)
        return {};
    return Collector(moment, data, choices, from, to).collect();
}

std::optional<Notice> nextNotice(const NoticeMoment &moment, const NoticeData &data,
                                 const NoticeChoices &choices,
                                 const std::function<bool(const Notice &)> &isNoNews)
{
    // Starting at 1 leaves out what is due at the instant itself. Since the list is sorted, the
    // first notice that isNoNews does not skip is the earliest one.
    for (const Notice &n : noticesWithin(moment, data, choices, 1, kNextNoticeHorizon)) {
        if (!isNoNews || !isNoNews(n))
            return n;
    }
    return std::nullopt;
}

NoticeMoment momentAfter(const NoticeMoment &moment, qint64 seconds)
{
    NoticeMoment later;
    later.realTime = moment.realTime.addSecs(seconds);
    // Both clocks advance by the same amount, so the offset between them is kept.
    later.weatherNow = moment.weatherNow.addSecs(seconds);
    return later;
}
