#include "ui/alertwidget.h"

#include "app/application.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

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
    void joinedNoticesKeepAGap();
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
    QVERIFY(popup.isVisible()); // it stays shown, only transparent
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
    QTest::newRow("one line") << QStringLiteral("변신시간 30분 전입니다.");
    // Two notices joined by a line break are measured as a single line.
    QTest::newRow("two notices") << QStringLiteral(
        "변신시간 30분 전입니다.\n여관 아르바이트가 시작되었습니다.");
}

void TestAlertWidget::placedOnItsScreen()
{
    QFETCH(QString, text);
    AlertWidget popup;
    prepare(popup);
    popup.showAlert(text);
    const QFontMetrics metrics(popup.font());
    const QSize measured = metrics.boundingRect(alertDisplayText(text)).size();
    QVERIFY(measured.height() < 2 * metrics.lineSpacing());
    QCOMPARE(popup.geometry(), alertGeometry(availableArea(popup), measured, 7.0));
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

void TestAlertWidget::joinedNoticesKeepAGap()
{
    AlertWidget popup;
    prepare(popup);
    const QString first = QStringLiteral("변신시간 30분 전입니다.");
    const QString second = QStringLiteral("빵집 아르바이트가 시작되었습니다.");
    popup.showAlert(first + QLatin1Char('\n') + second);
    QCOMPARE(popup.text(), first + QLatin1Char('\n') + second);
    const QFontMetrics metrics(popup.font());
    const int joined = metrics.boundingRect(first + second).width() +
                       metrics.horizontalAdvance(QStringLiteral("  "));
    QVERIFY2(popup.width() - 14 >= joined,
             qPrintable(QStringLiteral("pop-up %1 wide, text %2").arg(popup.width()).arg(joined)));
    QCOMPARE(alertDisplayText(first + QLatin1Char('\n') + second),
             first + QStringLiteral("   ") + second);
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
