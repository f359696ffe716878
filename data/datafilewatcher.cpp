#include "data/datafilewatcher.h"

#include "data/plainfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{

// Data files are small; anything larger is hashed by its first bytes and its size, which is
// enough to see that it changed.
constexpr qint64 kHashedBytes = 1024 * 1024;

QByteArray digest(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QByteArray();
    QFile file(path);
    if (!openPlainFile(file))
        return QByteArrayLiteral("unreadable");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Read as much as there is: asking for the whole bound would set a megabyte aside first.
    hash.addData(file.read(std::min(info.size(), kHashedBytes)));
    hash.addData(QByteArray::number(info.size()));
    return hash.result();
}

} // namespace

DataFileWatcher::DataFileWatcher(const QStringList &paths, QObject *parent, int settleMs)
    : QObject(parent), settleMs(settleMs)
{
    for (const QString &path : paths) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        files.append(absolute);
        seen.insert(absolute, digest(absolute));
    }
    settleTimer.setSingleShot(true);
    connect(&settleTimer, &QTimer::timeout, this, &DataFileWatcher::settle);
    // A rename over the file shows only on its folder, and the file's own watch ends with it.
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &DataFileWatcher::somethingMoved);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, this,
            &DataFileWatcher::somethingMoved);
    rewatch();
}

void DataFileWatcher::somethingMoved()
{
    // Editors write in bursts; one look after the burst is enough.
    settleTimer.start(settleMs);
}

void DataFileWatcher::rewatch()
{
    // A file's watch follows the file it was set on, not its name: a name that now stands for
    // another file (renamed over, deleted and made anew, turned into a link or back) would keep
    // a watch on the old one. Each look sets the watches on the names afresh.
    const QStringList watchedFiles = watcher.files();
    if (!watchedFiles.isEmpty())
        watcher.removePaths(watchedFiles);
    QStringList wanted;
    QStringList folders;
    for (const QString &file : std::as_const(files)) {
        const QFileInfo info(file);
        if (info.exists())
            wanted.append(file);
        folders.append(info.absolutePath());
        // A link's target may be replaced in a folder of its own.
        const QString target = info.canonicalFilePath();
        if (!target.isEmpty())
            folders.append(QFileInfo(target).absolutePath());
    }
    folders.removeDuplicates();
    const QStringList watchedFolders = watcher.directories();
    for (const QString &folder : std::as_const(folders)) {
        if (!watchedFolders.contains(folder))
            wanted.append(folder);
    }
    if (!wanted.isEmpty())
        watcher.addPaths(wanted);
}

void DataFileWatcher::settle()
{
    rewatch();
    bool waiting = false;
    for (const QString &file : std::as_const(files)) {
        const QByteArray now = digest(file);
        if (now.isEmpty() && !seen.value(file).isEmpty()) {
            // Perhaps deleted and about to be written anew: look again a little later.
            const int rounds = missingRounds.value(file) + 1;
            if (rounds * settleMs < kMissingGraceMs) {
                missingRounds.insert(file, rounds);
                waiting = true;
                continue;
            }
        }
        missingRounds.remove(file);
        if (now == seen.value(file))
            continue;
        seen.insert(file, now);
        emit fileChanged(file);
    }
    if (waiting)
        settleTimer.start(settleMs);
}
