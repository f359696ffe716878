#include "data/settingsfile.h"

#include <QCoreApplication>
#include <QStringList>

#include <limits>

namespace
{
const char *const kGroup = "global";

// QSettings parses lazily; asking for every key makes status() speak for the whole file.
bool isCorrupt(QSettings &settings)
{
    settings.allKeys();
    return settings.status() == QSettings::FormatError;
}
// A text that is no int reads as 0, as the toolkit's own conversion does; a number too large for
// an int is no int either, rather than wrapping round to some unrelated index.
int readInt(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const qlonglong wide = settings.value(key, 0).toLongLong(&ok);
    if (!ok || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return 0;
    return int(wide);
}
} // namespace

QString settingsFilePath()
{
    // A forward slash is a separator on every platform QSettings runs on.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/OrvaneTimer.ini");
}

std::unique_ptr<QSettings> openSettings(const QString &path)
{
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Never fall back to writing in place: a crash mid-write must not leave half a file.
    settings->setAtomicSyncRequired(true);
    return settings;
}

StoredChoices readChoices(QSettings &settings)
{
    StoredChoices choices;
    // A file we cannot read or make sense of counts as no file at all.
    settings.allKeys(); // makes status() speak for the whole file
    if (settings.status() != QSettings::NoError)
        return choices;

    settings.beginGroup(QLatin1String(kGroup));
    choices.arbeit = readInt(settings, QStringLiteral("arbeit"));
    choices.weather = readInt(settings, QStringLiteral("weather"));
    choices.weatherAlign = readInt(settings, QStringLiteral("weatherAlign"));
    choices.weatherShow = settings.value(QStringLiteral("weatherShow"), true).toBool();
    settings.endGroup();
    return choices;
}

void writeChoices(QSettings &settings, const StoredChoices &choices)
{
    // Whatever a corrupt file held would otherwise be carried over into every later save.
    if (isCorrupt(settings))
        settings.clear();

    settings.beginGroup(QLatin1String(kGroup));
    settings.setValue(QStringLiteral("arbeit"), choices.arbeit);
    settings.setValue(QStringLiteral("weather"), choices.weather);
    settings.setValue(QStringLiteral("weatherShow"), choices.weatherShow);
    settings.setValue(QStringLiteral("weatherAlign"), choices.weatherAlign);
    settings.endGroup();
    settings.sync();
}

PlannerLook readPlannerLook(QSettings &settings)
{
    PlannerLook look;
    settings.allKeys(); // makes status() speak for the whole file
    if (settings.status() != QSettings::NoError)
        return look;
    const auto within = [&settings](const char *key, int low, int high) {
        const int value = readInt(settings, QStringLiteral("planner/") + QLatin1String(key));
        return value >= low && value <= high ? value : 0;
    };
    look.width = within("width", 0, 100000);
    look.height = within("height", 0, 100000);
    look.tab = within("tab", 0, 1);
    return look;
}

void writePlannerLook(QSettings &settings, const PlannerLook &look)
{
    settings.setValue(QStringLiteral("planner/width"), look.width);
    settings.setValue(QStringLiteral("planner/height"), look.height);
    settings.setValue(QStringLiteral("planner/tab"), look.tab);
}
