// How long the schedule file takes to load: the bundled file, and the worst file accepted (the
// largest size, every string in one chain of Lua's string table), beside what the same crafted
// content would cost Lua without the size bound.
// Run from a folder with Sequence.lua (sample/), e.g.
//   cd sample && ../build/bench_sequence
#include "data/sequenceloader.h"
#include "tests/support/collidingstrings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <lua.hpp>

#include <cstdio>

namespace
{

double millisecondsPerLoad(const QByteArray &source, int rounds)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < rounds; ++i)
        loadSequenceSource(source);
    return double(clock.nsecsElapsed()) / 1e6 / rounds;
}

// Lua's parse alone, no bound of ours: what a file of that size would cost.
double unboundedParseMilliseconds(const QByteArray &source)
{
    lua_State *state = luaL_newstate();
    QElapsedTimer clock;
    clock.start();
    luaL_loadbuffer(state, source.constData(), size_t(source.size()), "crafted");
    const double elapsed = double(clock.nsecsElapsed()) / 1e6;
    lua_close(state);
    return elapsed;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The crafted file is refused for its missing lists; that is expected here.
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.schedule.warning=false"));

    QFile sample(QStringLiteral("Sequence.lua"));
    if (!sample.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(sample.fileName()));
        return 1;
    }
    const QByteArray bundled = sample.readAll();
    std::printf("bundled Sequence.lua (%lld bytes): %.3f ms a load\n",
                static_cast<long long>(bundled.size()), millisecondsPerLoad(bundled, 200));

    const QByteArray worst = collidingScheduleSource(kSequenceFileLimit);
    std::printf("largest accepted file of colliding strings (%lld bytes): %.1f ms a load\n",
                static_cast<long long>(worst.size()), millisecondsPerLoad(worst, 10));

    for (const qsizetype size : {qsizetype(256 * 1024), qsizetype(1024 * 1024)})
        std::printf("the same at %lld KiB, parsed by Lua without the bound: %.0f ms\n",
                    static_cast<long long>(size / 1024),
                    unboundedParseMilliseconds(collidingScheduleSource(size)));
    return 0;
}
