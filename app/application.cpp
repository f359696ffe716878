#include "app/application.h"

#include "app/autostart.h"
#include "app/endsignals.h"
#include "app/singleinstance.h"
#include "app/translations.h"
#include "data/datafolders.h"
#include "data/gamedata.h"
#include "data/logging.h"
#include "data/plainfile.h"
#include "ui/widget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QMenu>
#include <QStyle>
#include <QStyleFactory>

namespace
{
// The tray menu gets the autostart item just above the separator before its exit item.
void addAutostartToTray(Widget &window)
{
    auto *menu = window.findChild<QMenu *>(QStringLiteral("trayMenu"));
    auto *exit = window.findChild<QAction *>(QStringLiteral("exitAction"));
    if (!menu)
        return;
    QAction *before = exit;
    const QList<QAction *> items = menu->actions();
    const qsizetype exitAt = items.indexOf(exit);
    if (exitAt > 0 && items.at(exitAt - 1)->isSeparator())
        before = items.at(exitAt - 1);
    addAutostartItem(menu, before);
}
// The optional font file, from the first data folder that holds it as a plain file; a pipe or
// folder by its name is passed over (a pipe would stop the start for good).
void registerFontFile(const QString &fileName)
{
    const QStringList folders = dataFolders();
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        if (isPlainFile(path)) {
            QFontDatabase::addApplicationFont(path);
            return;
        }
        if (QFileInfo::exists(path))
            qCWarning(lcFolders, "%s is no plain file; it is not loaded as a font",
                      qPrintable(QDir::toNativeSeparators(path)));
    }
}
} // namespace

void prepareApplication(QApplication &app)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    setFolderPlaces(currentFolderPlaces());
    registerFontFile(QStringLiteral("Eunjin.ttf"));
    // Windows outside Korea may lack Gulim, and then set Latin letters in a serif face beside
    // Hangul from whichever font has it. Every Windows since Vista has Malgun Gothic; Debian's
    // Korean font package brings NanumGothic.
    QFont::insertSubstitutions(QStringLiteral("Gulim"),
                               {QStringLiteral("Malgun Gothic"), QStringLiteral("NanumGothic")});
    QApplication::setFont(QFont(QStringLiteral("Gulim"), 9));
    // Styles that no longer ship leave the platform's default in place.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("cleanlooks")))
        QApplication::setStyle(style);
    installTranslations(app, UiLanguage::Korean);
    QApplication::setQuitOnLastWindowClosed(false);
}

int runTimer(QApplication &app)
{
    // Before anything is read or written: a second start only hands over to the first.
    SingleInstance instance;
    if (!instance.claim())
        return 0;
    // From here on, a shutdown waits for the event loop and so for the settings to be saved.
    quitOnEndSignals(&instance);

    // The run's data outlives the window that shows it.
    GameData data;
    Widget window(&data);
    // The player has read why in a message box; a script or a service manager reads the status.
    if (!window.startupOk)
        return 1;
    addAutostartToTray(window);
    // The next session's timer must not find this one's lock.
    quitOnSessionEnd(&window, [&instance] { instance.release(); });
    QObject::connect(&instance, &SingleInstance::showRequested, &window,
                     [&window] { bringToFront(window); });
    window.show();
    window.activateWindow();
    return app.exec();
}
