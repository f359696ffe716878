// The choices the timer window restores at start and saves when it goes: the four of the group
// "global", and the window's own place, opacity and stay-on-top.
#include "ui/widget.h"

#include "data/logging.h"
#include "data/settingsstore.h"
#include "ui/windowgeometry.h"
#include "weather/weatherwidget.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QSlider>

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

QList<QRect> availableAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(screen->availableGeometry());
    return areas;
}
} // namespace

void Widget::restoreWindowPlace()
{
    opacitySlider->setValue(settings->value(WindowKeys::opacity));
    if (settings->value(WindowKeys::stayOnTop)) {
        topmostCheck->setChecked(true);
        toggleTopmost();
    }
    if (settings->value(WindowKeys::compact)) {
        compactAction->setChecked(true);
        showCompactRows(true);
    }

    // The window has not its final size yet; the grid's wish is close enough to keep it on a
    // screen. Its first tick keeps it clear of the weather window at its real size.
    const QSize size = mainGrid->sizeHint();
    QPoint place;
    if (settings->contains(WindowKeys::x) && settings->contains(WindowKeys::y)) {
        const QPoint stored(settings->value(WindowKeys::x), settings->value(WindowKeys::y));
        place = visiblePosition(stored, size, availableAreas());
        if (place != stored)
            qCInfo(lcSettings) << "the stored window place" << stored
                               << "lies off the screens there are now - moved to" << place;
    } else if (const QScreen *primary = QGuiApplication::primaryScreen()) {
        // The first run: the middle of the main screen.
        place = centredIn(primary->availableGeometry(), size);
    }
    const QRect weather = shownWeatherArea();
    const QScreen *screen = QGuiApplication::screenAt(place);
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Sized and placed before it is first shown, so the window manager takes this place as it
    // stands and places nothing itself: a move after showing would race its placement.
    resize(size);
    move(clearOfWeather(area, QRect(place, size), weather));
}

void Widget::loadSettings()
{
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
    StoredChoices choices;
    // A box that never got its items (a failed start) keeps the player's earlier choice.
    choices.arbeit = jobCombo->count() > 0 ? jobCombo->currentIndex() : loadedChoices.arbeit;
    choices.weather =
        regionCombo->count() > 0 ? regionCombo->currentIndex() : loadedChoices.weather;
    choices.weatherShow = weatherShowAction->isChecked();
    choices.weatherAlign = weatherWindow->alignment();
    writeChoices(*settings, choices);

    // A window that never showed (a failed start) has no place of its own: the place, opacity
    // and stay-on-top of the run before stay as they were.
    if (startupOk && windowHandle()) {
        settings->setValue(WindowKeys::x, pos().x());
        settings->setValue(WindowKeys::y, pos().y());
        settings->setValue(WindowKeys::opacity, opacitySlider->value());
        settings->setValue(WindowKeys::stayOnTop, topmostCheck->isChecked());
    }
    // The one write at exit, with whatever else changed since the last one.
    settings->save();
}
