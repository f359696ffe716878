#pragma once

#include <QString>
#include <QStringList>

// The moongate leads to one destination per Velde day. Its day begins at 06:04 Velde time, so
// the destination changes when the gate closes; it opens again at 18:04.
struct MoongateLines {
    QString current; // "X - 열림 (MM:SS 후 닫힘)" or "X - 대기 (MM:SS 후 열림)"
    QString next;    // " → Y → Z"
};
// veldeDay: veldeDayNumber() of the corrected clock; gameSeconds: 0..2159.
MoongateLines moongateLines(const QStringList &destinations, qint64 veldeDay, quint32 gameSeconds);

// The merchant Dorrik moves on at every Velde midnight.
struct DorrikLines {
    QString current;   // "X - MM:SS 후 이동"
    QString next;      // "→ Y"
    QString afterNext; // "→ Z"
};
DorrikLines dorrikLines(const QStringList &places, qint64 veldeDay, quint32 gameSeconds);
