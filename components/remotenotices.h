#pragma once

#include "data/remotesettings.h"
#include "engine/notices.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

// Where notices go besides the screen: a chat channel's webhook, a phone's push topic, or any
// web address that takes JSON.
enum class RemoteTarget { Discord, Ntfy, Webhook };
constexpr RemoteTarget kRemoteTargets[] = {RemoteTarget::Discord, RemoteTarget::Ntfy,
                                           RemoteTarget::Webhook};

// "Discord", "ntfy", "웹훅": how the player knows a destination.
QString remoteTargetName(RemoteTarget target);
// The address the player chose for `target`.
const QString &remoteAddress(const RemoteChoices &choices, RemoteTarget target);
QString &remoteAddress(RemoteChoices &choices, RemoteTarget target);

// One message: the notices that fell due in one second, one line each.
struct RemoteNotice {
    QStringList lines;       // the sentences the pop-up shows
    QStringList kinds;       // each line's kind key ("transformation", "jobStarts", "weather"...)
    QDateTime time;          // the second they fell due, in the player's zone
    quint32 gameSeconds = 0; // Velde time then
};

// Which of the player's remote choices a notice belongs to.
RemoteKind remoteKindOf(NoticeKind kind);
// The notices of `due` whose kind is among `kinds` (RemoteKind flags), as one message; without
// lines when none is.
RemoteNotice remoteNoticeOf(const QList<Notice> &due, int kinds, const QDateTime &time,
                            quint32 gameSeconds);
// What "보내 보기" and --send-test send.
RemoteNotice remoteTestNotice(const QDateTime &time, quint32 gameSeconds);

// Why the player cannot use `address`, in a sentence; empty when it may be used, or is empty
// (off). Only https:// is taken, and http:// to this computer itself for a relay of one's own.
QString remoteAddressProblem(const QString &address);

// An HTTP POST as it goes out to a destination.
struct RemoteRequest {
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};
RemoteRequest remoteRequest(RemoteTarget target, const RemoteNotice &notice);

// The delivery's sense of time: a clock that only goes forward and one pending wake-up. Tests
// step it by hand instead of waiting out retries.
class RemoteClock
{
  public:
    virtual ~RemoteClock() = default;
    virtual qint64 elapsedMs() const = 0;
    // Calls `wake` once, `ms` milliseconds from now, instead of any call still pending.
    virtual void wakeIn(qint64 ms, std::function<void()> wake) = 0;
};

struct RemoteOutcome {
    RemoteTarget target = RemoteTarget::Discord;
    bool ok = false;
    QString text; // for the player: sent, or why not
};

// Sends notices to the chosen destinations in the background. A send never blocks the caller;
// each try has a time limit and follows no redirect to another host; a failed one is tried again
// after a growing pause, honouring a rate limit's Retry-After, and given up two minutes after the
// notice fell due. Each destination takes one notice at a time, in order, and keeps at most
// kMaxWaiting, the oldest dropped first. Addresses are never logged, only their hosts; a machine
// that is offline logs at debug level only.
class RemoteNotices : public QObject
{
    Q_OBJECT
  public:
    static constexpr int kTimeLimitMs = 10000;
    static constexpr int kMaxRetries = 3;
    static constexpr qint64 kBackoffMs[kMaxRetries] = {5000, 15000, 45000};
    static constexpr qint64 kGiveUpMs = 120000;
    static constexpr int kMaxWaiting = 20;
    static constexpr int kWarmUpDelayMs = 1000;

    // Without a clock, the computer's steady one.
    explicit RemoteNotices(std::unique_ptr<RemoteClock> clock = nullptr, QObject *parent = nullptr);
    ~RemoteNotices() override;

    // A refused address is logged with its host and left off. A destination whose address
    // changes forgets what waited for the old one.
    void setDestinations(const RemoteChoices &choices);
    // Queues `notice` for every destination set and returns.
    void send(const RemoteNotice &notice);
    // Sends `notice` once to every address of `choices`, refused ones included, without
    // retrying, and calls `done` with the outcome of each, in the order of kRemoteTargets.
    void sendTest(const RemoteChoices &choices, const RemoteNotice &notice,
                  std::function<void(const QList<RemoteOutcome> &)> done);

    // The notices waiting for `target`, the one being sent included.
    int waiting(RemoteTarget target) const;

  private:
    struct Waiting {
        RemoteNotice notice;
        int tries = 0;
        qint64 queuedMs = 0;
    };
    struct Destination {
        QUrl url; // empty when off
        QList<Waiting> queue;
        // A destination that failed or asked to wait takes nothing before then, whichever
        // notice is first in line.
        qint64 holdUntilMs = 0;
        QPointer<QNetworkReply> reply; // the head's try under way
    };
    struct Answer;
    static Answer answerOf(QNetworkReply *reply, const QString &host);

    Destination &destination(RemoteTarget target);
    QNetworkAccessManager *network();
    void warmUp();
    QNetworkReply *post(const QUrl &url, RemoteTarget target, const RemoteNotice &notice);
    void pump(RemoteTarget target);
    void pumpAll();
    void tried(RemoteTarget target, QNetworkReply *reply);
    void dropHead(RemoteTarget target, const QString &why, bool quiet);
    void scheduleWake();

    std::unique_ptr<RemoteClock> clock;
    QNetworkAccessManager *manager = nullptr;
    Destination destinations[3];
};
