#include "ui/windowgeometry.h"

#include <cstdlib>

QPoint dragTarget(const QRect &available, const QRect &geometryBefore,
                  const QPoint &pointerInWindow, const QPoint &pressPos,
                  const QPoint &pointerGlobal)
{
    QPoint target = pointerGlobal - pressPos;
    const QRect inner =
        available.adjusted(kSnapDistance, kSnapDistance, -kSnapDistance, -kSnapDistance);
    if (inner.contains(geometryBefore))
        return target;

    const QRect moved = geometryBefore.translated(pointerInWindow - pressPos);
    if (std::abs(moved.top() - available.top()) < kSnapDistance)
        target.setY(available.top());
    if (std::abs(moved.left() - available.left()) < kSnapDistance)
        target.setX(available.left());
    if (std::abs(available.right() - moved.right()) < kSnapDistance)
        target.setX(moved.left() + (available.right() - moved.right()) - 1);
    if (std::abs(available.bottom() - moved.bottom()) < kSnapDistance)
        target.setY(moved.top() + (available.bottom() - moved.bottom()) - 1);
    return target;
}

QPoint centredIn(const QRect &available, const QSize &size)
{
    return QPoint(available.x() + available.width() / 2 - size.width() / 2,
                  available.y() + available.height() / 2 - size.height() / 2);
}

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
