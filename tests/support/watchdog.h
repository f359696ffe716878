#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

// Ends the test program with a message when the code under watch runs past a time limit or
// grows the program by more than a memory limit: a GUI thread that hangs can not fail a test
// by itself. Watches from its construction to its destruction.
class Watchdog
{
  public:
    Watchdog(int milliseconds, qint64 growthBytes);
    ~Watchdog();
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // The program's resident memory in bytes (0 where the system does not say).
    static qint64 residentBytes();

  private:
    qint64 m_start;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
