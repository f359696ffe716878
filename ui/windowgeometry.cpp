/*
 * Pure integer rectangle arithmetic for the timer window, in Qt's inclusive QRect coordinates. It
 * covers where a drag puts the window, snapping first to the edges of the screen's available area
 * and then to the weather window's inner edge. It also finds where the window must go to stand
 * clear of the weather window, where a remembered place lands on today's screens, and how a
 * background image splits into nine pieces. The six-argument dragTarget builds on the
 * five-argument one, and both it and clearOfWeather take their side from weatherAtRight. No
 * function keeps state.
 */
#include "ui/windowgeometry.h"

#include <cstdlib>

QPoint dragTarget(const QRect &available, const QRect &geometryBefore,
                  const QPoint &pointerInWindow, const QPoint &pressPos,
                  const QPoint &pointerGlobal)
{
    QPoint target = pointerGlobal - pressPos;
    // Snapping is decided from where the window started: one that began more than kSnapDistance
    // inside every edge moves freely even if its target lands near an edge.
    const QRect inner =
        available.adjusted(kSnapDistance, kSnapDistance, -kSnapDistance, -kSnapDistance);
    if (inner.contains(geometryBefore))
        return target;

    // moved is geometryBefore shifted by how far the pointer now sits from the point where it
    // grabbed the window.
    const QRect moved = geometryBefore.translated(pointerInWindow - pressPos);
    if (std::abs(moved.top() - available.top()) < kSnapDistance)
        target.setY(available.top());
    if (std::abs(moved.left() - available.left()) < kSnapDistance)
        target.setX(available.left());
    // Tested after the left edge, so a window near both sides ends at the right one. Example:
    // available right 1919, moved left 1710 and right 1909 give a gap of 10, so x becomes 1710 +
    // 10 - 1 = 1719 and the right edge 1918.
    if (std::abs(available.right() - moved.right()) < kSnapDistance)
        target.setX(moved.left() + (available.right() - moved.right()) - 1);
    if (std::abs(available.bottom() - moved.bottom()) < kSnapDistance)
        target.setY(moved.top() + (available.bottom() - moved.bottom()) - 1);
    return target;
}

namespace
{
// The weather window sits at the left or right edge; which one is told by the side of the area's
// middle its own middle lies on.
bool weatherAtRight(const QRect &available, const QRect &weather)
{
    return weather.center().x() > available.center().x();
}

bool besideVertically(const QRect &a, const QRect &b)
{
    // True when the two row ranges share at least one row, edges inclusive: a bottom of 99 and a
    // top of 99 count as beside.
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}
} // namespace

QPoint dragTarget(const QRect &available, const QRect &geometryBefore,
                  const QPoint &pointerInWindow, const QPoint &pressPos,
                  const QPoint &pointerGlobal, const QRect &weather)
{
    QPoint target = dragTarget(available, geometryBefore, pointerInWindow, pressPos, pointerGlobal);
    // A weather rectangle outside this area leaves the screen-snapped target as it is.
    if (weather.isNull() || !weather.intersects(available))
        return target;

    const QRect placed(target, geometryBefore.size());
    if (!besideVertically(placed, weather))
        return target;
    if (weatherAtRight(available, weather)) {
        // Flush against the weather window: the timer's last column is the one before it.
        const int flushX = weather.left() - placed.width();
        // Pushes the timer left when it reaches into the weather window, and snaps it when the gap
        // is under kSnapDistance. Example: weather left 1700, width 300 and x 1390 (right 1689)
        // leave a gap of 10, so x becomes 1400 and the right edge 1699.
        if (placed.right() >= weather.left() || weather.left() - 1 - placed.right() < kSnapDistance)
            target.setX(flushX);
    } else {
        const int flushX = weather.right() + 1;
        // Mirror of the right case: the first free column is weather.right() + 1.
        if (placed.left() <= weather.right() || placed.left() - weather.right() - 1 < kSnapDistance)
            target.setX(flushX);
    }
    return target;
}

QPoint clearOfWeather(const QRect &available, const QRect &timer, const QRect &weather)
{
    // Only x changes and the top stays. Example: in a 1920-wide area, weather spanning columns
    // 0..299 and a timer at (250, 40) give (300, 40).
    if (weather.isNull() || !timer.intersects(weather))
        return timer.topLeft();
    const int x =
        weatherAtRight(available, weather) ? weather.left() - timer.width() : weather.right() + 1;
    return QPoint(x, timer.top());
}

QRect coveredArea(const QRect &frame, const QRect &client)
{
    return frame.united(client);
}

QPoint visiblePosition(const QPoint &stored, const QSize &size, const QList<QRect> &screens)
{
    const QRect window(stored, size);
    // A window smaller than kMinVisible must show whole; the first screen that shows enough of it
    // keeps the stored place.
    const int needWidth = qMin(kMinVisible, size.width());
    const int needHeight = qMin(kMinVisible, size.height());
    const QRect *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const QRect &screen : screens) {
        const QRect shown = window.intersected(screen);
        if (shown.width() >= needWidth && shown.height() >= needHeight)
            return stored;
        const QPoint gap = screen.center() - window.center();
        // Squared distance between centres in 64 bits so it cannot overflow; on a tie the earlier
        // screen in the list wins.
        const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
        if (!nearest || distance < nearestDistance) {
            nearest = &screen;
            nearestDistance = distance;
        }
    }
    // An empty screen list keeps the stored place.
    if (!nearest)
        return stored;
    // Wholly inside that screen; a window larger than the screen keeps its top-left corner on it.
    const int x = qMax(nearest->left(), qMin(stored.x(), nearest->right() - size.width() + 1));
    // As for x: with top 0, bottom 1079, height 200 and stored y 1500, qMin gives 880; a height of
    // 1200 gives qMax(0, -120) = 0.
    const int y = qMax(nearest->top(), qMin(stored.y(), nearest->bottom() - size.height() + 1));
    return QPoint(x, y);
}

QPoint centredIn(const QRect &available, const QSize &size)
{
    // Example: x 0, width 1920 and a window width of 301 give 960 - 150 = 810.
    return QPoint(available.x() + available.width() / 2 - size.width() / 2,
                  available.y() + available.height() / 2 - size.height() / 2);
}

// Corners map b x b pixels one to one, edges stretch along their length and the centre both ways.
// With target 200 x 100, source 64 x 64 and b 10, the top edge fills (10, 0, 180, 10) from (10, 0,
// 44, 10).
std::array<SlicePiece, 9> nineSlicePieces(const QSize &target, const QSize &source, int border)
{
    const int w = target.width(), h = target.height();
    const int iw = source.width(), ih = source.height();
    const int b = border;
    auto piece = [](int tx, int ty, int tw, int th, int sx, int sy, int sw, int sh) {
        return SlicePiece{QRectF(tx, ty, tw, th), QRectF(sx, sy, sw, sh)};
    };
    return {{
        piece(0, 0, b, b, 0, 0, b, b),                                   // top-left corner
        piece(w - b, 0, b, b, iw - b, 0, b, b),                          // top-right corner
        piece(w - b, h - b, b, b, iw - b, ih - b, b, b),                 // bottom-right corner
        piece(0, h - b, b, b, 0, ih - b, b, b),                          // bottom-left corner
        piece(b, 0, w - 2 * b, b, b, 0, iw - 2 * b, b),                  // top edge
        piece(w - b, b, b, h - 2 * b, iw - b, b, b, ih - 2 * b),         // right edge
        piece(b, h - b, w - 2 * b, b, b, ih - b, iw - 2 * b, b),         // bottom edge
        piece(0, b, b, h - 2 * b, 0, b, b, ih - 2 * b),                  // left edge
        piece(b, b, w - 2 * b, h - 2 * b, b, b, iw - 2 * b, ih - 2 * b), // centre
    }};
}
