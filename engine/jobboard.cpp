#include "engine/jobboard.h"

#include "engine/gameclock.h"

int effectiveJobIndex(int index, int jobCount)
{
    return (index < 0 || index >= jobCount) ? 0 : index;
}

QString jobStatusText(const ArbeitEntry &job, quint32 gameSeconds)
{
    const quint32 s = gameSeconds;
    // Times are compared as unsigned, so a start below zero never counts as begun; an end below
    // zero would otherwise stretch the job over four billion seconds, so it never counts either.
    const bool running = job.end >= 0 && s > quint32(job.start) && s <= quint32(job.end);
    if (running)
        return QStringLiteral("진행 중 (") + formatBase60(quint32(job.end) - s) +
               QStringLiteral(" 후 종료)");
    qint64 untilStart = qint64(job.start) - qint64(s);
    if (untilStart < 0)
        untilStart += kVeldeDaySeconds; // it starts in the next Velde day
    return QStringLiteral("대기 중 (") + formatBase60(quint32(untilStart)) +
           QStringLiteral(" 후 시작)");
}
