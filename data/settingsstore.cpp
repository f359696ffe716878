#include "data/settingsstore.h"

#include "data/logging.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <utility>

namespace
{
std::unique_ptr<QSettings> nowhere()
{
    return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
}

// A file QSettings may read: a plain file no larger than the limit.
bool fitToRead(const QFileInfo &info)
{
    return info.isFile() && info.size() <= kSettingsFileLimit;
}
} // namespace

SettingsStore::SettingsStore(const QString &path, const QString &earlierPath, QObject *parent)
    : QObject(parent), saveTimer(this)
{
    saveTimer.setObjectName(QStringLiteral("settingsSaveTimer"));
    saveTimer.setSingleShot(true);
    saveTimer.setInterval(kSaveDelayMs);
    connect(&saveTimer, &QTimer::timeout, this, &SettingsStore::save);
    open(path, earlierPath);
}

SettingsStore::~SettingsStore()
{
    save();
}

void SettingsStore::adopt(std::unique_ptr<QSettings> opened)
{
    settings = std::move(opened);
    // Qt writes a whole new file and, where the folder takes none, the old one in place.
    settings->setAtomicSyncRequired(false);
    // QSettings would write itself from the event loop after every single change.
    settings->installEventFilter(this);
}

void SettingsStore::open(const QString &path, const QString &earlierPath)
{
    // QSettings reads the whole file the moment it opens it, so what it must not read is set
    // aside first. Settings that belong nowhere read as the defaults and are not kept.
    if (path.isEmpty()) {
        qCWarning(lcSettings) << "no folder for the settings file - using the defaults, and the "
                                 "choices of this run are not kept";
        adopt(nowhere());
        return;
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A pipe would block the start and a device could feed it without end.
        qCWarning(lcSettings) << path
                              << "is no plain file - using the defaults, and the choices of this "
                                 "run are not kept";
        adopt(nowhere());
        return;
    }
    if (info.isFile() && info.size() > kSettingsFileLimit) {
        // No settings file is that large: it is corrupt, and is emptied now so that it is
        // never read, then rewritten like any corrupt file.
        if (!QFile::resize(path, 0)) {
            qCWarning(lcSettings) << path << "holds" << info.size()
                                  << "bytes, no settings file does, and cannot be emptied - "
                                     "using the defaults, and the choices of this run are not kept";
            adopt(nowhere());
            return;
        }
        qCWarning(lcSettings) << path << "held" << info.size()
                              << "bytes, no settings file does - using the defaults; it is "
                                 "rewritten at exit";
    }
    adopt(std::make_unique<QSettings>(path, QSettings::IniFormat));
    // QSettings parses lazily; asking for every key makes status() speak for the whole file.
    if (!settingsReadable(*settings)) {
        corrupt = settings->status() == QSettings::FormatError;
        return;
    }
    const QFileInfo earlier(earlierPath);
    if (info.exists() || earlierPath.isEmpty() || !fitToRead(earlier))
        return;
    // Only read: nothing is ever written where an earlier version kept the file.
    const QSettings before(earlierPath, QSettings::IniFormat);
    const QStringList keys = before.allKeys();
    if (before.status() != QSettings::NoError || keys.isEmpty())
        return;
    for (const QString &key : keys)
        settings->setValue(key, before.value(key));
    unsaved = true;
    qCInfo(lcSettings).noquote() << QStringLiteral("the settings kept in %1 are now kept in %2")
                                        .arg(QDir::toNativeSeparators(earlierPath),
                                             QDir::toNativeSeparators(path));
}

QString SettingsStore::fileName() const
{
    return settings->fileName();
}

int SettingsStore::value(const IntSetting &key) const
{
    return corrupt ? key.fallback : readSetting(*settings, key);
}

bool SettingsStore::value(const BoolSetting &key) const
{
    return corrupt ? key.fallback : readSetting(*settings, key);
}

QString SettingsStore::value(const StringSetting &key) const
{
    return corrupt ? QString::fromUtf8(key.fallback) : readSetting(*settings, key);
}

bool SettingsStore::contains(const QString &path) const
{
    return !corrupt && settings->contains(path);
}

void SettingsStore::setValue(const IntSetting &key, int value)
{
    store(key.group, key.name, value);
}

void SettingsStore::setValue(const BoolSetting &key, bool value)
{
    store(key.group, key.name, value);
}

void SettingsStore::setValue(const StringSetting &key, const QString &value)
{
    store(key.group, key.name, value);
}

void SettingsStore::store(const char *group, const char *name, const QVariant &value)
{
    if (corrupt) {
        // Whatever a corrupt file held would otherwise be carried into every later write.
        settings->clear();
        unsaved = true;
        corrupt = false;
    }
    const QString path = settingPath(group, name);
    const QVariant stored = settings->value(path);
    // Compared as the file holds them: the same choice read back is no change to write.
    if (stored.isValid() && stored.toString() == value.toString())
        return;
    settings->setValue(path, value);
    unsaved = true;
    saveTimer.start();
    const QString changedGroup = QString::fromLatin1(group);
    if (changedGroups.contains(changedGroup))
        return;
    if (changedGroups.isEmpty())
        QMetaObject::invokeMethod(this, &SettingsStore::announce, Qt::QueuedConnection);
    changedGroups.append(changedGroup);
}

void SettingsStore::announce()
{
    const QStringList groups = std::exchange(changedGroups, {});
    for (const QString &group : groups)
        Q_EMIT changed(group);
}

void SettingsStore::save()
{
    saveTimer.stop();
    const QString path = settings->fileName();
    if (!unsaved || path.isEmpty())
        return;
    // The player's settings folder may not exist yet.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        qCWarning(lcSettings, "cannot create the settings folder %s",
                  qPrintable(QDir::toNativeSeparators(folder)));
    // status() keeps the first error met since the file was opened.
    const bool clean = settings->status() == QSettings::NoError;
    unsaved = false;
    settings->sync();
    if (settings->status() == QSettings::NoError) {
        Q_EMIT saved();
        return;
    }
    if (!clean) {
        // The file as it is now says whether this write took; from then on a fresh reader's
        // status speaks for the writes to come.
        auto written = std::make_unique<QSettings>(path, QSettings::IniFormat);
        written->allKeys();
        if (written->status() == QSettings::NoError) {
            adopt(std::move(written));
            Q_EMIT saved();
            return;
        }
    }
    qCWarning(lcSettings).noquote()
        << QStringLiteral("cannot write %1 - the choices of this run are lost")
               .arg(QDir::toNativeSeparators(path));
}

bool SettingsStore::eventFilter(QObject *watched, QEvent *event)
{
    // The store decides when the file is written, not QSettings' own timer.
    if (watched == settings.get() && event->type() == QEvent::UpdateRequest)
        return true;
    return QObject::eventFilter(watched, event);
}
