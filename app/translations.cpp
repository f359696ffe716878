/*
 * Picks the language the timer speaks and installs Qt translators for it. The stored choice is
 * read straight from the settings file with QSettings, not through the store, and chooseLanguage
 * turns it and the system's preferred languages into Korean or English. installTranslations then
 * loads either the compiled-in English catalogue or Qt's own Korean one; installChosenLanguage
 * chains the steps, and since translators act only on texts translated after they are installed,
 * it has to run before any window is built.
 */
#include "app/translations.h"

#include "data/logging.h"
#include "data/plainfile.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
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

bool install(QCoreApplication &app, const QLocale &locale, const QString &name,
             const QString &folder)
{
    // Parented to the application so it lives as long as the run; a failed load or install deletes
    // it again.
    auto *translator = new QTranslator(&app);
    if (translator->load(locale, name, QStringLiteral("_"), folder) &&
        QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}
} // namespace

UiLanguage chooseLanguage(const QString &stored, const QStringList &systemLanguages)
{
    if (stored == QLatin1String("ko"))
        return UiLanguage::Korean;
    if (stored == QLatin1String("en"))
        return UiLanguage::English;
    if (stored != QLatin1String("system"))
        qCWarning(lcSettings) << "ui/language =" << stored
                              << "is none of system, ko, en - following the system";
    // An empty list gives an empty string here, so no system languages at all means Korean. With
    // {"en-US", "ko-KR"} only "en-US" counts, giving English.
    const QString first = systemLanguages.value(0);
    if (first.isEmpty() || first == QLatin1String("C") || first == QLatin1String("POSIX") ||
        first.startsWith(QLatin1String("ko")))
        return UiLanguage::Korean;
    return UiLanguage::English;
}

QString storedLanguage(const QString &path, const QString &earlierPath)
{
    const QString fallback = QString::fromLatin1(kLanguageSetting.fallback);
    // The earlier file is used only when the current one is missing and an earlier path was given.
    const QString file = QFileInfo::exists(path) || earlierPath.isEmpty() ? path : earlierPath;
    // The store checks the file properly once the window opens; here an unfit file only means
    // the system decides.
    if (!isPlainFile(file) || QFileInfo(file).size() > kSettingsFileLimit)
        return fallback;
    const QSettings stored(file, QSettings::IniFormat);
    return stored.value(settingPath(kLanguageSetting.group, kLanguageSetting.name), fallback)
        .toString();
}

void installChosenLanguage(QCoreApplication &app)
{
    installTranslations(
        app, chooseLanguage(storedLanguage(settingsFilePath(), earlierSettingsFilePath()),
                            QLocale::system().uiLanguages()));
}

void installTranslations(QCoreApplication &app, UiLanguage language)
{
    if (language == UiLanguage::English) {
        // Compiled in: an English timer needs nothing beside the executable. Qt's own texts are
        // English already.
        if (!install(app, QLocale(QLocale::English), QStringLiteral("orvanetimer"),
                     QStringLiteral(":/i18n")))
            qCWarning(lcSettings) << "the English catalogue is missing - speaking Korean";
        return;
    }
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    // Each folder tries qtbase before qt, and the first catalogue that loads ends the search; when
    // none loads, Qt's own texts stay English and nothing is logged.
    for (const QString &folder : translationFolders())
        for (const char *catalogue : {"qtbase", "qt"})
            if (install(app, korean, QString::fromLatin1(catalogue), folder))
                return;
}
