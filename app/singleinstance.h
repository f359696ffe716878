#pragma once

#include <QList>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

class QLocalServer;
class QLocalSocket;
class QWidget;

// What the one-timer socket puts up with: a few connections at once, each with a little time to say
// what it wants.
struct InstanceLimits {
    int requestTimeoutMs = 2000;
    int maxConnections = 8;
    // How often a timer checks that it still listens (Qt closes a server whose accept()
    // failed, for instance when the process ran out of descriptors).
    int relistenMs = 10000;
    // How long a start waits for the running timer's answer.
    int answerTimeoutMs = 3000;
};

// One timer per player: the first start holds a lock file and listens on a local socket; a
// later start finds the lock taken and asks the running timer to come to the front instead.
// Nothing left behind keeps the player from their timer: a lock whose owner cannot be shown to
// be a running timer is taken over, and a running timer that does not answer lets the player
// decide.
class SingleInstance : public QObject
{
    Q_OBJECT
  public:
    struct Names {
        QString lockFile;
        QString serverName;
    };
    // The player's own names: in a folder of the player's alone (privateInstanceFolder) on Linux,
    // per user on Windows. Empty when there is no such folder; the timer then runs unguarded.
    static Names defaultNames();
    // The names a timer uses whose own folder is `folder`.
    static Names namesIn(const QString &folder);

    using Limits = InstanceLimits;

    explicit SingleInstance(Names names = defaultNames(), Limits limits = Limits(),
                            QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one timer (the lock is held and the socket listens, or
    // neither could be set up and the timer runs without the guard, logged). False when the
    // running timer of the same player was asked to show its window, or when it does not answer
    // and the player chose not to start beside it.
    bool claim();

    // From a second start: asks the running timer to show its window. False when it did not
    // answer within `timeoutMs`.
    bool askRunningToShow(int timeoutMs = 3000);

    // Lets go of the lock and stops listening, for a session that is ending.
    void release();

  Q_SIGNALS:
    // A second start asked for the window.
    void showRequested();

  private:
    void listen();
    bool takeOver(const QString &why);
    void serveConnection();
    void serveRequest(QLocalSocket *socket);

    Names m_names;
    Limits m_limits;
    QLockFile m_lock;
    QLocalServer *m_server;
    QTimer m_listenWatch;
    // The connections open now, the oldest first.
    QList<QLocalSocket *> m_open;
};

// Makes `path` a folder of this user alone: created with mode 0700 when missing; an existing one
// must be a real folder (not a link) owned by this user, and loses any access of others. False,
// with the reason in `why`, otherwise. Where folders have no owner and mode, the folder only has
// to exist or be made.
bool makePrivateFolder(const QString &path, QString *why);

// The folder the lock and the socket live in: the runtime folder when it is the player's alone,
// else a folder of the player's own in the temporary folder, else one in the cache folder.
// Empty when none of them is private.
QString privateInstanceFolder();

// Shows the window if it was hidden in the tray or minimised, raises it and gives it the focus.
void bringToFront(QWidget &window);
