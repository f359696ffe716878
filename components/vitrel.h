#pragma once

#include <QPixmap>

class QWidget;

// Window effects on top-level widgets: click-through, stay-on-top, and the program's icons.
class Vitrel
{
  public:
    Vitrel() = default;
    virtual ~Vitrel() = default;

    // Stay-on-top follows `topmost`; with `clickThrough` every mouse action passes to what
    // lies below the window. The window keeps its visibility and its opacity.
    void SetTransparent(QWidget *window, bool topmost, bool clickThrough);
    // The window stays above normal windows, or leaves that state.
    void SetTopmost(QWidget *window, bool topmost);

    QPixmap GetAppIconPixmap(QWidget *window) const;
    QPixmap GetTrayIconPixmap(QWidget *window) const;
};
