#pragma once

#include <QMessageBox>

#include <functional>

// Every modal box of the program goes through ask(), so tests can read and answer the boxes
// without clicking.
namespace MessageBoxes
{

struct Request {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Shown behind the box's "details" button when not empty.
    QString details;
};

// Shows the box modally and returns the button chosen; Escape or closing the box returns the
// escape button Qt picks (Cancel where there is one).
QMessageBox::StandardButton ask(const Request &request);

using Handler = std::function<QMessageBox::StandardButton(const Request &)>;
// An empty handler restores the real boxes.
void setHandlerForTesting(Handler handler);

} // namespace MessageBoxes
