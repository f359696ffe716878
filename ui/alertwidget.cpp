#include "ui/alertwidget.h"

#include "components/paintershadowtext.h"

#include <QAccessible>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

#include <cmath>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace
{

constexpr int kFadeStepMs = 33;

// Every pixel of `image` that is not fully transparent, faint shadow included.
QBitmap drawnPixels(const QImage &image)
{
    QImage bits(image.size(), QImage::Format_MonoLSB);
    bits.setColorCount(2);
    bits.setColor(0, QColor(Qt::color0).rgb());
    bits.setColor(1, QColor(Qt::color1).rgb());
    bits.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0)
                bits.setPixel(x, y, 1);
        }
    }
    return QBitmap::fromImage(bits);
}

} // namespace

int alertTextFlags(const QFontMetrics &metrics, const QString &text, int maxWidth)
{
    if (!text.contains(QLatin1Char('\n')) && metrics.boundingRect(text).width() <= maxWidth)
        return 0;
    const int words = Qt::AlignHCenter | Qt::TextWordWrap;
    if (alertTextSize(metrics, text, words, maxWidth).width() <= maxWidth)
        return words;
    return Qt::AlignHCenter | Qt::TextWrapAnywhere;
}

QSize alertTextSize(const QFontMetrics &metrics, const QString &text, int flags, int maxWidth)
{
    if (!flags)
        return metrics.boundingRect(text).size();
    const QRect within(0, 0, qMax(1, maxWidth), std::numeric_limits<int>::max() / 4);
    return metrics.boundingRect(within, flags, text).size();
}

QRect alertGeometry(const QRect &available, const QSize &textSize, double shadowRadius)
{
    int x = available.x() + available.width() / 2 - textSize.width() / 2;
    int y = available.y() + available.height() / 2 - textSize.height();
    const int width = int(textSize.width() + 2 * shadowRadius);
    const int height = int(textSize.height() + 2 * shadowRadius);
    // A tall stack of notices or a line as wide as the area is never cut at its edges.
    if (width <= available.width())
        x = qBound(available.left(), x, available.left() + available.width() - width);
    if (height <= available.height())
        y = qBound(available.top(), y, available.top() + available.height() - height);
    return QRect(x, y, width, height);
}

AlertWindowKind alertWindowKind(const QString &platformName)
{
    const Qt::WindowFlags always = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput;
    // X11: a window the window manager never handles, so it is neither stacked below a
    // full-screen window nor minimised with the others; raised at each notice.
    if (platformName == QLatin1String("xcb"))
        return {Qt::ToolTip | Qt::BypassWindowManagerHint | always, true, true};
    // Windows: a topmost tool window (no task-bar button), made topmost again at each notice.
    // Elsewhere (Wayland) the compositor decides; a tool window is what it keeps above.
    return {Qt::Tool | always, false, false};
}

void raiseAlertWindow(QWidget *popup)
{
#ifdef Q_OS_WIN
    // Another topmost window (a game) may have come above it since the last notice.
    SetWindowPos(reinterpret_cast<HWND>(popup->winId()), HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
#else
    // A headless platform stacks nothing, and says so at every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        popup->raise();
#endif
}

AlertWidget::AlertWidget()
    : textLabel(new QLabel(this)), kind(alertWindowKind(QGuiApplication::platformName()))
{
    setFont(QFont(QStringLiteral("Gulim"), 24, QFont::Bold, false));
    setMinimumSize(1, 1);
    // The notice floats over the game: it must never steal the keyboard from it, nor let a
    // click land on it, and it must not keep the program alive once the main window is gone.
    setWindowFlags(kind.flags);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

AlertWidget::~AlertWidget()
{
    alertTimer.stop();
}

void AlertWidget::showAlert(const QString &text)
{
    // The scheduler repeats a notice on every tick of its seconds; a screen reader hears it once.
    const bool alreadyShown = alpha > 0 && text == alertText;
    alertText = text;
    fading = false;
    alpha = 255;
    alertTimer.stop();
    alertTimer.start(holdDuration, this);
    // The same text on screen already has its size and picture; only the hold starts afresh.
    if (!alreadyShown) {
        fitToText();
        renderText();
    }
    setWindowOpacity(1.0);
    // Shown with the first notice and never hidden again: between notices it is transparent.
    // Should anything have minimised or hidden it ("show desktop"), the notice brings it back.
    if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (!isVisible())
        show();
    raiseAlertWindow(this);
    if (!alreadyShown)
        announce(text);
}

void AlertWidget::announce(const QString &text)
{
    setAccessibleName(text);
    textLabel->setAccessibleName(text);
    QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&nameChanged);
    if (text.isEmpty())
        return;
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void AlertWidget::fitToText()
{
    QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QFontMetrics metrics(font());
    // The shadow's margin on both sides stays inside the area too.
    wrapWidth = available.width() - 2 * int(std::ceil(shadowRadius));
    flags = alertTextFlags(metrics, alertText, wrapWidth);
    setGeometry(alertGeometry(available, alertTextSize(metrics, alertText, flags, wrapWidth),
                              shadowRadius));
}

void AlertWidget::renderText()
{
    if (alpha <= 0) {
        QPixmap cleared(size());
        cleared.fill(QColor(0, 0, 0, 0));
        textLabel->setPixmap(cleared);
        textLabel->adjustSize();
        return;
    }
    // Left uncleared on purpose: the shadow painter writes every pixel.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    PainterShadowText painter;
    painter.setFont(font());
    painter.setRadius(shadowRadius);
    painter.setTextColor(textColor);
    painter.setShadowColor(shadowColor);
    if (flags)
        painter.drawTextPen(0, 0, image, alertText, flags, wrapWidth);
    else
        painter.drawTextPen(0, 0, image, alertText);
    textLabel->setPixmap(QPixmap::fromImage(image));
    textLabel->adjustSize();
    if (kind.shapedToText)
        setMask(drawnPixels(image));
}

void AlertWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != alertTimer.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    if (!fading) {
        alertTimer.stop();
        alertTimer.start(kFadeStepMs, this);
        fading = true;
        return;
    }
    alpha += -(255 * kFadeStepMs) / fadeDuration;
    if (alpha > 0) {
        setWindowOpacity(alpha / 255.0);
        return;
    }
    setWindowOpacity(0.0);
    alertTimer.stop();
    fading = false;
    alpha = 0;
    renderText();
    if (kind.hiddenWhenIdle)
        hide();
    announce(QString());
}
