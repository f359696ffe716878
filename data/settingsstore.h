#pragma once

#include "data/settingkey.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QSettings;

// A settings file is a few lines; one beyond this is corrupt whatever it holds.
constexpr qint64 kSettingsFileLimit = 64 * 1024;

// The one owner of OrvaneTimer.ini. It reads the file once when it opens it, and writes it
// shortly after the player stops changing something (a dragged slider, digits typed one by one:
// one write with the last value) and when save() is called at exit. Each write makes a whole new
// file that takes the old one's place and keeps its permissions; only where the folder takes no
// new file is the file written over in place.
class SettingsStore : public QObject
{
    Q_OBJECT
  public:
    // How long after the last change the file is written.
    static constexpr int kSaveDelayMs = 750;

    // Opens the settings at `path`. A file that makes no sense, or is larger than
    // kSettingsFileLimit, gives the defaults and is replaced by the first change; a pipe or device
    // in its place, or an empty path, gives the defaults and keeps nothing. When `path` holds no
    // file yet, the file at `earlierPath` (where an earlier version kept it) is read instead and
    // its rows are written to `path` with the next write.
    explicit SettingsStore(const QString &path, const QString &earlierPath = QString(),
                           QObject *parent = nullptr);
    // Writes what is still unwritten.
    ~SettingsStore() override;

    // The file written; empty when the settings are kept nowhere.
    QString fileName() const;

    // The stored value, or the row's fallback when absent or unusable (logged).
    int value(const IntSetting &key) const;
    bool value(const BoolSetting &key) const;
    QString value(const StringSetting &key) const;
    template <typename Key> bool contains(const Key &key) const
    {
        return contains(settingPath(key.group, key.name));
    }

    // A value other than the stored one is kept and written with the next write; changed()
    // tells its group. A store that is only read never writes.
    void setValue(const IntSetting &key, int value);
    void setValue(const BoolSetting &key, bool value);
    void setValue(const StringSetting &key, const QString &value);

    // Writes every change not yet written, now; nothing when there is none. A failed write is
    // logged.
    void save();
    bool hasUnsavedChanges() const { return unsaved; }

  Q_SIGNALS:
    // Rows of `group` took new values: said once the changes made together are all made, so a
    // listener reads the group whole.
    void changed(const QString &group);
    // The file was written: a whole new file stands in its place.
    void saved();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void open(const QString &path, const QString &earlierPath);
    void adopt(std::unique_ptr<QSettings> opened);
    void store(const char *group, const char *name, const QVariant &value);
    bool contains(const QString &path) const;

    void announce();

    std::unique_ptr<QSettings> settings;
    QTimer saveTimer;
    bool unsaved = false;
    // The file made no sense: it reads as the defaults, and the first change replaces it whole.
    bool corrupt = false;
    QStringList changedGroups;
};
