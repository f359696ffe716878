/*
 * Finds each data file by name in the data folders, reads it, and hands the result to useSchedule
 * or useClimates, which store it and emit reloaded(). A failed schedule read or climate reload
 * keeps the stored data. The start-up climate read takes whatever was parsed before the error.
 * Every failure returns a Load whose reason is translated text for the player.
 */
#include "data/gamedata.h"

#include "data/datafiles.h"
#include "data/datafolders.h"
#include "data/logging.h"
#include "data/sequenceloader.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace
{

QString dataFilePath(const char *name)
{
    // locateDataFile gives back the bare name when no folder holds the file, so the path may point
    // nowhere.
    return locateDataFile(QString::fromLatin1(name));
}

// Where the climate file stopped being readable, for the player.
QString climateErrorText(const ClimateIssue &issue)
{
    return QCoreApplication::translate(
               "SequenceFile",
               "%1번째 줄 %2번째 칸: %3\n그 자리나 그 앞의 태그가 닫혔는지, 따옴표가 빠지지 "
               "않았는지 확인하세요.")
        .arg(issue.line)
        .arg(issue.column)
        .arg(issue.reason);
}

} // namespace

GameData::GameData(QObject *parent) : QObject(parent), regionClimates(builtInClimates()) {}

GameData::Load GameData::loadSchedule()
{
    const QString path = dataFilePath(kSequenceFileName);
    SequenceLoad load = loadSequenceFile(path);
    // When the file is absent, the list of searched folders replaces the loader's reason; the
    // failure kind passes through unchanged.
    if (!load.ok()) {
        // The folders looked in say more than the one path tried last.
        if (!QFileInfo::exists(path))
            load.reason = missingDataFileReason();
        return {false, load.reason, load.failure};
    }
    useSchedule(std::move(load.tables));
    qCDebug(lcSchedule) << "Sequence.lua read";
    return {};
}

GameData::Load GameData::loadClimates()
{
    const ClimateParse parse = readClimateFile(dataFilePath(kWeatherFileName));
    useClimates(parse.climates);
    if (parse.error)
        return {false, climateErrorText(*parse.error)};
    return {};
}

GameData::Load GameData::reloadClimates()
{
    const QString path = dataFilePath(kWeatherFileName);
    // Checked first, so an absent file keeps the climates in use.
    if (!QFileInfo(path).isFile())
        return {false, missingDataFileReason()};
    const ClimateParse parse = readClimateFile(path);
    if (parse.error) {
        qCWarning(lcWeather) << "weathercommon.xml not taken: the climates in use are kept";
        return {false, climateErrorText(*parse.error)};
    }
    useClimates(parse.climates);
    qCDebug(lcWeather) << "weathercommon.xml read";
    return {};
}

void GameData::useSchedule(ScheduleTables tables)
{
    schedule = std::move(tables);
    Q_EMIT reloaded();
}

void GameData::useClimates(const Climates &climates)
{
    regionClimates = climates;
    Q_EMIT reloaded();
}
