/*
 * Checks HttpInformation, an update check that fetches a JSON description of the latest version
 * over HTTP and reads the server's Date header as a clock offset. LoopbackServer plays the server:
 * respond builds each raw answer from the request, and requests keeps what arrived. init pins
 * Clock's time to kNow and cleanup restores the real clock, so offsets come out exact. Where a
 * check is allowed to finish, done fires once, later than begin, and carries whether the check
 * succeeded; isUpdated, html and offsetSeconds are read after that. isNewerVersion and
 * parseHttpDate are also checked directly.
 */
#include "components/httpinformation.h"
#include "engine/clock.h"
#include "tests/support/loopbackserver.h"

#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <functional>
#include <memory>

#ifdef Q_OS_UNIX
#include <time.h>
#endif

namespace
{

// The instant that the pinned clock returns. The Date headers in the tests are built relative to
// it.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// Builds the fixed-form HTTP date with the C locale, so day and month names stay English whatever
// the system locale is. toUTC keeps the GMT suffix true.
QByteArray httpDate(const QDateTime &instant)
{
    return QLocale::c()
        .toString(instant.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
        .toLatin1();
}

QByteArray requestPath(const QByteArray &request)
{
    // Returns the second space-separated token of the request line: GET /moved HTTP/1.1 gives
    // /moved. value returns an empty array for a shorter request.
    return request.split(' ').value(1);
}

} // namespace

class HttpInformationTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
#ifdef Q_OS_UNIX
        // A zone with daylight saving, so that a Date inside the skipped hour is tried for real.
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C runtime reread TZ after the change; without it the previous zone would
        // stay in effect.
        tzset();
#endif
    }

    void init()
    {
        // Each test starts on the pinned clock. Handing an empty function to setNowForTesting in
        // cleanup returns Clock to the real time.
        Clock::setNowForTesting([] { return kNow; });
    }
    void cleanup()
    {
        Clock::setNowForTesting({});
    }

    void answersEndTheCheck_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("updated");
        QTest::addColumn<QString>("html");

        const QByteArray notes = "\"notes\": \"<h3>0.5.4.0</h3><p>새 지역 날씨</p>\"";
        QTest::newRow("newer version") << httpAnswer("{\"version\": \"0.5.4.0\", " + notes + "}")
                                       << true << true << "<h3>0.5.4.0</h3><p>새 지역 날씨</p>";
        QTest::newRow("newer by number, not by text")
            << httpAnswer("{\"version\": \"0.5.10.0\", \"notes\": \"\"}") << true << true << "";
        // This version is not newer, yet html still carries the notes: isUpdated alone decides
        // newness.
        QTest::newRow("same version") << httpAnswer("{\"version\": \"0.5.3.1\", " + notes + "}")
                                      << true << false << "<h3>0.5.4.0</h3><p>새 지역 날씨</p>";
        QTest::newRow("older version")
            << httpAnswer("{\"version\": \"0.5.2.9\"}") << true << false << "";
        QTest::newRow("notes left out")
            << httpAnswer("{\"version\": \"0.6\", \"extra\": [1, 2]}") << true << true << "";
        // The rows from here fail: truncated or non-object JSON, a numeric or numberless version,
        // notes that are not text, an empty body, a non-200 status even with good JSON, too large
        // a body, or no HTTP at all.
        QTest::newRow("cut-off JSON")
            << httpAnswer("{\"version\": \"0.5.4.0\", \"no") << false << false << "";
        QTest::newRow("not an object") << httpAnswer("[\"0.5.4.0\"]") << false << false << "";
        QTest::newRow("version as a number")
            << httpAnswer("{\"version\": 0.6}") << false << false << "";
        QTest::newRow("version without numbers")
            << httpAnswer("{\"version\": \"latest\"}") << false << false << "";
        QTest::newRow("notes that are not text")
            << httpAnswer("{\"version\": \"0.5.4.0\", \"notes\": {\"a\": 1}}") << false << false
            << "";
        QTest::newRow("empty body") << httpAnswer("") << false << false << "";
        QTest::newRow("HTML error page")
            << httpAnswer("<html>busy</html>", "503 Busy") << false << false << "";
        QTest::newRow("not found, though JSON")
            << httpAnswer("{\"version\": \"0.5.4.0\"}", "404 Not Found") << false << false << "";
        // About 300 KiB of notes. The check refuses a body this large whether or not its length is
        // announced up front.
        QTest::newRow("huge body, announced")
            << httpAnswer("{\"version\": \"0.5.4.0\", \"notes\": \"" + QByteArray(300 * 1024, 'x') +
                          "\"}")
            << false << false << "";
        // Written by hand without Content-Length, so the body ends only when the server closes the
        // connection.
        QTest::newRow("huge body, unannounced")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                          QByteArray("{\"version\": \"0.5.4.0\", \"notes\": \"") +
                          QByteArray(300 * 1024, 'x') + "\"}")
            << false << false << "";
        QTest::newRow("not HTTP at all") << QByteArray("SSH-2.0-hello\r\n") << false << false << "";
    }

    void answersEndTheCheck()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, ok);
        QFETCH(bool, updated);
        QFETCH(QString, html);

        LoopbackServer server;
        server.respond = [&](const QByteArray &) { return response; };
        HttpInformation info(server.url());
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        // done is not emitted from inside begin, so the check always reports later, through the
        // event loop.
        QCOMPARE(done.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.at(0).at(0).toBool(), ok);
        if (ok) {
            QCOMPARE(info.isUpdated(), updated);
            QCOMPARE(info.html(), html);
        }
        // Qt may retry once a connection dies without a proper answer.
        QVERIFY(!server.requests.isEmpty());
        for (const QByteArray &request : std::as_const(server.requests))
            QVERIFY(request.startsWith("GET /latest.json HTTP/1.1\r\n"));

        // Nothing more follows, whatever the connection does later.
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
    }

    void silentServerTimesOut()
    {
        LoopbackServer server; // reads the request, never answers
        HttpInformation info(server.url());
        // A 300 ms timeout; otherwise the silent server would keep the check open.
        info.setTimeout(300);
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.at(0).at(0).toBool(), false);
        // A failed check leaves the offset at 0.
        QCOMPARE(info.offsetSeconds(), 0);
    }

    void tricklingServerTimesOut()
    {
        // Headers at once, then the body so slowly that no single pause is long.
        LoopbackServer server;
        QTcpSocket *socket = nullptr;
        QTimer drip;
        // Content-Length announces 100000 bytes while the drip timer adds one space every 50 ms,
        // so the body never completes.
        server.respond = [&](const QByteArray &) {
            return QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n{");
        };
        connect(&drip, &QTimer::timeout, &server, [&] {
            if (!socket)
                socket = server.findChild<QTcpSocket *>();
            if (socket)
                socket->write(" ");
        });
        HttpInformation info(server.url());
        // The timeout covers the whole check, not the gap between bytes: no 50 ms pause comes near
        // 400 ms, yet done must report failure.
        info.setTimeout(400);
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        drip.start(50);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.at(0).at(0).toBool(), false);
    }

    void unusableAddressesFailLater_data()
    {
        QTest::addColumn<QUrl>("endpoint");
        // Nothing listens on port 1 on loopback, so the connection is refused.
        QTest::newRow("nothing listens") << QUrl("http://127.0.0.1:1/latest.json");
        QTest::newRow("local file") << QUrl("file:///etc/hostname");
        QTest::newRow("other protocol") << QUrl("ftp://127.0.0.1/latest.json");
        QTest::newRow("empty") << QUrl();
        QTest::newRow("no host") << QUrl("http:///latest.json");
    }

    void unusableAddressesFailLater()
    {
        QFETCH(QUrl, endpoint);
        HttpInformation info(endpoint);
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        // Even failures that are known before any network work are reported later than begin.
        QCOMPARE(done.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.at(0).at(0).toBool(), false);
        QCOMPARE(info.isUpdated(), false);
    }

    void redirectsAreFollowedButNotForever_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        // A single redirect is followed to a good answer, while a redirect to itself must make the
        // check give up.
        QTest::newRow("moved once") << "/moved" << true;
        QTest::newRow("moved in a circle") << "/loop" << false;
    }

    void redirectsAreFollowedButNotForever()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        LoopbackServer server;
        server.respond = [](const QByteArray &request) {
            const QByteArray target = requestPath(request);
            if (target == "/moved")
                return httpAnswer("", "301 Moved", "Location: /latest.json\r\n");
            if (target == "/loop")
                return httpAnswer("", "302 Found", "Location: /loop\r\n");
            return httpAnswer("{\"version\": \"0.5.4.0\"}");
        };
        HttpInformation info(server.url(path));
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.at(0).at(0).toBool(), ok);
        // The number of requests stays small, so the redirect loop is cut off after a few hops.
        QVERIFY(server.requests.size() <= 4);
    }

    void dateGivesTheOffset_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<int>("offset");

        // The offset is the server's Date minus our clock. A difference of up to 86400 s is used;
        // anything further in either direction, or unreadable, falls back to 0.
        QTest::newRow("an hour ahead") << httpDate(kNow.addSecs(3600)) << 3600;
        QTest::newRow("behind") << httpDate(kNow.addSecs(-95)) << -95;
        QTest::newRow("in step") << httpDate(kNow) << 0;
        QTest::newRow("just under a day") << httpDate(kNow.addSecs(86400)) << 86400;
        QTest::newRow("more than a day ahead") << httpDate(kNow.addSecs(86401)) << 0;
        QTest::newRow("years behind") << httpDate(kNow.addYears(-3)) << 0;
        QTest::newRow("unreadable") << QByteArray("yesterday at noon") << 0;
        // The older form, with a full weekday name and a two-digit year, is not accepted.
        QTest::newRow("other date form") << QByteArray("Sunday, 01-Mar-26 13:00:00 GMT") << 0;
        QTest::newRow("none") << QByteArray() << 0;
    }

    void dateGivesTheOffset()
    {
        QFETCH(QByteArray, date);
        QFETCH(int, offset);
        LoopbackServer server;
        server.respond = [&](const QByteArray &) {
            const QByteArray header = date.isEmpty() ? QByteArray() : "Date: " + date + "\r\n";
            // The version equals ours, so the check succeeds and only the offset varies between
            // rows.
            return httpAnswer("{\"version\": \"0.5.3.1\"}", "200 OK", header);
        };
        HttpInformation info(server.url());
        // Before begin, the offset is 0.
        QCOMPARE(info.offsetSeconds(), 0);
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        QCOMPARE(done.at(0).at(0).toBool(), true);
        QCOMPARE(info.offsetSeconds(), offset);
    }

    void offsetAllowsForTheRoundTrip()
    {
        // Sent at kNow, answered 4 s later; the server's clock, 10 min ahead, read its Date
        // half-way, at kNow + 2 s of ours.
        int reads = 0;
        // The first read, at send time, returns kNow and every later read returns kNow + 4. The
        // check must therefore read the clock once before sending and once after the answer.
        Clock::setNowForTesting([&] { return reads++ == 0 ? kNow : kNow.addSecs(4); });
        LoopbackServer server;
        server.respond = [](const QByteArray &) {
            return httpAnswer("{\"version\": \"0.5.3.1\"}", "200 OK",
                              "Date: " + httpDate(kNow.addSecs(2 + 600)) + "\r\n");
        };
        HttpInformation info(server.url());
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        // The server's Date is kNow + 602 against our midpoint of kNow + 2, and 602 − 2 = 600.
        QCOMPARE(info.offsetSeconds(), 600);
    }

    void offsetAgainstTheRealClock()
    {
        // The only case on the computer's own clock: a real round trip on loopback is short.
        Clock::setNowForTesting({});
        LoopbackServer server;
        server.respond = [](const QByteArray &) {
            return httpAnswer("{\"version\": \"0.5.3.1\"}", "200 OK",
                              "Date: " + httpDate(QDateTime::currentDateTimeUtc().addSecs(-7200)) +
                                  "\r\n");
        };
        HttpInformation info(server.url());
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        // Allows 2 s for the real round trip and for rounding; on failure the message prints the
        // measured offset.
        QVERIFY2(qAbs(info.offsetSeconds() + 7200) <= 2,
                 qPrintable(QString::number(info.offsetSeconds())));
    }

    void deletingMidRequestIsQuiet()
    {
        LoopbackServer server; // never answers
        int emitted = 0;
        // The QPointer lets the test see the deletion. The object has no parent, so the test owns
        // it.
        QPointer<HttpInformation> info = new HttpInformation(server.url());
        connect(info, &HttpInformation::done, this, [&] { ++emitted; });
        info->begin();
        // Deleting only after the server has received the request puts the deletion in the middle
        // of the request.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
        delete info;
        QTest::qWait(50);
        // No done may follow the deletion, even after the pending request would have ended.
        QCOMPARE(emitted, 0);
    }

    void listenerMayDeleteTheCheckInItsAnswer()
    {
        LoopbackServer server;
        // A lone brace is broken JSON, so done carries failure, and the listener deletes the
        // object inside its own signal.
        server.respond = [](const QByteArray &) { return httpAnswer("{", "200 OK"); };
        QPointer<HttpInformation> info = new HttpInformation(server.url());
        connect(info, &HttpInformation::done, this, [&] { delete info.data(); });
        info->begin();
        // The QPointer turns null once the listener's delete has run. The extra wait lets any work
        // queued by the check run after the deletion.
        QTRY_VERIFY_WITH_TIMEOUT(info.isNull(), 10000);
        QTest::qWait(50);
    }

    void beginTwiceAsksOnce()
    {
        LoopbackServer server;
        server.respond = [](const QByteArray &) {
            return httpAnswer("{\"version\": \"0.5.4.0\"}");
        };
        HttpInformation info(server.url());
        QSignalSpy done(&info, &HttpInformation::done);
        info.begin();
        // A second begin while the check is running starts nothing.
        info.begin();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        // A begin after done also starts nothing, so there is one request and one done in all.
        info.begin();
        QTest::qWait(50);
        QCOMPARE(done.count(), 1);
        QCOMPARE(server.requests.size(), 1);
    }

    void versionsCompareByNumber_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<bool>("newer");

        QTest::newRow("tenth beats third") << "0.5.10.0"
                                           << "0.5.3.1" << true;
        QTest::newRow("same") << "0.5.3.1"
                              << "0.5.3.1" << false;
        QTest::newRow("older") << "0.5.3.0"
                               << "0.5.3.1" << false;
        QTest::newRow("first number decides") << "1.0.0.0"
                                              << "0.9.99.99" << true;
        QTest::newRow("missing parts are 0") << "0.5.3"
                                             << "0.5.3.0" << false;
        QTest::newRow("short but newer") << "0.6"
                                         << "0.5.3.1" << true;
        QTest::newRow("short and older") << "0.5"
                                         << "0.5.3.1" << false;
        // The part 02 reads as 2, which beats 1.
        QTest::newRow("leading zeros") << "0.5.3.02"
                                       << "0.5.3.1" << true;
        QTest::newRow("space around") << " 0.5.4.0\n"
                                      << "0.5.3.1" << true;
        // A version with more than four parts is rejected rather than compared.
        QTest::newRow("five parts") << "0.5.4.0.1"
                                    << "0.5.3.1" << false;
        QTest::newRow("empty") << ""
                               << "0.5.3.1" << false;
        QTest::newRow("empty part") << "0..6"
                                    << "0.5.3.1" << false;
        QTest::newRow("letters") << "0.5.4b"
                                 << "0.5.3.1" << false;
        QTest::newRow("prefix") << "v0.6.0.0"
                                << "0.5.3.1" << false;
        QTest::newRow("sign") << "+1.0"
                              << "0.5.3.1" << false;
        // A part too large for the number type makes the candidate unreadable, not newer.
        QTest::newRow("too large a number") << "99999999999.0"
                                            << "0.5.3.1" << false;
        // When our own version cannot be read, nothing counts as newer.
        QTest::newRow("ours unreadable") << "0.6"
                                         << "dev" << false;
    }

    void versionsCompareByNumber()
    {
        QFETCH(QString, candidate);
        QFETCH(QString, ours);
        QFETCH(bool, newer);
        QCOMPARE(isNewerVersion(candidate, ours), newer);
    }

    void httpDates_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QDateTime>("instant");

        QTest::newRow("usual") << QByteArray("Sun, 06 Nov 1994 08:49:37 GMT")
                               << QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC);
        // 02:30 does not exist on that night in a zone that moves its clocks forward.
        QTest::newRow("hour skipped by local daylight saving")
            << QByteArray("Sun, 31 Mar 2024 02:30:00 GMT")
            << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC);
        // Surrounding spaces and a trailing carriage return are trimmed before parsing.
        QTest::newRow("surrounding space")
            << QByteArray("  Sun, 01 Mar 2026 12:00:00 GMT\r") << kNow;
        // Only the GMT suffix is accepted; a numeric zone fails, even +0000.
        QTest::newRow("numeric zone")
            << QByteArray("Sun, 01 Mar 2026 12:00:00 +0000") << QDateTime();
        // Impossible days and hours fail rather than roll over into the next day or month.
        QTest::newRow("no such day") << QByteArray("Mon, 31 Feb 2026 12:00:00 GMT") << QDateTime();
        QTest::newRow("no such hour") << QByteArray("Sun, 01 Mar 2026 25:00:00 GMT") << QDateTime();
        // The asctime form is refused as well.
        QTest::newRow("asctime form") << QByteArray("Sun Mar  1 12:00:00 2026") << QDateTime();
        QTest::newRow("empty") << QByteArray() << QDateTime();
    }

    void httpDates()
    {
        QFETCH(QByteArray, header);
        QFETCH(QDateTime, instant);
        const QDateTime parsed = parseHttpDate(header);
        QCOMPARE(parsed.isValid(), instant.isValid());
        // Compared as milliseconds since the epoch, so UTC and local forms of the same instant are
        // equal. The daylight-saving row shows that the header is read as UTC, not as local time.
        if (instant.isValid())
            QCOMPARE(parsed.toMSecsSinceEpoch(), instant.toMSecsSinceEpoch());
    }
};

// QTEST_GUILESS_MAIN runs these tests on a core application, with no GUI.
QTEST_GUILESS_MAIN(HttpInformationTest)
#include "tst_httpinformation.moc"
