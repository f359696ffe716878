#include "app/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace
{

// Qt installed system-wide keeps its catalogues in one place; a deployed build carries them
// in a folder beside the executable.
QStringList translationFolders()
{
    return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

} // namespace

void installQtTranslations(QCoreApplication &app)
{
    // The players are Korean whatever language the computer speaks, so the catalogue is
    // chosen by name rather than by the system locale. Texts it lacks stay English.
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    for (const QString &folder : translationFolders()) {
        for (const char *catalogue : {"qtbase", "qt"}) {
            auto *translator = new QTranslator(&app);
            if (translator->load(korean, QString::fromLatin1(catalogue), QStringLiteral("_"),
                                 folder) &&
                QCoreApplication::installTranslator(translator))
                return;
            delete translator;
        }
    }
}
