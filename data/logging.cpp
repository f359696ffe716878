/*
 * Defines the program's logging categories. Each has info as its lowest enabled level, so debug
 * output stays off unless logging rules turn it on.
 */
#include "data/logging.h"

Q_LOGGING_CATEGORY(lcSchedule, "orvane.schedule", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWeather, "orvane.weather", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUpdate, "orvane.update", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "orvane.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcInstance, "orvane.instance", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFolders, "orvane.folders", QtInfoMsg)
Q_LOGGING_CATEGORY(lcNotices, "orvane.notices", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRemote, "orvane.remote", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHotkeys, "orvane.hotkeys", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWindows, "orvane.windows", QtInfoMsg)
