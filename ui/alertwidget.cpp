#include "ui/alertwidget.h"

#include "components/paintershadowtext.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimerEvent>

namespace
{

constexpr int kFadeStepMs = 33;

} // namespace

QString alertDisplayText(const QString &text)
{
    // Notices joined by a line break stay on one line; a gap keeps them from running together.
    return QString(text).replace(QLatin1Char('\n'), QStringLiteral("   "));
}

QRect alertGeometry(const QRect &available, const QSize &textSize, double shadowRadius)
{
    const int x = available.x() + available.width() / 2 - textSize.width() / 2;
    const int y = available.y() + available.height() / 2 - textSize.height();
    const int width = int(textSize.width() + 2 * shadowRadius);
    const int height = int(textSize.height() + 2 * shadowRadius);
    return QRect(x, y, width, height);
}

AlertWidget::AlertWidget() : textLabel(new QLabel(this))
{
    setFont(QFont(QStringLiteral("Gulim"), 24, QFont::Bold, false));
    setMinimumSize(1, 1);
    // The notice floats over the game: it must never steal the keyboard from it, nor let a
    // click land on it, and it must not keep the program alive once the main window is gone.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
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
    if (!isVisible())
        show();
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
    const QRect textRect = QFontMetrics(font()).boundingRect(alertDisplayText(alertText));
    QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    setGeometry(alertGeometry(available, textRect.size(), shadowRadius));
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
    painter.drawTextPen(0, 0, image, alertDisplayText(alertText));
    textLabel->setPixmap(QPixmap::fromImage(image));
    textLabel->adjustSize();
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
    announce(QString());
}
