/*
 * Runs the send-test command on ini files written into a temporary directory and checks its exit
 * status, standard output and standard error for each set of remote addresses. Each data row is
 * the body of a [remote] group. Its SERVER and CLOSED placeholders are filled in at run time:
 * SERVER with the port of a local server that answers 204 No Content, CLOSED with the port of a
 * closed loopback address. A second test checks that running the command leaves the ini file's
 * bytes unchanged.
 */
#include "app/sendtestcommand.h"
#include "support/loopbackserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// `--send-test` as a player runs it from a terminal: one line per address set, and a status a
// script can act on.
class TestSendTestCommand : public QObject
{
    Q_OBJECT

  private slots:
    void reportsEachDestination_data();
    void reportsEachDestination();
    void leavesTheFileAsItWas();

  private:
    QString writeIni(const QByteArray &content);
    QTemporaryDir dir;
};

// Every call truncates the same OrvaneTimer.ini, so each row sees only its own content and nothing
// left over from an earlier row.
QString TestSendTestCommand::writeIni(const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("OrvaneTimer.ini"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

void TestSendTestCommand::reportsEachDestination_data()
{
    QTest::addColumn<QByteArray>("remote"); // the group's rows; SERVER and CLOSED stand for ports
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("complains");
    // The expected output puts Discord before the webhook, although the ini names them the other
    // way round.
    QTest::newRow("every one takes it")
        << QByteArray("webhookUrl=http://127.0.0.1:SERVER/hook\n"
                      "discordUrl=http://localhost:SERVER/discord\n")
        << 0
        << QStringLiteral("Discord: localhost 서버에 보냈습니다.\n"
                          "웹훅: 127.0.0.1 서버에 보냈습니다.\n")
        << false;
    // Status is 1 as soon as any destination fails, even when another one in the same run was sent
    // to.
    QTest::newRow("one cannot be reached")
        << QByteArray("webhookUrl=http://127.0.0.1:SERVER/hook\n"
                      "ntfyUrl=http://127.0.0.1:CLOSED/topic\n")
        << 1
        << QStringLiteral("ntfy: 127.0.0.1 서버에 연결할 수 없습니다.\n"
                          "웹훅: 127.0.0.1 서버에 보냈습니다.\n")
        << false;
    QTest::newRow("one is refused")
        << QByteArray("ntfyUrl=http://ntfy.example/topic\n") << 1
        << QStringLiteral("ntfy: http:// 주소는 이 컴퓨터(127.0.0.1, localhost)에만 쓸 수 "
                          "있습니다. https:// 주소를 넣어 주세요.\n")
        << false;
    // With no address set, nothing goes to standard output; there is only a complaint on standard
    // error and status 1.
    QTest::newRow("none is set") << QByteArray("kinds=lead\n") << 1 << QString() << true;
}

void TestSendTestCommand::reportsEachDestination()
{
    QFETCH(QByteArray, remote);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(bool, complains);
    LoopbackServer server;
    server.respond = [](const QByteArray &) { return httpAnswer("", "204 No Content"); };
    // The server's port is known only once the server exists, so the placeholders are filled in
    // here rather than in the data rows.
    remote.replace("SERVER", QByteArray::number(server.url().port()));
    remote.replace("CLOSED", QByteArray::number(closedLoopbackUrl().port()));

    const CommandResult result = runSendTestCommand(writeIni("[remote]\n" + remote));

    QCOMPARE(result.status, status);
    QCOMPARE(QString::fromUtf8(result.out), out);
    QCOMPARE(!result.err.isEmpty(), complains);
}

void TestSendTestCommand::leavesTheFileAsItWas()
{
    // The send to port 1 does not need to succeed; only the file's bytes are compared afterwards.
    const QByteArray content = "[remote]\nwebhookUrl=http://127.0.0.1:1/hook\n";
    const QString path = writeIni(content);
    runSendTestCommand(path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), content);
}

QTEST_GUILESS_MAIN(TestSendTestCommand)
#include "tst_sendtestcommand.moc"
