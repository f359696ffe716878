#include "app/application.h"

#include "app/translations.h"
#include "ui/widget.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

void prepareApplication(QApplication &app)
{
    QFontDatabase::addApplicationFont(QStringLiteral("Eunjin.ttf"));
    QApplication::setFont(QFont(QStringLiteral("Gulim"), 9));
    // Styles that no longer ship leave the platform's default in place.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("cleanlooks")))
        QApplication::setStyle(style);
    installQtTranslations(app);
    QApplication::setQuitOnLastWindowClosed(false);
}

int runTimer(QApplication &app)
{
    Widget window;
    if (!window.startupOk)
        return 0;
    window.show();
    window.activateWindow();
    return app.exec();
}
