#include "data/settingsfile.h"

#include "data/datafolders.h"
#include "data/logging.h"

#include <QCoreApplication>
#include <QDir>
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
    const QString folder = settingsFolder(currentFolderPlaces());
    // An installed timer keeps its settings in the player's folder, which may not exist yet.
    if (!QDir().mkpath(folder))
        qCWarning(lcSettings, "cannot create the settings folder %s; the choices will be lost",
                  qPrintable(QDir::toNativeSeparators(folder)));
    // A forward slash is a separator on every platform QSettings runs on.
    return folder + QStringLiteral("/OrvaneTimer.ini");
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
