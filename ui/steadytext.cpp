#include "ui/steadytext.h"

#include <QFontMetrics>
#include <QLabel>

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

void setSteadyText(QLabel *label, const QString &text)
{
    const QString shown = label->text();
    if (shown == text)
        return;
    // A label of fixed size asks its layout for nothing when its text changes.
    const bool sized = label->minimumSize() == label->maximumSize();
    if (sized && digitForm(shown) == digitForm(text)) {
        label->setText(text);
        return;
    }
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->setText(text);
    label->setFixedSize(steadySize(label, text));
}
