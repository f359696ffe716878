/*
 * Reuses the notice engine for one Velde second, with a schedule table holding only the job list;
 * the notice lines are joined.
 */
#include "engine/alerts.h"

#include "engine/gameclock.h"
#include "engine/notices.h"

QString alertMessage(quint32 gameSeconds, int jobIndex, const QList<ArbeitEntry> &jobs)
{
    ScheduleTables tables;
    tables.arbeitSequence = jobs;
    NoticeData data;
    data.tables = &tables;
    data.jobIndex = jobIndex;
    NoticeMoment moment;
    // Any second count is folded into one Velde day first.
    moment.gameSeconds = gameSeconds % kVeldeDaySeconds;
    QStringList lines;
    for (const Notice &notice : noticesAt(moment, data, NoticeChoices()))
        lines.append(notice.text);
    return lines.join(QLatin1Char('\n')).trimmed();
}
