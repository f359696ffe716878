#pragma once

#include <QString>
#include <QStringList>

// Where the timer looks for its files. Everything the answer depends on is in here, so the
// order can be worked out (and tested) without touching the disk.
struct FolderPlaces {
    QString workingFolder;
    // The player's own data folder first, then the system's data folders (the installed sample
    // data lies in one of them), as QStandardPaths::AppDataLocation lists them.
    QStringList appDataFolders;
    // The sample data installed relative to the executable (<prefix>/share/...), for a copy
    // installed outside the system's data folders.
    QString bundledDataFolder;
    QString executableFolder;
    bool executableFolderWritable = false;
    // The player's own settings folder (QStandardPaths::AppConfigLocation).
    QString configFolder;
    // Where the system keeps installed programs (/usr, /opt, "Program Files"): a copy in one of
    // them was installed, not unpacked by the player, and keeps nothing beside itself.
    QStringList systemFolders;
};

// The folders the data files (Sequence.lua, weathercommon.xml, Eunjin.ttf) are looked for in,
// in order: the working folder, the player's data folder, the installed sample data. Empty and
// repeated entries are left out.
QStringList dataFolderCandidates(const FolderPlaces &places);

// The folder of OrvaneTimer.ini: beside the executable for a copy the player unpacked themselves
// (its folder is writable and lies in none of the system folders), otherwise the player's
// settings folder, for root too. Empty when neither is known.
QString settingsFolder(const FolderPlaces &places);

// Whether `folder` is one of `systemFolders` or lies inside one. Letter case is ignored: Windows
// ignores it, and elsewhere a false match only moves the settings to the player's folder.
bool isInSystemFolder(const QString &folder, const QStringList &systemFolders);

// The places of this run.
FolderPlaces currentFolderPlaces();

// The first of `folders` that holds a plain file `fileName`, as a path; empty when none does.
QString findDataFile(const QString &fileName, const QStringList &folders);

// The folders of this run in the order they are looked in, for the player's eyes: one native
// path a line.
QString folderListText(const QStringList &folders);

// The places of this run, set once at start; until then the working folder alone is looked in
// for data, and the settings are where currentFolderPlaces() puts them.
void setFolderPlaces(const FolderPlaces &places);
// The folder of OrvaneTimer.ini for this run (see settingsFolder()).
QString runSettingsFolder();
// The executable's folder of this run, where earlier versions kept OrvaneTimer.ini.
QString runExecutableFolder();
// The data folders of this run, with the working folder as it is now.
QStringList dataFolders();

// `fileName` in the first data folder that holds it; the bare name (the working folder) when
// none does.
QString locateDataFile(const QString &fileName);
