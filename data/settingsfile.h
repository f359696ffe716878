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

// How the planner window looked when it last closed, in the group "planner"; 0 for a size
// never kept.
struct PlannerLook {
    int width = 0;
    int height = 0;
    int tab = 0; // 0 agenda, 1 weather timeline
};
PlannerLook readPlannerLook(QSettings &settings);
void writePlannerLook(QSettings &settings, const PlannerLook &look);

// OrvaneTimer.ini in the executable's directory, whatever the working directory is.
QString settingsFilePath();

std::unique_ptr<QSettings> openSettings(const QString &path);
StoredChoices readChoices(QSettings &settings);
void writeChoices(QSettings &settings, const StoredChoices &choices);
