#pragma once

#include <optional>

// Which clicks reach the timer through the tray it sits in. Trays that speak the D-Bus
// StatusNotifierItem protocol (KDE Plasma, GNOME with its AppIndicator extension) report a click
// on the icon as one activation and never send a double click, so there a single click has to
// bring the hidden timer back; the trays of Windows and the older X11 trays send both.
namespace TrayClicks
{

// Whether the tray of this session sends double clicks. Qt shows its icon through a
// StatusNotifierItem exactly when the session bus has a StatusNotifierWatcher with a host
// registered, so that is what is asked (once a run, with a short time limit); without a session
// bus, or on Windows, the tray sends double clicks.
bool trayHasDoubleClicks();

// Tests choose the kind of tray; nullopt goes back to the session's own.
void setTrayHasDoubleClicksForTesting(std::optional<bool> hasDoubleClicks);

} // namespace TrayClicks
