#pragma once

#include <QString>
#include <QStringList>

// The entries of a rotation that the row names at one instant: the present one and the two after
// it.
struct RotationPlaces {
    int current = 0;
    int next = 0;
    int afterNext = 0;
};
// count > 0; epochSeconds: the corrected clock; gameSeconds: 0..2159 at that same instant.
RotationPlaces moongatePlaces(int count, quint32 epochSeconds, quint32 gameSeconds);
RotationPlaces dorrikPlaces(int count, quint32 epochSeconds, quint32 gameSeconds);

// The moongate leads to one destination per Velde day. Its day counts from T - 546, so the
// destination changes at 06:04 Velde time when the gate closes; it opens again at 18:04.
struct MoongateLines {
    QString current; // "X - 열림 (MM:SS 후 닫힘)" or "X - 대기 (MM:SS 후 열림)"
    QString next;    // " → Y → Z"
};
// epochSeconds: the corrected clock, seconds since 1970 UTC; gameSeconds: 0..2159.
MoongateLines moongateLines(const QStringList &destinations, quint32 epochSeconds,
                            quint32 gameSeconds);

// The merchant Dorrik moves on at every Velde midnight.
struct DorrikLines {
    QString current;   // "X - MM:SS 후 이동"
    QString next;      // "→ Y"
    QString afterNext; // "→ Z"
};
DorrikLines dorrikLines(const QStringList &places, quint32 epochSeconds, quint32 gameSeconds);
