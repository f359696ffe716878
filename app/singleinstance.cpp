#include "app/singleinstance.h"

#include "data/logging.h"
#include "data/plainfile.h"
#include "ui/messageboxes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

#include <iterator>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
const QByteArray kShowRequest = "show\n";
const QByteArray kShownAnswer = "ok\n";
// Nothing a timer sends is longer; a peer that sends more is not one of ours.
constexpr qint64 kMaxRequestBytes = 64;

// Windows lets only the program in the foreground, the one just started, hand the foreground on:
// without this the running timer's window would only flash in the task bar.
void letRunningTimerTakeForeground()
{
#ifdef Q_OS_WIN
    AllowSetForegroundWindow(ASFW_ANY);
#endif
}
// A lock file is a few short lines.
constexpr qint64 kMaxLockBytes = 4096;
// How far a process's start time may lie after its lock's time and still be its owner: the
// start time is known to the second on some systems.
constexpr qint64 kStartSlackMs = 2000;

// What a lock file left in the lock's place says about its owner.
enum class LockOwner {
    // Certainly no running timer: taken over at once.
    Stale,
    // Nothing shows that a running timer holds it: taken over unless its socket answers.
    Unconfirmed,
    // A running timer of this player holds it.
    Timer,
};

struct ProcessFacts {
    bool running = false;
    // The executable's file name; empty when the system does not tell.
    QString name;
    // Invalid when the system does not tell.
    QDateTime started;
};

// The host name as a lock file records it.
QString machineName()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("COMPUTERNAME");
#else
    return QSysInfo::machineHostName();
#endif
}

QDateTime systemBootTime()
{
#ifdef Q_OS_WIN
    return QDateTime::currentDateTimeUtc().addMSecs(-qint64(::GetTickCount64()));
#else
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return QDateTime();
    for (QByteArray line = stat.readLine(); !line.isEmpty(); line = stat.readLine()) {
        if (line.startsWith("btime "))
            return QDateTime::fromSecsSinceEpoch(line.mid(6).trimmed().toLongLong(), Qt::UTC);
    }
    return QDateTime();
#endif
}

#ifdef Q_OS_WIN
QDateTime fromFileTime(const FILETIME &time)
{
    // 100 ns steps since 1601-01-01.
    const qint64 ticks = (qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    constexpr qint64 kEpochDifferenceMs = 11644473600000LL;
    return QDateTime::fromMSecsSinceEpoch(ticks / 10000 - kEpochDifferenceMs, Qt::UTC);
}
#endif

ProcessFacts lookUpProcess(qint64 pid)
{
    ProcessFacts facts;
#ifdef Q_OS_WIN
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return facts;
    DWORD exitCode = 0;
    facts.running = ::GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    wchar_t path[MAX_PATH * 2];
    DWORD length = DWORD(std::size(path));
    if (::QueryFullProcessImageNameW(process, 0, path, &length))
        facts.name = QFileInfo(QString::fromWCharArray(path, int(length))).fileName();
    FILETIME created, exited, kernel, user;
    if (::GetProcessTimes(process, &created, &exited, &kernel, &user))
        facts.started = fromFileTime(created);
    ::CloseHandle(process);
#else
    facts.running = ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    if (!facts.running)
        return facts;
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    QString executable = QFile::symLinkTarget(proc + QStringLiteral("exe"));
    // A timer that was updated while it ran still counts.
    if (executable.endsWith(QLatin1String(" (deleted)")))
        executable.chop(10);
    facts.name = QFileInfo(executable).fileName();
    QFile stat(proc + QStringLiteral("stat"));
    const QDateTime boot = systemBootTime();
    if (boot.isValid() && stat.open(QIODevice::ReadOnly)) {
        // The name in parentheses may hold spaces; the fields after it are plain numbers, the
        // start time (in clock ticks after the boot) the 20th of them.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        bool ok = false;
        const qint64 ticks = fields.value(19).toLongLong(&ok);
        const long perSecond = ::sysconf(_SC_CLK_TCK);
        if (ok && perSecond > 0)
            facts.started = boot.addMSecs(ticks * 1000 / perSecond);
    }
#endif
    return facts;
}

bool sameExecutableName(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

// Reads the lock file that QLockFile writes: the owner's process id, its program, its host name
// and, since Qt 5.10, the machine's id.
LockOwner judgeLockOwner(const QString &lockPath, qint64 &pid, QString &why)
{
    pid = 0;
    QFile file(lockPath);
    if (!openPlainFile(file)) {
        why = QStringLiteral("the lock cannot be read");
        return LockOwner::Unconfirmed;
    }
    const QList<QByteArray> lines = file.read(kMaxLockBytes).split('\n');
    bool ok = false;
    pid = lines.value(0).toLongLong(&ok);
    if (!ok || pid <= 0) {
        pid = 0;
        why = QStringLiteral("the lock names no process");
        return LockOwner::Unconfirmed;
    }
    const QString host = QString::fromUtf8(lines.value(2));
    const QByteArray hostId = lines.value(3);
    const QByteArray ourHostId = QSysInfo::machineUniqueId();
    const bool sameHost =
        !hostId.isEmpty() && !ourHostId.isEmpty() ? hostId == ourHostId : host == machineName();
    if (!sameHost) {
        why = QStringLiteral("the lock was written on another computer (%1)").arg(host);
        return LockOwner::Unconfirmed;
    }
    const QDateTime written = QFileInfo(lockPath).lastModified().toUTC();
    const QDateTime boot = systemBootTime();
    if (boot.isValid() && written < boot) {
        why = QStringLiteral("the lock was written before the computer last started");
        return LockOwner::Stale;
    }
    if (pid == QCoreApplication::applicationPid()) {
        why = QStringLiteral("the lock names this very process, whose number was used before");
        return LockOwner::Stale;
    }
    const ProcessFacts process = lookUpProcess(pid);
    if (!process.running) {
        why = QStringLiteral("process %1, named in the lock, has ended").arg(pid);
        return LockOwner::Stale;
    }
    const QString ourName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (process.name.isEmpty() || !sameExecutableName(process.name, ourName)) {
        why = QStringLiteral("process %1, named in the lock, is %2, not a timer")
                  .arg(pid)
                  .arg(process.name.isEmpty() ? QStringLiteral("unknown") : process.name);
        return LockOwner::Unconfirmed;
    }
    if (process.started.isValid() && process.started > written.addMSecs(kStartSlackMs)) {
        why = QStringLiteral("process %1 started after the lock was written, so its number was "
                             "used before")
                  .arg(pid);
        return LockOwner::Stale;
    }
    return LockOwner::Timer;
}
} // namespace

bool makePrivateFolder(const QString &path, QString *why)
{
#ifdef Q_OS_WIN
    if (QDir().mkpath(path))
        return true;
    if (why)
        *why = QStringLiteral("cannot be made");
    return false;
#else
    const QByteArray native = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // mkdir refuses a name that exists in any form, so a folder made here is ours for sure.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (why)
            *why = QStringLiteral("cannot be made (%1)").arg(qt_error_string(errno));
        return false;
    }
    struct stat facts = {};
    if (::lstat(native.constData(), &facts) != 0) {
        if (why)
            *why = QStringLiteral("cannot be looked at (%1)").arg(qt_error_string(errno));
        return false;
    }
    if (!S_ISDIR(facts.st_mode)) {
        if (why)
            *why = QStringLiteral("is no folder (a link or a file)");
        return false;
    }
    if (facts.st_uid != ::geteuid()) {
        if (why)
            *why = QStringLiteral("belongs to another user (%1)").arg(facts.st_uid);
        return false;
    }
    if ((facts.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
        if (why)
            *why = QStringLiteral("is open to others and cannot be closed (%1)")
                       .arg(qt_error_string(errno));
        return false;
    }
    return true;
#endif
}

QString privateInstanceFolder()
{
#ifdef Q_OS_WIN
    // The temporary folder is the player's own.
    return QDir::tempPath();
#else
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The runtime folder is made by the session, never by us.
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        candidates.append(runtime);
    else
        qCDebug(lcInstance, "no runtime folder; the lock goes to a folder of the player's own");
    candidates.append(QDir::tempPath() + QStringLiteral("/orvane-timer-%1").arg(::geteuid()));
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty())
        candidates.append(cache + QStringLiteral("/orvane-timer"));
    for (const QString &folder : std::as_const(candidates)) {
        QString why;
        if (makePrivateFolder(folder, &why))
            return folder;
        qCInfo(lcInstance, "%s %s; the lock is not kept there", qPrintable(folder),
               qPrintable(why));
    }
    return QString();
#endif
}

SingleInstance::Names SingleInstance::defaultNames()
{
    const QString folder = privateInstanceFolder();
    if (folder.isEmpty())
        return {};
    return namesIn(folder);
}

SingleInstance::Names SingleInstance::namesIn(const QString &folder)
{
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the player's own folder tells the players of one computer
    // apart.
    const QByteArray user = QCryptographicHash::hash(QDir::cleanPath(folder).toLower().toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    return {folder + QStringLiteral("/OrvaneTimer.lock"),
            QStringLiteral("OrvaneTimer-") + QString::fromLatin1(user)};
#else
    // A full path makes the socket live in the private folder rather than in the shared /tmp.
    return {folder + QStringLiteral("/orvane-timer.lock"),
            folder + QStringLiteral("/orvane-timer.socket")};
#endif
}

SingleInstance::SingleInstance(Names names, Limits limits, QObject *parent)
    : QObject(parent), m_names(std::move(names)), m_limits(limits), m_lock(m_names.lockFile),
      m_server(new QLocalServer(this))
{
    // A timer runs for days: only a missing owner makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
    m_server->setObjectName(QStringLiteral("instanceServer"));
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::serveConnection);
    m_listenWatch.setInterval(m_limits.relistenMs);
    connect(&m_listenWatch, &QTimer::timeout, this, [this] {
        if (m_server->isListening())
            return;
        qCWarning(lcInstance, "the instance socket %s stopped (%s); listening again",
                  qPrintable(m_names.serverName), qPrintable(m_server->errorString()));
        listen();
    });
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    if (m_names.lockFile.isEmpty()) {
        qCWarning(lcInstance, "no folder of the player's own for the lock; a second start will "
                              "not be noticed");
        return true;
    }
    if (m_lock.tryLock(0)) {
        listen();
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        // A folder we cannot write must not keep the player from their timer.
        qCWarning(lcInstance,
                  "cannot create the lock file %s (error %d); a second start will "
                  "not be noticed",
                  qPrintable(QDir::toNativeSeparators(m_names.lockFile)), int(m_lock.error()));
        return true;
    }
    qint64 pid = 0;
    QString why;
    const LockOwner owner = judgeLockOwner(m_names.lockFile, pid, why);
    if (owner == LockOwner::Stale)
        return takeOver(why);
    if (askRunningToShow(m_limits.answerTimeoutMs))
        return false;
    if (owner == LockOwner::Unconfirmed)
        return takeOver(why + QStringLiteral(", and nothing answers on its socket"));
    qCWarning(lcInstance, "timer process %lld holds the lock but does not answer on %s",
              qint64(pid), qPrintable(m_names.serverName));
    const QMessageBox::StandardButton answer = MessageBoxes::ask(
        {QMessageBox::Question, nullptr, QCoreApplication::translate("SingleInstance", "확인"),
         QCoreApplication::translate("SingleInstance",
                                     "이미 실행 중인 타이머가 응답하지 않습니다.\n"
                                     "그래도 새로 실행하시겠습니까?"),
         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
         QCoreApplication::translate(
             "SingleInstance", "응답하지 않는 타이머의 프로세스 번호: %1\n"
                               "새로 실행하면 그 타이머가 다시 움직일 때 타이머가 두 개 뜰 수 "
                               "있습니다.")
             .arg(pid)});
    if (answer != QMessageBox::Yes) {
        qCInfo(lcInstance, "the player chose not to start beside the timer that does not answer");
        return false;
    }
    return takeOver(QStringLiteral("the player chose to start beside timer process %1, which "
                                   "does not answer")
                        .arg(pid));
}

bool SingleInstance::takeOver(const QString &why)
{
    qCInfo(lcInstance, "taking over the lock %s: %s",
           qPrintable(QDir::toNativeSeparators(m_names.lockFile)), qPrintable(why));
    // A live owner that does not answer still holds its lock; its file goes by name then.
    if (!m_lock.removeStaleLockFile())
        QFile::remove(m_names.lockFile);
    if (m_lock.tryLock(0)) {
        listen();
        return true;
    }
    // Another start took it in the meantime: that one is the timer now.
    if (askRunningToShow(m_limits.answerTimeoutMs))
        return false;
    qCWarning(lcInstance,
              "cannot take over the lock %s (error %d); a second start will not be "
              "noticed",
              qPrintable(QDir::toNativeSeparators(m_names.lockFile)), int(m_lock.error()));
    return true;
}

void SingleInstance::listen()
{
    // The lock is ours, so a socket of that name was left by a timer that is gone.
    QLocalServer::removeServer(m_names.serverName);
    if (!m_server->listen(m_names.serverName))
        qCWarning(lcInstance, "cannot listen on %s: %s; a second start will wait and give up",
                  qPrintable(m_names.serverName), qPrintable(m_server->errorString()));
    m_listenWatch.start();
}

void SingleInstance::release()
{
    m_listenWatch.stop();
    m_server->close();
    m_lock.unlock();
}

bool SingleInstance::askRunningToShow(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    letRunningTimerTakeForeground();
    // The running timer may have taken the lock an instant ago and not be listening yet, or
    // be busy with other connections.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_names.serverName);
        if (socket.waitForConnected(int(qMin<qint64>(500, deadline.remainingTime())))) {
            socket.write(kShowRequest);
            socket.waitForBytesWritten(int(deadline.remainingTime()));
            while (socket.bytesAvailable() < kShownAnswer.size() &&
                   socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            if (socket.readAll().startsWith(kShownAnswer))
                return true;
        }
        socket.abort();
        QThread::msleep(100);
    }
    qCDebug(lcInstance, "nothing answered on %s", qPrintable(m_names.serverName));
    return false;
}

void SingleInstance::serveConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        m_open.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_open.removeOne(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Idle connections would pile up until the process runs out of descriptors, and then
        // no second start could be handed over: the oldest goes to make room.
        while (m_open.size() > m_limits.maxConnections) {
            QLocalSocket *oldest = m_open.takeFirst();
            qCDebug(lcInstance, "closed the oldest of too many connections on the socket");
            oldest->abort();
            oldest->deleteLater();
        }
        auto *patience = new QTimer(socket);
        patience->setSingleShot(true);
        connect(patience, &QTimer::timeout, socket, [socket] {
            qCDebug(lcInstance, "closed a connection that sent no request in time");
            socket->abort();
            socket->deleteLater();
        });
        patience->start(m_limits.requestTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { serveRequest(socket); });
    }
}

void SingleInstance::serveRequest(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequestBytes)
            socket->abort();
        return;
    }
    if (auto *patience = socket->findChild<QTimer *>())
        patience->stop();
    const QByteArray request = socket->readLine(kMaxRequestBytes);
    if (request != kShowRequest) {
        qCDebug(lcInstance, "ignored a request on the instance socket");
        socket->abort();
        return;
    }
    qCDebug(lcInstance, "a second start asked for the window");
    Q_EMIT showRequested();
    socket->write(kShownAnswer);
    socket->flush();
    socket->disconnectFromServer();
}

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
