/*
 * Locates OrvaneTimer.ini and moves remembered choices and the planner's look between a
 * SettingsStore and plain structs. The four global choices are read and written by walking one
 * table of rows, each pairing a key with the StoredChoices field it fills, so reading and writing
 * visit them in the same order. The planner's three rows are handled one by one. Ranges and
 * fallbacks come from the key rows and the store, not from here.
 */
#include "data/settingsfile.h"

#include "data/datafolders.h"
#include "data/settingsstore.h"

#include <variant>

namespace
{
// Each of the four choices bound to its row, in the order they are written.
using ChoiceRow = std::variant<std::pair<const IntSetting *, int StoredChoices::*>,
                               std::pair<const BoolSetting *, bool StoredChoices::*>>;

// Each row holds a key pointer and a member pointer; std::visit picks the int or bool alternative,
// so a new choice needs a field, a key and one line here.
const ChoiceRow kChoiceRows[] = {
    std::pair(&GlobalKeys::arbeit, &StoredChoices::arbeit),
    std::pair(&GlobalKeys::weather, &StoredChoices::weather),
    std::pair(&GlobalKeys::weatherShow, &StoredChoices::weatherShow),
    std::pair(&GlobalKeys::weatherAlign, &StoredChoices::weatherAlign),
};

QString settingsFileIn(const QString &folder)
{
    // A forward slash is a separator on every platform QSettings runs on.
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/OrvaneTimer.ini");
}
} // namespace

QString settingsFilePath()
{
    return settingsFileIn(runSettingsFolder());
}

QString earlierSettingsFilePath()
{
    const QString earlier = settingsFileIn(runExecutableFolder());
    // Empty when both folders give the same file, so the store never takes a file over onto
    // itself.
    return earlier == settingsFilePath() ? QString() : earlier;
}

StoredChoices readChoices(const SettingsStore &settings)
{
    StoredChoices choices;
    for (const ChoiceRow &row : kChoiceRows)
        std::visit([&](const auto &bound) { choices.*bound.second = settings.value(*bound.first); },
                   row);
    return choices;
}

void writeChoices(SettingsStore &settings, const StoredChoices &choices)
{
    for (const ChoiceRow &row : kChoiceRows)
        std::visit(
            [&](const auto &bound) { settings.setValue(*bound.first, choices.*bound.second); },
            row);
}

PlannerLook readPlannerLook(const SettingsStore &settings)
{
    PlannerLook look;
    look.width = settings.value(PlannerKeys::width);
    look.height = settings.value(PlannerKeys::height);
    look.tab = settings.value(PlannerKeys::tab);
    return look;
}

void writePlannerLook(SettingsStore &settings, const PlannerLook &look)
{
    settings.setValue(PlannerKeys::width, look.width);
    settings.setValue(PlannerKeys::height, look.height);
    settings.setValue(PlannerKeys::tab, look.tab);
}
