#pragma once

#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <array>

// Dragging snaps within this many pixels of an edge of the screen's available area.
constexpr int kSnapDistance = 20;

// Where the dragged window goes: its top-left corner follows the pointer, less the point where
// it was grabbed. A window that was wholly inside the area shrunk by the snap distance moves
// freely; otherwise it snaps flush to the left and top edges and one pixel short of the right
// and bottom edges. Rectangles are Qt's inclusive ones.
QPoint dragTarget(const QRect &available, const QRect &geometryBefore,
                  const QPoint &pointerInWindow, const QPoint &pressPos,
                  const QPoint &pointerGlobal);

// The nine pieces of the background: unscaled corners of `border` pixels, stretched edges and
// centre.
struct SlicePiece {
    QRectF target;
    QRectF source;
};
std::array<SlicePiece, 9> nineSlicePieces(const QSize &target, const QSize &source,
                                          int border = 10);
