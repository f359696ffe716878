#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// Geometry of the pop-up for a text of `textSize` on a screen whose available area (the screen
// less its task bars, in desktop coordinates) is `available`: its top-left corner half the
// text's width left of the area's middle and one text height above it, grown by the shadow's
// margin on every side.
QRect alertGeometry(const QRect &available, const QSize &textSize, double shadowRadius);

// The notice as drawn and measured: one line, joined notices set apart by a gap.
QString alertDisplayText(const QString &text);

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
};
