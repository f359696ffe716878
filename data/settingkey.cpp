#include "data/settingkey.h"

#include "data/logging.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

QString settingPath(const char *group, const char *name)
{
    return QString::fromLatin1(group) + QLatin1Char('/') + QString::fromLatin1(name);
}

bool settingsReadable(QSettings &settings)
{
    // QSettings parses lazily; asking for every key makes status() speak for the whole file.
    settings.allKeys();
    switch (settings.status()) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        qCWarning(lcSettings) << "cannot read" << settings.fileName() << "- using the defaults";
        return false;
    case QSettings::FormatError:
        qCWarning(lcSettings) << settings.fileName() << "is no settings file - using the defaults";
        return false;
    }
    return false;
}

int readSetting(const QSettings &settings, const IntSetting &key)
{
    const QString path = settingPath(key.group, key.name);
    const QVariant stored = settings.value(path);
    if (!stored.isValid())
        return key.fallback;
    // Read wide, so that a number too large for an int is refused rather than wrapped round to
    // some unrelated value.
    bool ok = false;
    const qlonglong wide = stored.toLongLong(&ok);
    if (!ok) {
        qCWarning(lcSettings) << path << "=" << stored.toString() << "is no number - using"
                              << key.fallback;
        return key.fallback;
    }
    if (wide < key.minimum || wide > key.maximum) {
        qCWarning(lcSettings) << path << "=" << wide << "lies outside" << key.minimum << "to"
                              << key.maximum << "- using" << key.fallback;
        return key.fallback;
    }
    return int(wide);
}

bool readSetting(const QSettings &settings, const BoolSetting &key)
{
    return settings.value(settingPath(key.group, key.name), key.fallback).toBool();
}

QString readSetting(const QSettings &settings, const StringSetting &key)
{
    const QVariant stored = settings.value(settingPath(key.group, key.name));
    if (!stored.isValid())
        return QString::fromUtf8(key.fallback);
    // The INI format reads a text with unquoted commas, as a player types a list, as a list.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(QLatin1Char(','));
    return stored.toString();
}

void writeSetting(QSettings &settings, const IntSetting &key, int value)
{
    settings.setValue(settingPath(key.group, key.name), value);
}

void writeSetting(QSettings &settings, const BoolSetting &key, bool value)
{
    settings.setValue(settingPath(key.group, key.name), value);
}

void writeSetting(QSettings &settings, const StringSetting &key, const QString &value)
{
    settings.setValue(settingPath(key.group, key.name), value);
}

namespace
{
// Writes every key of `settings` over its file in place: no new file beside it, so a folder
// that takes no new file does not stop it. False, with why, when the file cannot be written.
bool writeInPlace(QSettings &settings, QString &why)
{
    // QSettings alone knows its format; it writes a copy in a folder of our own first.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        why = scratch.errorString();
        return false;
    }
    const QString copyPath = scratch.filePath(QStringLiteral("copy.ini"));
    {
        QSettings copy(copyPath, QSettings::IniFormat);
        const QStringList keys = settings.allKeys();
        for (const QString &key : keys)
            copy.setValue(key, settings.value(key));
        copy.sync();
        if (copy.status() != QSettings::NoError) {
            why = QStringLiteral("no copy could be written");
            return false;
        }
    }
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly)) {
        why = copy.errorString();
        return false;
    }
    const QByteArray bytes = copy.readAll();
    QFile file(settings.fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        why = file.errorString();
        return false;
    }
    return true;
}
} // namespace

void saveSettingsFile(QSettings &settings)
{
    // Settings that belong nowhere were refused, with the reason, when they were opened.
    if (settings.fileName().isEmpty())
        return;
    settings.sync();
    // status() keeps the first error met, so anything but NoError leaves this write in doubt:
    // the file is then written in place, which also covers a file that may be written but
    // whose folder takes no new file for the atomic save.
    if (settings.status() == QSettings::NoError)
        return;
    QString why;
    if (writeInPlace(settings, why)) {
        qCDebug(lcSettings) << "wrote" << settings.fileName() << "in place";
        return;
    }
    qCWarning(lcSettings).noquote()
        << QStringLiteral("cannot write %1 (%2) - the choices of this run are lost")
               .arg(settings.fileName(), why);
}
