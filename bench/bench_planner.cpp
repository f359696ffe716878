// How long the planner takes: a 7-day agenda, a 7-day weather timeline of the twelve regions, and
// opening the planner window; run by hand from sample/ (it reads Sequence.lua there).
// `bench_planner --hold SECONDS [--tab 0|1] [--slots N]` leaves the window up to be looked at.

#include "data/gamedata.h"
#include "engine/agenda.h"
#include "engine/clock.h"
#include "engine/icalendar.h"
#include "ui/plannerwindow.h"
#include "weather/regions.h"
#include "weather/regionweather.h"
#include "weather/timeline.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace
{

using Steady = std::chrono::steady_clock;

// Converts the time since `start` into milliseconds as a double. It uses the steady clock, so a
// change of the system time during a round does not distort it.
double msSince(Steady::time_point start)
{
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// The best of a few rounds: the machine may be busy with other work.
template <typename Body> double bestMs(int rounds, Body body)
{
    // Starting this high means the first round's time always replaces it in the minimum.
    double best = 1e300;
    for (int round = 0; round < rounds; ++round) {
        const auto t0 = Steady::now();
        // The round number goes to the body, so each round can ask about a slightly different
        // moment.
        body(round);
        best = std::min(best, msSince(t0));
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without `--hold` this is -1, which selects the timing runs below. A missing or non-numeric
    // value after `--hold` reads as 0, which shows the window and quits at once.
    const int hold = args.contains(QStringLiteral("--hold"))
                         ? args.value(args.indexOf(QStringLiteral("--hold")) + 1).toInt()
                         : -1;
    // This defaults to the first tab. A missing or non-numeric value after `--tab` also gives 0.
    const int tab = args.contains(QStringLiteral("--tab"))
                        ? args.value(args.indexOf(QStringLiteral("--tab")) + 1).toInt()
                        : 0;

    GameData data;
    // Everything below reads the loaded schedule tables, so the run stops with status 1 when the
    // file cannot be loaded.
    if (!data.loadSchedule().ok) {
        std::fprintf(stderr, "run from sample/: Sequence.lua is needed\n");
        return 1;
    }

    const ScheduleTables &tables = data.tables();
    // The same GameData also feeds the planner window through `sources.data`.
    RegionWeather weather(&data);

    // These timings run only without `--hold`. A held run goes straight to opening the window.
    if (hold < 0) {
        const QDateTime now = QDateTime::currentDateTime();
        size_t count = 0;
        const double agenda = bestMs(5, [&](int round) {
            // Each round starts 7 seconds later (0, 7, … 28 s), so no two rounds ask for the same
            // instant. `count` keeps the size from the last round.
            count =
                size_t(buildAgenda(tables, now.addSecs(round * 7), kAgendaMaxSeconds, 0).size());
        });
        std::printf("7-day agenda (%zu entries, %lld jobs): %.2f ms\n", count,
                    qlonglong(tables.arbeitSequence.size()), agenda);
        // The agenda is built once, outside the timing, so the next measurement covers only the
        // calendar export.
        const QList<AgendaEntry> week = buildAgenda(tables, now, kAgendaMaxSeconds, 0);
        const double ics = bestMs(5, [&](int) { agendaToICalendar(week, 5, now); });
        // This runs the export one more time, untimed, just to report its size.
        std::printf("its calendar file (%lld bytes): %.2f ms\n",
                    qlonglong(agendaToICalendar(week, 5, now).size()), ics);

        const double timeline = bestMs(5, [&](int round) {
            // Fresh models each round: nothing is remembered from the round before.
            for (int id = 1; id <= 12; ++id) {
                // Region ids run from 1 to 12, one model per region. It is built inside the timed
                // body, so construction counts too.
                COrvaneWeather model(id);
                // Each round starts one day (86400 s) later than the round before.
                weatherTimeline(&model, now.addSecs(round * 86400), kTimelineMaxSlots);
            }
        });
        std::printf("7-day timeline, 12 regions x %d slots: %.2f ms\n", kTimelineMaxSlots,
                    timeline);
        const double search = bestMs(5, [&](int round) {
            for (int id = 1; id <= 12; ++id) {
                COrvaneWeather model(id);
                // The mask has only the Thunder bit set, and the stretch asked for is 3 slots
                // long. The start is given in epoch seconds and also moves by one day per round.
                findWeatherStretch(&model, 1u << COrvaneWeather::Thunder, 3,
                                   now.toSecsSinceEpoch() + round * 86400);
            }
        });
        std::printf("search for 3 slots of thunder, 12 regions: %.2f ms\n", search);
    }

    // Opening: made, laid out and drawn, as a click on the tray item does.
    std::unique_ptr<PlannerWindow> window;
    // A held run builds the window once, so the window left on screen is the only one built.
    const int rounds = hold < 0 ? 5 : 1;
    const double open = bestMs(rounds, [&](int) {
        // The window from the previous round is destroyed before the next is made, so only one
        // planner exists at a time.
        window.reset();
        PlannerWindow::Sources sources;
        sources.data = &data;
        sources.weather = &weather;
        window = std::make_unique<PlannerWindow>(std::move(sources));
        window->show();
        // Processing events lets the show and layout events run. Calling grab() then renders the
        // widget, so painting is part of the measured time.
        QCoreApplication::processEvents();
        window->grab();
    });
    std::printf("planner window open (6 h agenda, 36-slot timeline): %.1f ms\n", open);
    if (hold < 0) {
        // The combo is found by its object name, so the bench drives the same control a user
        // would.
        auto *agendaSpan = window->findChild<QComboBox *>(QStringLiteral("agendaSpanCombo"));
        double week = 1e300;
        for (int round = 0; round < 3; ++round) {
            // Resetting to the first entry and processing its events before `t0` keeps that reset
            // out of the time. Only the switch to the last entry, which the printout calls 7 days,
            // is measured.
            agendaSpan->setCurrentIndex(0);
            QCoreApplication::processEvents();
            const auto t0 = Steady::now();
            agendaSpan->setCurrentIndex(agendaSpan->count() - 1);
            QCoreApplication::processEvents();
            week = std::min(week, msSince(t0));
        }
        std::printf("agenda tab switched to 7 days (%lld rows): %.1f ms\n",
                    qlonglong(window->shownEntries().size()), week);
        // The timeline tab (index 1) is brought to the front before its span combo is timed.
        window->findChild<QTabWidget *>(QStringLiteral("plannerTabs"))->setCurrentIndex(1);
        auto *span = window->findChild<QComboBox *>(QStringLiteral("timelineSpanCombo"));
        double wide = 1e300;
        for (int round = 0; round < 3; ++round) {
            span->setCurrentIndex(0);
            QCoreApplication::processEvents();
            const auto t0 = Steady::now();
            span->setCurrentIndex(span->count() - 1);
            QCoreApplication::processEvents();
            wide = std::min(wide, msSince(t0));
        }
        std::printf("timeline tab switched to 7 days (12 x 504 cells): %.1f ms\n", wide);
        // The window is destroyed before the QApplication because it was declared later. The event
        // loop is never entered.
        return 0;
    }
    window->findChild<QTabWidget *>(QStringLiteral("plannerTabs"))->setCurrentIndex(tab);
    // On the timeline tab the weather search also runs, so its result is on screen while the
    // window is held.
    if (tab == 1)
        window->searchWeather();
    // The application quits after `hold` seconds; with 0 it quits on the event loop's first pass.
    QTimer::singleShot(hold * 1000, &app, &QCoreApplication::quit);
    return app.exec();
}
