/*
 * Drives RemoteNotices against a LoopbackServer, which records each request and body and answers
 * through a settable respond callback. A SteppedClock stands in for the delivery's timer, so retry
 * pauses can be read and fired by hand. Each test builds a delivery with deliveryTo, sends a
 * RemoteNotice made by noticeAt, and waits until waiting() drops to zero. It then checks the
 * recorded requests, the pending pause and the lines caught by LogCapture. The free functions
 * remoteNoticeOf and remoteAddressProblem are checked directly, without the network.
 */
#include "components/remotenotices.h"
#include "engine/clock.h"
#include "support/logcapture.h"
#include "support/loopbackserver.h"

#include <QLoggingCategory>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace
{

// Velde 05:30 of a day in UTC+9: epoch seconds and seconds of the Velde day agree modulo 2160.
constexpr qint64 kThirtySecond = qint64(787032) * 2160 + 495;
// kThirtySecond is 495 seconds into Velde day 787032. 495 of the 2160 seconds is 5.5/24 of the
// day, which the webhook shows as velde 05:30.
const QString kThirty = QStringLiteral("변신시간 30분 전입니다.");
const QString kJob = QStringLiteral("여관 아르바이트가 시작되었습니다.");
// The part of an address that must never reach the log.
const QString kSecret = QStringLiteral("/hooks/s3cr3t-t0ken");

// The delivery's clock, moved by the test.
class SteppedClock : public RemoteClock
{
  public:
    // Fake milliseconds that only advanceToWake moves, so no pause ever elapses on its own.
    qint64 now = 0;
    // A single pending wake-up. A second wakeIn replaces the first, so pause() reports the latest
    // request.
    qint64 wakeAt = -1;
    std::function<void()> wake;

    qint64 elapsedMs() const override { return now; }
    void wakeIn(qint64 ms, std::function<void()> call) override
    {
        wakeAt = now + ms;
        wake = std::move(call);
    }
    // The pause asked for, -1 when no wake-up is pending.
    qint64 pause() const { return wake ? wakeAt - now : -1; }
    void advanceToWake()
    {
        now = wakeAt;
        wakeAt = -1;
        // The callback is moved out and the slot cleared before it runs, because the delivery may
        // call wakeIn from inside it to schedule the next retry. Clearing afterwards would wipe
        // that new wake-up.
        const std::function<void()> call = std::move(wake);
        wake = nullptr;
        call();
    }
};

// The real time is fixed at kThirtySecond, shown in `zone`, while gameSeconds stays 495 whatever
// the zone. That is why the UTC webhook row still expects velde 05:30.
RemoteNotice noticeAt(const QStringList &lines, const QStringList &kinds,
                      const QTimeZone &zone = QTimeZone("Asia/Seoul"))
{
    RemoteNotice notice;
    notice.lines = lines;
    notice.kinds = kinds;
    notice.time = QDateTime::fromSecsSinceEpoch(kThirtySecond, zone);
    notice.gameSeconds = 495;
    return notice;
}

// remoteAddress gives the field for `target` by reference, so every other destination stays empty
// and therefore off.
RemoteChoices only(RemoteTarget target, const QString &address)
{
    RemoteChoices choices;
    remoteAddress(choices, target) = address;
    return choices;
}

// Splitting on '\n' leaves the '\r' of each CRLF line, which trimmed() removes. Names match
// ignoring case, the first match wins, and an absent header gives an empty array, which the rows
// use to mean "not sent".
QByteArray headerOf(const QByteArray &request, const QByteArray &name)
{
    for (const QByteArray &line : request.split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

} // namespace

// addColumn and QFETCH need these enums registered as metatypes.
Q_DECLARE_METATYPE(RemoteTarget)
Q_DECLARE_METATYPE(NoticeKind)

// Remote notices as a destination receives them: the exact request, the retries with their
// pauses, the bound on what waits, and what is refused.
class TestRemoteNotices : public QObject
{
    Q_OBJECT

  private slots:
    void cleanup();
    void requestIsExact_data();
    void requestIsExact();
    void noticesDueTogetherAreOneMessage();
    void eachKindGoesWhereChosen_data();
    void eachKindGoesWhereChosen();
    void failedTriesAreRetriedThenDropped_data();
    void failedTriesAreRetriedThenDropped();
    void theOldestWaitingNoticeMakesRoom();
    void redirectToAnotherHostIsRefused();
    void addressRules_data();
    void addressRules();
    void refusedAddressSendsNothing();
    void offlineIsSilent();
    void logNamesOnlyTheHost();
    void testSendReportsEachDestination();

  private:
    // A delivery on `clock`, sending to the loopback server at `path`.
    std::unique_ptr<RemoteNotices> deliveryTo(RemoteTarget target, const QUrl &url);
    // Points at the clock handed to the latest delivery. The delivery owns it, so it is valid only
    // while that delivery lives.
    SteppedClock *clock = nullptr;
};

// Runs after every test function. Without it, a fixed "now" or the debug rule set by one test
// would change how Retry-After dates are read, and what is logged, in the next.
void TestRemoteNotices::cleanup()
{
    Clock::setNowForTesting({});
    QLoggingCategory::setFilterRules(QString());
}

// The raw pointer is kept before the clock is moved into the delivery, so the test steps the very
// clock the delivery waits on.
std::unique_ptr<RemoteNotices> TestRemoteNotices::deliveryTo(RemoteTarget target, const QUrl &url)
{
    auto stepped = std::make_unique<SteppedClock>();
    clock = stepped.get();
    auto delivery = std::make_unique<RemoteNotices>(std::move(stepped));
    delivery->setDestinations(only(target, url.toString()));
    return delivery;
}

void TestRemoteNotices::requestIsExact_data()
{
    QTest::addColumn<RemoteTarget>("target");
    QTest::addColumn<QTimeZone>("zone");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("tags");
    QTest::addColumn<QByteArray>("body");
    const QByteArray json = "application/json";
    const QByteArray text = kThirty.toUtf8();
    // Discord gets a JSON object holding only the text, with no Title or Tags header. ntfy gets
    // the bare UTF-8 text with Title and Tags headers. The webhook gets kind, text, the local time
    // with its offset, and the Velde time.
    QTest::newRow("Discord") << RemoteTarget::Discord << QTimeZone("Asia/Seoul") << json
                             << QByteArray() << QByteArray() << "{\"content\":\"" + text + "\"}";
    QTest::newRow("ntfy") << RemoteTarget::Ntfy << QTimeZone("Asia/Seoul")
                          << QByteArray("text/plain; charset=utf-8")
                          << QStringLiteral("Orvane 타이머").toUtf8() << QByteArray("alarm_clock")
                          << text;
    QTest::newRow("webhook")
        << RemoteTarget::Webhook << QTimeZone("Asia/Seoul") << json << QByteArray() << QByteArray()
        << "{\"kind\":\"transformation\",\"text\":\"" + text +
               "\",\"time\":\"2023-11-15T04:20:15+09:00\",\"velde\":\"05:30\"}";
    // Velde time follows the player's own midnight, so this instant is no longer 05:30 in UTC;
    // the notice keeps the Velde time it fell due at.
    QTest::newRow("webhook, zero offset")
        << RemoteTarget::Webhook << QTimeZone::utc() << json << QByteArray() << QByteArray()
        << "{\"kind\":\"transformation\",\"text\":\"" + text +
               "\",\"time\":\"2023-11-14T19:20:15+00:00\",\"velde\":\"05:30\"}";
}

void TestRemoteNotices::requestIsExact()
{
    QFETCH(RemoteTarget, target);
    QFETCH(QTimeZone, zone);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, tags);
    QFETCH(QByteArray, body);
    LoopbackServer server;
    // A 204 with an empty body still counts as delivered; only the request matters here.
    server.respond = [](const QByteArray &) { return httpAnswer("", "204 No Content"); };
    auto delivery = deliveryTo(target, server.url(QStringLiteral("/topic")));

    delivery->send(noticeAt({kThirty}, {QStringLiteral("transformation")}, zone));

    // QTRY_COMPARE spins the event loop until this target's queue is empty, so the answer has been
    // taken before the server's records are read.
    QTRY_COMPARE(delivery->waiting(target), 0);
    QCOMPARE(server.requests.size(), 1);
    const QByteArray request = server.requests.first();
    // The path given to server.url must reach the request line unchanged.
    QVERIFY2(request.startsWith("POST /topic HTTP/1.1\r\n"), request.constData());
    QCOMPARE(headerOf(request, "Content-Type"), contentType);
    QCOMPARE(headerOf(request, "Title"), title);
    QCOMPARE(headerOf(request, "Tags"), tags);
    QCOMPARE(headerOf(request, "User-Agent"), QByteArray("OrvaneTimer/" ORVANE_VERSION));
    QCOMPARE(server.bodies.first(), body);
}

void TestRemoteNotices::noticesDueTogetherAreOneMessage()
{
    LoopbackServer server;
    server.respond = [](const QByteArray &) { return httpAnswer("{}"); };
    auto delivery = deliveryTo(RemoteTarget::Webhook, server.url());

    // Two notices due together travel as one request. The kinds are joined by a comma and the
    // texts by a newline, which JSON writes as \n.
    delivery->send(
        noticeAt({kThirty, kJob}, {QStringLiteral("transformation"), QStringLiteral("jobStarts")}));

    QTRY_COMPARE(delivery->waiting(RemoteTarget::Webhook), 0);
    QCOMPARE(server.bodies.size(), 1);
    const QByteArray body = server.bodies.first();
    QVERIFY2(body.contains("\"kind\":\"transformation,jobStarts\""), body.constData());
    QVERIFY2(body.contains(("\"text\":\"" + kThirty + "\\n" + kJob + "\"").toUtf8()),
             body.constData());
}

void TestRemoteNotices::eachKindGoesWhereChosen_data()
{
    QTest::addColumn<NoticeKind>("kind");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("choice");
    QTest::newRow("30 minutes") << NoticeKind::Transformation30 << "transformation"
                                << int(RemoteSpecified);
    QTest::newRow("10 minutes") << NoticeKind::Transformation10 << "transformation"
                                << int(RemoteSpecified);
    QTest::newRow("job starts") << NoticeKind::JobStart << "jobStarts" << int(RemoteSpecified);
    // Job lead shares the jobStarts key with job starts, but it passes under the lead choice, not
    // the specified one.
    QTest::newRow("job lead") << NoticeKind::JobLead << "jobStarts" << int(RemoteLead);
    QTest::newRow("gate opens") << NoticeKind::GateOpenLead << "moongateOpens" << int(RemoteLead);
    QTest::newRow("gate closes") << NoticeKind::GateCloseLead << "moongateCloses"
                                 << int(RemoteLead);
    QTest::newRow("Dorrik moves") << NoticeKind::DorrikLead << "dorrikMoves" << int(RemoteLead);
    QTest::newRow("weather") << NoticeKind::Weather << "weather" << int(RemoteWeather);
}

void TestRemoteNotices::eachKindGoesWhereChosen()
{
    QFETCH(NoticeKind, kind);
    QFETCH(QString, key);
    QFETCH(int, choice);
    Notice notice;
    notice.kind = kind;
    notice.text = QStringLiteral("알림");
    const QDateTime at = QDateTime::fromSecsSinceEpoch(kThirtySecond, QTimeZone::utc());
    const RemoteNotice chosen = remoteNoticeOf({notice}, choice, at, 495);
    QCOMPARE(chosen.lines, QStringList{notice.text});
    QCOMPARE(chosen.kinds, QStringList{key});
    // With every other class bit set but this one, the same notice yields no lines, so each kind
    // answers to exactly one choice.
    QCOMPARE(remoteNoticeOf({notice}, kAllRemoteKinds & ~choice, at, 495).lines, QStringList());
}

void TestRemoteNotices::failedTriesAreRetriedThenDropped_data()
{
    QTest::addColumn<QList<QByteArray>>("answers"); // in turn; the last one repeats
    QTest::addColumn<QList<qint64>>("pauses");      // before each try after the first
    QTest::addColumn<QString>("logged");            // "" for nothing at the default level
    const QByteArray busy = httpAnswer("", "500 Internal Server Error");
    const QByteArray ok = httpAnswer("{}");
    auto tooMany = [](const QByteArray &after) {
        return httpAnswer("", "429 Too Many Requests", "Retry-After: " + after + "\r\n");
    };
    // Without Retry-After the pauses are 5 s, 15 s and 45 s, each three times the last. After the
    // fourth try the notice is dropped and logged.
    QTest::newRow("server error, three retries")
        << QList<QByteArray>{busy} << QList<qint64>{5000, 15000, 45000}
        << "dropped after 4 tries: answered HTTP 500";
    QTest::newRow("server error, then taken")
        << QList<QByteArray>{busy, busy, ok} << QList<qint64>{5000, 15000} << "";
    // Retry-After lengthens a pause but never shortens one. Its 30 s replaces 5 s and 15 s, while
    // the third pause stays 45 s.
    QTest::newRow("rate limit longer than the pause")
        << QList<QByteArray>{tooMany("30")} << QList<qint64>{30000, 30000, 45000}
        << "dropped after 4 tries: asked to wait (HTTP 429)";
    // A wait of 1.5 s is shorter than the 5 s pause, so the 5 s pause is kept.
    QTest::newRow("rate limit shorter than the pause")
        << QList<QByteArray>{tooMany("1.5"), ok} << QList<qint64>{5000} << "";
    // A Retry-After date is measured from the Clock set in the test, which lies 45 s before it,
    // giving a 45000 ms pause.
    QTest::newRow("rate limit as a date")
        << QList<QByteArray>{tooMany("Tue, 14 Nov 2023 19:21:00 GMT"), ok} << QList<qint64>{45000}
        << "";
    // The first 100 s wait is taken. A second one would end 200 s after the first try, past the
    // two minutes the log names, so the notice goes after two tries.
    QTest::newRow("rate limit beyond two minutes")
        << QList<QByteArray>{tooMany("100")} << QList<qint64>{100000}
        << "dropped after 2 tries: asked to wait (HTTP 429), and the next try would come after "
           "its two minutes";
    // A 404 is not retried: no pause is asked for and the notice is dropped at once.
    QTest::newRow("refused at once")
        << QList<QByteArray>{httpAnswer("", "404 Not Found")} << QList<qint64>{}
        << "answered HTTP 404 - the notice is dropped";
}

void TestRemoteNotices::failedTriesAreRetriedThenDropped()
{
    QFETCH(QList<QByteArray>, answers);
    QFETCH(QList<qint64>, pauses);
    QFETCH(QString, logged);
    // The date row's "now": 45 s before its Retry-After.
    Clock::setNowForTesting(
        [] { return QDateTime::fromSecsSinceEpoch(kThirtySecond, QTimeZone::utc()); });
    LogCapture log;
    LoopbackServer server;
    // requests already holds the request being answered, so the first try gets answers[0]. Every
    // try past the end of the list gets its last entry again.
    server.respond = [&](const QByteArray &) {
        return answers[qMin(server.requests.size(), answers.size()) - 1];
    };
    auto delivery = deliveryTo(RemoteTarget::Discord, server.url(kSecret));

    delivery->send(noticeAt({kThirty}, {QStringLiteral("transformation")}));
    // For each expected pause: wait until the delivery asks for it, confirm that exactly i + 1
    // tries came before it, then fire it as if the time had passed.
    for (int i = 0; i < pauses.size(); ++i) {
        QTRY_COMPARE(clock->pause(), pauses[i]);
        QCOMPARE(server.requests.size(), i + 1);
        clock->advanceToWake();
    }

    // After the last try nothing waits and no wake-up is pending. The final try carried the
    // original body.
    QTRY_COMPARE(delivery->waiting(RemoteTarget::Discord), 0);
    QCOMPARE(server.requests.size(), pauses.size() + 1);
    QCOMPARE(clock->pause(), -1);
    QCOMPARE(server.bodies.last(), QByteArray("{\"content\":\"" + kThirty.toUtf8() + "\"}"));
    // An empty `logged` means an outcome that writes nothing. Otherwise exactly one line in the
    // orvane.remote category gives the reason.
    if (logged.isEmpty()) {
        QCOMPARE(log.lines, QStringList());
    } else {
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines.first().startsWith(QStringLiteral("orvane.remote: ")),
                 qPrintable(log.lines.first()));
        QVERIFY2(log.lines.first().contains(logged), qPrintable(log.lines.first()));
    }
}

void TestRemoteNotices::theOldestWaitingNoticeMakesRoom()
{
    LoopbackServer server;
    bool busy = true;
    server.respond = [&](const QByteArray &) {
        return busy ? httpAnswer("", "503 Service Unavailable") : httpAnswer("{}");
    };
    auto delivery = deliveryTo(RemoteTarget::Ntfy, server.url());

    // The first is refused and waits to be tried again while more come.
    delivery->send(noticeAt({QStringLiteral("알림 0")}, {QStringLiteral("weather")}));
    // The first try fails with 503 and a 5 s retry is pending, so the 25 notices that follow can
    // only queue.
    QTRY_COMPARE(clock->pause(), 5000);
    for (int i = 1; i <= 25; ++i)
        delivery->send(noticeAt({QStringLiteral("알림 %1").arg(i)}, {QStringLiteral("weather")}));
    // Twenty-six notices were sent, but the queue holds only kMaxWaiting.
    QCOMPARE(delivery->waiting(RemoteTarget::Ntfy), RemoteNotices::kMaxWaiting);

    busy = false;
    // Firing the wake while the server now accepts drains the queue, one request per notice.
    clock->advanceToWake();
    QTRY_COMPARE(delivery->waiting(RemoteTarget::Ntfy), 0);
    // Notice 0, whose retry was pending, goes first. Notices 1 to 5, the oldest queued behind it,
    // were dropped to make room, and 6 to 25 follow in order. ntfy bodies are the bare text, so
    // each body equals its line.
    QList<QByteArray> expected{"알림 0"};
    for (int i = 6; i <= 25; ++i)
        expected.append(QStringLiteral("알림 %1").arg(i).toUtf8());
    QCOMPARE(server.bodies, expected);
}

void TestRemoteNotices::redirectToAnotherHostIsRefused()
{
    LogCapture log;
    LoopbackServer elsewhere;
    elsewhere.respond = [](const QByteArray &) { return httpAnswer("{}"); };
    QUrl away = elsewhere.url(QStringLiteral("/collect"));
    // Same server process, different host name, so only the host decides whether the redirect is
    // followed.
    away.setHost(QStringLiteral("localhost"));
    LoopbackServer server;
    server.respond = [&](const QByteArray &) {
        return httpAnswer("", "307 Temporary Redirect", "Location: " + away.toEncoded() + "\r\n");
    };
    auto delivery = deliveryTo(RemoteTarget::Webhook, server.url(kSecret));

    delivery->send(noticeAt({kThirty}, {QStringLiteral("transformation")}));

    // The 307 is neither followed nor retried, and the log names the first host by its address
    // alone.
    QTRY_COMPARE(delivery->waiting(RemoteTarget::Webhook), 0);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(elsewhere.requests.size(), 0);
    QCOMPARE(clock->pause(), -1);
    QCOMPARE(log.lines, QStringList{QStringLiteral("orvane.remote: 127.0.0.1 refused its redirect "
                                                   "to another host - the notice is dropped")});
}

void TestRemoteNotices::addressRules_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("taken");
    // An empty address is accepted and means the destination is off.
    QTest::newRow("empty is off") << "" << true;
    QTest::newRow("https") << "https://discord.com/api/webhooks/1/abc" << true;
    QTest::newRow("https, capitals") << "HTTPS://ntfy.sh/orvane" << true;
    // Plain http is taken only for loopback hosts: any 127.x.x.x address, localhost or [::1].
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/hook" << true;
    QTest::newRow("http to 127.3.4.5") << "http://127.3.4.5/hook" << true;
    QTest::newRow("http to localhost") << "http://localhost:9000/" << true;
    QTest::newRow("http to [::1]") << "http://[::1]:9000/hook" << true;
    QTest::newRow("http elsewhere") << "http://example.com/hook" << false;
    QTest::newRow("http on the home network") << "http://192.168.0.10/hook" << false;
    // The host must be loopback as a whole, not merely begin like a loopback name.
    QTest::newRow("http to a name that starts like loopback")
        << "http://127.0.0.1.example.com/hook" << false;
    QTest::newRow("http to a name under localhost") << "http://localhost.example.com/" << false;
    QTest::newRow("no scheme") << "discord.com/api/webhooks/1/abc" << false;
    QTest::newRow("another scheme") << "ftp://example.com/hook" << false;
    QTest::newRow("a file") << "file:///etc/passwd" << false;
    QTest::newRow("not an address") << "https://exa mple.com/" << false;
}

void TestRemoteNotices::addressRules()
{
    QFETCH(QString, address);
    QFETCH(bool, taken);
    // An empty problem string means the address is accepted; otherwise it holds the reason.
    const QString problem = remoteAddressProblem(address);
    QCOMPARE(problem.isEmpty(), taken);
}

void TestRemoteNotices::refusedAddressSendsNothing()
{
    LogCapture log;
    auto delivery =
        deliveryTo(RemoteTarget::Webhook, QUrl(QStringLiteral("http://example.com") + kSecret));
    delivery->send(noticeAt({kThirty}, {QStringLiteral("transformation")}));
    // The address is refused before any request: nothing queues, no pause is asked for, and the
    // one log line shows the scheme and host but not the path.
    QCOMPARE(delivery->waiting(RemoteTarget::Webhook), 0);
    QCOMPARE(clock->pause(), -1);
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().contains(QStringLiteral("(host example.com) is left off: http://")),
             qPrintable(log.lines.first()));
    QVERIFY(!log.lines.first().contains(kSecret));
}

void TestRemoteNotices::offlineIsSilent()
{
    LogCapture log;
    // A loopback address where the connection is refused at once.
    auto delivery = deliveryTo(RemoteTarget::Discord, closedLoopbackUrl(kSecret));
    delivery->send(noticeAt({kThirty}, {QStringLiteral("transformation")}));
    // Every try is refused by the computer itself, then the notice is given up.
    for (qint64 pause : {5000, 15000, 45000}) {
        QTRY_COMPARE(clock->pause(), pause);
        clock->advanceToWake();
    }
    QTRY_COMPARE(delivery->waiting(RemoteTarget::Discord), 0);
    // Unlike the HTTP 500 row, giving up after refused connections writes nothing at the default
    // level.
    QCOMPARE(log.lines, QStringList());
}

void TestRemoteNotices::logNamesOnlyTheHost()
{
    // Debug output is enabled so every message the delivery writes is checked, not only warnings.
    // cleanup clears the rule afterwards.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.remote.debug=true"));
    LogCapture log;
    LoopbackServer server;
    // The first try gets 500 and is retried after 5 s. The retry gets 401 and the notice is
    // dropped.
    server.respond = [&](const QByteArray &) {
        return server.requests.size() == 1 ? httpAnswer("", "500 Internal Server Error")
                                           : httpAnswer("", "401 Unauthorized");
    };
    auto delivery = deliveryTo(RemoteTarget::Discord, server.url(kSecret));
    delivery->send(noticeAt({kThirty}, {QStringLiteral("transformation")}));
    QTRY_COMPARE(clock->pause(), 5000);
    clock->advanceToWake();
    QTRY_COMPARE(delivery->waiting(RemoteTarget::Discord), 0);
    // A plain-http address that is not loopback adds a refusal line to check as well.
    delivery->setDestinations(
        only(RemoteTarget::Ntfy, QStringLiteral("http://10.1.2.3") + kSecret));
    QVERIFY(log.lines.size() >= 3);
    // The host may appear on its own, but no line may hold the secret path or an address written
    // as scheme plus IP.
    for (const QString &line : std::as_const(log.lines)) {
        QVERIFY2(!line.contains(kSecret) && !line.contains(QStringLiteral("://127.")) &&
                     !line.contains(QStringLiteral("://10.")),
                 qPrintable(line));
    }
}

void TestRemoteNotices::testSendReportsEachDestination()
{
    LoopbackServer server;
    server.respond = [](const QByteArray &) { return httpAnswer("", "204 No Content"); };
    RemoteChoices choices;
    choices.discordUrl = server.url(QStringLiteral("/discord")).toString();
    choices.ntfyUrl = closedLoopbackUrl().toString();
    choices.webhookUrl = QStringLiteral("http://example.com/hook");
    RemoteNotices delivery;

    QList<RemoteOutcome> outcomes;
    bool done = false;
    // The callback must not run before sendTest returns. It gets one outcome per destination, in
    // Discord, ntfy, webhook order.
    delivery.sendTest(choices, noticeAt({QStringLiteral("시험")}, {QStringLiteral("test")}),
                      [&](const QList<RemoteOutcome> &all) {
                          outcomes = all;
                          done = true;
                      });
    QVERIFY(!done);
    QTRY_VERIFY(done);

    // Discord reaches the server and ntfy's connection is refused. The webhook address is turned
    // down without a request and reports the same text as remoteAddressProblem.
    QCOMPARE(outcomes.size(), 3);
    QCOMPARE(outcomes[0].target, RemoteTarget::Discord);
    QVERIFY(outcomes[0].ok);
    QCOMPARE(outcomes[0].text, QStringLiteral("127.0.0.1 서버에 보냈습니다."));
    QCOMPARE(outcomes[1].target, RemoteTarget::Ntfy);
    QVERIFY(!outcomes[1].ok);
    QCOMPARE(outcomes[1].text, QStringLiteral("127.0.0.1 서버에 연결할 수 없습니다."));
    QCOMPARE(outcomes[2].target, RemoteTarget::Webhook);
    QVERIFY(!outcomes[2].ok);
    QCOMPARE(outcomes[2].text, remoteAddressProblem(choices.webhookUrl));
    // A test is sent once, without retries, and only where it was asked to go.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(delivery.waiting(RemoteTarget::Discord), 0);
}

QTEST_GUILESS_MAIN(TestRemoteNotices)
#include "tst_remotenotices.moc"
