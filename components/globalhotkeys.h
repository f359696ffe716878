#pragma once

#include "data/settingkey.h"

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <array>
#include <functional>
#include <memory>

class SettingsStore;

// What a key combination can do from anywhere, even while a full-screen game has the focus.
enum class HotkeyAction {
    ToggleWindow, // show or hide the timer, as the tray item does
    ClickThrough, // let clicks pass through the timer, or stop them
    Planner,      // open the planner
    SpeakNext,    // say the next coming event aloud
};

inline constexpr std::array<HotkeyAction, 4> kHotkeyActions{
    HotkeyAction::ToggleWindow, HotkeyAction::ClickThrough, HotkeyAction::Planner,
    HotkeyAction::SpeakNext};

// Where an action's combination is kept, in Qt's portable text ("hotkeys/toggleWindow" =
// "Ctrl+Alt+O"); an empty text means none, an absent key the default.
const StringSetting &hotkeySetting(HotkeyAction action);

// The stored combination of `action`: its default when none was ever stored, an empty sequence
// for none. A text that is no single key combination reads as none (logged).
QKeySequence readHotkey(const SettingsStore &settings, HotkeyAction action);
void writeHotkey(SettingsStore &settings, HotkeyAction action, const QKeySequence &sequence);

// How the platform takes one key combination for the whole desktop. Each platform has its own
// (the X server's key grab, the system's hot-key registration); tests put a recorder in its place.
class HotkeyBackend
{
  public:
    enum class Grab {
        Done,
        Taken,       // another program holds the combination
        Unsupported, // this key cannot be taken here
    };

    virtual ~HotkeyBackend() = default;
    // False where the desktop offers no global keys at all (a Wayland session, no display).
    virtual bool available() const = 0;
    virtual Grab grab(int id, QKeyCombination combination) = 0;
    virtual void release(int id) = 0;

    // Called with the id of a grabbed combination each time it is pressed.
    std::function<void(int id)> pressed;
};

// The back-end for the platform the application runs on; one that is never available where the
// platform has none.
std::unique_ptr<HotkeyBackend> makePlatformHotkeyBackend();

// Whether a combination may be taken for the whole desktop: it needs Ctrl, Alt or the logo key,
// except the function keys and Pause, which nobody types into a text.
bool isDesktopCombination(QKeyCombination combination);

// The player's four key combinations, each held for the whole desktop while it is set, and what
// became of each: a combination another program holds is reported, never silently lost.
class GlobalHotkeys : public QObject
{
    Q_OBJECT
  public:
    enum class State {
        None,        // no combination set
        Active,      // pressing it anywhere triggers the action
        Taken,       // another program holds it
        Unsupported, // the key cannot be taken on this platform
        Unavailable, // this desktop has no global keys
        Bare,        // a plain key, which would stop the player typing it anywhere
    };
    Q_ENUM(State)

    explicit GlobalHotkeys(std::unique_ptr<HotkeyBackend> backend, QObject *parent = nullptr);
    ~GlobalHotkeys() override;

    bool available() const;
    // Takes `sequence` (its first combination) for `action`, releasing what the action held; an
    // empty sequence only releases.
    State assign(HotkeyAction action, const QKeySequence &sequence);
    QKeySequence sequence(HotkeyAction action) const;
    State state(HotkeyAction action) const;

  Q_SIGNALS:
    void triggered(HotkeyAction action);
    void stateChanged(HotkeyAction action);

  private:
    struct Slot {
        QKeySequence sequence;
        State state = State::None;
    };
    std::unique_ptr<HotkeyBackend> backend;
    std::array<Slot, kHotkeyActions.size()> held;
};
