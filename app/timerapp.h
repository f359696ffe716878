#pragma once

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

// The running timer: the run's data, the settings, the timer window and what lives beside it
// (the desktop-wide key combinations, the tray's extra items). Made once the single-instance
// check let this start go on.
class TimerApp : public QObject
{
    Q_OBJECT
  public:
    // `hotkeyBackend`: how the platform takes key combinations (tests put a recorder there);
    // null for the platform's own.
    explicit TimerApp(std::unique_ptr<HotkeyBackend> hotkeyBackend = nullptr,
                      QObject *parent = nullptr);
    ~TimerApp() override;

    // False once a start-up check failed; the run then ends without showing anything.
    bool startedOk() const;
    Widget &window() const { return *timerWindow; }
    SettingsStore &settings() const { return *store; }
    GlobalHotkeys &hotkeys() const { return *globalHotkeys; }

    // What a key combination does.
    void perform(HotkeyAction action);
    void showHotkeySettings();

  private:
    void buildTrayItems();
    QMenu *buildLanguageMenu();
    void chooseLanguageItem(const QString &choice);

    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<GameData> data;
    std::unique_ptr<Widget> timerWindow;
    GlobalHotkeys *globalHotkeys = nullptr;
    QPointer<HotkeySettingsWindow> hotkeyWindow;
};
