/*
 * Serves canned HTTP answers on the loopback address. Each accepted socket gets its own buffer,
 * which grows until the header end and the body promised by Content-Length have both arrived. Then
 * the request and body are recorded, and `respond`'s answer is written before the socket is
 * closed.
 */
#include "tests/support/loopbackserver.h"

#include <QTcpSocket>

#include <memory>

QByteArray httpAnswer(const QByteArray &body, const QByteArray &status,
                      const QByteArray &extraHeaders)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" +
           body;
}

QUrl closedLoopbackUrl(const QString &path)
{
    // The system picks a free port. It is read, then the listener is closed, leaving a port this
    // process no longer listens on.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path));
}

LoopbackServer::LoopbackServer()
{
    // Listening on port 0 lets the system choose; url() reads the chosen port back.
    server.listen(QHostAddress::LocalHost);
    connect(&server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server.nextPendingConnection())
            serve(socket);
    });
}

QUrl LoopbackServer::url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
}

void LoopbackServer::serve(QTcpSocket *socket)
{
    // Parented to the server, so open sockets are deleted with it.
    socket->setParent(this);
    // Shared so the buffer lives as long as the lambda, across every readyRead of this socket.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const int end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray request = buffer->left(end);
        // With no Content-Length header the body is empty. If the header appears twice, the last
        // one counts.
        qsizetype length = 0;
        for (const QByteArray &line : request.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // For example, a header end at byte 100 with Content-Length 5 needs 100 + 4 + 5 = 109
        // bytes before anything is recorded.
        if (buffer->size() < end + 4 + length)
            return;
        bodies << buffer->mid(end + 4, length);
        // Cleared so that a further request on the same socket starts from nothing.
        buffer->clear();
        requests << request;
        // Without `respond` the answer is empty and the client is left waiting.
        const QByteArray reply = respond ? respond(request) : QByteArray();
        if (reply.isEmpty())
            return;
        socket->write(reply);
        socket->disconnectFromHost();
    });
}
