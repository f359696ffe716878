#include "data/datafolders.h"

#include "data/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
// The folders installed programs live in on this system.
QStringList systemProgramFolders()
{
#ifdef Q_OS_WIN
    QStringList folders;
    for (const char *name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432", "SystemRoot"}) {
        const QString folder = qEnvironmentVariable(name);
        if (!folder.isEmpty())
            folders.append(folder);
    }
    // Where the environment was emptied, the folders every Windows has.
    folders << QStringLiteral("C:/Program Files") << QStringLiteral("C:/Program Files (x86)")
            << QStringLiteral("C:/Windows");
    return folders;
#else
    return {QStringLiteral("/usr"),  QStringLiteral("/opt"),  QStringLiteral("/bin"),
            QStringLiteral("/sbin"), QStringLiteral("/lib"),  QStringLiteral("/lib64"),
            QStringLiteral("/etc"),  QStringLiteral("/snap"), QStringLiteral("/nix")};
#endif
}

void appendFolder(QStringList &folders, const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(folder);
    if (!folders.contains(clean))
        folders.append(clean);
}
} // namespace

QStringList dataFolderCandidates(const FolderPlaces &places)
{
    QStringList folders;
    appendFolder(folders, places.workingFolder);
    for (const QString &folder : places.appDataFolders)
        appendFolder(folders, folder);
    appendFolder(folders, places.bundledDataFolder);
    return folders;
}

bool isInSystemFolder(const QString &folder, const QStringList &systemFolders)
{
    // Backslashes too wherever the rule is asked, so that it reads Windows folders the same.
    const auto slashed = [](QString path) {
        return QDir::cleanPath(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
    };
    const QString clean = slashed(folder);
    for (const QString &system : systemFolders) {
        const QString top = slashed(system);
        // The root holds everything; it names no system folder.
        if (top.isEmpty() || top.endsWith(QLatin1Char('/')))
            continue;
        if (clean.compare(top, Qt::CaseInsensitive) == 0 ||
            clean.startsWith(top + QLatin1Char('/'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString settingsFolder(const FolderPlaces &places)
{
    const bool portable = places.executableFolderWritable &&
                          !isInSystemFolder(places.executableFolder, places.systemFolders);
    if (portable || places.configFolder.isEmpty())
        return places.executableFolder;
    return places.configFolder;
}

FolderPlaces currentFolderPlaces()
{
    FolderPlaces places;
    places.workingFolder = QDir::currentPath();
    places.appDataFolders = QStandardPaths::standardLocations(QStandardPaths::AppDataLocation);
    places.executableFolder = QCoreApplication::applicationDirPath();
#ifdef ORVANE_BUNDLED_DATA_DIR
    places.bundledDataFolder =
        QDir(places.executableFolder).filePath(QStringLiteral(ORVANE_BUNDLED_DATA_DIR));
#endif
    // The settings are written through a temporary file beside OrvaneTimer.ini, so the folder
    // itself has to be writable, not only the file.
    places.executableFolderWritable = QFileInfo(places.executableFolder).isWritable();
    places.configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    places.systemFolders = systemProgramFolders();
    if (settingsFolder(places) != places.executableFolder)
        qCDebug(lcFolders, "%s is no unpacked copy's folder; the settings go to %s",
                qPrintable(QDir::toNativeSeparators(places.executableFolder)),
                qPrintable(QDir::toNativeSeparators(places.configFolder)));
    return places;
}

QString findDataFile(const QString &fileName, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        // Only a plain file counts: a folder or a pipe by that name is not the data.
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString folderListText(const QStringList &folders)
{
    QStringList lines;
    for (const QString &folder : folders)
        lines.append(QDir::toNativeSeparators(folder));
    return lines.join(QLatin1Char('\n'));
}

namespace
{
FolderPlaces &runPlaces()
{
    static FolderPlaces places;
    return places;
}
bool runPlacesSet = false;

// The settings of a run whose places were never set (the command line, a test) lie where the
// timer's own would.
FolderPlaces settingsPlaces()
{
    return runPlacesSet ? runPlaces() : currentFolderPlaces();
}
} // namespace

void setFolderPlaces(const FolderPlaces &places)
{
    runPlaces() = places;
    runPlacesSet = true;
}

QString runSettingsFolder()
{
    return settingsFolder(settingsPlaces());
}

QString runExecutableFolder()
{
    return settingsPlaces().executableFolder;
}

QStringList dataFolders()
{
    FolderPlaces places = runPlaces();
    places.workingFolder = QDir::currentPath();
    return dataFolderCandidates(places);
}

QString locateDataFile(const QString &fileName)
{
    const QString path = findDataFile(fileName, dataFolders());
    return path.isEmpty() ? fileName : path;
}
