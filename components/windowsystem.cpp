/*
 * Asks the X server, over the XCB connection Qt already holds, where a top-level window's client
 * area stands. When Qt's own geometry disagrees, it moves the widget there. It also adds the
 * skip-taskbar and skip-pager states to a window's _NET_WM_STATE. follow() corrects a window at
 * once and marks it with a dynamic property, so that a later confirm() asks exactly once more and
 * clears the mark. Both reach the server only through clientPosition(), which returns a test
 * function's answer instead whenever one is set.
 */
#include "components/windowsystem.h"

#include "data/logging.h"

#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#if defined(ORVANE_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace WindowSystem
{
namespace
{
std::function<std::optional<QPoint>(const QWidget *)> &answerForTesting()
{
    // While this holds a function, clientPosition() returns that function's answer and the X
    // server is not asked at all.
    static std::function<std::optional<QPoint>(const QWidget *)> answer;
    return answer;
}

#if defined(ORVANE_HAVE_XCB)
// xcb hands each reply over as malloc'd memory for the caller to free(); this deleter lets
// unique_ptr release it on every return path.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

// Makes two round trips. query_tree finds the root window, then translate_coordinates maps the
// window's own (0, 0) onto that root. This gives the client area's corner on screen, whatever
// frame the window manager has put around it.
std::optional<QPoint> askX11(const QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // internalWinId() is 0 until the native window exists, and unlike winId() it does not create
    // one, so a window not made yet gets no answer.
    if (!x11 || !x11->connection() || !window->internalWinId())
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->internalWinId());
    const std::unique_ptr<xcb_query_tree_reply_t, FreeReply> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!tree)
        return std::nullopt;
    const std::unique_ptr<xcb_translate_coordinates_reply_t, FreeReply> onRoot(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, tree->root, 0, 0), nullptr));
    // same_screen false means the window and the root are on different screens, so the translated
    // point would mean nothing.
    if (!onRoot || !onRoot->same_screen)
        return std::nullopt;
    const QPoint native(onRoot->dst_x, onRoot->dst_y);
    // Scaled by Qt (QT_SCALE_FACTOR), a screen keeps its corner and shrinks from there.
    const QScreen *screen = window->screen();
    if (!screen || qFuzzyCompare(screen->devicePixelRatio(), 1.0))
        return native;
    const QPoint corner = screen->geometry().topLeft();
    // For example, with a ratio of 2 and a screen corner of (1920, 0), a native (2920, 400) gives
    // (1920, 0) + (1000, 400) / 2 = (2420, 200).
    return corner + (native - corner) / screen->devicePixelRatio();
}
#endif
} // namespace

std::optional<QPoint> clientPosition(const QWidget *window)
{
    if (answerForTesting())
        return answerForTesting()(window);
#if defined(ORVANE_HAVE_XCB)
    // Only the xcb platform plugin has an X connection, so under any other platform the answer is
    // empty even in an XCB build.
    if (window && QGuiApplication::platformName() == QLatin1String("xcb"))
        return askX11(window);
#else
    Q_UNUSED(window)
#endif
    return std::nullopt;
}

namespace
{
// Set on a window whose last reported move is to be asked for again.
constexpr char kUnconfirmed[] = "orvaneUnconfirmedPlace";

// An empty answer, or one that agrees with Qt, leaves the window alone. Example: reported (0, 0)
// with the frame at (-4, -24) and an answer of (300, 200) moves the frame to (296, 176).
void takeAnsweredPlace(QWidget *window)
{
    const std::optional<QPoint> answered = clientPosition(window);
    const QPoint reported = window->geometry().topLeft();
    if (!answered || *answered == reported)
        return;
    qCDebug(lcWindows) << window->metaObject()->className() << "was reported at" << reported
                       << "while the window system has it at" << *answered
                       << "- its place is taken from the window system";
    // pos() is the frame's corner, the answer the client area's: the frame moves by as much.
    window->move(window->pos() + (*answered - reported));
}
} // namespace

// Hidden and child widgets are neither corrected nor marked, so a later confirm() returns false
// for them. The mark is set even when this call already moved the window.
void follow(QWidget *window)
{
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    takeAnsweredPlace(window);
    window->setProperty(kUnconfirmed, true);
}

bool confirm(QWidget *window)
{
    if (!window || !window->property(kUnconfirmed).toBool())
        return false;
    // The mark is dropped before the visibility check, so a window hidden meanwhile is not asked
    // about again until follow() marks it anew.
    window->setProperty(kUnconfirmed, QVariant());
    if (!window->isVisible())
        return false;
    takeAnsweredPlace(window);
    return true;
}

// winId() creates the native window if need be, so this works before the first show. The states
// already on the window are read, the skip states are added and the whole list is written back, so
// no state already set is lost.
void keepOffTaskBar(QWidget *window)
{
#if defined(ORVANE_HAVE_XCB)
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    // Interns the atom even if the server lacks it (only_if_exists false); a failed request gives
    // XCB_ATOM_NONE, which is then not written.
    const auto atom = [connection](const char *name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name),
            nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t state = atom("_NET_WM_STATE");
    QList<xcb_atom_t> states;
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> current(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, id, state, XCB_ATOM_ATOM, 0, 64), nullptr));
    // Only a list of 32-bit atoms is taken; a missing property or one of another type leaves the
    // list empty, and then the skip states are all that is written.
    if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(current.get()));
        states = QList<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(current.get()) /
                                                      int(sizeof(xcb_atom_t)));
    }
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t skip = atom(name);
        // Skipping atoms already present keeps the list from growing when this runs on every show.
        if (skip != XCB_ATOM_NONE && !states.contains(skip))
            states.append(skip);
    }
    // Qt writes the states it knows of (stay on top and the like) when it maps the window and
    // keeps the others it finds.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        uint32_t(states.size()), states.constData());
    // Sends the request now rather than at Qt's next flush; no reply is awaited.
    xcb_flush(connection);
#else
    Q_UNUSED(window)
#endif
}

void setClientPositionForTesting(std::function<std::optional<QPoint>(const QWidget *)> answer)
{
    answerForTesting() = std::move(answer);
}

} // namespace WindowSystem
