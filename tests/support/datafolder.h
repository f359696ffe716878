#pragma once

#include "data/datafolders.h"
#include "ui/messageboxes.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

// A fresh working directory for one test, entered at once, that also holds the run's settings
// file (OrvaneTimer.ini, as for an unpacked copy), and every message box recorded and answered
// with `answer` instead of shown. Going restores the working directory and the real boxes, and
// leaves the run's places empty, so that no later test keeps its settings anywhere; destroy one
// folder before making the next.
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
    // The run's places while it lives: this folder is the working folder and the executable's.
    FolderPlaces places() const;

    QList<MessageBoxes::Request> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Ok;

  private:
    QTemporaryDir dir;
    QString previousDir;
};
