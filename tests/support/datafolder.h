#pragma once

#include "ui/messageboxes.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A fresh working directory for one test, entered at once, and every message box recorded and
// answered with `answer` instead of shown. Going restores the working directory and the real
// boxes; destroy one folder before making the next.
class TestDataFolder
{
  public:
    TestDataFolder();
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder &) = delete;
    TestDataFolder &operator=(const TestDataFolder &) = delete;

    bool isValid() const { return dir.isValid(); }
    // Copies `source` into the folder as `name`; false when that failed.
    bool copy(const QString &source, const QString &name);
    QString filePath(const QString &name) const { return dir.filePath(name); }

    QList<MessageBoxes::Request> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

  private:
    QTemporaryDir dir;
    QString previousDir;
};
