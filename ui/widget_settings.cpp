// The four choices the timer window restores at start and saves when it goes.
#include "ui/widget.h"

#include "weather/weatherwidget.h"

#include <QAction>
#include <QComboBox>
#include <QSettings>

void Widget::loadSettings()
{
    if (settings)
        loadedChoices = readChoices(*settings);
    jobCombo->setCurrentIndex(loadedChoices.arbeit);
    regionCombo->setCurrentIndex(loadedChoices.weather);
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
