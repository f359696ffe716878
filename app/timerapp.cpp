#include "app/timerapp.h"

#include "app/autostart.h"
#include "app/endsignals.h"
#include "app/singleinstance.h"
#include "app/translations.h"
#include "data/datafiles.h"
#include "data/datafilewatcher.h"
#include "data/datafolders.h"
#include "data/gamedata.h"
#include "data/logging.h"
#include "data/settingsfile.h"
#include "data/settingsstore.h"
#include "ui/hotkeysettingswindow.h"
#include "ui/messageboxes.h"
#include "ui/noticecenter.h"
#include "ui/plannerwindow.h"
#include "ui/widget.h"
#include "weather/regions.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>

TimerApp::TimerApp(std::unique_ptr<SingleInstance> claimed,
                   std::unique_ptr<HotkeyBackend> hotkeyBackend, QObject *parent)
    : QObject(parent), instance(std::move(claimed)),
      store(std::make_unique<SettingsStore>(settingsFilePath(), earlierSettingsFilePath())),
      data(std::make_unique<GameData>())
{
    timerWindow = std::make_unique<Widget>(data.get(), store.get());
    if (!timerWindow->startupOk)
        return;
    buildNoticeCenter();
    wireInstance();
    watchDataFiles();
    connect(timerWindow.get(), &Widget::plannerRequested, this, &TimerApp::showPlanner);
    globalHotkeys = new GlobalHotkeys(
        hotkeyBackend ? std::move(hotkeyBackend) : makePlatformHotkeyBackend(), this);
    for (HotkeyAction action : kHotkeyActions)
        globalHotkeys->assign(action, readHotkey(*store, action));
    // A combination set in the window is kept for the next run; a taken one too, so that it is
    // tried again once the other program lets it go.
    connect(globalHotkeys, &GlobalHotkeys::stateChanged, this, [this](HotkeyAction action) {
        writeHotkey(*store, action, globalHotkeys->sequence(action));
    });
    connect(globalHotkeys, &GlobalHotkeys::triggered, this, &TimerApp::perform);
    buildTrayItems();
}

TimerApp::~TimerApp()
{
    delete hotkeyWindow;
    plannerWindow.reset(); // keeps its size and tab in the settings saved next
    // The window writes its place and choices into the store, which then writes the file once.
    timerWindow.reset();
    noticeCenter.reset();
    store.reset();
}

void TimerApp::buildNoticeCenter()
{
    Widget *window = timerWindow.get();
    noticeCenter = std::make_unique<NoticeCenter>(data.get(), window->weatherModels(),
                                                  regionLabels(), window->noticePopup(),
                                                  window->systemTrayIcon(), store.get());
    NoticeCenter *notices = noticeCenter.get();
    connect(window, &Widget::alertStep, notices, &NoticeCenter::tick);
    connect(window, &Widget::noticeSettingsRequested, notices, &NoticeCenter::showSettingsWindow);
    window->setNextNoticeLine([notices] { return notices->nextNoticeLine(); });
}

void TimerApp::wireInstance()
{
    if (!instance)
        return;
    Widget *window = timerWindow.get();
    SingleInstance *claim = instance.get();
    // Windows may end the process as soon as it has been told the session ends: the choices are
    // written then and there, and the next session's timer must not find this one's lock.
    quitOnSessionEnd(window, [this, window, claim] {
        plannerWindow.reset(); // keeps its size and tab in the settings
        window->saveSettings();
        store->save();
        claim->release();
    });
    connect(claim, &SingleInstance::showRequested, window, [window] { bringToFront(*window); });
}

void TimerApp::watchDataFiles()
{
    dataWatcher = new DataFileWatcher(
        {QFileInfo(locateDataFile(QString::fromLatin1(kSequenceFileName))).absoluteFilePath(),
         QFileInfo(locateDataFile(QString::fromLatin1(kWeatherFileName))).absoluteFilePath()},
        this);
    Widget *window = timerWindow.get();
    connect(dataWatcher, &DataFileWatcher::fileChanged, window, [window](const QString &path) {
        if (QFileInfo(path).fileName() == QLatin1String(kSequenceFileName))
            window->reloadSchedule(false);
        else
            window->reloadWeatherData(false);
    });
}

void TimerApp::show()
{
    timerWindow->show();
    timerWindow->activateWindow();
}

bool TimerApp::startedOk() const
{
    return timerWindow->startupOk;
}

void TimerApp::perform(HotkeyAction action)
{
    switch (action) {
    case HotkeyAction::ToggleWindow:
        timerWindow->toggleShown();
        break;
    case HotkeyAction::ClickThrough:
        timerWindow->setClickThrough(!timerWindow->isClickThrough(), true);
        break;
    case HotkeyAction::Planner:
        showPlanner();
        break;
    case HotkeyAction::SpeakNext:
        noticeCenter->speakNext();
        break;
    }
}

void TimerApp::showHotkeySettings()
{
    if (!hotkeyWindow) {
        hotkeyWindow = new HotkeySettingsWindow(globalHotkeys);
        hotkeyWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    hotkeyWindow->show();
    hotkeyWindow->raise();
    hotkeyWindow->activateWindow();
}

void TimerApp::showPlanner()
{
    if (!plannerWindow) {
        PlannerWindow::Sources sources;
        sources.data = data.get();
        sources.weather = timerWindow->weatherModels();
        // The schedules count by the corrected clock of the window's last tick, so the
        // planner's countdowns read the second the rows show, and the job chosen there.
        Widget *window = timerWindow.get();
        sources.scheduleNow = [window] { return window->scheduleNow(); };
        sources.chosenJob = [window] { return window->chosenJob(); };
        sources.settings = store.get();
        plannerWindow = std::make_unique<PlannerWindow>(std::move(sources));
    }
    plannerWindow->show();
    plannerWindow->raise();
    plannerWindow->activateWindow();
}

void TimerApp::buildTrayItems()
{
    auto *hotkeyItem = new QAction(tr("단축키 설정..."), timerWindow.get());
    hotkeyItem->setObjectName(QStringLiteral("hotkeySettingsAction"));
    connect(hotkeyItem, &QAction::triggered, this, &TimerApp::showHotkeySettings);
    timerWindow->addTrayAction(hotkeyItem);
    timerWindow->addTrayMenu(buildLanguageMenu());
    timerWindow->addTrayAction(makeAutostartItem(timerWindow.get()));
}

QMenu *TimerApp::buildLanguageMenu()
{
    // Named in both languages: a player who cannot read the one shown still finds it.
    auto *menu = new QMenu(QStringLiteral("언어 / Language"), timerWindow.get());
    menu->setObjectName(QStringLiteral("languageMenu"));
    auto *group = new QActionGroup(menu);
    const QString stored = store->value(kLanguageSetting);
    const std::pair<const char *, QString> choices[] = {
        {"system", tr("시스템")},
        {"ko", QStringLiteral("한국어")},
        {"en", QStringLiteral("English")},
    };
    for (const auto &[choice, text] : choices) {
        QAction *item = menu->addAction(text);
        item->setObjectName(QStringLiteral("language_%1").arg(QLatin1String(choice)));
        item->setCheckable(true);
        item->setChecked(stored == QLatin1String(choice));
        group->addAction(item);
        const QString value = QString::fromLatin1(choice);
        connect(item, &QAction::triggered, this, [this, value] { chooseLanguageItem(value); });
    }
    // A stored value that is none of the three follows the system, and shows so.
    if (!group->checkedAction())
        group->actions().constFirst()->setChecked(true);
    return menu;
}

void TimerApp::chooseLanguageItem(const QString &choice)
{
    if (store->value(kLanguageSetting) == choice)
        return;
    store->setValue(kLanguageSetting, choice);
    MessageBoxes::Request told{QMessageBox::Information, timerWindow.get(), tr("Orvane 타이머"),
                               tr("언어 설정은 다음에 시작할 때부터 적용됩니다.")};
    told.balloonMs = 3000;
    told.modal = false;
    if (QSystemTrayIcon *tray = timerWindow->systemTrayIcon(); tray && tray->isVisible())
        MessageBoxes::balloon(tray, told);
    else
        MessageBoxes::notify(told);
}
