/*
 * Finds where the X server, over Qt's XCB connection, has a top-level window's client area, and
 * moves the widget when Qt's own geometry disagrees. follow() corrects a window right after a
 * reported move and marks it with a dynamic property. confirm() asks once more for a marked window
 * and drops the mark. Every query goes through clientPosition(), which returns a test function's
 * answer when one is set and is otherwise empty off the xcb platform.
 */
#include "components/windowsystemplace.h"

#include "data/logging.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#if defined(ORVANE_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#endif

namespace WindowSystemPlace
{
namespace
{
std::function<std::optional<QPoint>(const QWidget *)> &answerForTesting()
{
    static std::function<std::optional<QPoint>(const QWidget *)> answer;
    return answer;
}

#if defined(ORVANE_HAVE_XCB)
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

// Translating the window's origin onto the root window gives the client area's corner on screen
// regardless of the window manager's frame; any missing reply ends in no answer.
std::optional<QPoint> askX11(const QWidget *window)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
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
    if (!onRoot || !onRoot->same_screen)
        return std::nullopt;
    const QPoint native(onRoot->dst_x, onRoot->dst_y);
    // Scaled by Qt (QT_SCALE_FACTOR), a screen keeps its corner and shrinks from there.
    const QScreen *screen = window->screen();
    if (!screen || qFuzzyCompare(screen->devicePixelRatio(), 1.0))
        return native;
    const QPoint corner = screen->geometry().topLeft();
    // The native point shrinks toward the screen's corner. For example, ratio 1.5, corner (0, 0)
    // and native (600, 300) give (400, 200).
    return corner + (native - corner) / screen->devicePixelRatio();
}
#endif
} // namespace

std::optional<QPoint> clientPosition(const QWidget *window)
{
    if (answerForTesting())
        return answerForTesting()(window);
#if defined(ORVANE_HAVE_XCB)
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

// Only the difference is applied, so the frame keeps its offset from the client area. Reported (0,
// 0), answered (50, 80) and pos (-2, -20) move the frame to (48, 60).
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

void follow(QWidget *window)
{
    // Child widgets and hidden windows are skipped and left unmarked.
    if (!window || !window->isWindow() || !window->isVisible())
        return;
    takeAnsweredPlace(window);
    window->setProperty(kUnconfirmed, true);
}

bool confirm(QWidget *window)
{
    // An unmarked window is never asked about here; a marked but hidden window loses its mark
    // without being asked.
    if (!window || !window->property(kUnconfirmed).toBool())
        return false;
    window->setProperty(kUnconfirmed, QVariant());
    if (!window->isVisible())
        return false;
    takeAnsweredPlace(window);
    return true;
}

void setClientPositionForTesting(std::function<std::optional<QPoint>(const QWidget *)> answer)
{
    answerForTesting() = std::move(answer);
}

} // namespace WindowSystemPlace
