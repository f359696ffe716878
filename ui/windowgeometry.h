#pragma once

#include <QList>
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

// Where the dragged window goes when the weather window `weather` stands at an edge of the same
// area (a null rectangle: not shown): as dragTarget, but wherever the timer would be beside the
// weather window its edge on that side snaps to the weather window's inner edge, and it never
// covers the weather window: a position over it is pushed beside it.
QPoint dragTarget(const QRect &available, const QRect &geometryBefore,
                  const QPoint &pointerInWindow, const QPoint &pressPos,
                  const QPoint &pointerGlobal, const QRect &weather);

// Where the timer at `timer` goes when the weather window stands at `weather` (null: not shown)
// in the area `available`: where it is when they do not overlap; beside the weather window, on
// the side of the area's middle, when they do.
QPoint clearOfWeather(const QRect &available, const QRect &timer, const QRect &weather);

// What a window covers on the screen, from Qt's rectangles of its frame and of itself: the
// frame's, but never less than the window inside it. Qt measures the window manager's frame when
// it hears of a move, and a frame heard of before it grew around the window is 1 x 1 pixels.
QRect coveredArea(const QRect &frame, const QRect &client);

// A window needs at least this much of itself on a screen to be found and dragged back.
constexpr int kMinVisible = 40;

// Where a window of `size` remembered at `stored` goes, given the available areas of the
// screens there are now: where it was while enough of it shows on one of them; otherwise (its
// monitor is gone, the resolution shrank) inside the screen nearest to where it was.
QPoint visiblePosition(const QPoint &stored, const QSize &size, const QList<QRect> &screens);

// The top-left corner that puts a window of `size` in the middle of `available` (a screen's
// available area in desktop coordinates), each half truncated toward zero.
QPoint centredIn(const QRect &available, const QSize &size);

// The nine pieces of the background: unscaled corners of `border` pixels, stretched edges and
// centre.
struct SlicePiece {
    QRectF target;
    QRectF source;
};
std::array<SlicePiece, 9> nineSlicePieces(const QSize &target, const QSize &source,
                                          int border = 10);
