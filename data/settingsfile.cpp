#include "data/settingsfile.h"

#include "data/datafolders.h"
#include "data/logging.h"
#include "data/plainfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // QSettings reads the whole file the moment it opens it, so what it must not read is set
    // aside first. Settings that belong nowhere read as the defaults and are not kept.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A pipe would block the start and a device could feed it without end.
        qCWarning(lcSettings) << path
                              << "is no plain file - using the defaults, and the choices of this "
                                 "run are not kept";
        return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
    }
    if (info.isFile() && info.size() > kSettingsFileLimit) {
        // No settings file is that large: it is corrupt, and is emptied now so that it is
        // never read, then rewritten at exit like any corrupt file.
        if (!QFile::resize(path, 0)) {
            qCWarning(lcSettings) << path << "holds" << info.size()
                                  << "bytes, no settings file does, and cannot be emptied - "
                                     "using the defaults, and the choices of this run are not kept";
            return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
        }
        qCWarning(lcSettings) << path << "held" << info.size()
                              << "bytes, no settings file does - using the defaults; it is "
                                 "rewritten at exit";
    }
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Never fall back to writing in place: a crash mid-write must not leave half a file.
    settings->setAtomicSyncRequired(true);
    return settings;
}

void closeSettings(QSettings *settings)
{
    if (settings && !settings->fileName().isEmpty() && !isPlainFileOrAbsent(settings->fileName())) {
        // Deleting it would write the changes Qt still holds, onto the pipe. Kept where it can
        // still be found, it is no leak to the leak checkers either.
        static auto *const abandoned = new QList<QSettings *>;
        abandoned->append(settings);
        qCDebug(lcSettings) << "left" << settings->fileName() << "unwritten at exit";
        return;
    }
    delete settings;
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

PlannerLook readPlannerLook(QSettings &settings)
{
    PlannerLook look;
    if (!settingsReadable(settings))
        return look;
    look.width = readSetting(settings, PlannerKeys::width);
    look.height = readSetting(settings, PlannerKeys::height);
    look.tab = readSetting(settings, PlannerKeys::tab);
    return look;
}

void writePlannerLook(QSettings &settings, const PlannerLook &look)
{
    writeSetting(settings, PlannerKeys::width, look.width);
    writeSetting(settings, PlannerKeys::height, look.height);
    writeSetting(settings, PlannerKeys::tab, look.tab);
}
