// What the notices cost: the refresh tick of the main window over whole Velde days with every
// notice option off and with every option on (chime, voice, all lead times, weather alerts for
// all twelve regions and all kinds), and the alert step on its own. Sound and voice go to a
// silent stand-in, so only the timer's own work is measured.
// Run from a folder with Sequence.lua and weathercommon.xml (sample/), e.g.
//   cd sample && QT_QPA_PLATFORM=offscreen ../build/bench_notices [velde days]
#include "app/application.h"
#include "components/noticeoutput.h"
#include "data/noticesettings.h"
#include "data/sequenceloader.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/noticecenter.h"
#include "ui/widget.h"
#include "weather/regions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSystemTrayIcon>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

namespace
{

class SilentOutput : public NoticeOutput
{
  public:
    void playChime(int) override { ++chimes; }
    void speak(const QString &, int) override { ++spoken; }
    static inline int chimes = 0;
    static inline int spoken = 0;
};

void writeNoticeGroup(bool everything)
{
    NoticeChoices chosen;
    if (everything) {
        chosen.chime = chosen.voice = true;
        chosen.jobLead = {true, 3};
        chosen.gateOpen = {true, 5};
        chosen.gateClose = {true, 5};
        chosen.dorrikMove = {true, 5};
        for (int id = 1; id <= 12; ++id)
            chosen.weatherRegions.append(id);
        chosen.weatherRain = chosen.weatherThunder = chosen.weatherClear = true;
        chosen.weatherLeadMinutes = 10;
    }
    // Written when the store goes.
    SettingsStore settings(settingsFilePath());
    writeNoticeChoices(settings, chosen);
}

struct Run {
    double medianTickUs = 0;
    double meanTickUs = 0;
};

// Two ticks a second through `days` Velde days, from the same instant each run.
Run measure(int days)
{
    qint64 msecs =
        QDateTime(QDate(2026, 12, 7), QTime(0, 0), QTimeZone("Asia/Seoul")).toMSecsSinceEpoch();
    Clock::setNowForTesting(
        [&msecs] { return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone("Asia/Seoul")); });
    Widget window;
    if (!window.startupOk)
        std::exit(1);
    window.show();
    QCoreApplication::processEvents();
    const int ticks = 2 * 2160 * days;
    QList<qint64> each;
    each.reserve(ticks);
    QElapsedTimer clock;
    for (int i = 0; i < ticks; ++i) {
        msecs += 500;
        clock.start();
        window.refresh();
        each.append(clock.nsecsElapsed());
    }
    Clock::setNowForTesting({});
    Run run;
    qint64 total = 0;
    for (qint64 ns : each)
        total += ns;
    run.meanTickUs = total / 1000.0 / ticks;
    std::sort(each.begin(), each.end());
    run.medianTickUs = each[each.size() / 2] / 1000.0;
    return run;
}

// The alert step on its own: NoticeCenter::tick over the same Velde days, with a pop-up and a
// tray icon of its own.
double alertStepUs(int days, bool everything)
{
    ScheduleTables tables;
    if (loadSequenceFile(QStringLiteral("Sequence.lua"), tables) != SequenceFailure::None)
        std::exit(1);
    AlertWidget popup;
    popup.show();
    QSystemTrayIcon tray;
    NoticeCenter center(&tables, regionLabels(), &popup, &tray, nullptr);
    if (everything) {
        writeNoticeGroup(true);
        center.setChoices(readNoticeChoices(SettingsStore(settingsFilePath())));
    }
    const QTimeZone seoul("Asia/Seoul");
    qint64 msecs = QDateTime(QDate(2026, 12, 7), QTime(0, 0), seoul).toMSecsSinceEpoch();
    const int ticks = 2 * 2160 * days;
    QElapsedTimer clock;
    qint64 total = 0;
    for (int i = 0; i < ticks; ++i) {
        msecs += 500;
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(msecs, seoul);
        clock.start();
        center.tick(now, now, 0);
        total += clock.nsecsElapsed();
    }
    return total / 1000.0 / ticks;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    prepareApplication(app);
    MessageBoxes::setHandlerForTesting([](const MessageBoxes::Request &request) {
        std::fprintf(stderr, "%s\n", qPrintable(request.text));
        return QMessageBox::Ok;
    });
    setNoticeOutputForTesting([] { return std::make_unique<SilentOutput>(); });

    QFile ini(settingsFilePath());
    const bool hadIni = ini.exists();
    QByteArray saved;
    if (hadIni && ini.open(QIODevice::ReadOnly)) {
        saved = ini.readAll();
        ini.close();
    }

    const int days = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 1;
    // Alternate the two, three times each, so the machine's other load falls on both alike.
    Run off, on;
    for (int round = 0; round < 3; ++round) {
        writeNoticeGroup(false);
        const Run a = measure(days);
        writeNoticeGroup(true);
        const Run b = measure(days);
        off.meanTickUs += a.meanTickUs / 3;
        off.medianTickUs += a.medianTickUs / 3;
        on.meanTickUs += b.meanTickUs / 3;
        on.medianTickUs += b.medianTickUs / 3;
    }

    double stepOff = 0, stepOn = 0;
    for (int round = 0; round < 3; ++round) {
        stepOff += alertStepUs(days, false) / 3;
        stepOn += alertStepUs(days, true) / 3;
    }

    if (hadIni && ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ini.write(saved);
    else if (!hadIni)
        QFile::remove(settingsFilePath());

    std::printf("over %d Velde day(s), %d ticks per run, 3 runs each\n", days, 2 * 2160 * days);
    std::printf("refresh tick, every notice option off:  mean %7.1f us, median %7.1f us\n",
                off.meanTickUs, off.medianTickUs);
    std::printf("refresh tick, every notice option on:   mean %7.1f us, median %7.1f us\n",
                on.meanTickUs, on.medianTickUs);
    std::printf("difference:                             mean %+6.1f %%, median %+6.1f %%\n",
                100.0 * (on.meanTickUs - off.meanTickUs) / off.meanTickUs,
                100.0 * (on.medianTickUs - off.medianTickUs) / off.medianTickUs);
    std::printf("the alert step alone, every option off: mean %7.2f us (%.1f %% of the tick)\n",
                stepOff, 100.0 * stepOff / off.meanTickUs);
    std::printf("the alert step alone, every option on:  mean %7.2f us (%.1f %% of the tick)\n",
                stepOn, 100.0 * stepOn / off.meanTickUs);
    std::printf("chimes and spoken notices over all runs (to a silent stand-in): %d, %d\n",
                SilentOutput::chimes, SilentOutput::spoken);
    return 0;
}
