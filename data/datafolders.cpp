#include "data/datafolders.h"

#include "data/logging.h"
#include "data/plainfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{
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

QString settingsFolder(const FolderPlaces &places)
{
    if (places.executableFolderWritable || places.configFolder.isEmpty())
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
    if (!places.executableFolderWritable)
        qCDebug(lcFolders, "%s is not writable; the settings go to %s",
                qPrintable(QDir::toNativeSeparators(places.executableFolder)),
                qPrintable(QDir::toNativeSeparators(places.configFolder)));
    return places;
}

QString findDataFile(const QString &fileName, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(fileName);
        // Only a plain file counts: a folder or a pipe by that name is not the data.
        if (isPlainFile(path))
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
} // namespace

void setFolderPlaces(const FolderPlaces &places)
{
    runPlaces() = places;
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
