#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class NoticeOutputWorker;
class QThread;
struct NoticeOutputQueue;
struct NoticeOutputRequest;

// The chime and the voice on a thread of their own, fed through a short queue: the window's
// thread hands a request over and goes on, whatever the audio libraries and the speech engine
// do. An engine that takes longer than the time limit over one request is left behind on its
// thread; what it was doing (the voice, the chime, or both while the module loads) stays off
// for the rest of the run, and the rest goes on on a fresh thread.
class NoticeOutputThread : public QObject
{
    Q_OBJECT
  public:
    enum Part { Chime = 1, Voice = 2 };
    Q_DECLARE_FLAGS(Parts, Part)

    static constexpr int kDefaultTimeLimitMs = 20000;
    // Requests waiting beyond these are dropped, the oldest first.
    static constexpr int kQueueCapacity = 8;

    explicit NoticeOutputThread(QObject *parent = nullptr);
    ~NoticeOutputThread() override;

    // Loads the module and the engines of `parts` on the thread now, so that no notice waits for
    // them. Starts the thread if it is not running yet.
    void prepare(Parts parts);
    void playChime(int volume);
    void speak(const QString &text, int volume);

    // What was given up on in this run.
    Parts abandoned() const { return lost; }
    // How long one request (loading, one chime, one utterance read to its end) may take.
    void setTimeLimit(int milliseconds) { limitMs = milliseconds; }
    int timeLimit() const { return limitMs; }

    // Looks whether the thread has been busy with one request for longer than the limit, by the
    // clock seam; runs every second while the thread has work.
    void checkTimeLimit();
    // True while a request is queued or being carried out.
    bool isBusy() const;

  Q_SIGNALS:
    // The engine did not finish in time: `parts` stay off for the rest of the run.
    void gaveUp(NoticeOutputThread::Parts parts, const QString &reason);

  private:
    void enqueue(NoticeOutputRequest request);
    void start();
    void leaveBehind();

    QThread *thread = nullptr;
    NoticeOutputWorker *worker = nullptr;
    std::shared_ptr<NoticeOutputQueue> queue;
    QTimer watch;
    Parts prepared;
    Parts lost;
    int limitMs = kDefaultTimeLimitMs;
    // The request the watch last saw under way, and since when by the clock seam.
    quint64 watchedRequest = 0;
    qint64 watchedSinceMs = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(NoticeOutputThread::Parts)
