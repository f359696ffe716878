// How heavy the running timer is: the cost of one 500 ms refresh tick of the main window over a
// whole Velde day (every moongate, job and notice state), and the memory the program holds.
// Run from a folder with Sequence.lua and weathercommon.xml (sample/), e.g.
//   cd sample && QT_QPA_PLATFORM=offscreen ../build/bench_timer [velde days]
#include "app/application.h"
#include "engine/clock.h"
#include "ui/messageboxes.h"
#include "ui/widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimeZone>

#include <cstdio>

// Resident memory in KiB where the system tells it; -1 elsewhere.
static long residentKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // /proc files report a size of 0, so read to the end rather than up to a size.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    MessageBoxes::setHandlerForTesting([](const MessageBoxes::Request &request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });

    const long before = residentKiB("VmRSS:");
    qint64 msecs =
        QDateTime(QDate(2026, 12, 7), QTime(0, 0), QTimeZone("Asia/Seoul")).toMSecsSinceEpoch();
    Clock::setNowForTesting(
        [&msecs] { return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone("Asia/Seoul")); });

    Widget window;
    if (!window.startupOk)
        return 1;
    window.show();
    QCoreApplication::processEvents();
    const long built = residentKiB("VmRSS:");

    // Two ticks a second through Velde days (one unless told), painting as the event loop would.
    const int days = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 1;
    const int ticks = 2 * 2160 * days;
    QElapsedTimer clock;
    qint64 tickNs = 0;
    qint64 paintNs = 0;
    for (int i = 0; i < ticks; ++i) {
        msecs += 500;
        clock.start();
        window.refresh();
        tickNs += clock.nsecsElapsed();
        clock.start();
        window.repaint();
        paintNs += clock.nsecsElapsed();
    }

    std::printf("over %d Velde day(s), %d ticks\n", days, ticks);
    std::printf("refresh tick (all rows, size fit):  %6.1f us/tick\n", tickNs / 1000.0 / ticks);
    std::printf("repaint of the main window:         %6.1f us/tick\n", paintNs / 1000.0 / ticks);
    if (before >= 0) {
        std::printf("resident before the window:         %6ld KiB\n", before);
        std::printf("resident with the window built:     %6ld KiB\n", built);
        std::printf("resident after the ticks:           %6ld KiB (peak %ld KiB)\n",
                    residentKiB("VmRSS:"), residentKiB("VmHWM:"));
    }
    return 0;
}
