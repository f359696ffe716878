#pragma once

#include <QString>

class QLabel;

// The form of a text that ticks: every digit 0-9 read as '0', so "12:05 남음" and "11:59 남음"
// are one form and "열림" another.
QString digitForm(const QString &text);

// Sets a value label's text. While only digits change, the label keeps one size, wide enough for
// the widest digit in every place: a countdown ticking down repaints that label alone and never
// lays the window out again. A text of another form sizes the label afresh (and the window with
// it in the same tick).
//
// A text wider than the label's width limit is shown elided, whole in the label's tool tip and
// accessible name.
void setSteadyText(QLabel *label, const QString &text);

// The text last given to setSteadyText, whole.
QString steadyText(const QLabel *label);

// The widest the label's text may be shown, in pixels (0: no limit); its text is set anew at once.
void setTextWidthLimit(QLabel *label, int pixels);
int textWidthLimit(const QLabel *label);
