/*
 * Turns due notices into HTTP POST requests for up to three destinations and delivers them through
 * one queue per destination. send() appends a copy of the notice to each set destination and calls
 * pump(). pump() posts the head only when no try is under way and no hold is pending. The reply's
 * finished signal reaches tried(), which classifies it with answerOf() and then removes the head,
 * drops it or holds the destination before pumping again. Holds are woken through the injected
 * RemoteClock, which scheduleWake() sets to the earliest hold. sendTest() bypasses the queues and
 * posts once per address.
 */
#include "components/remotenotices.h"

#include "data/logging.h"
#include "engine/agenda.h"
#include "engine/clock.h"
#include "engine/gameclock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

#include <cmath>
#include <memory>

namespace
{

int indexOf(RemoteTarget target)
{
    // The enum's order (Discord, Ntfy, Webhook) is the index into destinations and kAddressOf, so
    // the enum, kRemoteTargets and both arrays must keep the same order.
    return int(target);
}

// The computer's steady clock and a timer of the toolkit's.
class SteadyRemoteClock : public RemoteClock
{
  public:
    // Only one wake-up is ever pending: wakeIn() restarts the single-shot timer and overwrites the
    // stored call.
    SteadyRemoteClock()
    {
        started.start();
        timer.setSingleShot(true);
        // The call is moved out and cleared before it runs, so a call that asks for the next
        // wake-up through wakeIn() keeps that request instead of having it wiped afterwards.
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            // The call may ask for the next wake-up.
            const std::function<void()> call = std::move(wake);
            wake = nullptr;
            if (call)
                call();
        });
    }
    qint64 elapsedMs() const override { return started.elapsed(); }
    void wakeIn(qint64 ms, std::function<void()> call) override
    {
        wake = std::move(call);
        // Bounding to 0..kGiveUpMs keeps a past due time from giving a negative interval and keeps
        // the int cast in range, since the most is 120000.
        timer.start(int(qBound<qint64>(0, ms, RemoteNotices::kGiveUpMs)));
    }

  private:
    QElapsedTimer started;
    QTimer timer;
    std::function<void()> wake;
};

// Accepts the name localhost in any case, or any literal IPv4 or IPv6 loopback address; a host
// name that is not a literal address parses as null and is refused.
bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The pause a rate limit asks for: seconds, or an HTTP date. -1 when there is none.
qint64 retryAfterMs(const QByteArray &header)
{
    const QByteArray value = header.trimmed();
    if (value.isEmpty())
        return -1;
    bool ok = false;
    // A number means seconds: "120" gives 120000 ms and "1.2" gives 1200 ms after rounding up. A
    // negative value, NaN or infinity gives -1, and the value is capped at 86400 s, which is
    // 86400000 ms.
    const double seconds = value.toDouble(&ok);
    if (ok)
        return (std::isfinite(seconds) && seconds >= 0)
                   ? qint64(std::ceil(qMin(seconds, 86400.0) * 1000))
                   : -1;
    // An HTTP date is always in GMT, which the toolkit reads as the offset +0000.
    QString date = QString::fromLatin1(value);
    if (date.endsWith(QLatin1String(" GMT")))
        date = date.chopped(4) + QStringLiteral(" +0000");
    const QDateTime at = QDateTime::fromString(date, Qt::RFC2822Date);
    if (!at.isValid())
        return -1;
    // A date already past gives 0 rather than a negative pause.
    return qMax<qint64>(0, Clock::now().msecsTo(at));
}

QString isoWithOffset(const QDateTime &time)
{
    // Converting the time to its own fixed offset makes the ISO text carry that offset explicitly
    // rather than leaving the zone unstated.
    QString text = time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
    // The toolkit writes the zero offset as "Z"; receivers are promised "+00:00".
    if (text.endsWith(QLatin1Char('Z'))) {
        text.chop(1);
        text += QStringLiteral("+00:00");
    }
    return text;
}

QByteArray compactJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// What became of one try.
struct RemoteNotices::Answer {
    // Starts as Refused, so a path that sets no verdict drops the notice without retrying.
    enum Verdict { Delivered, TryAgain, Refused } verdict = Refused;
    // The network could not be reached at all: the routine case of an offline machine.
    bool offline = false;
    // -1 means the server gave no pause; tried() takes the larger of this and the backoff, so -1
    // never shortens a pause.
    qint64 retryAfterMs = -1;
    QString why;        // for the log, without the address
    QString playerText; // for the player
};

// The order of the checks decides the verdict. Refused redirects come first, then 2xx with no
// error is Delivered. 429, 408 and 5xx are retried. Any other HTTP status, such as 404, is
// refused. Only a reply with no status at all goes on to the network-error switch.
RemoteNotices::Answer RemoteNotices::answerOf(QNetworkReply *reply, const QString &host)
{
    Answer answer;
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A reply that never got an HTTP response has no status attribute and counts as 0.
    const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    const QNetworkReply::NetworkError error = reply->error();
    const QString code = QString::number(status);
    // Redirects first: the refused hop still carries its 3xx status.
    if (error == QNetworkReply::InsecureRedirectError ||
        error == QNetworkReply::TooManyRedirectsError) {
        answer.why = QStringLiteral("refused its redirect to another host");
        answer.playerText =
            QCoreApplication::translate("RemoteNotices",
                                        "%1 서버가 다른 곳으로 넘기려 해서 보내지 않았습니다.")
                .arg(host);
        return answer;
    }
    // A 2xx status with a reply error still counts as a failure.
    if (status >= 200 && status < 300 && error == QNetworkReply::NoError) {
        answer.verdict = Answer::Delivered;
        answer.playerText =
            QCoreApplication::translate("RemoteNotices", "%1 서버에 보냈습니다.").arg(host);
        return answer;
    }
    if (status == 429) {
        answer.verdict = Answer::TryAgain;
        answer.retryAfterMs = retryAfterMs(reply->rawHeader("Retry-After"));
        answer.why = QStringLiteral("asked to wait (HTTP 429)");
        answer.playerText =
            QCoreApplication::translate("RemoteNotices",
                                        "%1 서버가 잠시 뒤에 보내 달라고 답했습니다 (HTTP 429).")
                .arg(host);
        return answer;
    }
    // 408 and any 5xx are treated as passing trouble on the server and retried; other 4xx codes
    // fall through and are refused.
    if (status == 408 || status >= 500) {
        answer.verdict = Answer::TryAgain;
        answer.why = QStringLiteral("answered HTTP %1").arg(code);
        answer.playerText =
            QCoreApplication::translate("RemoteNotices", "%1 서버에 문제가 있습니다 (HTTP %2).")
                .arg(host, code);
        return answer;
    }
    if (status != 0) {
        answer.why = QStringLiteral("answered HTTP %1").arg(code);
        answer.playerText =
            QCoreApplication::translate(
                "RemoteNotices", "%1 서버가 받지 않았습니다 (HTTP %2). 주소를 확인해 주세요.")
                .arg(host, code);
        return answer;
    }
    // Tried again later, and quietly: an offline machine is no fault of the player's.
    const auto offline = [&answer](const QString &why, const QString &playerText) {
        // Marks the answer as offline, which makes tried() log its final drop at debug level
        // rather than info.
        answer.verdict = Answer::TryAgain;
        answer.offline = true;
        answer.why = why;
        answer.playerText = playerText;
        return answer;
    };
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return offline(
            QStringLiteral("host not found"),
            QCoreApplication::translate("RemoteNotices", "%1 서버를 찾을 수 없습니다.").arg(host));
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return offline(
            QStringLiteral("no answer within %1 s").arg(RemoteNotices::kTimeLimitMs / 1000),
            QCoreApplication::translate("RemoteNotices", "%1 서버가 %2초 안에 답하지 않았습니다.")
                .arg(host)
                .arg(RemoteNotices::kTimeLimitMs / 1000));
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return offline(QStringLiteral("cannot connect"),
                       QCoreApplication::translate("RemoteNotices", "%1 서버에 연결할 수 없습니다.")
                           .arg(host));
    // A failed TLS handshake is refused outright, with no retry.
    case QNetworkReply::SslHandshakeFailedError:
        answer.why = QStringLiteral("no trusted secure connection");
        answer.playerText =
            QCoreApplication::translate("RemoteNotices", "%1 서버와 안전하게 연결할 수 없습니다.")
                .arg(host);
        return answer;
    default:
        break;
    }
    // The reply's own error text names the whole address, so only the error's name is kept.
    const QString name =
        QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error));
    // The error's enum key names the failure in both the log and the player's text.
    answer.why = QStringLiteral("failed (%1)").arg(name);
    answer.playerText =
        QCoreApplication::translate("RemoteNotices", "%1 서버에 보내지 못했습니다 (%2).")
            .arg(host, name);
    return answer;
}

QString remoteTargetName(RemoteTarget target)
{
    switch (target) {
    case RemoteTarget::Discord:
        return QStringLiteral("Discord");
    case RemoteTarget::Ntfy:
        return QStringLiteral("ntfy");
    case RemoteTarget::Webhook:
        return QCoreApplication::translate("RemoteNotices", "웹훅");
    }
    // Reached only for a value outside the three enumerators.
    return QString();
}

namespace
{
// Pointers to members, one per target, let both remoteAddress overloads read or write the matching
// field by index.
QString RemoteChoices::*const kAddressOf[] = {&RemoteChoices::discordUrl, &RemoteChoices::ntfyUrl,
                                              &RemoteChoices::webhookUrl};
} // namespace

const QString &remoteAddress(const RemoteChoices &choices, RemoteTarget target)
{
    return choices.*kAddressOf[indexOf(target)];
}

QString &remoteAddress(RemoteChoices &choices, RemoteTarget target)
{
    return choices.*kAddressOf[indexOf(target)];
}

RemoteKind remoteKindOf(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Transformation30:
    case NoticeKind::Transformation10:
    case NoticeKind::JobStart:
        return RemoteSpecified;
    case NoticeKind::JobLead:
    case NoticeKind::GateOpenLead:
    case NoticeKind::GateCloseLead:
    case NoticeKind::DorrikLead:
        return RemoteLead;
    case NoticeKind::Weather:
        return RemoteWeather;
    }
    // Fallback for a value outside the enumerators, so an unknown kind is treated as a specified
    // notice.
    return RemoteSpecified;
}

RemoteNotice remoteNoticeOf(const QList<Notice> &due, int kinds, const QDateTime &time,
                            quint32 gameSeconds)
{
    RemoteNotice notice;
    notice.time = time;
    notice.gameSeconds = gameSeconds;
    for (const Notice &n : due) {
        // `kinds` is a bitmask of RemoteKind flags. A notice is kept when its kind's flag is set,
        // and lines and kinds grow together, so kinds[i] always describes lines[i].
        if (!(kinds & remoteKindOf(n.kind)))
            continue;
        notice.lines.append(n.text);
        notice.kinds.append(noticeKindKey(n.kind));
    }
    return notice;
}

RemoteNotice remoteTestNotice(const QDateTime &time, quint32 gameSeconds)
{
    RemoteNotice notice;
    notice.lines = {
        QCoreApplication::translate("RemoteNotices", "Orvane 타이머의 원격 알림을 시험합니다.")};
    notice.kinds = {QStringLiteral("test")};
    notice.time = time;
    notice.gameSeconds = gameSeconds;
    return notice;
}

QString remoteAddressProblem(const QString &address)
{
    // Surrounding spaces are ignored, and an address that is empty after trimming means the
    // destination is off rather than a problem.
    const QString text = address.trimmed();
    if (text.isEmpty())
        return QString();
    // Strict parsing plus the relative and empty-host checks turn away text with no scheme or host
    // before the scheme is looked at.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return QCoreApplication::translate(
            "RemoteNotices", "주소를 알아볼 수 없습니다. https://로 시작하는 주소를 넣어 주세요.");
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return QString();
    // An http address passes only when isLoopbackHost() accepts its host; any other scheme gets
    // the https-only sentence.
    if (scheme == QLatin1String("http")) {
        if (isLoopbackHost(url.host()))
            return QString();
        return QCoreApplication::translate(
            "RemoteNotices", "http:// 주소는 이 컴퓨터(127.0.0.1, localhost)에만 쓸 수 있습니다. "
                             "https:// 주소를 넣어 주세요.");
    }
    return QCoreApplication::translate("RemoteNotices", "https:// 주소만 쓸 수 있습니다.");
}

RemoteRequest remoteRequest(RemoteTarget target, const RemoteNotice &notice)
{
    RemoteRequest request;
    auto header = [&request](const QByteArray &name, const QByteArray &value) {
        request.headers.append(std::pair(name, value));
    };
    // Every destination receives the same User-Agent, built from the version macro at compile
    // time.
    header("User-Agent", "OrvaneTimer/" ORVANE_VERSION);
    // All targets send the same text, the notice's lines joined by newlines.
    const QString text = notice.lines.join(QLatin1Char('\n'));
    switch (target) {
    case RemoteTarget::Discord:
        header("Content-Type", "application/json");
        // Discord gets a JSON object whose only field is "content"; ntfy gets the raw UTF-8 text
        // with its title and tag in headers.
        request.body = compactJson({{QStringLiteral("content"), text}});
        break;
    case RemoteTarget::Ntfy:
        header("Content-Type", "text/plain; charset=utf-8");
        header("Title", QCoreApplication::translate("RemoteNotices", "Orvane 타이머").toUtf8());
        header("Tags", "alarm_clock");
        request.body = text.toUtf8();
        break;
    case RemoteTarget::Webhook: {
        // Lines of one kind name it once.
        QStringList kinds;
        // Keeps the first occurrence of each kind in order, so the kinds weather, weather,
        // jobStarts are sent as "weather,jobStarts".
        for (const QString &kind : notice.kinds) {
            if (!kinds.contains(kind))
                kinds.append(kind);
        }
        header("Content-Type", "application/json");
        request.body = compactJson({{QStringLiteral("text"), text},
                                    {QStringLiteral("kind"), kinds.join(QLatin1Char(','))},
                                    {QStringLiteral("time"), isoWithOffset(notice.time)},
                                    {QStringLiteral("velde"), veldeClockText(notice.gameSeconds)}});
        break;
    }
    }
    return request;
}

// A null clock is replaced by the steady one, so `clock` is never null afterwards.
RemoteNotices::RemoteNotices(std::unique_ptr<RemoteClock> clock, QObject *parent)
    : QObject(parent), clock(clock ? std::move(clock) : std::make_unique<SteadyRemoteClock>())
{
}

RemoteNotices::~RemoteNotices()
{
    // A reply aborted now must not come back to a half-destroyed delivery.
    for (Destination &d : destinations) {
        // Disconnecting before abort() keeps the reply's finished signal from reaching tried()
        // while this object is being torn down.
        if (d.reply) {
            d.reply->disconnect(this);
            d.reply->abort();
        }
    }
}

RemoteNotices::Destination &RemoteNotices::destination(RemoteTarget target)
{
    return destinations[indexOf(target)];
}

// A notice stays at the head of the queue until tried() settles it, so a try in flight is counted.
int RemoteNotices::waiting(RemoteTarget target) const
{
    return int(destinations[indexOf(target)].queue.size());
}

// The manager is parented to this object, which owns and deletes it.
QNetworkAccessManager *RemoteNotices::network()
{
    // Made at the first send: a timer that sends nothing loads no network stack.
    if (!manager)
        manager = new QNetworkAccessManager(this);
    return manager;
}

void RemoteNotices::setDestinations(const RemoteChoices &choices)
{
    for (RemoteTarget target : kRemoteTargets) {
        // An address refused by remoteAddressProblem() leaves `url` empty, which turns that
        // destination off.
        const QString address = remoteAddress(choices, target).trimmed();
        QUrl url;
        const QString problem = remoteAddressProblem(address);
        if (!problem.isEmpty()) {
            // Only the host is logged, never the whole address.
            qCWarning(lcRemote).noquote()
                << QStringLiteral("the %1 address (host %2) is left off: %3")
                       .arg(remoteTargetName(target), QUrl(address).host(), problem);
        } else if (!address.isEmpty()) {
            url = QUrl(address);
        }
        Destination &d = destination(target);
        // An unchanged address keeps its queue, hold and try in flight; any change, including to
        // off, discards all three.
        if (d.url == url)
            continue;
        if (d.reply) {
            d.reply->disconnect(this);
            d.reply->abort();
            d.reply = nullptr;
        }
        // Clearing the hold lets the new address be tried at once.
        d.queue.clear();
        d.holdUntilMs = 0;
        d.url = url;
    }
    // The network stack and the TLS library take tens of milliseconds to load: loaded a moment
    // after the start, they do not hold up the first notice's pop-up.
    QTimer::singleShot(kWarmUpDelayMs, this, &RemoteNotices::warmUp);
}

void RemoteNotices::warmUp()
{
    // Creates the manager once any destination is set, and loads the TLS library only when some
    // destination uses https.
    for (const Destination &d : destinations) {
        if (d.url.isEmpty())
            continue;
        network();
        if (d.url.scheme() == QLatin1String("https"))
            QSslSocket::supportsSsl();
    }
}

void RemoteNotices::send(const RemoteNotice &notice)
{
    // A message with no lines, as remoteNoticeOf() gives when no kind was chosen, is not queued
    // anywhere.
    if (notice.lines.isEmpty())
        return;
    // Each destination's copy records the same enqueue time, from which its two-minute limit is
    // measured.
    const qint64 now = clock->elapsedMs();
    for (RemoteTarget target : kRemoteTargets) {
        Destination &d = destination(target);
        if (d.url.isEmpty())
            continue;
        if (d.queue.size() >= kMaxWaiting) {
            // The one under way finishes; the oldest still waiting makes room.
            const int oldest = d.reply ? 1 : 0;
            qCDebug(lcRemote).noquote()
                << QStringLiteral("%1 notices wait for %2 - the oldest is dropped")
                       .arg(kMaxWaiting)
                       .arg(d.url.host());
            // While a reply is under way the head at index 0 is in flight, so index 1, the oldest
            // not yet sent, is removed; otherwise index 0 is.
            d.queue.removeAt(oldest);
        }
        Waiting w;
        w.notice = notice;
        w.queuedMs = now;
        d.queue.append(w);
        pump(target);
    }
}

QNetworkReply *RemoteNotices::post(const QUrl &url, RemoteTarget target, const RemoteNotice &notice)
{
    const RemoteRequest content = remoteRequest(target, notice);
    QNetworkRequest request(url);
    for (const auto &[name, value] : content.headers)
        request.setRawHeader(name, value);
    // Each try is aborted after kTimeLimitMs (10 s) with no data moving, and answerOf() reports
    // that as an offline timeout.
    request.setTransferTimeout(kTimeLimitMs);
    // A webhook that sends the notice on to another host is not followed there.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    // The reply belongs to the manager; whoever handles finished must call deleteLater() on it.
    return network()->post(request, content.body);
}

void RemoteNotices::pump(RemoteTarget target)
{
    Destination &d = destination(target);
    // Only one try per destination is in flight at a time, so notices go out in order.
    if (d.url.isEmpty() || d.reply)
        return;
    const qint64 now = clock->elapsedMs();
    // Drops expired heads quietly. A notice queued at 1000 ms is dropped once the clock reads
    // 121000 ms or more.
    while (!d.queue.isEmpty() && now - d.queue.first().queuedMs >= kGiveUpMs)
        dropHead(target, QStringLiteral("its two minutes are over"), true);
    if (d.queue.isEmpty())
        return;
    // A held destination posts nothing; scheduleWake() arranges the pump that ends the hold.
    if (d.holdUntilMs > now) {
        scheduleWake();
        return;
    }
    Waiting &head = d.queue.first();
    // Counted before posting, so `tries` is the number of attempts made, and tried() reads it to
    // pick the backoff.
    ++head.tries;
    QNetworkReply *reply = post(d.url, target, head.notice);
    d.reply = reply;
    // The lambda captures the reply so tried() can tell whether it is still the destination's
    // current try.
    connect(reply, &QNetworkReply::finished, this, [this, target, reply] { tried(target, reply); });
}

void RemoteNotices::pumpAll()
{
    for (RemoteTarget target : kRemoteTargets)
        pump(target);
}

void RemoteNotices::scheduleWake()
{
    // Since the clock keeps only one pending wake-up, the earliest hold among idle destinations
    // with waiting notices is chosen, and pumpAll() serves every destination when it fires.
    qint64 earliest = -1;
    for (const Destination &d : destinations) {
        if (d.url.isEmpty() || d.reply || d.queue.isEmpty())
            continue;
        const qint64 due = d.holdUntilMs;
        if (earliest < 0 || due < earliest)
            earliest = due;
    }
    // With holds ending at 20000 and 50000 ms and the clock at 15000, the wake comes in 5000 ms. A
    // hold already past gives 0.
    if (earliest >= 0)
        clock->wakeIn(qMax<qint64>(0, earliest - clock->elapsedMs()), [this] { pumpAll(); });
}

void RemoteNotices::dropHead(RemoteTarget target, const QString &why, bool quiet)
{
    Destination &d = destination(target);
    if (d.queue.isEmpty())
        return;
    const Waiting head = d.queue.takeFirst();
    const QString line = QStringLiteral("a notice for %1 is dropped after %2 tries: %3")
                             .arg(d.url.host())
                             .arg(head.tries)
                             .arg(why);
    // Quiet drops, used for offline machines and expired notices, log at debug; others log at
    // info.
    if (quiet)
        qCDebug(lcRemote).noquote() << line;
    else
        qCInfo(lcRemote).noquote() << line;
}

void RemoteNotices::tried(RemoteTarget target, QNetworkReply *reply)
{
    // Every reply is scheduled for deletion, including a stale one that is otherwise ignored.
    reply->deleteLater();
    Destination &d = destination(target);
    // Ignores a reply that is no longer the current try, or arrives after the queue was cleared.
    if (d.reply != reply || d.queue.isEmpty())
        return;
    // Cleared before the head is settled so the pump() at the end may start the next try.
    d.reply = nullptr;
    const QString host = d.url.host();
    const Answer answer = answerOf(reply, host);
    Waiting &head = d.queue.first();
    switch (answer.verdict) {
    case Answer::Delivered:
        qCDebug(lcRemote).noquote() << QStringLiteral("a notice went to %1").arg(host);
        d.queue.removeFirst();
        break;
    case Answer::Refused:
        qCWarning(lcRemote).noquote()
            << QStringLiteral("%1 %2 - the notice is dropped").arg(host, answer.why);
        d.queue.removeFirst();
        break;
    case Answer::TryAgain: {
        // After three retries `tries` is 4, so the head is dropped; this keeps the index into
        // kBackoffMs within 0..2.
        if (head.tries > kMaxRetries) {
            dropHead(target, answer.why, answer.offline);
            break;
        }
        const qint64 now = clock->elapsedMs();
        // The backoffs are 5000, 15000 and 45000 ms for the first, second and third failure. A
        // Retry-After longer than the backoff wins.
        const qint64 pause = qMax(kBackoffMs[head.tries - 1], answer.retryAfterMs);
        // A notice queued at 0 that fails its third try at 80000 ms would retry at 125000 ms, past
        // the 120000 ms limit, so it is dropped now.
        if (now + pause - head.queuedMs >= kGiveUpMs) {
            dropHead(target,
                     QStringLiteral("%1, and the next try would come after its two minutes")
                         .arg(answer.why),
                     answer.offline);
            break;
        }
        qCDebug(lcRemote).noquote()
            << QStringLiteral("%1 %2 - trying again in %3 ms").arg(host, answer.why).arg(pause);
        // The hold belongs to the destination, so the next pump() finds it and calls
        // scheduleWake().
        d.holdUntilMs = now + pause;
        break;
    }
    }
    // After a delivery or refusal the next notice is posted at once; after a hold, this only
    // schedules the wake.
    pump(target);
}

void RemoteNotices::sendTest(const RemoteChoices &choices, const RemoteNotice &notice,
                             std::function<void(const QList<RemoteOutcome> &)> done)
{
    // Held by shared pointer so the outcomes and counter outlive this call, shared by every
    // reply's lambda.
    struct Run {
        QList<RemoteOutcome> outcomes;
        int open = 0;
        std::function<void(const QList<RemoteOutcome> &)> done;
    };
    auto run = std::make_shared<Run>();
    run->done = std::move(done);
    QList<std::pair<int, QNetworkReply *>> replies;
    // Only non-empty addresses get an outcome. A refused one keeps its problem sentence with ok
    // false and is never posted.
    for (RemoteTarget target : kRemoteTargets) {
        const QString address = remoteAddress(choices, target).trimmed();
        if (address.isEmpty())
            continue;
        RemoteOutcome outcome;
        outcome.target = target;
        outcome.text = remoteAddressProblem(address);
        const int index = int(run->outcomes.size());
        run->outcomes.append(outcome);
        if (outcome.text.isEmpty())
            replies.append({index, post(QUrl(address), target, notice)});
    }
    // `done` is moved out and cleared before it runs, so the callback is made only once.
    auto finish = [run] {
        if (run->open == 0 && run->done) {
            const auto done = std::move(run->done);
            run->done = nullptr;
            done(run->outcomes);
        }
    };
    // Set only after all posts; finished arrives through the event loop, so no lambda can run
    // before this.
    run->open = int(replies.size());
    for (const auto &[index, reply] : replies) {
        const int at = index;
        QNetworkReply *r = reply;
        // The address asked, not where a redirect pointed.
        const QString host = r->request().url().host();
        connect(r, &QNetworkReply::finished, this, [run, at, r, host, finish] {
            r->deleteLater();
            RemoteOutcome &outcome = run->outcomes[at];
            const Answer answer = answerOf(r, host);
            outcome.ok = answer.verdict == Answer::Delivered;
            outcome.text = answer.playerText;
            // The player reads the outcome where they asked for it.
            qCDebug(lcRemote).noquote()
                << QStringLiteral("the test notice for %1: %2")
                       .arg(host, outcome.ok ? QStringLiteral("sent") : answer.why);
            // The last reply to finish brings `open` to zero and delivers all outcomes in
            // kRemoteTargets order.
            --run->open;
            finish();
        });
    }
    // The caller hears back after it returned, whatever was sent.
    if (replies.isEmpty())
        QTimer::singleShot(0, this, finish);
}
