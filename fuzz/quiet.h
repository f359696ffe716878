#pragma once

#include <QLoggingCategory>
#include <QtGlobal>

// The refusals the code logs are expected by the thousand under a fuzzer; they only slow it.
inline void silenceLogging()
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}
