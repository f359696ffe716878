#include "app/application.h"

#include "app/autostart.h"
#include "app/endsignals.h"
#include "app/singleinstance.h"
#include "app/timerapp.h"
#include "app/translations.h"
#include "data/datafolders.h"
#include "data/logging.h"
#include "data/plainfile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace
{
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
    installChosenLanguage(app);
    QApplication::setQuitOnLastWindowClosed(false);
}

int runTimer(QApplication &app)
{
    // Before anything is read or written: a second start only hands over to the first.
    auto instance = std::make_unique<SingleInstance>();
    if (!instance->claim())
        return 0;
    // From here on, a shutdown waits for the event loop and so for the settings to be saved.
    quitOnEndSignals(instance.get());

    TimerApp timer(std::move(instance));
    // The player has read why in a message box; a script or a service manager reads the status.
    if (!timer.startedOk())
        return 1;
    timer.show();
    return app.exec();
}
