/*
 * Turns Qt key combinations into desktop-wide Windows hot keys and reports their presses. grab()
 * maps the key and modifiers to Win32 codes, registers them under kIdBase plus the caller's id,
 * and records the id in held. The native event filter installed at construction matches WM_HOTKEY
 * messages against held and hands the caller's id to pressed. release() and the destructor
 * unregister only ids that held still contains, so releasing an unknown id does nothing.
 */
#include "components/globalhotkeys.h"

#include <memory>

#ifdef Q_OS_WIN

#include "data/logging.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSet>

#include <windows.h>

namespace
{
// Ids of our own: RegisterHotKey wants 0x0000-0xBFFF for a program.
constexpr int kIdBase = 0x0b10;

// Letters and digits map by offset because Windows' virtual-key codes for them are the upper-case
// ASCII codes: Qt::Key_C gives 'A' + 2, that is 'C'. Keys outside these ranges and the switch give
// 0, which grab() reports as Unsupported.
UINT virtualKeyOf(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return UINT('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return UINT('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return UINT(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Pause:
        return VK_PAUSE;
    default:
        return 0;
    }
}

UINT modifiersOf(Qt::KeyboardModifiers modifiers)
{
    // MOD_NOREPEAT keeps a held-down combination from sending WM_HOTKEY again with each
    // auto-repeat.
    UINT mask = MOD_NOREPEAT;
    if (modifiers & Qt::ShiftModifier)
        mask |= MOD_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= MOD_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= MOD_ALT;
    if (modifiers & Qt::MetaModifier)
        mask |= MOD_WIN;
    return mask;
}

// Registered for the thread, not a window: WM_HOTKEY then comes through the thread's queue,
// which Qt's event dispatcher shows every native filter.
class WindowsHotkeyBackend : public HotkeyBackend, public QAbstractNativeEventFilter
{
  public:
    WindowsHotkeyBackend() { QCoreApplication::instance()->installNativeEventFilter(this); }

    ~WindowsHotkeyBackend() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        // Iterates a copy because release() removes from held.
        const QSet<int> all = held;
        for (int id : all)
            release(id);
    }

    bool available() const override { return true; }

    Grab grab(int id, QKeyCombination combination) override
    {
        const UINT key = virtualKeyOf(combination.key());
        if (key == 0)
            return Grab::Unsupported;
        // Ctrl+Shift+C goes in as MOD_NOREPEAT | MOD_SHIFT | MOD_CONTROL with the key 'C'; the id
        // is only recorded once registration succeeds.
        if (RegisterHotKey(nullptr, kIdBase + id, modifiersOf(combination.keyboardModifiers()),
                           key)) {
            held.insert(id);
            return Grab::Done;
        }
        const DWORD error = GetLastError();
        // Another program already holds this combination; every other failure counts as
        // Unsupported and is logged.
        if (error == ERROR_HOTKEY_ALREADY_REGISTERED)
            return Grab::Taken;
        qCInfo(lcHotkeys) << "RegisterHotKey refused with error" << error;
        return Grab::Unsupported;
    }

    void release(int id) override
    {
        if (held.remove(id))
            UnregisterHotKey(nullptr, kIdBase + id);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "windows_dispatcher_MSG" && eventType != "windows_generic_MSG")
            return false;
        const MSG *msg = static_cast<const MSG *>(message);
        if (msg->message != WM_HOTKEY)
            return false;
        // Ids not in held pass through unconsumed; a handled hot key returns true so no other
        // filter sees the message.
        const int id = int(msg->wParam) - kIdBase;
        if (!held.contains(id))
            return false;
        if (pressed)
            pressed(id);
        return true;
    }

  private:
    QSet<int> held;
};
} // namespace

std::unique_ptr<HotkeyBackend> makeWindowsHotkeyBackend()
{
    return std::make_unique<WindowsHotkeyBackend>();
}

#else

std::unique_ptr<HotkeyBackend> makeWindowsHotkeyBackend()
{
    return nullptr;
}

#endif
