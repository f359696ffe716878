#include "app/singleinstance.h"

#include "data/logging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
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
} // namespace

SingleInstance::Names SingleInstance::defaultNames()
{
#ifdef Q_OS_WIN
    // Pipe names are machine-wide: the profile folder tells the players of one computer apart.
    // The temporary folder is the player's own.
    const QByteArray user =
        QCryptographicHash::hash(QDir::homePath().toLower().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return {QDir::tempPath() + QStringLiteral("/OrvaneTimer.lock"),
            QStringLiteral("OrvaneTimer-") + QString::fromLatin1(user)};
#else
    // The runtime folder belongs to the player alone (mode 0700); a full path makes the socket
    // live there rather than in the shared /tmp.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return {folder + QStringLiteral("/orvane-timer.lock"),
            folder + QStringLiteral("/orvane-timer.socket")};
#endif
}

SingleInstance::SingleInstance(Names names, QObject *parent)
    : QObject(parent), m_names(std::move(names)), m_lock(m_names.lockFile)
{
    // A timer runs for days: only a dead owner makes the lock stale, never its age.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::serveConnection);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim()
{
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() == QLockFile::LockFailedError)
            return false;
        // A folder we cannot write must not keep the player from their timer.
        qCWarning(lcInstance,
                  "cannot create the lock file %s (error %d); a second start will "
                  "not be noticed",
                  qPrintable(QDir::toNativeSeparators(m_names.lockFile)), int(m_lock.error()));
        return true;
    }
    // The lock is ours, so a socket of that name was left by a timer that died.
    QLocalServer::removeServer(m_names.serverName);
    if (!m_server.listen(m_names.serverName))
        qCWarning(lcInstance, "cannot listen on %s: %s; a second start will wait and give up",
                  qPrintable(m_names.serverName), qPrintable(m_server.errorString()));
    return true;
}

bool SingleInstance::askRunningToShow(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    letRunningTimerTakeForeground();
    QLocalSocket socket;
    // The running timer may have taken the lock an instant ago and not be listening yet.
    while (!deadline.hasExpired()) {
        socket.connectToServer(m_names.serverName);
        if (socket.waitForConnected(int(qMin<qint64>(500, deadline.remainingTime())))) {
            socket.write(kShowRequest);
            socket.waitForBytesWritten(int(deadline.remainingTime()));
            while (socket.bytesAvailable() < kShownAnswer.size() &&
                   socket.waitForReadyRead(int(deadline.remainingTime()))) {
            }
            if (socket.readAll().startsWith(kShownAnswer))
                return true;
            break;
        }
        socket.abort();
        QThread::msleep(100);
    }
    qCWarning(lcInstance, "a timer is already running but did not answer on %s",
              qPrintable(m_names.serverName));
    return false;
}

void SingleInstance::serveConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequestBytes)
                    socket->abort();
                return;
            }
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
        });
    }
}

void bringToFront(QWidget &window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
