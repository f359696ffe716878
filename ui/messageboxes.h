#pragma once

#include <QMessageBox>

#include <functional>

class QSystemTrayIcon;

// Every box and tray balloon of the program goes through here, so tests can read and answer them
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
    // True for a notice said in the tray icon's balloon (balloon()).
    bool inTray = false;
    // How long the tray shows the balloon, where the tray lets the program say.
    int balloonMs = 10000;
};

// Shows the box modally and returns the button chosen; Escape or closing the box returns the
// escape button Qt picks (Cancel where there is one).
QMessageBox::StandardButton ask(const Request &request);

// Shows the box without blocking and returns at once; the box deletes itself when closed.
void notify(const Request &request);

// Says the title, the text and the details under it in `tray`'s balloon, which interrupts nothing
// and returns at once; the handler sees it as a notice with `inTray` set.
void balloon(QSystemTrayIcon *tray, const Request &request);

using Handler = std::function<QMessageBox::StandardButton(const Request &)>;
// An empty handler restores the real boxes.
void setHandlerForTesting(Handler handler);

} // namespace MessageBoxes
