#include "tests/support/datafolder.h"

#include <QDir>
#include <QFile>

TestDataFolder::TestDataFolder() : previousDir(QDir::currentPath())
{
    if (dir.isValid())
        QDir::setCurrent(dir.path());
    MessageBoxes::setHandlerForTesting([this](const MessageBoxes::Request &request) {
        boxes.append(request);
        return answer;
    });
}

TestDataFolder::~TestDataFolder()
{
    MessageBoxes::setHandlerForTesting({});
    QDir::setCurrent(previousDir);
}

bool TestDataFolder::copy(const QString &source, const QString &name)
{
    return QFile::copy(source, dir.filePath(name));
}
