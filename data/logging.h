#pragma once

#include <QLoggingCategory>

// Why the timer fell back or refused something. Warnings print by default, so a normal run
// prints nothing and a broken file says why; debug detail is enabled with QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcSchedule) // orvane.schedule: Sequence.lua
Q_DECLARE_LOGGING_CATEGORY(lcWeather)  // orvane.weather: weathercommon.xml and the model
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)   // orvane.update: the web check and the update notes
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // orvane.settings: OrvaneTimer.ini
Q_DECLARE_LOGGING_CATEGORY(
    lcInstance) // orvane.instance: one timer at a time, start with the computer
Q_DECLARE_LOGGING_CATEGORY(
    lcFolders) // orvane.folders: where the data and settings files are looked for
Q_DECLARE_LOGGING_CATEGORY(lcNotices) // orvane.notices: the chime and the voice
Q_DECLARE_LOGGING_CATEGORY(lcRemote)  // orvane.remote: notices sent to chat and phone
Q_DECLARE_LOGGING_CATEGORY(lcHotkeys) // orvane.hotkeys: key combinations that work from anywhere
Q_DECLARE_LOGGING_CATEGORY(lcWindows) // orvane.windows: where the windows stand on the screen
