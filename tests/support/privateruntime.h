#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QTemporaryDir>

// While it lives, a timer started in this test process (runTimer) takes its one-timer lock and
// socket in a folder of its own, so it never meets a player's running timer or another test.
class PrivateRuntime
{
  public:
    PrivateRuntime();
    ~PrivateRuntime();
    PrivateRuntime(const PrivateRuntime &) = delete;
    PrivateRuntime &operator=(const PrivateRuntime &) = delete;

    bool isValid() const { return dir.isValid(); }

  private:
    QTemporaryDir dir;
    // The variables changed and what they were (a null value: unset).
    QList<QPair<const char *, QByteArray>> previous;
};
