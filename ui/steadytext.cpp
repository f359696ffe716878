#include "ui/steadytext.h"

#include <QFontMetrics>
#include <QLabel>
#include <QVariant>

#include <algorithm>

namespace
{

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The label's hint for `text`, widened by what the widest digit would add in each digit's place.
QSize steadySize(const QLabel *label, const QString &text)
{
    QSize size = label->sizeHint();
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    int extra = 0;
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            extra += widest - metrics.horizontalAdvance(c);
    }
    size.rwidth() += extra;
    return size;
}

} // namespace

QString digitForm(const QString &text)
{
    QString form = text;
    for (QChar &c : form) {
        if (isAsciiDigit(c))
            c = QLatin1Char('0');
    }
    return form;
}

namespace
{
const char *const kWholeText = "orvaneSteadyText";
const char *const kWidthLimit = "orvaneTextWidthLimit";
const char *const kElided = "orvaneTextElided";

// What the label shows of `text`: all of it, or as much as its width limit lets through.
QString fitToLimit(QLabel *label, const QString &text)
{
    const int limit = textWidthLimit(label);
    const QFontMetrics metrics = label->fontMetrics();
    const bool elide = limit > 0 && metrics.horizontalAdvance(text) > limit;
    if (elide || label->property(kElided).toBool()) {
        label->setToolTip(elide ? text : QString());
        label->setAccessibleName(elide ? text : QString());
        label->setProperty(kElided, elide);
    }
    return elide ? metrics.elidedText(text, Qt::ElideMiddle, limit) : text;
}
} // namespace

QString steadyText(const QLabel *label)
{
    const QVariant whole = label->property(kWholeText);
    return whole.isValid() ? whole.toString() : label->text();
}

int textWidthLimit(const QLabel *label)
{
    return label->property(kWidthLimit).toInt();
}

void setTextWidthLimit(QLabel *label, int pixels)
{
    const QString whole = steadyText(label);
    label->setProperty(kWidthLimit, pixels);
    // Set anew, not skipped as unchanged.
    label->setProperty(kWholeText, QVariant());
    label->clear();
    setSteadyText(label, whole);
}

void setSteadyText(QLabel *label, const QString &text)
{
    if (steadyText(label) == text && label->property(kWholeText).isValid())
        return;
    label->setProperty(kWholeText, text);
    const QString fitted = fitToLimit(label, text);
    const QString shown = label->text();
    if (shown == fitted)
        return;
    // A label of fixed size asks its layout for nothing when its text changes.
    const bool sized = label->minimumSize() == label->maximumSize();
    if (sized && digitForm(shown) == digitForm(fitted)) {
        label->setText(fitted);
        return;
    }
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->setText(fitted);
    label->setFixedSize(steadySize(label, fitted));
}
