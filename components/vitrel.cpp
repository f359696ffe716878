#include "components/vitrel.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace
{

// Changing a top-level window's flags otherwise makes Qt re-create its native window, which
// hides it; this puts back what the player saw: place, size, opacity and visibility.
void applyWindowFlags(QWidget *window, Qt::WindowFlags flags)
{
    if (window->windowFlags() == flags)
        return;

    // Stay-on-top and click-through change in place on a shown window: made anew, it would come
    // back at the top of the stack, over the game the player is in, and flicker on the way.
    constexpr Qt::WindowFlags kInPlace = Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput;
    QWindow *native = window->windowHandle();
    if (native && window->isVisible() && !((window->windowFlags() ^ flags) & ~kInPlace)) {
        Qt::WindowFlags nativeFlags = native->flags();
        nativeFlags.setFlag(Qt::WindowStaysOnTopHint, flags.testFlag(Qt::WindowStaysOnTopHint));
        nativeFlags.setFlag(Qt::WindowTransparentForInput,
                            flags.testFlag(Qt::WindowTransparentForInput));
        window->overrideWindowFlags(flags);
        native->setFlags(nativeFlags);
        return;
    }

    const bool wasVisible = window->isVisible();
    const QRect geometry = window->geometry();
    const qreal opacity = window->windowOpacity();
    const bool showedWithoutActivating = window->testAttribute(Qt::WA_ShowWithoutActivating);

    window->setWindowFlags(flags);

    if (window->geometry() != geometry)
        window->setGeometry(geometry);
    if (!qFuzzyCompare(window->windowOpacity(), opacity))
        window->setWindowOpacity(opacity);

    if (wasVisible) {
        // Coming back must not take the keyboard from whatever the player is typing into.
        window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        window->show();
        window->setAttribute(Qt::WA_ShowWithoutActivating, showedWithoutActivating);
        // Some platforms reset the opacity of a freshly created native window.
        window->setWindowOpacity(opacity);
    }
}

Qt::WindowFlags withFlag(Qt::WindowFlags flags, Qt::WindowType flag, bool on)
{
    return on ? (flags | flag) : (flags & ~Qt::WindowFlags(flag));
}

// Stands in for an icon whose picture is missing, so the tray never shows an empty slot.
QPixmap fallbackIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal rim = size / 12.0;
    painter.setPen(QPen(QColor(20, 24, 40), rim));
    painter.setBrush(QColor(40, 70, 150));
    painter.drawEllipse(QRectF(rim, rim, size - 2 * rim, size - 2 * rim));
    painter.setPen(QPen(Qt::white, rim * 1.5, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre(size / 2.0, size / 2.0);
    painter.drawLine(centre, centre + QPointF(0, -size * 0.3));
    painter.drawLine(centre, centre + QPointF(size * 0.2, 0));
    return pixmap;
}

QPixmap loadIcon(const char *resource, int fallbackSize)
{
    QPixmap pixmap(QString::fromLatin1(resource));
    return pixmap.isNull() ? fallbackIcon(fallbackSize) : pixmap;
}

} // namespace

void Vitrel::SetTransparent(QWidget *window, bool topmost, bool clickThrough)
{
    if (!window)
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags = withFlag(flags, Qt::WindowStaysOnTopHint, topmost);
    flags = withFlag(flags, Qt::WindowTransparentForInput, clickThrough);
    applyWindowFlags(window, flags);
}

void Vitrel::SetTopmost(QWidget *window, bool topmost)
{
    if (!window)
        return;
    applyWindowFlags(window, withFlag(window->windowFlags(), Qt::WindowStaysOnTopHint, topmost));
}

QPixmap Vitrel::GetAppIconPixmap(QWidget *) const
{
    return loadIcon(":/appicon.png", 64);
}

QPixmap Vitrel::GetTrayIconPixmap(QWidget *) const
{
    return loadIcon(":/trayicon.png", 32);
}
