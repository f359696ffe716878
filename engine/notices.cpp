#include "engine/notices.h"

#include "data/climatefile.h"
#include "engine/gameclock.h"
#include "engine/rotations.h"

#include <algorithm>

namespace
{

constexpr qint64 kDay = kVeldeDaySeconds;
// Velde 05:30 and 05:50 last one and a half real seconds: two whole seconds each.
constexpr quint32 kThirtyMinutesBefore = 495;
constexpr quint32 kTenMinutesBefore = 525;
// The transformation time, Velde 06:00.
constexpr quint32 kTransformation = 540;
// The seconds at which the moongate row's countdowns read 00:00.
constexpr quint32 kGateCloses = 546;
constexpr quint32 kGateOpens = 1626;
constexpr qint64 kSlot = kWeatherSlotSeconds;

enum { Clear = WeatherClear, Rain = WeatherRain, Thunder = WeatherThunder };

int clampedType(int type)
{
    return (type < Clear || type > Thunder) ? Clear : type;
}

qint64 floorMod(qint64 value, qint64 divisor)
{
    const qint64 r = value % divisor;
    return r < 0 ? r + divisor : r;
}

// Calls `visit(k)` for every offset k in [from, to) whose second of the Velde day is `dueSecond`.
template <typename Visit>
void forEachDaily(const NoticeMoment &moment, qint64 dueSecond, int from, int to, Visit visit)
{
    qint64 k = floorMod(dueSecond - qint64(moment.gameSeconds), kDay);
    while (k < from)
        k += kDay;
    for (; k < to; k += kDay)
        visit(int(k));
}

QString leadText(const QString &event, int minutes)
{
    return event + QStringLiteral(" %1분 전입니다").arg(minutes);
}

class Collector
{
  public:
    Collector(const NoticeMoment &moment, const NoticeData &data, const NoticeChoices &choices,
              int from, int to)
        : moment(moment), data(data), choices(choices), from(from), to(to)
    {
    }

    QList<Notice> collect()
    {
        transformation(kThirtyMinutesBefore, NoticeKind::Transformation30,
                       QStringLiteral("변신시간 30분 전입니다."));
        transformation(kTenMinutesBefore, NoticeKind::Transformation10,
                       QStringLiteral("변신시간 10분 전입니다."));
        jobNotices();
        gateNotices();
        dorrikNotice();
        weatherNotices();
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
    void add(NoticeKind kind, const QString &text, qint64 eventAt, int k, int subject = 0)
    {
        Notice notice;
        notice.kind = kind;
        notice.text = text;
        notice.eventAt = eventAt;
        notice.subject = subject;
        notice.secondsAway = k;
        found.append(notice);
    }

    // The corrected clock's epoch second `k` seconds on.
    qint64 epochAt(int k) const { return moment.epochSeconds + k; }

    void transformation(quint32 first, NoticeKind kind, const QString &text)
    {
        for (quint32 due = first; due <= first + 1; ++due) {
            forEachDaily(moment, due, from, to,
                         [&](int k) { add(kind, text, epochAt(k) + (kTransformation - due), k); });
        }
    }

    void jobNotices()
    {
        const QList<ArbeitEntry> &jobs = data.tables->arbeitSequence;
        if (data.jobIndex < 0 || data.jobIndex >= jobs.size())
            return;
        const ArbeitEntry &job = jobs[data.jobIndex];
        // A start outside the Velde day never comes round.
        if (job.start < 0 || job.start >= int(kDay))
            return;
        forEachDaily(moment, job.start, from, to, [&](int k) {
            add(NoticeKind::JobStart, job.name + QStringLiteral(" 아르바이트가 시작되었습니다."),
                epochAt(k), k);
        });
        // With no lead the start notice already says it, in the same second.
        const int lead = 60 * choices.jobLead.minutes;
        if (!choices.jobLead.on || lead <= 0)
            return;
        forEachDaily(moment, job.start - lead, from, to, [&](int k) {
            add(NoticeKind::JobLead,
                leadText(job.name + QStringLiteral(" 아르바이트 시작"), choices.jobLead.minutes) +
                    QLatin1Char('.'),
                epochAt(k) + lead, k);
        });
    }

    void gateNotices()
    {
        const QStringList &gates = data.tables->moongateSequence;
        if (gates.isEmpty())
            return;
        const int count = int(gates.size());
        if (choices.gateOpen.on) {
            const int minutes = choices.gateOpen.minutes;
            const int lead = 60 * minutes;
            forEachDaily(moment, qint64(kGateOpens) - lead, from, to, [&](int k) {
                const qint64 event = epochAt(k) + lead;
                const QString destination =
                    gates[moongatePlaces(count, quint32(event), kGateOpens).current];
                const QString text = minutes > 0
                                         ? leadText(QStringLiteral("문게이트 열림"), minutes)
                                         : QStringLiteral("문게이트가 열립니다");
                add(NoticeKind::GateOpenLead, text + QStringLiteral(" (%1).").arg(destination),
                    event, k);
            });
        }
        if (choices.gateClose.on) {
            const int minutes = choices.gateClose.minutes;
            const int lead = 60 * minutes;
            forEachDaily(moment, qint64(kGateCloses) - lead, from, to, [&](int k) {
                const qint64 event = epochAt(k) + lead;
                // The row already names the next night's gate when the countdown reads 00:00;
                // the gate that closes is the one it named a second before.
                const QString destination =
                    gates[moongatePlaces(count, quint32(event - 1), kGateCloses - 1).current];
                const QString text = minutes > 0
                                         ? leadText(QStringLiteral("문게이트 닫힘"), minutes)
                                         : QStringLiteral("문게이트가 닫힙니다");
                add(NoticeKind::GateCloseLead, text + QStringLiteral(" (%1).").arg(destination),
                    event, k);
            });
        }
    }

    void dorrikNotice()
    {
        const QStringList &places = data.tables->dorrikSequence;
        if (!choices.dorrikMove.on || places.isEmpty())
            return;
        const int count = int(places.size());
        const int minutes = choices.dorrikMove.minutes;
        const int lead = 60 * minutes;
        // He moves on at Velde midnight, the second after his countdown read 00:01.
        forEachDaily(moment, kDay - lead, from, to, [&](int k) {
            const qint64 event = epochAt(k) + lead;
            const QString &leaving =
                places[dorrikPlaces(count, quint32(event - 1), kDay - 1).current];
            const QString &going = places[dorrikPlaces(count, quint32(event), 0).current];
            const QString text = minutes > 0 ? leadText(QStringLiteral("Dorrik 이동"), minutes)
                                             : QStringLiteral("Dorrik이 이동합니다");
            add(NoticeKind::DorrikLead, text + QStringLiteral(" (%1 → %2).").arg(leaving, going),
                event, k);
        });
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

    static QString weatherPhrase(int type)
    {
        switch (type) {
        case Rain:
            return QStringLiteral("비가 옵니다");
        case Thunder:
            return QStringLiteral("천둥이 칩니다");
        default:
            return QStringLiteral("날씨가 맑아집니다");
        }
    }

    void weatherNotices()
    {
        if (!data.weatherType || !moment.weatherNow.isValid())
            return;
        if (!choices.weatherRain && !choices.weatherThunder && !choices.weatherClear)
            return;
        const qint64 now = moment.weatherNow.toSecsSinceEpoch();
        const qint64 lead = 60 * qint64(choices.weatherLeadMinutes);
        // A spell that begins at slot start S is announced in the second S - lead.
        const qint64 firstSlot = now + from + lead;
        const qint64 endSlot = now + to + lead;
        qint64 slot = firstSlot + floorMod(-firstSlot, kSlot);
        if (slot >= endSlot)
            return;
        for (int region : choices.weatherRegions) {
            if (region < 1 || region > data.regionNames.size())
                continue;
            int previous = clampedType(data.weatherType(region, slot - kSlot));
            for (qint64 s = slot; s < endSlot; s += kSlot) {
                const int type = clampedType(data.weatherType(region, s));
                if (type != previous && weatherKindChosen(type)) {
                    const QString at =
                        moment.weatherNow.addSecs(s - now).toString(QStringLiteral("hh:mm"));
                    add(NoticeKind::Weather,
                        QStringLiteral("%1: %2부터 %3.")
                            .arg(data.regionNames[region - 1], at, weatherPhrase(type)),
                        s, int(s - lead - now), region * 4 + type);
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
    if (!data.tables || to <= from)
        return {};
    return Collector(moment, data, choices, from, to).collect();
}

NoticeMoment momentAfter(const NoticeMoment &moment, qint64 seconds)
{
    NoticeMoment later;
    later.gameSeconds = quint32(floorMod(qint64(moment.gameSeconds) + seconds, kDay));
    later.epochSeconds = moment.epochSeconds + seconds;
    later.weatherNow = moment.weatherNow.addSecs(seconds);
    return later;
}
