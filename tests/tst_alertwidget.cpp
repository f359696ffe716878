#include "ui/alertwidget.h"

#include "app/application.h"
#include "components/paintershadowtext.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace
{

// Set up the way the main window does at start; the first notice shows the pop-up.
void prepare(AlertWidget &popup)
{
    popup.shadowRadius = 7.0;
    popup.fitToText();
    popup.renderText();
    popup.textColor = Qt::white;
    popup.shadowColor = QColor(0, 0, 0, 192);
    popup.renderText();
}

// Delivers the expiry of the pop-up's running timer: the end of the hold or one fade step.
void expire(AlertWidget &popup)
{
    QTimerEvent event(popup.alertTimerId());
    QCoreApplication::sendEvent(&popup, &event);
}

QImage labelPicture(const AlertWidget &popup)
{
    return popup.label()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

bool fullyTransparent(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

QtMessageHandler forwardMessage = nullptr;

// The headless platform cannot make windows translucent and says so at every fade step; the
// opacity the pop-up asks for is still recorded and checked.
void dropOpacityWarning(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.contains(QLatin1String("does not support setting window opacity")))
        forwardMessage(type, context, text);
}

QRect availableArea(const AlertWidget &popup)
{
    QScreen *screen = QGuiApplication::screenAt(popup.pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

} // namespace

class TestAlertWidget : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        forwardMessage = qInstallMessageHandler(dropOpacityWarning);
        // The fonts the program starts with, so that text is measured as the player sees it.
        prepareApplication(*qApp);
    }
    void cleanupTestCase() { qInstallMessageHandler(forwardMessage); }
    void geometry_data();
    void geometry();
    void idleAtStart();
    void fadeSequence();
    void secondNoticeDuringFade();
    void foreignTimerIsIgnored();
    void placedOnItsScreen_data();
    void placedOnItsScreen();
    void rendersTextWithShadow();
    void screenReaderHearsTheNotice();
    void noticesDueTogetherAreStacked();
    void stackWrapsInsideANarrowArea_data();
    void stackWrapsInsideANarrowArea();
    void longNoticeStaysOnTheScreen();
    void windowKind_data();
    void windowKind();
    void shownAgainAfterMinimised();
    void neverTakesFocus();
    void doesNotKeepProgramRunning();
};

void TestAlertWidget::geometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("empty text") << QRect(0, 0, 1920, 1040) << QSize(0, 0) << 7.0
                                << QRect(960, 520, 14, 14);
    QTest::newRow("one line") << QRect(0, 0, 1920, 1040) << QSize(301, 40) << 7.0
                              << QRect(810, 480, 315, 54);
    QTest::newRow("odd sizes truncate")
        << QRect(0, 0, 1365, 767) << QSize(101, 31) << 7.0 << QRect(632, 352, 115, 45);
    QTest::newRow("fractional margin")
        << QRect(0, 0, 800, 600) << QSize(100, 30) << 2.75 << QRect(350, 270, 105, 35);
    QTest::newRow("text wider than the screen")
        << QRect(0, 0, 800, 600) << QSize(1000, 30) << 7.0 << QRect(-100, 270, 1014, 44);
    QTest::newRow("task bar on top")
        << QRect(0, 40, 1920, 1040) << QSize(301, 40) << 7.0 << QRect(810, 520, 315, 54);
    QTest::newRow("task bar on the left")
        << QRect(60, 0, 1860, 1080) << QSize(301, 40) << 7.0 << QRect(840, 500, 315, 54);
    QTest::newRow("screen right of another")
        << QRect(1280, 0, 1920, 1040) << QSize(301, 40) << 7.0 << QRect(2090, 480, 315, 54);
    QTest::newRow("screen left of the primary")
        << QRect(-1280, 0, 1280, 1024) << QSize(301, 40) << 7.0 << QRect(-790, 472, 315, 54);
    // A stack taller than half the area is moved down, never cut at the top.
    QTest::newRow("tall stack") << QRect(0, 0, 800, 600) << QSize(500, 400) << 7.0
                                << QRect(150, 0, 514, 414);
    QTest::newRow("tall stack under a task bar on top")
        << QRect(0, 40, 800, 560) << QSize(500, 400) << 7.0 << QRect(150, 40, 514, 414);
    // As wide as the area: the shadow's margin would stick out on the right.
    QTest::newRow("nearly as wide as the area")
        << QRect(0, 0, 800, 600) << QSize(780, 30) << 7.0 << QRect(6, 270, 794, 44);
}

void TestAlertWidget::geometry()
{
    QFETCH(QRect, available);
    QFETCH(QSize, text);
    QFETCH(double, radius);
    QFETCH(QRect, expected);
    QCOMPARE(alertGeometry(available, text, radius), expected);
}

void TestAlertWidget::idleAtStart()
{
    AlertWidget popup;
    prepare(popup);
    QCOMPARE(popup.alphaLevel(), 0);
    QVERIFY(!popup.isTimerRunning());
    QCOMPARE(popup.size(), QSize(14, 14));
    const QImage picture = labelPicture(popup);
    QCOMPARE(picture.size(), popup.size());
    QVERIFY(fullyTransparent(picture));
}

void TestAlertWidget::fadeSequence()
{
    AlertWidget popup;
    prepare(popup);
    QVERIFY(!popup.isVisible()); // nothing to show yet: no window is made
    popup.showAlert(QStringLiteral("변신시간 30분 전입니다."));
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.alphaLevel(), 255);
    QCOMPARE(popup.windowOpacity(), 1.0);
    QVERIFY(popup.isTimerRunning());
    QVERIFY(!popup.isFading());
    QVERIFY(!fullyTransparent(labelPicture(popup)));

    expire(popup); // the hold is over; the fade begins at full opacity
    QVERIFY(popup.isFading());
    QVERIFY(popup.isTimerRunning());
    QCOMPARE(popup.alphaLevel(), 255);
    QCOMPARE(popup.windowOpacity(), 1.0);

    double lastOpacity = popup.windowOpacity();
    for (int expected = 230; expected > 0; expected -= 25) {
        expire(popup);
        QCOMPARE(popup.alphaLevel(), expected);
        QVERIFY(popup.isFading());
        const double opacity = popup.windowOpacity();
        QVERIFY2(qAbs(opacity - expected / 255.0) <= 1.0 / 255.0,
                 qPrintable(QString::number(opacity)));
        QVERIFY(opacity <= lastOpacity);
        lastOpacity = opacity;
    }
    QCOMPARE(popup.alphaLevel(), 5);

    expire(popup); // the eleventh step ends the notice
    QCOMPARE(popup.alphaLevel(), 0);
    QCOMPARE(popup.windowOpacity(), 0.0);
    QVERIFY(!popup.isFading());
    QVERIFY(!popup.isTimerRunning());
    // It stays shown, only transparent, where the system can make it so.
    QCOMPARE(popup.isVisible(), !alertWindowKind(QGuiApplication::platformName()).hiddenWhenIdle);
    const QImage picture = labelPicture(popup);
    QCOMPARE(picture.size(), popup.size());
    QVERIFY(fullyTransparent(picture));
}

void TestAlertWidget::secondNoticeDuringFade()
{
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(QStringLiteral("첫 알림"));
    expire(popup);
    expire(popup);
    expire(popup);
    QCOMPARE(popup.alphaLevel(), 205);

    popup.showAlert(QStringLiteral("빵집 아르바이트가 시작되었습니다."));
    QCOMPARE(popup.text(), QStringLiteral("빵집 아르바이트가 시작되었습니다."));
    QCOMPARE(popup.alphaLevel(), 255);
    QCOMPARE(popup.windowOpacity(), 1.0);
    QVERIFY(!popup.isFading());
    QVERIFY(popup.isTimerRunning());

    expire(popup); // a whole new hold had to end first
    QCOMPARE(popup.alphaLevel(), 255);
    QVERIFY(popup.isFading());
    expire(popup);
    QCOMPARE(popup.alphaLevel(), 230);
}

void TestAlertWidget::foreignTimerIsIgnored()
{
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(QStringLiteral("변신시간 10분 전입니다."));
    QTimerEvent stray(popup.alertTimerId() + 1000);
    QCoreApplication::sendEvent(&popup, &stray);
    QVERIFY(!popup.isFading());
    QCOMPARE(popup.alphaLevel(), 255);
}

void TestAlertWidget::placedOnItsScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << QStringLiteral("변신시간 30분 전입니다.") << 1;
    // Two notices joined by a line break are two lines.
    QTest::newRow("two notices")
        << QStringLiteral("변신시간 30분 전입니다.\n여관 아르바이트가 시작되었습니다.") << 2;
}

void TestAlertWidget::placedOnItsScreen()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(text);
    const QFontMetrics metrics(popup.font());
    const QRect available = availableArea(popup);
    const int flags = alertTextFlags(metrics, text, available.width() - 14);
    const QSize measured = alertTextSize(metrics, text, flags, available.width() - 14);
    if (lines == 1) // a single notice is measured as ever
        QCOMPARE(measured, metrics.boundingRect(text).size());
    QVERIFY(measured.height() >= lines * metrics.height());
    QVERIFY(measured.height() < (lines + 1) * metrics.lineSpacing());
    QCOMPARE(popup.geometry(), alertGeometry(available, measured, 7.0));
    QCOMPARE(labelPicture(popup).size(), popup.size());
}

void TestAlertWidget::rendersTextWithShadow()
{
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(QStringLiteral("대장간 아르바이트가 시작되었습니다."));
    const QImage picture = labelPicture(popup);
    QCOMPARE(picture.size(), popup.size());
    int letters = 0;
    int shadow = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qAlpha(pixel) > 200 && qGray(pixel) > 200)
                ++letters;
            else if (qAlpha(pixel) > 0 && qGray(pixel) < 60)
                ++shadow;
        }
    }
    QVERIFY2(letters > 100, "white letters are drawn");
    QVERIFY2(shadow > 100, "a dark shadow surrounds them");
    // The shadow's margin stays clear at the very corners.
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(picture.pixel(picture.width() - 1, picture.height() - 1)), 0);
}

void TestAlertWidget::screenReaderHearsTheNotice()
{
    AlertWidget popup;
    prepare(popup);
    const QString text = QStringLiteral("변신시간 30분 전입니다.");
    popup.showAlert(text);
    QCOMPARE(popup.accessibleName(), text);
    QCOMPARE(popup.label()->accessibleName(), text);
    for (int step = 0; step < 12; ++step)
        expire(popup);
    QCOMPARE(popup.alphaLevel(), 0);
    QVERIFY(popup.accessibleName().isEmpty());
    QVERIFY(popup.label()->accessibleName().isEmpty());
}

namespace
{

// The rows of `picture` with any letter (bright, opaque) in them, as runs of rows.
int letterBands(const QImage &picture)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < picture.height(); ++y) {
        bool letters = false;
        for (int x = 0; x < picture.width() && !letters; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            letters = qAlpha(pixel) > 200 && qGray(pixel) > 200;
        }
        if (letters && !inBand)
            ++bands;
        inBand = letters;
    }
    return bands;
}

const QString kThirty = QStringLiteral("변신시간 30분 전입니다.");
const QString kJob = QStringLiteral("빵집 아르바이트가 시작되었습니다.");
const QString kLong = QStringLiteral("은모래항: 14:20부터 비가 옵니다. 달무리숲: 14:20부터 천둥이 "
                                     "칩니다. 서리벌: 14:40부터 맑아집니다.");

} // namespace

void TestAlertWidget::noticesDueTogetherAreStacked()
{
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(kThirty + QLatin1Char('\n') + kJob);
    QCOMPARE(popup.text(), kThirty + QLatin1Char('\n') + kJob);
    const QFontMetrics metrics(popup.font());
    // Each its own line: as wide as the wider, two lines high, both drawn.
    QVERIFY(popup.width() - 14 <=
            qMax(metrics.horizontalAdvance(kThirty), metrics.horizontalAdvance(kJob)) + 2);
    QVERIFY(popup.height() - 14 >= 2 * metrics.height());
    QCOMPARE(letterBands(labelPicture(popup)), 2);
}

void TestAlertWidget::stackWrapsInsideANarrowArea_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("atLeastLines");
    QTest::newRow("three notices, a long one")
        << kThirty + QLatin1Char('\n') + kLong + QLatin1Char('\n') + kJob << 480 << 5;
    QTest::newRow("a single long notice") << kLong << 480 << 2;
    QTest::newRow("one word wider than the area")
        << QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자차카타파하") << 300 << 2;
}

void TestAlertWidget::stackWrapsInsideANarrowArea()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, atLeastLines);
    AlertWidget popup;
    prepare(popup);
    const QFontMetrics metrics(popup.font());
    const QRect narrow(100, 50, width, 700);
    const int inside = width - 14;
    const int flags = alertTextFlags(metrics, text, inside);
    QVERIFY(flags != 0);
    const QSize size = alertTextSize(metrics, text, flags, inside);
    QVERIFY2(size.width() <= inside, qPrintable(QString::number(size.width())));
    QVERIFY(size.height() >= atLeastLines * metrics.height());
    const QRect placed = alertGeometry(narrow, size, 7.0);
    QVERIFY2(narrow.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                     .arg(placed.x())
                                                     .arg(placed.y())
                                                     .arg(placed.width())
                                                     .arg(placed.height())));

    // Drawn as laid out: every line is in the picture, none cut at its edges.
    QImage picture(placed.size(), QImage::Format_ARGB32_Premultiplied);
    PainterShadowText painter;
    painter.setFont(popup.font());
    painter.setRadius(7.0);
    painter.setTextColor(Qt::white);
    painter.setShadowColor(QColor(0, 0, 0, 192));
    painter.drawTextPen(0, 0, picture, text, flags, inside);
    picture = picture.convertToFormat(QImage::Format_ARGB32);
    QVERIFY(letterBands(picture) >= atLeastLines);
    for (int y = 0; y < picture.height(); ++y) {
        QCOMPARE(qAlpha(picture.pixel(0, y)), 0);
        QCOMPARE(qAlpha(picture.pixel(picture.width() - 1, y)), 0);
    }
}

void TestAlertWidget::longNoticeStaysOnTheScreen()
{
    AlertWidget popup;
    prepare(popup);
    const QString text =
        kThirty + QLatin1Char('\n') + kLong + QLatin1Char(' ') + kLong + QLatin1Char('\n') + kJob;
    popup.showAlert(text);
    const QRect available = availableArea(popup);
    QVERIFY2(available.contains(popup.geometry()),
             qPrintable(QStringLiteral("%1 wide in %2").arg(popup.width()).arg(available.width())));
    QVERIFY(letterBands(labelPicture(popup)) >= 4);
}

void TestAlertWidget::windowKind_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("bypassesWindowManager");
    QTest::addColumn<bool>("shapedAndHidden");
    // X11: unmanaged, so no window manager stacks a full-screen window over it or minimises it;
    // cut to its letters and hidden when idle, or a desktop without compositing shows a black box.
    QTest::newRow("X11") << QStringLiteral("xcb") << int(Qt::ToolTip) << true << true;
    // Windows: a topmost tool window, which has no task-bar button.
    QTest::newRow("Windows") << QStringLiteral("windows") << int(Qt::Tool) << false << false;
    QTest::newRow("Wayland") << QStringLiteral("wayland") << int(Qt::Tool) << false << false;
}

void TestAlertWidget::windowKind()
{
    QFETCH(QString, platform);
    QFETCH(int, type);
    QFETCH(bool, bypassesWindowManager);
    QFETCH(bool, shapedAndHidden);
    const AlertWindowKind kind = alertWindowKind(platform);
    const Qt::WindowFlags flags = kind.flags;
    QCOMPARE(int(flags & Qt::WindowType_Mask), type);
    QCOMPARE(flags.testFlag(Qt::BypassWindowManagerHint), bypassesWindowManager);
    QCOMPARE(kind.shapedToText, shapedAndHidden);
    QCOMPARE(kind.hiddenWhenIdle, shapedAndHidden);
    for (Qt::WindowType always : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                  Qt::WindowDoesNotAcceptFocus, Qt::WindowTransparentForInput})
        QVERIFY(flags.testFlag(always));
    if (platform != QGuiApplication::platformName())
        return;
    // The pop-up of this platform is that kind of window, as the system sees it.
    AlertWidget popup;
    prepare(popup);
    QCOMPARE(popup.windowFlags() & Qt::WindowType_Mask, flags & Qt::WindowType_Mask);
    popup.showAlert(kThirty);
    if (shapedAndHidden) {
        // Only the drawn pixels belong to the window; the corners are left out.
        QVERIFY(!popup.mask().isEmpty());
        QVERIFY(!popup.mask().contains(QPoint(0, 0)));
        QVERIFY(popup.mask().contains(QPoint(popup.width() / 2, popup.height() / 2)));
        for (int step = 0; step < 12; ++step)
            expire(popup);
        QVERIFY(!popup.isVisible());
        popup.showAlert(kJob);
        QVERIFY(popup.isVisible());
    }
#ifdef Q_OS_WIN
    const LONG_PTR style = GetWindowLongPtrW(reinterpret_cast<HWND>(popup.winId()), GWL_EXSTYLE);
    QVERIFY(style & WS_EX_TOPMOST);
    QVERIFY(style & WS_EX_TOOLWINDOW);
    QVERIFY(!(style & WS_EX_APPWINDOW));
    // Another topmost window put above it: the next notice puts the pop-up back on top.
    QWidget game(nullptr, Qt::WindowStaysOnTopHint);
    game.setGeometry(popup.geometry().adjusted(-10, -10, 10, 10));
    game.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game));
    popup.showAlert(kJob);
    HWND above = GetWindow(reinterpret_cast<HWND>(popup.winId()), GW_HWNDPREV);
    while (above && !IsWindowVisible(above))
        above = GetWindow(above, GW_HWNDPREV);
    QVERIFY(above != reinterpret_cast<HWND>(game.winId()));
#endif
}

void TestAlertWidget::shownAgainAfterMinimised()
{
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(kThirty);
    // "Show desktop", or the player's own hand: minimised, or hidden outright.
    popup.showMinimized();
    QVERIFY(popup.isMinimized());
    popup.showAlert(kJob);
    QVERIFY(!popup.isMinimized());
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.windowOpacity(), 1.0);
    popup.hide();
    popup.showAlert(kThirty);
    QVERIFY(popup.isVisible());
    QCOMPARE(popup.text(), kThirty);
}

void TestAlertWidget::neverTakesFocus()
{
    AlertWidget popup;
    QVERIFY(popup.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(popup.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Clicks fall through to whatever lies below, and the notice floats above it.
    QVERIFY(popup.windowFlags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(popup.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QSKIP("the headless platform activates every window it shows");

    QWidget game;
    game.resize(200, 100);
    game.show();
    game.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&game));
    prepare(popup);
    popup.showAlert(QStringLiteral("변신시간 10분 전입니다."));
    QTest::qWait(100);
    QCOMPARE(QApplication::activeWindow(), &game);
}

void TestAlertWidget::doesNotKeepProgramRunning()
{
    QWidget mainWindow;
    mainWindow.show();
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(QStringLiteral("변신시간 10분 전입니다."));

    // Closing the only real window must end the event loop although the notice is still up.
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, &mainWindow, &QWidget::close);
    QTimer guard; // only a way out should the loop fail to end on its own
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(10000);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestAlertWidget)
#include "tst_alertwidget.moc"
