// The data side of the timer window: watching Sequence.lua and weathercommon.xml, reloading a
// saved edit without a restart, and telling the player, without blocking, why an edit was not
// taken.
#include "ui/noticecenter.h"
#include "ui/widget.h"

#include "components/orvaneweather.h"
#include "data/climatefile.h"
#include "data/datafiles.h"
#include "data/datafilewatcher.h"
#include "data/datafolders.h"
#include "data/logging.h"
#include "data/sequenceloader.h"
#include "ui/messageboxes.h"
#include "weather/weatherwidget.h"

#include <QComboBox>
#include <QFileInfo>

namespace
{

// Where the climate file stopped being readable, for the player.
QString climateErrorText(const ClimateIssue &issue)
{
    return QStringLiteral(
               "%1번째 줄 %2번째 칸: %3\n그 자리나 그 앞의 태그가 닫혔는지, 따옴표가 빠지지 "
               "않았는지 확인하세요.")
        .arg(issue.line)
        .arg(issue.column)
        .arg(issue.reason);
}

} // namespace

void Widget::loadClimates()
{
    // Read here rather than by the first model, so that the player can be told what broke.
    const ClimateParse parse =
        readClimateFile(locateDataFile(QString::fromLatin1(kWeatherFileName)));
    COrvaneWeather::useClimates(parse.climates);
    if (parse.error)
        climateProblem = climateErrorText(*parse.error);
}

void Widget::watchDataFiles()
{
    // Once, and without holding up the start: the timer runs on what could be read.
    if (!climateProblem.isEmpty())
        tellPlayer(QMessageBox::Warning,
                   QStringLiteral("날씨파일[weathercommon.xml]에 오류가 있습니다.\n"
                                  "오류 앞까지 읽은 내용과 기본 날씨로 시작합니다."),
                   climateProblem);

    dataWatcher = new DataFileWatcher(
        {QFileInfo(locateDataFile(QString::fromLatin1(kSequenceFileName))).absoluteFilePath(),
         QFileInfo(locateDataFile(QString::fromLatin1(kWeatherFileName))).absoluteFilePath()},
        this);
    connect(dataWatcher, &DataFileWatcher::fileChanged, this, [this](const QString &path) {
        if (QFileInfo(path).fileName() == QLatin1String(kSequenceFileName))
            reloadSchedule(false);
        else
            reloadWeatherData(false);
    });
}

void Widget::reloadData()
{
    const bool schedule = reloadSchedule(true);
    const bool weather = reloadWeatherData(true);
    if (schedule && weather)
        tellPlayer(QMessageBox::Information, QStringLiteral("데이터를 다시 읽었습니다."),
                   QStringLiteral("Sequence.lua와 weathercommon.xml의 내용을 씁니다."), true);
}

bool Widget::reloadSchedule(bool byHand)
{
    ScheduleTables fresh;
    QString reason;
    const QString path = locateDataFile(QString::fromLatin1(kSequenceFileName));
    const SequenceFailure failure = loadSequenceFile(path, fresh, &reason);
    if (failure != SequenceFailure::None) {
        if (!QFileInfo::exists(path))
            reason = missingDataFileReason();
        tellPlayer(QMessageBox::Warning,
                   QStringLiteral("설정파일[Sequence.lua]을 다시 읽지 못했습니다.\n"
                                  "고칠 때까지 이전 일정을 그대로 씁니다."),
                   reason);
        return false;
    }

    // The chosen job stays chosen while a job of that name is still on the board.
    const QString chosenJob = jobCombo->currentText();
    tables = std::move(fresh);
    jobCombo->clear();
    for (const ArbeitEntry &job : std::as_const(tables.arbeitSequence))
        jobCombo->addItem(job.name);
    jobCombo->setCurrentIndex(std::max(0, jobCombo->findText(chosenJob)));
    noticeCenter->dataReloaded();
    qCDebug(lcSchedule) << "Sequence.lua reloaded";
    if (!byHand)
        tellPlayer(QMessageBox::Information, QStringLiteral("Sequence.lua를 다시 읽었습니다."),
                   QString(), true);
    return true;
}

bool Widget::reloadWeatherData(bool byHand)
{
    const QString path = locateDataFile(QString::fromLatin1(kWeatherFileName));
    const QString failed = QStringLiteral("날씨파일[weathercommon.xml]을 다시 읽지 못했습니다.\n"
                                          "고칠 때까지 이전 날씨를 그대로 씁니다.");
    if (!QFileInfo(path).isFile()) {
        tellPlayer(QMessageBox::Warning, failed, missingDataFileReason());
        return false;
    }
    const ClimateParse parse = readClimateFile(path);
    if (parse.error) {
        qCWarning(lcWeather) << "weathercommon.xml not taken: the climates in use are kept";
        tellPlayer(QMessageBox::Warning, failed, climateErrorText(*parse.error));
        return false;
    }
    COrvaneWeather::useClimates(parse.climates);
    delete weatherModel;
    weatherModel = new COrvaneWeather(weatherRegionId);
    weatherWindow->reloadModels();
    noticeCenter->dataReloaded();
    qCDebug(lcWeather) << "weathercommon.xml reloaded";
    if (!byHand)
        tellPlayer(QMessageBox::Information, QStringLiteral("weathercommon.xml을 다시 읽었습니다."),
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
    MessageBoxes::notify(
        {icon, this, QStringLiteral("확인"), text, QMessageBox::Ok, QMessageBox::Ok, details});
}
