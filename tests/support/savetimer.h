#pragma once

#include <QMetaObject>
#include <QObject>
#include <QTimer>

// The settings store's coalescing timer goes off now, as it would once its delay is over, so a
// test says when the player stopped changing things instead of waiting. False when no save was
// pending (the timer was not running).
inline bool fireSettingsSave(const QObject *owner)
{
    auto *timer = owner->findChild<QTimer *>(QStringLiteral("settingsSaveTimer"));
    if (!timer || !timer->isActive())
        return false;
    return QMetaObject::invokeMethod(timer, "timeout");
}
