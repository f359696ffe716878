/*
 * Decides once per run whether the tray delivers double clicks, by asking the session bus whether
 * a StatusNotifierItem host is registered; a value set for tests overrides that answer on every
 * call until it is reset to nullopt.
 */
#include "ui/trayclicks.h"

#include <QtGlobal>

#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#endif

namespace TrayClicks
{
namespace
{

std::optional<bool> &chosenForTesting()
{
    static std::optional<bool> chosen;
    return chosen;
}

bool sessionHasStatusNotifierHost()
{
#ifdef Q_OS_WIN
    return false;
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher")
        << QStringLiteral("IsStatusNotifierHostRegistered");
    // A bus that does not answer must not hold up the click that asked.
    constexpr int kAnswerMs = 500;
    const QDBusMessage reply = bus.call(get, QDBus::Block, kAnswerMs);
    // An error reply, a timeout or a reply without arguments counts as no host, so the tray is
    // taken to send double clicks.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
#endif
}

} // namespace

bool trayHasDoubleClicks()
{
    if (const std::optional<bool> &chosen = chosenForTesting())
        return *chosen;
    // A function-local static, so the bus is asked on the first call only and later changes in the
    // session go unseen.
    static const bool hasDoubleClicks = !sessionHasStatusNotifierHost();
    return hasDoubleClicks;
}

void setTrayHasDoubleClicksForTesting(std::optional<bool> hasDoubleClicks)
{
    chosenForTesting() = hasDoubleClicks;
}

} // namespace TrayClicks
