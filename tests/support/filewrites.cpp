/*
 * Counts one file's writes from Linux inotify events on its folder. The constructor opens a
 * non-blocking watch. Each count first drains every pending event and keeps those that name the
 * file. Without Linux, or when the watch fails, `watch` stays -1 and both counts stay 0.
 */
#include "tests/support/filewrites.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#endif

FileWrites::FileWrites(const QString &path) : name(QFile::encodeName(QFileInfo(path).fileName()))
{
#ifdef Q_OS_LINUX
    watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0)
        return;
    // The folder is watched rather than the file, so a new file created, or renamed over the old
    // one, is still seen under the same name.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (inotify_add_watch(watch, folder.constData(),
                          IN_MOVED_TO | IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE) < 0) {
        // Closing the descriptor and setting -1 makes available() false and makes readEvents do
        // nothing.
        close(watch);
        watch = -1;
    }
#endif
}

FileWrites::~FileWrites()
{
#ifdef Q_OS_LINUX
    if (watch >= 0)
        close(watch);
#endif
}

int FileWrites::replaced()
{
    readEvents();
    return replacedCount;
}

int FileWrites::inPlace()
{
    readEvents();
    return inPlaceCount;
}

void FileWrites::readEvents()
{
#ifdef Q_OS_LINUX
    if (watch < 0)
        return;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        // The watch is non-blocking, so read fails at once when no events are pending; that ends
        // the drain and no count ever waits.
        const ssize_t length = read(watch, buffer, sizeof buffer);
        if (length <= 0)
            return;
        for (ssize_t at = 0; at < length;) {
            inotify_event event;
            // Events are packed, each a fixed header followed by `len` bytes of name. The header
            // is copied out, and the next event begins right after its name.
            std::memcpy(&event, buffer + at, sizeof event);
            const char *eventName = buffer + at + sizeof(inotify_event);
            at += ssize_t(sizeof(inotify_event) + event.len);
            // An event with no name concerns the folder itself.
            if (event.len == 0 || name != QByteArray(eventName))
                continue;
            // A whole new file linked in where none was, or moved over the old one.
            if (event.mask & (IN_MOVED_TO | IN_CREATE))
                ++replacedCount;
            // A modify only arms `writing`. The close that follows counts one in-place write,
            // however many modifies came before it. A file opened for writing but not written to
            // is not counted.
            if (event.mask & IN_MODIFY)
                writing = true;
            if ((event.mask & IN_CLOSE_WRITE) && writing) {
                ++inPlaceCount;
                writing = false;
            }
        }
    }
#endif
}
