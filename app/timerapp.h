#pragma once

#include "app/singleinstance.h"
#include "components/globalhotkeys.h"

#include <QObject>
#include <QPointer>

#include <memory>

class DataFileWatcher;
class GameData;
class HotkeySettingsWindow;
class NoticeCenter;
class PlannerWindow;
class QAction;
class QMenu;
class SettingsStore;
class Widget;

// The running timer: the single-instance hand-over, the run's data, the settings, the timer
// window and what lives beside it (the desktop-wide key combinations, the tray's extra items).
class TimerApp : public QObject
{
    Q_OBJECT
  public:
    // `instance`: this run's claim, held until the settings are written, which hands a second
    // start's wish over to the window (none in tests). `hotkeyBackend`: how the platform takes
    // key combinations (tests put a recorder there); null for the platform's own.
    explicit TimerApp(std::unique_ptr<SingleInstance> instance = nullptr,
                      std::unique_ptr<HotkeyBackend> hotkeyBackend = nullptr,
                      QObject *parent = nullptr);
    ~TimerApp() override;

    // False once a start-up check failed; the run then ends without showing anything.
    bool startedOk() const;
    Widget &window() const { return *timerWindow; }
    // Shows the window as at every start.
    void show();
    SettingsStore &settings() const { return *store; }
    GameData &gameData() const { return *data; }
    GlobalHotkeys &hotkeys() const { return *globalHotkeys; }

    // What a key combination does.
    void perform(HotkeyAction action);
    void showHotkeySettings();
    void showPlanner();

  private:
    void wireInstance();
    void buildNoticeCenter();
    // A saved edit of Sequence.lua or weathercommon.xml takes effect without a restart.
    void watchDataFiles();
    void buildTrayItems();
    QMenu *buildLanguageMenu();
    void chooseLanguageItem(const QString &choice);

    // Released last: the next start must not read settings this one has yet to write.
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<GameData> data;
    std::unique_ptr<Widget> timerWindow;
    GlobalHotkeys *globalHotkeys = nullptr;
    DataFileWatcher *dataWatcher = nullptr;
    // The notices of the window's alert step: pop-up, chime, voice, tray tooltip and their
    // settings. Gone before the store, which its settings window writes into.
    std::unique_ptr<NoticeCenter> noticeCenter;
    QPointer<HotkeySettingsWindow> hotkeyWindow;
    // Made when first asked for and kept while the run lasts, hidden when closed.
    std::unique_ptr<PlannerWindow> plannerWindow;
};
