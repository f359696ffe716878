#include "components/paintershadowtext.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{

constexpr double kDefaultRadius = 1.5;
// Beyond this the shadow is a fog, and the blur cost grows with the radius.
constexpr double kMaxRadius = 64.0;
// The small-text rim is one pixel wide; a larger blur would be cut off at the image edge.
constexpr double kBitmapRadius = 1.5;
// A blurred thin stroke is faint; these lift it back to a readable shadow.
constexpr double kPenStrength = 2.4;
constexpr double kBitmapStrength = 3.0;

const QColor kDefaultTextColor = Qt::white;
const QColor kDefaultShadowColor = Qt::black;

double sanitisedRadius(double radius)
{
    if (!(radius > 0.0))
        return 0.0; // negative or NaN
    return std::min(radius, kMaxRadius);
}

// One-sided reach of the blur in whole pixels: the kernel is zero at `radius`, so a shadow
// never spreads further than the margin the caller left for it.
int blurReach(double radius)
{
    return std::max(0, int(std::ceil(radius)) - 1);
}

// A gaussian lowered so that it reaches zero exactly at the radius, normalised to sum 1.
std::vector<float> blurKernel(double radius)
{
    const int reach = blurReach(radius);
    std::vector<float> kernel(2 * reach + 1, 1.0f);
    if (reach == 0)
        return kernel;
    const double sigma = radius / 2.0;
    const double floorValue = std::exp(-(radius * radius) / (2.0 * sigma * sigma));
    double sum = 0.0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::max(0.0, std::exp(-(i * i) / (2.0 * sigma * sigma)) - floorValue);
        kernel[i + reach] = float(w);
        sum += w;
    }
    for (float &w : kernel)
        w = float(w / sum);
    return kernel;
}

// Separable blur of a width x height coverage map; pixels outside count as empty.
std::vector<float> blur(const std::vector<float> &source, int width, int height,
                        const std::vector<float> &kernel)
{
    const int reach = int(kernel.size() / 2);
    std::vector<float> across(source.size(), 0.0f);
    for (int row = 0; row < height; ++row) {
        const float *in = source.data() + size_t(row) * width;
        float *out = across.data() + size_t(row) * width;
        for (int col = 0; col < width; ++col) {
            const int from = std::max(-reach, -col);
            const int to = std::min(reach, width - 1 - col);
            float sum = 0.0f;
            for (int k = from; k <= to; ++k)
                sum += in[col + k] * kernel[k + reach];
            out[col] = sum;
        }
    }
    std::vector<float> result(source.size(), 0.0f);
    for (int row = 0; row < height; ++row) {
        const int from = std::max(-reach, -row);
        const int to = std::min(reach, height - 1 - row);
        float *out = result.data() + size_t(row) * width;
        for (int k = from; k <= to; ++k) {
            const float w = kernel[k + reach];
            const float *in = across.data() + size_t(row + k) * width;
            for (int col = 0; col < width; ++col)
                out[col] += in[col] * w;
        }
    }
    return result;
}

struct Premultiplied {
    float r, g, b, a;
};

Premultiplied premultiplied(const QColor &color)
{
    const float a = float(color.alphaF());
    return {float(color.redF()) * a, float(color.greenF()) * a, float(color.blueF()) * a, a};
}

int toByte(float value)
{
    return std::clamp(int(value * 255.0f + 0.5f), 0, 255);
}

} // namespace

PainterShadowText::PainterShadowText()
    : textColor(kDefaultTextColor), shadowColor(kDefaultShadowColor), shadowRadius(kDefaultRadius)
{
}

PainterShadowText::~PainterShadowText() = default;

void PainterShadowText::setFont(const QFont &font)
{
    textFont = font;
}

// An unset colour keeps the default, so text never vanishes for want of a colour.
void PainterShadowText::setTextColor(const QColor &color)
{
    textColor = color.isValid() ? color : kDefaultTextColor;
}

void PainterShadowText::setShadowColor(const QColor &color)
{
    shadowColor = color.isValid() ? color : kDefaultShadowColor;
}

void PainterShadowText::setRadius(double radius)
{
    shadowRadius = sanitisedRadius(radius);
}

void PainterShadowText::drawTextPen(int x, int y, QImage &image, const QString &text)
{
    draw(x, y, image, text, shadowRadius, int(std::floor(shadowRadius)), kPenStrength);
}

void PainterShadowText::drawTextPen(int x, int y, QImage &image, const QString &text, int flags,
                                    int width)
{
    draw(x, y, image, text, shadowRadius, int(std::floor(shadowRadius)), kPenStrength, flags,
         width);
}

void PainterShadowText::drawTextBitmap(int x, int y, QImage &image, const QString &text)
{
    draw(x, y, image, text, std::min(shadowRadius, kBitmapRadius), 0, kBitmapStrength);
}

void PainterShadowText::draw(int x, int y, QImage &image, const QString &text, double blurRadius,
                             int inset, double strength, int flags, int layoutWidth) const
{
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied) {
        QImage canvas(image.size(), QImage::Format_ARGB32_Premultiplied);
        draw(x, y, canvas, text, blurRadius, inset, strength, flags, layoutWidth);
        image = canvas.convertToFormat(image.format());
        return;
    }

    image.fill(Qt::transparent);

    // Measured as the callers measure: without flags one line, a line break being an ordinary
    // character; with them, the lines laid out within the width.
    const QFontMetrics metrics(textFont);
    const QRect laidOut(0, 0, std::max(1, layoutWidth), std::numeric_limits<int>::max() / 4);
    const QRect box =
        flags ? metrics.boundingRect(laidOut, flags, text) : metrics.boundingRect(text);
    if (text.isEmpty() || box.isEmpty())
        return;

    const QRect textRect(x + inset, y + inset, box.width(), box.height());
    // Slack for antialiased fringes that stick out of the rounded bounding box.
    const int margin = blurReach(blurRadius) + 2;
    const QRect area = textRect.adjusted(-margin, -margin, margin, margin) & image.rect();
    if (area.isEmpty())
        return;

    QImage mask(area.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(textFont);
        painter.setPen(Qt::white);
        const QPoint origin(textRect.x() - box.x() - area.x(), textRect.y() - box.y() - area.y());
        if (flags)
            painter.drawText(laidOut.translated(origin), flags, text);
        else
            painter.drawText(origin, text);
    }

    const int width = area.width();
    const int height = area.height();
    std::vector<float> coverage(size_t(width) * height);
    for (int row = 0; row < height; ++row) {
        const uchar *line = mask.constScanLine(row);
        for (int col = 0; col < width; ++col)
            coverage[size_t(row) * width + col] = line[col] / 255.0f;
    }
    const std::vector<float> shadow = blur(coverage, width, height, blurKernel(blurRadius));

    const Premultiplied ink = premultiplied(textColor);
    const Premultiplied shade = premultiplied(shadowColor);
    const float gain = float(strength);
    for (int row = 0; row < height; ++row) {
        QRgb *out = reinterpret_cast<QRgb *>(image.scanLine(area.y() + row)) + area.x();
        for (int col = 0; col < width; ++col) {
            const size_t i = size_t(row) * width + col;
            const float t = coverage[i];
            const float s = std::min(1.0f, shadow[i] * gain);
            // The letters lie over their own shadow (source-over, premultiplied).
            const float under = 1.0f - ink.a * t;
            const float a = ink.a * t + shade.a * s * under;
            const float r = ink.r * t + shade.r * s * under;
            const float g = ink.g * t + shade.g * s * under;
            const float b = ink.b * t + shade.b * s * under;
            out[col] = qRgba(toByte(r), toByte(g), toByte(b), toByte(a));
        }
    }
}
