#include "engine/rotations.h"

#include "engine/gameclock.h"

namespace
{

// The gate shuts at 06:04 Velde time and opens again after 18:04.
constexpr quint32 kGateCloses = 546;
constexpr quint32 kGateOpens = 1626;

struct RotationPlaces {
    int current = 0;
    int next = 0;
    int afterNext = 0;
};

RotationPlaces placesForDay(qint64 day, int count)
{
    RotationPlaces places;
    places.current = int(((day % count) + count) % count);
    places.next = (places.current + 1) % count;
    places.afterNext = (places.next + 1) % count;
    return places;
}

} // namespace

MoongateLines moongateLines(const QStringList &destinations, qint64 veldeDay, quint32 gameSeconds)
{
    MoongateLines lines;
    if (destinations.isEmpty())
        return lines;
    // Until the gate closes it still leads where it opened to the evening before.
    const qint64 day = gameSeconds < kGateCloses ? veldeDay - 1 : veldeDay;
    const RotationPlaces at = placesForDay(day, int(destinations.size()));
    const quint32 s = gameSeconds;
    if (s > kGateCloses && s <= kGateOpens) {
        lines.current = destinations[at.current] + QStringLiteral(" - 대기 (") +
                        formatBase60(kGateOpens - s) + QStringLiteral(" 후 열림)");
    } else {
        qint64 remaining = qint64(kGateCloses) - qint64(s);
        if (remaining < 0)
            remaining += kVeldeDaySeconds;
        lines.current = destinations[at.current] + QStringLiteral(" - 열림 (") +
                        formatBase60(quint32(remaining)) + QStringLiteral(" 후 닫힘)");
    }
    lines.next = QStringLiteral(" → ") + destinations[at.next] + QStringLiteral(" → ") +
                 destinations[at.afterNext];
    return lines;
}

DorrikLines dorrikLines(const QStringList &places, qint64 veldeDay, quint32 gameSeconds)
{
    DorrikLines lines;
    if (places.isEmpty())
        return lines;
    const RotationPlaces at = placesForDay(veldeDay, int(places.size()));
    lines.current = places[at.current] + QStringLiteral(" - ") +
                    formatBase60(kVeldeDaySeconds - gameSeconds) + QStringLiteral(" 후 이동");
    lines.next = QStringLiteral("→ ") + places[at.next];
    lines.afterNext = QStringLiteral("→ ") + places[at.afterNext];
    return lines;
}
