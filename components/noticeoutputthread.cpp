#include "components/noticeoutputthread.h"

#include "components/noticeoutput.h"
#include "data/logging.h"
#include "engine/clock.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <deque>

namespace
{

// How long the end of the run waits for a thread that is still busy before leaving it behind.
constexpr int kQuitWaitMs = 1000;
// How often a thread that speaks is asked whether the words have been read.
constexpr int kSpeakingPollMs = 100;
constexpr int kWatchMs = 1000;

QString partNames(NoticeOutputThread::Parts parts)
{
    if (parts == (NoticeOutputThread::Chime | NoticeOutputThread::Voice))
        return QStringLiteral("the sound module");
    return parts.testFlag(NoticeOutputThread::Voice) ? QStringLiteral("the voice")
                                                     : QStringLiteral("the chime");
}

} // namespace

struct NoticeOutputRequest {
    enum Kind { Prepare, Chime, Speak } kind = Prepare;
    NoticeOutputThread::Parts parts;
    int volume = 0;
    QString text;
};

// What the window's thread and the sound's thread share.
struct NoticeOutputQueue {
    QMutex mutex;
    std::deque<NoticeOutputRequest> requests; // guarded by mutex
    bool wakePending = false;                 // guarded by mutex
    // The request under way (a serial, 0 for none) and what it works on.
    std::atomic<quint64> busyRequest{0};
    std::atomic<int> busyParts{0};
    // Set once the window's thread no longer waits for this thread's work.
    std::atomic<bool> leftBehind{false};
};

// Lives on the sound's thread and owns the output there.
class NoticeOutputWorker : public QObject
{
  public:
    explicit NoticeOutputWorker(std::shared_ptr<NoticeOutputQueue> queue)
        : queue(std::move(queue)), poll(new QTimer(this))
    {
        poll->setInterval(kSpeakingPollMs);
        connect(poll, &QTimer::timeout, this, &NoticeOutputWorker::drain);
    }

    // Carries out the queued requests in order; an utterance is read to its end before the
    // next request is taken.
    void drain()
    {
        if (stillSpeaking())
            return;
        for (;;) {
            if (queue->leftBehind)
                return;
            NoticeOutputRequest request;
            {
                QMutexLocker locked(&queue->mutex);
                if (queue->requests.empty()) {
                    queue->wakePending = false;
                    return;
                }
                request = std::move(queue->requests.front());
                queue->requests.pop_front();
                begin(request.kind == NoticeOutputRequest::Speak   ? NoticeOutputThread::Voice
                      : request.kind == NoticeOutputRequest::Chime ? NoticeOutputThread::Chime
                                                                   : request.parts);
            }
            carryOut(request);
            if (speaking)
                return;
            queue->busyRequest = 0;
        }
    }

  private:
    void begin(NoticeOutputThread::Parts parts)
    {
        queue->busyParts = int(parts);
        queue->busyRequest = ++serial;
    }

    void carryOut(const NoticeOutputRequest &request)
    {
        if (!output) {
            begin(NoticeOutputThread::Chime | NoticeOutputThread::Voice);
            output = makeNoticeOutput();
        }
        switch (request.kind) {
        case NoticeOutputRequest::Prepare:
            // One at a time, so that a hang says which of the two it was.
            for (NoticeOutputThread::Part part :
                 {NoticeOutputThread::Chime, NoticeOutputThread::Voice}) {
                if (!request.parts.testFlag(part))
                    continue;
                begin(part);
                output->prepare(part == NoticeOutputThread::Chime,
                                part == NoticeOutputThread::Voice);
            }
            break;
        case NoticeOutputRequest::Chime:
            begin(NoticeOutputThread::Chime);
            output->playChime(request.volume);
            break;
        case NoticeOutputRequest::Speak:
            begin(NoticeOutputThread::Voice);
            output->speak(request.text, request.volume);
            speaking = output->isSpeaking();
            if (speaking)
                poll->start();
            break;
        }
    }

    bool stillSpeaking()
    {
        if (!speaking)
            return false;
        if (output->isSpeaking())
            return true;
        speaking = false;
        poll->stop();
        queue->busyRequest = 0;
        return false;
    }

    std::shared_ptr<NoticeOutputQueue> queue;
    std::unique_ptr<NoticeOutput> output;
    QTimer *poll;
    quint64 serial = 0;
    bool speaking = false;
};

NoticeOutputThread::NoticeOutputThread(QObject *parent) : QObject(parent)
{
    watch.setInterval(kWatchMs);
    connect(&watch, &QTimer::timeout, this, &NoticeOutputThread::checkTimeLimit);
}

NoticeOutputThread::~NoticeOutputThread()
{
    if (!thread)
        return;
    queue->leftBehind = true;
    thread->quit();
    if (thread->wait(QDeadlineTimer(kQuitWaitMs))) {
        delete thread;
        return;
    }
    // Joining it could take forever: the process ends with the thread still waiting.
    qCWarning(lcNotices).noquote() << partNames(Parts::fromInt(queue->busyParts))
                                   << "does not answer; the timer ends without waiting for it";
}

void NoticeOutputThread::start()
{
    queue = std::make_shared<NoticeOutputQueue>();
    thread = new QThread;
    thread->setObjectName(QStringLiteral("orvane-sound"));
    worker = new NoticeOutputWorker(queue);
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    thread->start();
}

void NoticeOutputThread::prepare(Parts parts)
{
    parts &= ~(lost | prepared);
    if (!parts)
        return;
    prepared |= parts;
    enqueue({NoticeOutputRequest::Prepare, parts, 0, {}});
}

void NoticeOutputThread::playChime(int volume)
{
    if (!lost.testFlag(Chime))
        enqueue({NoticeOutputRequest::Chime, Chime, volume, {}});
}

void NoticeOutputThread::speak(const QString &text, int volume)
{
    if (!lost.testFlag(Voice))
        enqueue({NoticeOutputRequest::Speak, Voice, volume, text});
}

void NoticeOutputThread::enqueue(NoticeOutputRequest request)
{
    if (!thread)
        start();
    bool wake = false;
    {
        QMutexLocker locked(&queue->mutex);
        if (queue->requests.size() >= size_t(kQueueCapacity)) {
            qCWarning(lcNotices, "the sound is behind by %d requests; the oldest is dropped",
                      kQueueCapacity);
            queue->requests.pop_front();
        }
        queue->requests.push_back(std::move(request));
        wake = !queue->wakePending;
        queue->wakePending = true;
    }
    if (wake)
        QMetaObject::invokeMethod(worker, &NoticeOutputWorker::drain, Qt::QueuedConnection);
    if (!watch.isActive())
        watch.start();
}

bool NoticeOutputThread::isBusy() const
{
    if (!queue)
        return false;
    if (queue->busyRequest != 0)
        return true;
    QMutexLocker locked(&queue->mutex);
    return !queue->requests.empty();
}

void NoticeOutputThread::checkTimeLimit()
{
    const quint64 busy = queue ? quint64(queue->busyRequest) : 0;
    if (busy == 0) {
        watchedRequest = 0;
        if (!isBusy())
            watch.stop();
        return;
    }
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    // A clock put back starts the count again rather than never ending it.
    if (busy != watchedRequest || now < watchedSinceMs) {
        watchedRequest = busy;
        watchedSinceMs = now;
        return;
    }
    if (now - watchedSinceMs <= limitMs)
        return;
    const Parts parts = Parts::fromInt(queue->busyParts);
    const QString reason =
        QStringLiteral("%1 did not finish within %2 s; it stays off for the rest of this run")
            .arg(partNames(parts))
            .arg(limitMs / 1000.0);
    qCWarning(lcNotices).noquote() << reason;
    lost |= parts;
    leaveBehind();
    Q_EMIT gaveUp(parts, reason);
}

void NoticeOutputThread::leaveBehind()
{
    std::deque<NoticeOutputRequest> waiting;
    {
        QMutexLocker locked(&queue->mutex);
        waiting.swap(queue->requests);
    }
    queue->leftBehind = true;
    thread->quit();
    // Should the engine ever come back, the thread ends and goes.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread = nullptr;
    worker = nullptr;
    queue.reset();
    watchedRequest = 0;

    // The rest goes on on a fresh thread.
    const Parts keep = prepared & ~lost;
    prepared = {};
    if (keep)
        prepare(keep);
    for (NoticeOutputRequest &request : waiting) {
        if (request.kind == NoticeOutputRequest::Prepare)
            continue;
        if (!(request.parts & lost))
            enqueue(std::move(request));
    }
    if (!thread)
        watch.stop();
}
