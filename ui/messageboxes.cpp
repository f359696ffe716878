/*
 * Shows a Request three ways: ask runs a modal box and returns the pressed button, notify keeps at
 * most one non-modal box open, and balloon shows a tray message. Each first checks a process-wide
 * handler set by setHandlerForTesting; when it is set, the request goes to that handler instead
 * and nothing is shown, with modal cleared for notify and balloon and inTray set for balloon.
 */
#include "ui/messageboxes.h"

#include <QGridLayout>
#include <QPointer>
#include <QSpacerItem>
#include <QSystemTrayIcon>

namespace
{
// A reason of several lines would otherwise wrap in a column as narrow as the box's two-line text.
void fitDetails(QMessageBox &box, const QString &details)
{
    box.setInformativeText(details);
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (details.isEmpty() || !grid)
        return;
    // A 440 px wide spacer on a new bottom row spanning every column gives the box a minimum
    // width; it is added only when there are details and the layout is a grid.
    grid->addItem(new QSpacerItem(440, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

MessageBoxes::Handler &handlerOverride()
{
    // A function-local static: one handler for the whole process, empty until a test sets one.
    static MessageBoxes::Handler handler;
    return handler;
}
} // namespace

namespace MessageBoxes
{

QMessageBox::StandardButton ask(const Request &request)
{
    if (const auto &handler = handlerOverride())
        return handler(request);
    QMessageBox box(request.icon, request.title, request.text, request.buttons, request.parent);
    if (request.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(request.defaultButton);
    fitDetails(box, request.details);
    // exec returns the pressed standard button as an int.
    return QMessageBox::StandardButton(box.exec());
}

void notify(const Request &request)
{
    if (const auto &handler = handlerOverride()) {
        Request notice = request;
        notice.modal = false;
        handler(notice);
        return;
    }
    // A newer notice replaces the one still open rather than piling up beside it.
    static QPointer<QMessageBox> shown;
    if (shown)
        shown->close();
    auto *box =
        new QMessageBox(request.icon, request.title, request.text, request.buttons, request.parent);
    shown = box;
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    fitDetails(*box, request.details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void balloon(QSystemTrayIcon *tray, const Request &request)
{
    if (const auto &handler = handlerOverride()) {
        Request notice = request;
        notice.modal = false;
        notice.inTray = true;
        handler(notice);
        return;
    }
    QString message = request.details.isEmpty()
                          ? request.text
                          : request.text + QLatin1Char('\n') + request.details;
    // Balloons hold little more than this; cut where the reader sees it was cut.
    constexpr qsizetype kBalloonLength = 250;
    // A 300-character message becomes its first 249 characters plus an ellipsis, 250 in all.
    if (message.size() > kBalloonLength)
        message = message.left(kBalloonLength - 1) + QChar(0x2026);
    // Any icon other than Information, a question or critical one included, shows as a warning.
    tray->showMessage(request.title, message,
                      request.icon == QMessageBox::Information ? QSystemTrayIcon::Information
                                                               : QSystemTrayIcon::Warning,
                      request.balloonMs);
}

void setHandlerForTesting(Handler handler)
{
    // A handler that tests false makes the three functions show real boxes again.
    handlerOverride() = std::move(handler);
}

} // namespace MessageBoxes
