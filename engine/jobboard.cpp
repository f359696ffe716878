#include "engine/jobboard.h"

#include "engine/gameclock.h"

#include <QCoreApplication>

int effectiveJobIndex(int index, int jobCount)
{
    return (index < 0 || index >= jobCount) ? 0 : index;
}

JobState jobState(const ArbeitEntry &job, quint32 gameSeconds)
{
    const qint64 s = gameSeconds;
    const qint64 start = job.start, end = job.end;
    // A job whose end comes before its start runs across the Velde midnight: from its start to
    // the end of the day and on from the next day's beginning to its end. Times outside the day
    // never count as begun or ended.
    const bool inDay = start >= 0 && start < kVeldeDaySeconds && end >= 0;
    const bool acrossMidnight = inDay && end < start;
    JobState state;
    state.running = acrossMidnight ? (s > start || s <= end) : (inDay && s > start && s <= end);
    if (state.running) {
        state.secondsLeft = quint32(s <= end ? end - s : end + kVeldeDaySeconds - s);
        return state;
    }
    state.secondsLeft = secondsUntilVeldeSecond(job.start, gameSeconds);
    return state;
}

QString jobStatusText(const ArbeitEntry &job, quint32 gameSeconds)
{
    const JobState state = jobState(job, gameSeconds);
    if (state.running)
        return QCoreApplication::translate("Jobs", "진행 중 (%1 후 종료)")
            .arg(formatBase60(state.secondsLeft));
    return QCoreApplication::translate("Jobs", "대기 중 (%1 후 시작)")
        .arg(formatBase60(state.secondsLeft));
}
