/*
 * Captures log lines through Qt's global message handler. Only one capture may live at a time,
 * held in `active`. Messages outside the orvane.* categories go on to the handler that was
 * installed before it.
 */
#include "tests/support/logcapture.h"

#include <QByteArray>

namespace
{
LogCapture *active = nullptr;
} // namespace

LogCapture::LogCapture()
{
    Q_ASSERT(!active);
    active = this;
    previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    // The previous handler is put back before `active` is cleared, so from then on no message
    // reaches handle.
    qInstallMessageHandler(previous);
    active = nullptr;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!active)
        return;
    if (context.category && QByteArray(context.category).startsWith("orvane."))
        active->lines.append(QString::fromUtf8(context.category) + QLatin1String(": ") + message);
    else if (active->previous)
        active->previous(type, context, message);
}
