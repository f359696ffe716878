#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects what the timer's own orvane.* categories print while it lives, one
// "category: message" line each; what Qt or the platform says passes on unchanged.
class LogCapture
{
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList lines;

  private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QtMessageHandler previous = nullptr;
};
