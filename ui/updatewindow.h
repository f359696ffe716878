#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

// The update notes, opened once when the web reports a newer version; deletes itself when
// closed and never keeps the program running.
class UpdateWindow : public QWidget
{
    Q_OBJECT
  public:
    UpdateWindow();
    ~UpdateWindow() override;

    QPushButton *closeButton;
    QTextBrowser *notesBrowser;

  protected:
    void showEvent(QShowEvent *event) override;
};
