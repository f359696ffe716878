// The schedule file: any bytes as Sequence.lua, through the loader the program runs at start.
#include "data/sequenceloader.h"
#include "engine/jobboard.h"
#include "engine/notices.h"
#include "engine/rotations.h"
#include "engine/weekdayeffects.h"
#include "fuzz/quiet.h"

#include <QDate>

#include <QByteArray>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    silenceLogging();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ScheduleTables tables;
    const SequenceFailure failure = loadSequenceSource(
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), tables);
    if (failure != SequenceFailure::None)
        return 0;

    // Whatever loaded, the rows and the notices built from it are computed as each tick does, at
    // the edges of the Velde day and of the gate's hours.
    const QDateTime midnight(QDate(2026, 12, 7), QTime(0, 0), Qt::OffsetFromUTC, 9 * 3600);
    NoticeChoices everything;
    everything.jobLead = everything.gateOpen = everything.gateClose =
        everything.dorrikMove = {true, 3};
    NoticeData notices;
    notices.tables = &tables;
    for (quint32 s : {0u, 1u, 545u, 546u, 547u, 1626u, 1627u, 2159u}) {
        NoticeMoment moment;
        moment.realTime = midnight.addSecs(s);
        moongateLines(tables.moongateSequence, 787030 + s, s);
        dorrikLines(tables.dorrikSequence, 787030 + s, s);
        for (int i = 0; i < tables.arbeitSequence.size() && i < 64; ++i) {
            jobStatusText(tables.arbeitSequence.at(i), s);
            notices.jobIndex = i;
            noticesAt(moment, notices, everything);
        }
        notices.jobIndex = -1;
        noticesAt(moment, notices, everything);
    }
    for (int day = 0; day < 7; ++day)
        weekdayTexts(tables, QDate(2026, 12, 6).addDays(day));
    return 0;
}
