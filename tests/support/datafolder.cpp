/*
 * Gives one test a private folder. The constructor enters it, makes it the run's places and sends
 * every message box to `boxes`, answered with `answer`. The destructor undoes each of these steps.
 */
#include "tests/support/datafolder.h"

#include <QDir>
#include <QFile>

// previousDir is taken from the current directory before the constructor body changes it, so the
// destructor can return there.
TestDataFolder::TestDataFolder() : previousDir(QDir::currentPath())
{
    // The folder is entered only if it was really made; otherwise the test stays where it was.
    if (dir.isValid())
        QDir::setCurrent(dir.path());
    setFolderPlaces(places());
    MessageBoxes::setHandlerForTesting([this](const MessageBoxes::Request &request) {
        boxes.append(request);
        return answer;
    });
}

TestDataFolder::~TestDataFolder()
{
    // Cleared first, because the handler holds `this` and must not run after this object goes.
    MessageBoxes::setHandlerForTesting({});
    QDir::setCurrent(previousDir);
    setFolderPlaces(FolderPlaces());
}

FolderPlaces TestDataFolder::places() const
{
    FolderPlaces places;
    places.workingFolder = dir.path();
    places.executableFolder = dir.path();
    places.executableFolderWritable = true;
    return places;
}

bool TestDataFolder::copy(const QString &source, const QString &name)
{
    return QFile::copy(source, dir.filePath(name));
}
