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
    // Windows outside Korea may lack Gulim, and then set Latin letters in a serif face beside
    // Hangul from whichever font has it. Every Windows since Vista has Malgun Gothic; Debian's
    // Korean font package brings NanumGothic.
    QFont::insertSubstitutions(QStringLiteral("Gulim"),
                               {QStringLiteral("Malgun Gothic"), QStringLiteral("NanumGothic")});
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
