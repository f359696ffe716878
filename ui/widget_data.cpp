// The data side of the timer window: reloading a saved edit of Sequence.lua and
// weathercommon.xml without a restart, and telling the player, without blocking, why an edit was
// not taken.
#include "ui/widget.h"

#include "data/gamedata.h"
#include "data/logging.h"
#include "ui/messageboxes.h"

#include <QComboBox>
#include <QCoreApplication>

void Widget::loadClimates()
{
    // Read before the first model is made, so that the player can be told what broke.
    const GameData::Load load = gameData->loadClimates();
    if (!load.ok)
        climateProblem = load.reason;
}

void Widget::showJobs()
{
    QStringList names;
    for (const ArbeitEntry &job : gameData->tables().arbeitSequence)
        names.append(job.name);
    QStringList shown;
    for (int i = 0; i < jobCombo->count(); ++i)
        shown.append(jobCombo->itemText(i));
    if (names == shown)
        return;
    // The chosen job stays chosen while a job of that name is still on the board.
    const QString chosenJob = jobCombo->currentText();
    jobCombo->clear();
    jobCombo->addItems(names);
    jobCombo->setCurrentIndex(std::max(0, jobCombo->findText(chosenJob)));
}

void Widget::tellClimateProblem()
{
    // Once, and without holding up the start: the timer runs on what could be read.
    if (!climateProblem.isEmpty())
        tellPlayer(QMessageBox::Warning,
                   QCoreApplication::translate("Widget",
                                               "날씨파일[weathercommon.xml]에 오류가 있습니다.\n"
                                               "오류 앞까지 읽은 내용과 기본 날씨로 시작합니다."),
                   climateProblem);
}

void Widget::reloadData()
{
    const bool schedule = reloadSchedule(true);
    const bool weather = reloadWeatherData(true);
    if (schedule && weather)
        tellPlayer(QMessageBox::Information,
                   QCoreApplication::translate("Widget", "데이터를 다시 읽었습니다."),
                   QCoreApplication::translate("Widget",
                                               "Sequence.lua와 weathercommon.xml의 내용을 씁니다."),
                   true);
}

bool Widget::reloadSchedule(bool byHand)
{
    const GameData::Load load = gameData->loadSchedule();
    if (!load.ok) {
        tellPlayer(QMessageBox::Warning,
                   QCoreApplication::translate("Widget",
                                               "설정파일[Sequence.lua]을 다시 읽지 못했습니다.\n"
                                               "고칠 때까지 이전 일정을 그대로 씁니다."),
                   load.reason);
        return false;
    }
    qCDebug(lcSchedule) << "Sequence.lua reloaded";
    if (!byHand)
        tellPlayer(QMessageBox::Information,
                   QCoreApplication::translate("Widget", "Sequence.lua를 다시 읽었습니다."),
                   QString(), true);
    return true;
}

bool Widget::reloadWeatherData(bool byHand)
{
    const GameData::Load load = gameData->reloadClimates();
    if (!load.ok) {
        tellPlayer(QMessageBox::Warning,
                   QCoreApplication::translate(
                       "Widget", "날씨파일[weathercommon.xml]을 다시 읽지 못했습니다.\n"
                                 "고칠 때까지 이전 날씨를 그대로 씁니다."),
                   load.reason);
        return false;
    }
    qCDebug(lcWeather) << "weathercommon.xml reloaded";
    if (!byHand)
        tellPlayer(QMessageBox::Information,
                   QCoreApplication::translate("Widget", "weathercommon.xml을 다시 읽었습니다."),
                   QString(), true);
    return true;
}

void Widget::tellPlayer(QMessageBox::Icon icon, const QString &text, const QString &details,
                        bool onlyInTray)
{
    // The tray's balloon interrupts nothing; without a tray a box that does not block says it,
    // unless it is only a confirmation the player can do without.
    if (QSystemTrayIcon::isSystemTrayAvailable() && trayIcon->isVisible()) {
        MessageBoxes::balloon(
            trayIcon, {icon, this, windowTitle(), text, QMessageBox::Ok, QMessageBox::Ok, details});
        return;
    }
    if (onlyInTray)
        return;
    MessageBoxes::notify({icon, this, QCoreApplication::translate("Widget", "확인"), text,
                          QMessageBox::Ok, QMessageBox::Ok, details});
}
