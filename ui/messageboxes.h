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
    // Why, and where: a second paragraph under the text, for the player to act on.
    QString details = {};
    // False for a notice that does not wait for the player (notify()).
    bool modal = true;
};

// Shows the box modally and returns the button chosen; Escape or closing the box returns the
// escape button Qt picks (Cancel where there is one).
QMessageBox::StandardButton ask(const Request &request);

// Shows the box without blocking and returns at once; the box deletes itself when closed.
void notify(const Request &request);

using Handler = std::function<QMessageBox::StandardButton(const Request &)>;
// An empty handler restores the real boxes.
void setHandlerForTesting(Handler handler);

} // namespace MessageBoxes
