#include "engine/jobboard.h"

#include "engine/gameclock.h"

int effectiveJobIndex(int index, int jobCount)
{
    return (index < 0 || index >= jobCount) ? 0 : index;
}

JobState jobState(const ArbeitEntry &job, quint32 gameSeconds)
{
    const quint32 s = gameSeconds;
    JobState state;
    // Times are compared as unsigned, so a start below zero never counts as begun; an end below
    // zero would otherwise stretch the job over four billion seconds, so it never counts either.
    state.running = job.end >= 0 && s > quint32(job.start) && s <= quint32(job.end);
    if (state.running) {
        state.secondsLeft = quint32(job.end) - s;
        return state;
    }
    state.secondsLeft = secondsUntilVeldeSecond(job.start, s);
    return state;
}

QString jobStatusText(const ArbeitEntry &job, quint32 gameSeconds)
{
    const JobState state = jobState(job, gameSeconds);
    if (state.running)
        return QStringLiteral("진행 중 (") + formatBase60(state.secondsLeft) +
               QStringLiteral(" 후 종료)");
    return QStringLiteral("대기 중 (") + formatBase60(state.secondsLeft) +
           QStringLiteral(" 후 시작)");
}
