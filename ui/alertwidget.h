#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <QWidget>

class QFontMetrics;
class QLabel;

// Geometry of the pop-up for a text of `textSize` on a screen whose available area (the screen
// less its task bars, in desktop coordinates) is `available`: its top-left corner half the
// text's width left of the area's middle and one text height above it, grown by the shadow's
// margin on every side, and moved inside the area where it fits there.
QRect alertGeometry(const QRect &available, const QSize &textSize, double shadowRadius);

// How the notice's text is set within `maxWidth` pixels: 0 for a single notice that fits on one
// line (measured and drawn as one line); otherwise each notice on a line of its own, centred,
// and a line too wide wrapped between words, or anywhere where a single word is too wide.
int alertTextFlags(const QFontMetrics &metrics, const QString &text, int maxWidth);
// The size of the text set so.
QSize alertTextSize(const QFontMetrics &metrics, const QString &text, int flags, int maxWidth);

// The pop-up's kind of window on the platform `platformName` (QGuiApplication::platformName()).
struct AlertWindowKind {
    // One that no window manager stacks below a focused full-screen window, that never takes
    // the focus and never gets a task-bar button, and that lets clicks through.
    Qt::WindowFlags flags;
    // Cut to the drawn pixels: without a compositing manager the transparent rest would show
    // as a black box.
    bool shapedToText = false;
    // Hidden once a notice has faded rather than left shown and transparent, for the same
    // reason.
    bool hiddenWhenIdle = false;
};
AlertWindowKind alertWindowKind(const QString &platformName);
// Puts the shown pop-up above every other window again, without activating it.
void raiseAlertWindow(QWidget *popup);

// The notice in the middle of the screen: held at full opacity for 8 s, then faded out. The
// first notice shows it; from then on it stays shown between notices, fully transparent, and
// it never takes focus.
class AlertWidget : public QWidget
{
  public:
    AlertWidget();
    ~AlertWidget() override;

    // Replaces any notice on screen: new text, full opacity, the hold starts afresh.
    void showAlert(const QString &text);
    // Sizes the pop-up to the text and places it near the middle of its screen.
    void fitToText();
    // Draws the text with its shadow into the label, or clears it when the notice has faded.
    void renderText();

    double shadowRadius = 0.0;
    QColor textColor;
    QColor shadowColor;

    QString text() const { return alertText; }
    int alphaLevel() const { return alpha; }
    bool isFading() const { return fading; }
    QLabel *label() const { return textLabel; }
    // Lets tests deliver the hold's end and each fade step without waiting for them.
    int alertTimerId() const { return alertTimer.timerId(); }
    bool isTimerRunning() const { return alertTimer.isActive(); }
    // How the text is set now (see alertTextFlags) and the width it is set within.
    int textFlags() const { return flags; }

  protected:
    void timerEvent(QTimerEvent *event) override;

  private:
    // Tells a screen reader what the notice says; an empty text once it has faded.
    void announce(const QString &text);

    QString alertText;
    QBasicTimer alertTimer;
    QLabel *textLabel;
    int alpha = 0;
    const int fadeDuration = 333;
    const int holdDuration = 8000;
    bool fading = false;
    const AlertWindowKind kind;
    int flags = 0;
    int wrapWidth = 0;
};
