/*
 * Moves the remote notice choices between the settings store and a RemoteChoices value, and
 * narrows the access of a file that holds their addresses. One table of kind words serves both
 * directions: flags become a comma-joined list and a list becomes flags again, with unknown words
 * logged and dropped. Reading trims each address; writing sets only the four rows of the group
 * "remote". keepToOwner is separate from the conversion and works on any path it is given.
 */
#include "data/remotesettings.h"

#include "data/logging.h"
#include "data/settingsstore.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{
struct KindWord {
    RemoteKind kind;
    const char *word;
};
// The table's order fixes the order of the text: kinds 5 (specified and weather) gives
// "specified,weather" whatever order the bits were set in.
const KindWord kKindWords[] = {
    {RemoteSpecified, "specified"},
    {RemoteLead, "lead"},
    {RemoteWeather, "weather"},
};
} // namespace

QString remoteKindsText(int kinds)
{
    QStringList words;
    for (const KindWord &k : kKindWords) {
        if (kinds & k.kind)
            words.append(QString::fromLatin1(k.word));
    }
    return words.join(QLatin1Char(','));
}

int remoteKindsFromText(const QString &text)
{
    int kinds = 0;
    // Empty parts are dropped before trimming, so " lead, , weather" yields "lead", "" and
    // "weather"; the blank one matches nothing but is not warned about, and the result is 6. A
    // repeated word just sets its bit again.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString word = part.trimmed();
        bool known = false;
        for (const KindWord &k : kKindWords) {
            if (word == QLatin1String(k.word)) {
                kinds |= k.kind;
                known = true;
            }
        }
        if (!known && !word.isEmpty())
            qCWarning(lcSettings) << settingPath(RemoteKeys::kinds.group, RemoteKeys::kinds.name)
                                  << "names" << word
                                  << "which is no kind of notice (specified, lead, weather) - "
                                     "skipped";
    }
    return kinds;
}

RemoteChoices readRemoteChoices(const SettingsStore &settings)
{
    RemoteChoices choices;
    // Trimming makes an address of only spaces empty, which hasAddress treats as off.
    choices.discordUrl = settings.value(RemoteKeys::discordUrl).trimmed();
    choices.ntfyUrl = settings.value(RemoteKeys::ntfyUrl).trimmed();
    choices.webhookUrl = settings.value(RemoteKeys::webhookUrl).trimmed();
    choices.kinds = remoteKindsFromText(settings.value(RemoteKeys::kinds));
    return choices;
}

void writeRemoteChoices(SettingsStore &settings, const RemoteChoices &choices)
{
    settings.setValue(RemoteKeys::discordUrl, choices.discordUrl);
    settings.setValue(RemoteKeys::ntfyUrl, choices.ntfyUrl);
    settings.setValue(RemoteKeys::webhookUrl, choices.webhookUrl);
    settings.setValue(RemoteKeys::kinds, remoteKindsText(choices.kinds));
}

bool keepToOwner(const QString &path)
{
    // A missing path, a directory or an empty name gives false before any mode bits are read.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
#ifdef Q_OS_WIN
    // Windows has no mode bits: the folder's access list, the player's own, decides.
    return true;
#else
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Nothing for group or others means the file is left untouched, owner bits included; otherwise
    // the mode is set to exactly owner read and write, which also drops owner execute.
    if (!(QFile::permissions(path) & others))
        return true;
    if (QFile::setPermissions(path, ownerOnly))
        return true;
    qCWarning(lcSettings) << "cannot make" << path
                          << "readable by its owner alone; it holds a notice address";
    return false;
#endif
}
