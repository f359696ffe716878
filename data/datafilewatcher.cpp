#include "data/datafilewatcher.h"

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
    if (!file.open(QIODevice::ReadOnly))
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
    QStringList wanted;
    for (const QString &file : std::as_const(files)) {
        if (QFileInfo::exists(file))
            wanted.append(file);
        const QString folder = QFileInfo(file).absolutePath();
        if (!wanted.contains(folder))
            wanted.append(folder);
    }
    const QStringList watched = watcher.files() + watcher.directories();
    for (const QString &path : std::as_const(wanted)) {
        if (!watched.contains(path))
            watcher.addPath(path);
    }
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
