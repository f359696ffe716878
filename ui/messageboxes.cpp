#include "ui/messageboxes.h"

namespace
{
MessageBoxes::Handler &handlerOverride()
{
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
    if (!request.details.isEmpty())
        box.setDetailedText(request.details);
    return QMessageBox::StandardButton(box.exec());
}

void setHandlerForTesting(Handler handler)
{
    handlerOverride() = std::move(handler);
}

} // namespace MessageBoxes
