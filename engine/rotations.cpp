#include "engine/rotations.h"

#include "engine/gameclock.h"

#include <QCoreApplication>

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

// Rotation days are counted from the start of the present Velde day, so an entry changes
// exactly when the Velde day does and its countdown reaches zero, in every time zone. Where the
// Velde days begin at multiples of 2160 epoch seconds (UTC+9) this is the epoch second / 2160.
quint32 veldeDayOf(quint32 epochSeconds, quint32 gameSeconds)
{
    return (epochSeconds - gameSeconds) / kVeldeDaySeconds;
}

} // namespace

RotationPlaces moongatePlaces(int count, quint32 epochSeconds, quint32 gameSeconds)
{
    // Until the gate closes it still leads where it opened to the evening before.
    const quint32 day = veldeDayOf(epochSeconds, gameSeconds);
    return placesForDay(gameSeconds < kGateCloses ? day - 1 : day, count);
}

RotationPlaces dorrikPlaces(int count, quint32 epochSeconds, quint32 gameSeconds)
{
    return placesForDay(veldeDayOf(epochSeconds, gameSeconds), count);
}

MoongateState moongateState(int count, quint32 epochSeconds, quint32 gameSeconds)
{
    MoongateState state;
    state.places = moongatePlaces(count, epochSeconds, gameSeconds);
    const quint32 s = gameSeconds;
    state.open = !(s > kGateCloses && s <= kGateOpens);
    if (!state.open) {
        state.secondsLeft = kGateOpens - s;
    } else {
        qint64 remaining = qint64(kGateCloses) - qint64(s);
        if (remaining < 0)
            remaining += kVeldeDaySeconds;
        state.secondsLeft = quint32(remaining);
    }
    return state;
}

DorrikState dorrikState(int count, quint32 epochSeconds, quint32 gameSeconds)
{
    DorrikState state;
    state.places = dorrikPlaces(count, epochSeconds, gameSeconds);
    state.secondsLeft = kVeldeDaySeconds - gameSeconds;
    return state;
}

MoongateLines moongateLines(const QStringList &destinations, quint32 epochSeconds,
                            quint32 gameSeconds)
{
    MoongateLines lines;
    if (destinations.isEmpty())
        return lines;
    const MoongateState state = moongateState(int(destinations.size()), epochSeconds, gameSeconds);
    const RotationPlaces &at = state.places;
    if (!state.open) {
        lines.current = QCoreApplication::translate("Rotations", "%1 - 대기 (%2 후 열림)")
                            .arg(destinations[at.current], formatBase60(state.secondsLeft));
    } else {
        lines.current = QCoreApplication::translate("Rotations", "%1 - 열림 (%2 후 닫힘)")
                            .arg(destinations[at.current], formatBase60(state.secondsLeft));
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
    const DorrikState state = dorrikState(int(places.size()), epochSeconds, gameSeconds);
    const RotationPlaces &at = state.places;
    lines.current = QCoreApplication::translate("Rotations", "%1 - %2 후 이동")
                        .arg(places[at.current], formatBase60(state.secondsLeft));
    lines.next = QStringLiteral("→ ") + places[at.next];
    lines.afterNext = QStringLiteral("→ ") + places[at.afterNext];
    return lines;
}
