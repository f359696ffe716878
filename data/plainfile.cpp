#include "data/plainfile.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool openPlainFile(QFile &file, QString *why)
{
    const QString path = file.fileName();
#ifdef Q_OS_UNIX
    // Opening a pipe without O_NONBLOCK waits for a writer; with it, the open returns at once
    // and the kind of what was opened can be asked.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (why)
            *why = qt_error_string(errno);
        return false;
    }
    struct stat facts = {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        if (why)
            *why = QStringLiteral("no plain file");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
#else
    // Pipes and devices do not live among files on Windows.
    if (!QFileInfo(path).isFile()) {
        if (why)
            *why = QStringLiteral("no plain file");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    return true;
#endif
}

bool isPlainFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

bool isPlainFileOrAbsent(const QString &path)
{
    const QFileInfo info(path);
    // A link that leads nowhere counts as absent: a save makes what it points to.
    return info.isFile() || !info.exists();
}
