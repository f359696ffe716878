#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A complete HTTP/1.1 answer with a JSON body, closing the connection.
QByteArray httpAnswer(const QByteArray &body, const QByteArray &status = "200 OK",
                      const QByteArray &extraHeaders = {});

// An address on this computer at which nothing listens: a connection to it is refused at once.
QUrl closedLoopbackUrl(const QString &path = QStringLiteral("/hook"));

// A one-file web server on 127.0.0.1: every request goes to `respond`, whose answer is sent
// as is and the connection closed; an empty answer leaves the client waiting forever. The
// request line and headers of each request are kept in `requests`, its body (as long as its
// Content-Length says) in `bodies`.
class LoopbackServer : public QObject
{
    Q_OBJECT
  public:
    std::function<QByteArray(const QByteArray &request)> respond;
    QList<QByteArray> requests;
    QList<QByteArray> bodies;

    LoopbackServer();
    bool isListening() const { return server.isListening(); }
    QUrl url(const QString &path = QStringLiteral("/latest.json")) const;

  private:
    void serve(QTcpSocket *socket);

    QTcpServer server;
};
