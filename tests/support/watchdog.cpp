/*
 * Watches from a second thread. Every 5 ms it checks the time since construction and the resident
 * memory above its value at construction. It ends the process at once when either limit is passed.
 * The destructor sets m_done and joins the thread, which stops the watch.
 */
#include "tests/support/watchdog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QList>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{
[[noreturn]] void die(const char *why)
{
    std::fprintf(stderr, "FAIL! watchdog: %s\n", why);
    std::fflush(stderr);
    // _Exit runs no destructors or atexit handlers, so a hung thread elsewhere cannot hold up the
    // exit.
    std::_Exit(1);
}
} // namespace

Watchdog::Watchdog(int milliseconds, qint64 growthBytes)
    : m_start(residentBytes()), m_thread([this, milliseconds, growthBytes] {
          QElapsedTimer clock;
          clock.start();
          while (!m_done.load()) {
              if (clock.elapsed() > milliseconds)
                  die("the watched code still ran after its time limit");
              if (residentBytes() - m_start > growthBytes)
                  die("the watched code grew the program past its memory limit");
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
      })
{
}

Watchdog::~Watchdog()
{
    m_done.store(true);
    if (m_thread.joinable())
        m_thread.join();
}

qint64 Watchdog::residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    // Where /proc is absent both readings are 0, so for a non-negative limit the memory check
    // never trips.
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
#ifdef Q_OS_UNIX
    // The second field of statm is the resident size in pages; multiplying by the page size gives
    // bytes.
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
#else
    return 0;
#endif
}
