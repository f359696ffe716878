#include "data/settingsfile.h"

#include "data/datafolders.h"
#include "data/logging.h"

#include <QCoreApplication>
#include <QDir>

#include <variant>

namespace
{
// Each of the four choices bound to its row, in the order they are written.
using ChoiceRow = std::variant<std::pair<const IntSetting *, int StoredChoices::*>,
                               std::pair<const BoolSetting *, bool StoredChoices::*>>;

const ChoiceRow kChoiceRows[] = {
    std::pair(&GlobalKeys::arbeit, &StoredChoices::arbeit),
    std::pair(&GlobalKeys::weather, &StoredChoices::weather),
    std::pair(&GlobalKeys::weatherShow, &StoredChoices::weatherShow),
    std::pair(&GlobalKeys::weatherAlign, &StoredChoices::weatherAlign),
};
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
    if (!settingsReadable(settings))
        return choices;
    for (const ChoiceRow &row : kChoiceRows)
        std::visit(
            [&](const auto &bound) { choices.*bound.second = readSetting(settings, *bound.first); },
            row);
    return choices;
}

void writeChoices(QSettings &settings, const StoredChoices &choices)
{
    // Whatever a corrupt file held would otherwise be carried over into every later save.
    settings.allKeys(); // makes status() speak for the whole file
    if (settings.status() == QSettings::FormatError) {
        qCWarning(lcSettings) << "replacing" << settings.fileName() << "which is no settings file";
        settings.clear();
    }
    for (const ChoiceRow &row : kChoiceRows)
        std::visit(
            [&](const auto &bound) { writeSetting(settings, *bound.first, choices.*bound.second); },
            row);
    saveSettingsFile(settings);
}
