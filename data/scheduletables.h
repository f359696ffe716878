#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One part-time job: it runs while start < gameSeconds <= end of every Velde day.
struct ArbeitEntry {
    QString name;
    int start = 0; // real seconds of the Velde day
    int end = 0;
};

// The schedules read from Sequence.lua: a whole set, replaced as one when the file is read
// again. GameData (data/gamedata.h) holds the ones in use.
struct ScheduleTables {
    QStringList tivraSequence;
    QStringList moongateSequence;
    QList<ArbeitEntry> arbeitSequence;
    QStringList weekdayEffectsName; // Sunday first
    QStringList weekdayEffectsContent;
    QStringList weekdayEffectsAdvance;
    QStringList dorrikSequence;
};
