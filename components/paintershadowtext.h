#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// Draws a line of text with a soft blurred shadow into an image, writing every pixel of it.
class PainterShadowText
{
  public:
    PainterShadowText();
    virtual ~PainterShadowText();

    void setFont(const QFont &font);
    void setTextColor(const QColor &color);
    void setShadowColor(const QColor &color);
    void setRadius(double radius);

    // The text's bounding box, grown by the radius on each side, starts at (x, y).
    void drawTextPen(int x, int y, QImage &image, const QString &text);
    // As above, with the text laid out by `flags` (Qt::AlignmentFlag and Qt::TextFlag: centred
    // lines, wrapped) within `width`, as QFontMetrics::boundingRect measures it for that width.
    void drawTextPen(int x, int y, QImage &image, const QString &text, int flags, int width);
    // The text's bounding box starts at (x, y); callers leave a one-pixel rim for the shadow.
    void drawTextBitmap(int x, int y, QImage &image, const QString &text);

  private:
    void draw(int x, int y, QImage &image, const QString &text, double blurRadius, int inset,
              double strength, int flags = 0, int layoutWidth = 0) const;

    QFont textFont;
    QColor textColor;
    QColor shadowColor;
    double shadowRadius;
};
