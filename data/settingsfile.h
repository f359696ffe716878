#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The four choices kept between runs, in the group "global" of OrvaneTimer.ini.
struct StoredChoices {
    int arbeit = 0;
    int weather = 0;
    bool weatherShow = true;
    int weatherAlign = 0; // 0 left edge, anything else right edge
};

// OrvaneTimer.ini in the executable's directory, whatever the working directory is; in the
// player's settings folder when the executable's directory is not writable (an installed copy).
QString settingsFilePath();

std::unique_ptr<QSettings> openSettings(const QString &path);
StoredChoices readChoices(QSettings &settings);
void writeChoices(QSettings &settings, const StoredChoices &choices);
