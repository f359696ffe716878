#pragma once

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

// Tells when a data file's content has changed on disk, once the writing has settled: a save in
// place, an editor's atomic save (a new file renamed over the old one) and a file that is
// briefly missing while it is being replaced all end as one signal per real change.
class DataFileWatcher : public QObject
{
    Q_OBJECT
  public:
    // `paths` are watched from now on; their present content is the baseline.
    explicit DataFileWatcher(const QStringList &paths, QObject *parent = nullptr,
                             int settleMs = 300);

    // How long a file may stay missing before its absence counts as the change.
    static constexpr int kMissingGraceMs = 2000;

  Q_SIGNALS:
    // The file's content differs from what it was at the last signal (or at the start); a file
    // gone for longer than the grace period is reported too.
    void fileChanged(const QString &path);

  private:
    void somethingMoved();
    void settle();
    void rewatch();

    QFileSystemWatcher watcher;
    QTimer settleTimer;
    QStringList files;
    // A digest of each file's content, empty for a missing file.
    QHash<QString, QByteArray> seen;
    // Settle rounds each missing file has waited through.
    QHash<QString, int> missingRounds;
    int settleMs;
};
