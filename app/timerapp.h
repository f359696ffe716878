#pragma once

#include "app/singleinstance.h"
#include "components/globalhotkeys.h"

#include <QObject>
#include <QPointer>

#include <memory>

class GameData;
class HotkeySettingsWindow;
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
    GlobalHotkeys &hotkeys() const { return *globalHotkeys; }

    // What a key combination does.
    void perform(HotkeyAction action);
    void showHotkeySettings();

  private:
    void wireInstance();
    void buildTrayItems();
    QMenu *buildLanguageMenu();
    void chooseLanguageItem(const QString &choice);

    // Released last: the next start must not read settings this one has yet to write.
    std::unique_ptr<SingleInstance> instance;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<GameData> data;
    std::unique_ptr<Widget> timerWindow;
    GlobalHotkeys *globalHotkeys = nullptr;
    QPointer<HotkeySettingsWindow> hotkeyWindow;
};
