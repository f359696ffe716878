#pragma once

#include <QByteArray>
#include <QString>

// Counts, from the system's own file events, how a file is written while one lives: as a whole
// new file put in its place, or over the old one in place. Counted up to the moment asked, so a
// test counts without waiting. Only where the system reports such events (Linux); elsewhere
// available() is false.
class FileWrites
{
  public:
    explicit FileWrites(const QString &path);
    ~FileWrites();
    FileWrites(const FileWrites &) = delete;
    FileWrites &operator=(const FileWrites &) = delete;

    bool available() const { return watch >= 0; }
    // Whole new files that took the file's place, or made it.
    int replaced();
    // Writes into the file itself, each from its opening to its closing.
    int inPlace();
    int total() { return replaced() + inPlace(); }

  private:
    void readEvents();

    QByteArray name;
    int watch = -1;
    int replacedCount = 0;
    int inPlaceCount = 0;
    bool writing = false;
};
