#include "engine/rotations.h"

#include "engine/gameclock.h"

namespace
{

// The gate shuts at 06:04 Velde time and opens again after 18:04.
constexpr quint32 kGateCloses = 546;
constexpr quint32 kGateOpens = 1626;

RotationPlaces placesForDay(quint32 day, int count)
{
    RotationPlaces places;
    places.current = int(day % quint32(count));
    places.next = (places.current + 1) % count;
    places.afterNext = (places.next + 1) % count;
    return places;
}

} // namespace

RotationPlaces moongatePlaces(int count, quint32 epochSeconds, quint32 gameSeconds)
{
    Q_UNUSED(gameSeconds)
    return placesForDay((epochSeconds - kGateCloses) / kVeldeDaySeconds, count);
}

RotationPlaces dorrikPlaces(int count, quint32 epochSeconds, quint32 gameSeconds)
{
    Q_UNUSED(gameSeconds)
    return placesForDay(epochSeconds / kVeldeDaySeconds, count);
}

MoongateLines moongateLines(const QStringList &destinations, quint32 epochSeconds,
                            quint32 gameSeconds)
{
    MoongateLines lines;
    if (destinations.isEmpty())
        return lines;
    const RotationPlaces at = moongatePlaces(int(destinations.size()), epochSeconds, gameSeconds);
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

DorrikLines dorrikLines(const QStringList &places, quint32 epochSeconds, quint32 gameSeconds)
{
    DorrikLines lines;
    if (places.isEmpty())
        return lines;
    const RotationPlaces at = dorrikPlaces(int(places.size()), epochSeconds, gameSeconds);
    lines.current = places[at.current] + QStringLiteral(" - ") +
                    formatBase60(kVeldeDaySeconds - gameSeconds) + QStringLiteral(" 후 이동");
    lines.next = QStringLiteral("→ ") + places[at.next];
    lines.afterNext = QStringLiteral("→ ") + places[at.afterNext];
    return lines;
}
