#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

// One timer per player: the first start holds a lock file and listens on a local socket; a
// later start finds the lock taken and asks the running timer to come to the front instead.
class SingleInstance : public QObject
{
    Q_OBJECT
  public:
    struct Names {
        QString lockFile;
        QString serverName;
    };
    // The player's own names: in the per-user runtime folder on Linux, per user on Windows.
    static Names defaultNames();

    explicit SingleInstance(Names names = defaultNames(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this process is now the one timer (the lock is held and the socket listens, or
    // neither could be set up and the timer runs without the guard, logged). False when another
    // timer of the same player is running. A lock left behind by a timer that died is taken
    // over.
    bool claim();

    // From a second start: asks the running timer to show its window. False, logged, when it
    // did not answer within `timeoutMs`.
    bool askRunningToShow(int timeoutMs = 3000);

  Q_SIGNALS:
    // A second start asked for the window.
    void showRequested();

  private:
    void serveConnection();

    Names m_names;
    QLockFile m_lock;
    QLocalServer m_server;
};

// Shows the window if it was hidden in the tray or minimised, raises it and gives it the focus.
void bringToFront(QWidget &window);
