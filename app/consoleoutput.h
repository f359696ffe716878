#pragma once

#include <QByteArray>

// Standard output and error for the command line's answers, byte for byte, in UTF-8. The Windows
// timer has no console of its own: started from one with nothing redirected, it attaches to that
// console; a console it writes to, attached or handed over, reads UTF-8 while this object lives
// and gets its own code page back afterwards.
class ConsoleOutput
{
  public:
    ConsoleOutput();
    ~ConsoleOutput();
    ConsoleOutput(const ConsoleOutput &) = delete;
    ConsoleOutput &operator=(const ConsoleOutput &) = delete;

    void write(const QByteArray &out, const QByteArray &err) const;

  private:
    [[maybe_unused]] unsigned previousCodePage = 0; // 0: left as it was; Windows only
};
