#include "data/settingkey.h"

#include "data/logging.h"

#include <QSettings>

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
