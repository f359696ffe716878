// The tray side of the timer window: the icon and its menu, the window modes, the close
// question and the update notes.
#include "ui/widget.h"

#include "components/httpinformation.h"
#include "components/vitrel.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "engine/clock.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/trayclicks.h"
#include "ui/updatewindow.h"
#include "ui/windowgeometry.h"
#include "weather/weatherwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QTextBrowser>

namespace
{

const char *const kConfirmTitle = QT_TRANSLATE_NOOP("Widget", "확인");
const int kTrayMessageMs = 3000;
const qreal kPercent = 100.0;

QAction *namedAction(const QString &text, const char *name, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

void Widget::buildTray()
{
    showTimerAction = namedAction(QCoreApplication::translate("Widget", "타이머 보이기(&S)"),
                                  "showTimerAction", this);
    QFont bold = showTimerAction->font();
    bold.setWeight(QFont::Bold);
    showTimerAction->setFont(bold);
    transparentAction = namedAction(QCoreApplication::translate("Widget", "투명 윈도우(&T)"),
                                    "transparentAction", this);
    weatherShowAction = namedAction(QCoreApplication::translate("Widget", "정보 보이기(&W)"),
                                    "weatherShowAction", this);
    alignLeftAction =
        namedAction(QCoreApplication::translate("Widget", "왼쪽 정렬"), "alignLeftAction", this);
    alignRightAction =
        namedAction(QCoreApplication::translate("Widget", "오른쪽 정렬"), "alignRightAction", this);
    exitAction = namedAction(QCoreApplication::translate("Widget", "종료(&X)"), "exitAction", this);
    compactAction =
        namedAction(QCoreApplication::translate("Widget", "작게 보기"), "compactAction", this);
    compactAction->setCheckable(true);

    transparentAction->setCheckable(true);
    weatherShowAction->setCheckable(true);
    alignLeftAction->setCheckable(true);
    alignRightAction->setCheckable(true);
    alignRightAction->setChecked(true);

    connect(showTimerAction, &QAction::triggered, this, &Widget::showTimer);
    connect(transparentAction, &QAction::triggered, this, &Widget::toggleTransparent);
    connect(weatherShowAction, &QAction::triggered, this, &Widget::toggleWeatherShow);
    connect(alignLeftAction, &QAction::triggered, this, &Widget::toggleWeatherAlign);
    connect(alignRightAction, &QAction::triggered, this, &Widget::toggleWeatherAlign);
    connect(exitAction, &QAction::triggered, this, &Widget::closeTimer);
    connect(compactAction, &QAction::triggered, this, &Widget::toggleCompact);

    trayMenu = new QMenu(this);
    trayMenu->setObjectName(QStringLiteral("trayMenu"));
    trayMenu->addAction(showTimerAction);
    trayMenu->addAction(transparentAction);
    trayMenu->addAction(compactAction);
    QMenu *weatherMenu = trayMenu->addMenu(QCoreApplication::translate("Widget", "날씨 윈도우"));
    weatherMenu->setObjectName(QStringLiteral("weatherMenu"));
    trayMenu
        ->addAction(QCoreApplication::translate("Widget", "일정표(&P)"), this,
                    &Widget::plannerRequested)
        ->setObjectName(QStringLiteral("plannerAction"));
    trayMenu
        ->addAction(QCoreApplication::translate("Widget", "데이터 다시 읽기"), this,
                    [this] { reloadData(); })
        ->setObjectName(QStringLiteral("reloadDataAction"));
    trayMenu
        ->addAction(QCoreApplication::translate("Widget", "알림 설정(&N)..."), this,
                    &Widget::noticeSettingsRequested)
        ->setObjectName(QStringLiteral("noticeSettingsAction"));
    trayMenu->addSeparator();
    trayMenu->addAction(exitAction);

    alignGroup = new QActionGroup(this);
    alignGroup->setObjectName(QStringLiteral("alignGroup"));
    alignGroup->addAction(alignLeftAction);
    alignGroup->addAction(alignRightAction);

    weatherMenu->addAction(weatherShowAction);
    weatherMenu->addSeparator();
    weatherMenu->addAction(alignLeftAction);
    weatherMenu->addAction(alignRightAction);

    trayIcon = new QSystemTrayIcon(this);
    trayIcon->setObjectName(QStringLiteral("trayIcon"));
    trayIcon->setContextMenu(trayMenu);
    trayIcon->setIcon(QIcon(vitrel->GetTrayIconPixmap(this)));
    // Shown even where no tray exists yet: Qt puts it there once one appears.
    trayIcon->show();
    connect(trayIcon, &QSystemTrayIcon::activated, this, &Widget::trayActivated);
}

void Widget::addTrayAction(QAction *action)
{
    // Above the separator that keeps the exit item apart.
    const QList<QAction *> items = trayMenu->actions();
    const qsizetype exitAt = items.indexOf(exitAction);
    QAction *before =
        exitAt > 0 && items.at(exitAt - 1)->isSeparator() ? items.at(exitAt - 1) : exitAction;
    trayMenu->insertAction(before, action);
}

void Widget::addTrayMenu(QMenu *menu)
{
    addTrayAction(menu->menuAction());
}

void Widget::toggleShown()
{
    if (isVisible())
        hide();
    else
        showTimer();
}

bool Widget::isClickThrough() const
{
    return transparentAction->isChecked();
}

void Widget::setClickThrough(bool on, bool tellInPopup)
{
    transparentAction->setChecked(on);
    if (!tellInPopup) {
        toggleTransparent();
        return;
    }
    // From a key combination the player may be inside a full-screen game: the pop-up says it
    // where a box would take the focus, and without it nothing would say the window is clickable
    // again.
    show();
    transparentNoticePending = false;
    vitrel->SetTransparent(this, topmostCheck->isChecked(), on);
    alertPopup->showAlert(on ? tr("투명 윈도우를 켰습니다. 마우스 동작이 창을 지나갑니다.")
                             : tr("투명 윈도우를 껐습니다. 창을 다시 클릭할 수 있습니다."));
}

void Widget::showTimer()
{
    show();
    activateWindow();
}

void Widget::closeTimer()
{
    close();
}

void Widget::toggleTransparent()
{
    // Chosen from the tray, the mode has to show the window it changes.
    show();
    if (transparentNoticePending) {
        MessageBoxes::ask(
            {QMessageBox::Information, this, QCoreApplication::translate("Widget", kConfirmTitle),
             QCoreApplication::translate("Widget",
                                         "마우스 동작을 무시하는 투명 윈도우 모드로 실행합니다.\n"
                                         "트레이 메뉴에서 '투명 윈도우' 항목을 다시 선택 "
                                         "하시면 해제됩니다."),
             QMessageBox::Ok, QMessageBox::Ok, QString()});
        transparentNoticePending = false;
    }
    vitrel->SetTransparent(this, topmostCheck->isChecked(), transparentAction->isChecked());
}

void Widget::toggleCompact()
{
    const bool compact = compactAction->isChecked();
    settings->setValue(WindowKeys::compact, compact);
    showCompactRows(compact);
    // Chosen from the tray, the bar shows at once, current and fitted to its line.
    show();
    refresh();
}

void Widget::toggleWeatherShow()
{
    if (weatherShowAction->isChecked())
        weatherWindow->show();
    else
        weatherWindow->hide();
    keepClearOfWeather();
}

void Widget::toggleWeatherAlign()
{
    weatherWindow->setAlign(alignLeftAction->isChecked() ? 0 : 1);
    keepClearOfWeather();
}

// The weather window never covers the timer: shown or moved onto the timer's edge, it pushes the
// timer beside it.
void Widget::keepClearOfWeather()
{
    if (!isVisible() || !weatherWindow->isVisible())
        return;
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    move(clearOfWeather(available, coveredArea(frameGeometry(), geometry()), shownWeatherArea()));
    keepOnScreen();
}

void Widget::toggleTopmost()
{
    vitrel->SetTopmost(this, topmostCheck->isChecked());
}

void Widget::changeOpacity(int opacity)
{
    setWindowOpacity(opacity / kPercent);
}

void Widget::trayActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        showTimer();
        break;
    case QSystemTrayIcon::Trigger:
        // Where the tray sends double clicks, a single click only brings a shown window forward
        // and a hidden one stays in the tray. A tray that never sends one reports every click
        // as this, and a hidden timer would have no click to bring it back.
        if (TrayClicks::trayHasDoubleClicks())
            activateWindow();
        else
            showTimer();
        break;
    default:
        break;
    }
}

void Widget::receivedDone(bool value)
{
    if (!value || !httpInformation->isUpdated())
        return;
    auto *notes = new UpdateWindow;
    notes->notesBrowser->setHtml(httpInformation->html());
    notes->setWindowTitle(QCoreApplication::translate("Widget", "업데이트 확인"));
    notes->show();
}

QDateTime Widget::scheduleNow() const
{
    return realTime.isValid() ? realTime : Clock::now().addSecs(httpInformation->offsetSeconds());
}

int Widget::chosenJob() const
{
    return jobCombo->currentIndex();
}

void Widget::closeEvent(QCloseEvent *event)
{
    const bool inTray = !isVisible();
    MessageBoxes::Request question;
    question.icon = QMessageBox::Question;
    question.parent = this;
    question.title = QCoreApplication::translate("Widget", kConfirmTitle);
    if (inTray) {
        question.text = QCoreApplication::translate("Widget", "프로그램을 종료 하시겠습니까?");
        question.buttons = QMessageBox::Yes | QMessageBox::Cancel;
    } else {
        question.text = QCoreApplication::translate(
            "Widget", "프로그램을 종료 하시겠습니까?\n"
                      "아니오를 하시면 트레이 아이콘으로 최소화 됩니다.");
        question.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    question.defaultButton = QMessageBox::Cancel;

    const QMessageBox::StandardButton answer = MessageBoxes::ask(question);
    if (answer == QMessageBox::Yes) {
        event->accept();
        // Closing this window alone would not end the run: the pop-up and the weather window
        // are windows too, and they never keep the program going.
        QCoreApplication::quit();
        return;
    }
    event->ignore();
    if (answer == QMessageBox::No && !inTray) {
        hide();
        // The hint names the click that brings the window back on this tray.
        const QString text =
            TrayClicks::trayHasDoubleClicks()
                ? QCoreApplication::translate("Widget",
                                              "트레이 아이콘으로 실행 중입니다.\n아이콘을 더블클릭 "
                                              "하여 창을 다시 보일 수 있습니다.\n우클릭 하시면 "
                                              "메뉴 항목이 불러집니다.")
                : QCoreApplication::translate(
                      "Widget", "트레이 아이콘으로 실행 중입니다.\n아이콘을 클릭 하여 "
                                "창을 다시 보일 수 있습니다.\n우클릭 하시면 메뉴 "
                                "항목이 불러집니다.");
        MessageBoxes::Request balloon{QMessageBox::Information, this,
                                      QCoreApplication::translate("Widget", "Orvane 타이머"), text};
        balloon.balloonMs = kTrayMessageMs;
        MessageBoxes::balloon(trayIcon, balloon);
        return;
    }
    show();
}
