/*
 * Prepares standard output and error for the command line's byte-exact answers. On Windows only,
 * the constructor attaches to the parent's console when either stream has no usable handle,
 * switches a console's output code page to UTF-8 while keeping the old one, and puts both streams
 * into binary mode; the destructor puts that code page back. On other systems construction and
 * destruction do nothing, and write() is the same everywhere.
 */
#include "app/consoleoutput.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <qt_windows.h>
#endif

ConsoleOutput::ConsoleOutput()
{
#ifdef Q_OS_WIN
    const auto unusable = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
               GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool noOut = unusable(STD_OUTPUT_HANDLE);
    const bool noErr = unusable(STD_ERROR_HANDLE);
    // Attaching is tried only when a stream lacks a handle, so output that is entirely redirected
    // never reaches the parent's console.
    const bool attached = (noOut || noErr) && AttachConsole(ATTACH_PARENT_PROCESS);
    if (attached) {
        if (noOut)
            std::freopen("CONOUT$", "w", stdout);
        if (noErr)
            std::freopen("CONOUT$", "w", stderr);
    }
    // A console handed over keeps the code page of its country (437, 949, ...) unless told.
    const auto isConsole = [](DWORD which) {
        DWORD mode = 0;
        return GetConsoleMode(GetStdHandle(which), &mode) != 0;
    };
    if (attached || isConsole(STD_OUTPUT_HANDLE) || isConsole(STD_ERROR_HANDLE)) {
        const UINT codePage = GetConsoleOutputCP();
        // Zero means the code page could not be read; previousCodePage is set only after a
        // successful switch, so the destructor restores only a change made here.
        if (codePage != 0 && codePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
            previousCodePage = codePage;
    }
    // The C runtime would turn every "\n" into "\r\n", a calendar's "\r\n" into "\r\r\n".
    for (FILE *stream : {stdout, stderr})
        if (_fileno(stream) >= 0)
            _setmode(_fileno(stream), _O_BINARY);
#endif
}

ConsoleOutput::~ConsoleOutput()
{
#ifdef Q_OS_WIN
    if (previousCodePage != 0)
        SetConsoleOutputCP(previousCodePage);
#endif
}

void ConsoleOutput::write(const QByteArray &out, const QByteArray &err) const
{
    // Output is flushed before error is written, so on a shared console the answer comes before
    // any complaint.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fflush(stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    std::fflush(stderr);
}
