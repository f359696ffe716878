#include "app/endsignals.h"

#include "data/logging.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QSessionManager>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QByteArray>

#include <memory>
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <iterator>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Written by the signal handler, read on the GUI thread: the only safe way out of a handler.
int wakeFds[2] = {-1, -1};

void onEndSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeFds[0], &byte, 1);
}
} // namespace
#endif

void quitOnEndSignals(QObject *owner)
{
#ifdef Q_OS_UNIX
    if (wakeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeFds) != 0) {
        qCWarning(lcInstance, "cannot watch for the end signals; a shutdown will lose this run's "
                              "choices");
        return;
    }
    static const int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
    auto previous = std::make_shared<std::array<struct sigaction, 3>>();
    const auto restore = [previous] {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            ::sigaction(kSignals[i], &(*previous)[i], nullptr);
    };
    auto *notifier = new QSocketNotifier(wakeFds[1], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [restore] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeFds[1], &byte, 1);
        qCDebug(lcInstance, "asked to end by the system");
        // Nothing on the way out waits on the chime or the voice; should anything else hold it
        // up, a second signal ends the timer the way it would have without us.
        restore();
        // exit, not quit: quit would first ask the windows, and the timer's asks the player.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &(*previous)[i]);
    // Once the owner goes nobody listens any more: the signals do what they did before.
    QObject::connect(owner, &QObject::destroyed, restore);
#else
    Q_UNUSED(owner)
#endif
}

#if defined(Q_OS_WIN) && QT_CONFIG(sessionmanager)
namespace
{
// Qt answers WM_ENDSESSION with quit(), which first asks every window to close, and the timer's
// window asks the player whether to quit: the log-off would wait on that question. The message is
// taken here instead, before Qt sees it.
class SessionEndFilter : public QAbstractNativeEventFilter
{
  public:
    explicit SessionEndFilter(std::function<void()> end) : end(std::move(end)) {}

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_ENDSESSION)
            return false;
        // FALSE: another program cancelled the log-off, and the timer goes on.
        if (msg->wParam)
            end();
        *result = 0;
        return true;
    }

  private:
    std::function<void()> end;
};
} // namespace
#endif

void quitOnSessionEnd(QObject *owner, std::function<void()> beforeQuit)
{
#if defined(Q_OS_WIN) && QT_CONFIG(sessionmanager)
    // Windows asks with WM_QUERYENDSESSION, which Qt passes on as commitDataRequest, and then
    // tells with WM_ENDSESSION, after which it may end the process at any moment.
    auto ended = std::make_shared<bool>(false);
    const auto end = [beforeQuit = std::move(beforeQuit), ended] {
        if (*ended)
            return;
        *ended = true;
        qCDebug(lcInstance, "the session ends");
        beforeQuit();
        QCoreApplication::exit(0);
    };
    QObject::connect(
        qGuiApp, &QGuiApplication::commitDataRequest, owner, [end](QSessionManager &) { end(); },
        Qt::DirectConnection);
    auto *filter = new SessionEndFilter(end);
    QCoreApplication::instance()->installNativeEventFilter(filter);
    QObject::connect(owner, &QObject::destroyed, [filter] {
        QCoreApplication::instance()->removeNativeEventFilter(filter);
        delete filter;
    });
#else
    Q_UNUSED(owner)
    Q_UNUSED(beforeQuit)
#endif
}
