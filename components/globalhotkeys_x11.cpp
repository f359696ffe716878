/*
 * Grabs Qt key combinations on the X11 root window through XCB and reports their presses. grab()
 * turns the key into a keysym, then into the first keycode the server's keyboard map gives it, and
 * grabs that with the modifiers under each of the four Caps Lock and Num Lock states, keeping one
 * Held entry per successful combination. The native event filter installed at construction
 * compares each key press with those entries after dropping the lock bits, so stored modifiers
 * never include them. release() ungrabs all four states for every entry of an id.
 */
#include "components/globalhotkeys.h"

#include <memory>

#if defined(ORVANE_HAVE_XCB)

#include "data/logging.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QList>

#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

namespace
{
// The X key symbol of a key Qt names, for the keys a desktop-wide combination may end in.
xcb_keysym_t keysymOf(Qt::Key key)
{
    // Letters map to the lower-case keysym, whose value equals the ASCII character: Qt::Key_C
    // gives 'c'. Anything unmatched gives 0, which keycodeOf passes on as keycode 0.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return xcb_keysym_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return xcb_keysym_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return xcb_keysym_t(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space:
        return 0x0020;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Pause:
        return 0xff13;
    default:
        return 0;
    }
}

uint16_t modifiersOf(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Lock and Mod2 (the Num Lock bit in kLockStates) are left out, so the filter can strip them from
// a press's state before comparing.
constexpr uint16_t kCombinationMask =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// A combination must work whatever Caps Lock and Num Lock say, so each is grabbed four times.
constexpr uint16_t kLockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

class X11HotkeyBackend : public HotkeyBackend, public QAbstractNativeEventFilter
{
  public:
    explicit X11HotkeyBackend(xcb_connection_t *connection) : connection(connection)
    {
        // All grabs go on the first screen's root window.
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11HotkeyBackend() override
    {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        const QList<Held> all = held;
        for (const Held &one : all)
            release(one.id);
    }

    bool available() const override { return true; }

    Grab grab(int id, QKeyCombination combination) override
    {
        const xcb_keycode_t code = keycodeOf(keysymOf(combination.key()));
        if (code == 0)
            return Grab::Unsupported;
        const uint16_t modifiers = modifiersOf(combination.keyboardModifiers());
        bool taken = false;
        int grabbed = 0;
        // Each grab is checked at once, which waits for the server's answer; counting successes in
        // grabbed lets a failure undo exactly the grabs made so far.
        for (uint16_t locks : kLockStates) {
            const xcb_void_cookie_t cookie =
                xcb_grab_key_checked(connection, 1, root, modifiers | locks, code,
                                     XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
                taken = true;
                std::free(error);
                break;
            }
            ++grabbed;
        }
        // Any error from a checked grab ends here and counts as Taken. The ungrabs are unchecked
        // requests, so the flush sends them now instead of leaving them buffered.
        if (taken) {
            for (int i = 0; i < grabbed; ++i)
                xcb_ungrab_key(connection, code, root, modifiers | kLockStates[i]);
            xcb_flush(connection);
            return Grab::Taken;
        }
        held.append({id, code, modifiers});
        return Grab::Done;
    }

    void release(int id) override
    {
        // Runs backward so removeAt(i) does not shift an unvisited entry into i; every entry with
        // this id goes, and an unknown id only flushes.
        for (qsizetype i = held.size() - 1; i >= 0; --i) {
            if (held.at(i).id != id)
                continue;
            for (uint16_t locks : kLockStates)
                xcb_ungrab_key(connection, held.at(i).code, root, held.at(i).modifiers | locks);
            held.removeAt(i);
        }
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The mask clears the top bit, which X sets on events sent by another client, so such
        // presses match too.
        if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
            return false;
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        // Ctrl+Alt+T with Num Lock on arrives as Control | Mod1 | Mod2 and is masked to Control |
        // Mod1, equal to the stored Held modifiers.
        const uint16_t modifiers = press->state & kCombinationMask;
        for (const Held &one : std::as_const(held)) {
            if (one.code == press->detail && one.modifiers == modifiers) {
                if (pressed)
                    pressed(one.id);
                return true;
            }
        }
        return false;
    }

  private:
    struct Held {
        int id;
        xcb_keycode_t code;
        uint16_t modifiers;
    };

    // The first key code the keyboard map gives `keysym` in any column; 0 for none.
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) const
    {
        // A keysym of 0 means keysymOf had no mapping; no request is sent.
        if (keysym == 0)
            return 0;
        const xcb_setup_t *setup = xcb_get_setup(connection);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, count), nullptr);
        if (!reply)
            return 0;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        // The reply holds perCode keysyms per keycode, row after row from min_keycode, so the row
        // is i / perCode: with 4 per code, a match at i = 42 gives min_keycode + 10. The loop
        // stops at the first match.
        for (int i = 0; i < count * perCode && found == 0; ++i)
            if (symbols[i] == keysym)
                found = xcb_keycode_t(setup->min_keycode + i / perCode);
        // XCB replies are malloc'd and belong to the caller.
        std::free(reply);
        return found;
    }

    xcb_connection_t *connection;
    xcb_window_t root = 0;
    QList<Held> held;
};
} // namespace

std::unique_ptr<HotkeyBackend> makeX11HotkeyBackend()
{
    // Without an X11 native interface or connection the program is not on X11, and the caller gets
    // no back-end.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::make_unique<X11HotkeyBackend>(x11->connection());
}

#else

std::unique_ptr<HotkeyBackend> makeX11HotkeyBackend()
{
    return nullptr;
}

#endif
