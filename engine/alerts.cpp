#include "engine/alerts.h"

#include "engine/gameclock.h"

namespace
{

// Velde 05:30 and 05:50, before the transformation time at 06:00.
constexpr quint32 kThirtyMinutesBefore = kTransformationMinute - 30;
constexpr quint32 kTenMinutesBefore = kTransformationMinute - 10;

} // namespace

QString alertMessage(quint32 gameSeconds, int jobIndex, const QList<ArbeitEntry> &jobs)
{
    QString message;
    const quint32 minute = veldeMinute(gameSeconds);
    if (minute == kThirtyMinutesBefore)
        message += QStringLiteral("변신시간 30분 전입니다.\n");
    else if (minute == kTenMinutesBefore)
        message += QStringLiteral("변신시간 10분 전입니다.\n");

    if (jobIndex >= 0 && jobIndex < jobs.size()) {
        const ArbeitEntry &job = jobs[jobIndex];
        if (gameSeconds == quint32(job.start))
            message += job.name + QStringLiteral(" 아르바이트가 시작되었습니다.\n");
    }
    return message.trimmed();
}
