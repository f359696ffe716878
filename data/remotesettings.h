#pragma once

#include "data/settingkey.h"

#include <QString>

class SettingsStore;

// Which notices go out to the destinations: the timer's own, the lead notices the player added,
// the weather alerts.
enum RemoteKind { RemoteSpecified = 1, RemoteLead = 2, RemoteWeather = 4 };
constexpr int kAllRemoteKinds = RemoteSpecified | RemoteLead | RemoteWeather;

// Where notices are sent besides the screen. An empty address is off. The addresses are secrets:
// a webhook address is all it takes to post in the channel.
struct RemoteChoices {
    QString discordUrl;
    QString ntfyUrl;
    QString webhookUrl;
    int kinds = kAllRemoteKinds; // RemoteKind flags; by default every notice shown on screen

    bool hasAddress() const
    {
        return !discordUrl.isEmpty() || !ntfyUrl.isEmpty() || !webhookUrl.isEmpty();
    }
    bool operator==(const RemoteChoices &other) const
    {
        return discordUrl == other.discordUrl && ntfyUrl == other.ntfyUrl &&
               webhookUrl == other.webhookUrl && kinds == other.kinds;
    }
    bool operator!=(const RemoteChoices &other) const { return !(*this == other); }
};

// The rows of the group "remote". kinds is a comma-separated list of "specified", "lead" and
// "weather".
namespace RemoteKeys
{
inline const StringSetting discordUrl{"remote", "discordUrl", ""};
inline const StringSetting ntfyUrl{"remote", "ntfyUrl", ""};
inline const StringSetting webhookUrl{"remote", "webhookUrl", ""};
inline const StringSetting kinds{"remote", "kinds", "specified,lead,weather"};
} // namespace RemoteKeys

// "specified,lead" and back; an unknown word is skipped (logged).
QString remoteKindsText(int kinds);
int remoteKindsFromText(const QString &text);

// The group "remote" of OrvaneTimer.ini.
RemoteChoices readRemoteChoices(const SettingsStore &settings);
// Sets the rows of the group "remote" only.
void writeRemoteChoices(SettingsStore &settings, const RemoteChoices &choices);

// Makes the file at `path` readable and writable by its owner alone (mode 0600), as a file that
// holds an address must be. False, with the reason logged, when it cannot be done.
bool keepToOwner(const QString &path);
