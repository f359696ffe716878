// The four choices the timer window restores at start and saves when it goes.
#include "ui/widget.h"

#include "data/logging.h"
#include "weather/weatherwidget.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>

namespace
{
// An index the box has no item for leaves it without a selection; the first tick then picks
// the first item.
void restoreIndex(QComboBox *box, const IntSetting &key, int index)
{
    if (box->count() > 0 && (index < 0 || index >= box->count()))
        qCWarning(lcSettings) << settingPath(key.group, key.name) << "=" << index
                              << "names no item of" << box->count() << "- the first is chosen";
    box->setCurrentIndex(index);
}
} // namespace

void Widget::loadSettings()
{
    if (settings)
        loadedChoices = readChoices(*settings);
    restoreIndex(jobCombo, GlobalKeys::arbeit, loadedChoices.arbeit);
    restoreIndex(regionCombo, GlobalKeys::weather, loadedChoices.weather);
    if (loadedChoices.weatherAlign == 0)
        alignLeftAction->trigger();
    if (loadedChoices.weatherShow)
        weatherShowAction->trigger();
}

void Widget::saveSettings()
{
    if (!settings)
        return;
    StoredChoices choices;
    // A box that never got its items (a failed start) keeps the player's earlier choice.
    choices.arbeit = jobCombo->count() > 0 ? jobCombo->currentIndex() : loadedChoices.arbeit;
    choices.weather =
        regionCombo->count() > 0 ? regionCombo->currentIndex() : loadedChoices.weather;
    choices.weatherShow = weatherShowAction->isChecked();
    choices.weatherAlign = weatherWindow->alignment();
    writeChoices(*settings, choices);
}
