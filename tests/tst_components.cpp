/*
 * Checks the Vitrel window helpers and the PainterShadowText renderer. SetTransparent and
 * SetTopmost must set or clear the stays-on-top and input-transparency flags, leave other flags
 * and window state alone, do nothing when the flags already match, and ignore a null window. The
 * icon getters must return the compiled-in pictures. Drawing tests fill each image with a colour
 * that is not valid premultiplied, so any pixel the painter leaves unwritten shows up. Other
 * checks cover the size of the blurred pen shadow, the colours of text and shadow, the bitmap
 * outline, and other image formats.
 */
#include "components/paintershadowtext.h"
#include "components/vitrel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QWidget>
#include <QWindow>
#include <QtTest>

#include <cmath>
#include <limits>

namespace
{

// Counts the hide and show events a window receives, to tell a no-op from a re-creation.
class VisibilitySpy : public QObject
{
  public:
    // Counts only; the spy never blocks an event.
    int hides = 0;
    int shows = 0;

  protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        else if (event->type() == QEvent::Show)
            ++shows;
        // Returning false lets every event go on to the window.
        return false;
    }
};

// Not a valid premultiplied pixel (colour above alpha), so no drawing can produce it.
constexpr QRgb kGarbage = 0x10ff20f0;

QImage garbageImage(const QSize &size, QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    // Not every pixel of a new QImage is set, so the fill with kGarbage is what shows a pixel the
    // painter never touched.
    QImage image(size, format);
    image.fill(kGarbage);
    return image;
}

QFont alertFont()
{
    // Bold at 24 points, the same font for all pen tests, so sizes and margins agree between them.
    QFont font(QStringLiteral("Gulim"), 24);
    font.setWeight(QFont::Bold);
    return font;
}

bool isValidPremultiplied(QRgb pixel)
{
    // In premultiplied ARGB no channel can exceed alpha, so only a pixel the painter wrote passes.
    const int a = qAlpha(pixel);
    return qRed(pixel) <= a && qGreen(pixel) <= a && qBlue(pixel) <= a;
}

// Pixels at least `distance` away from `box` (outside it).
bool farFrom(const QRect &box, int x, int y, int distance)
{
    // The box is grown by distance on every side; any point outside the grown box counts.
    return !box.adjusted(-distance, -distance, distance, distance).contains(x, y);
}

int maxAlphaOnRim(const QImage &image)
{
    // The top and bottom rows and the left and right columns are scanned, and the largest alpha
    // found is returned.
    int most = 0;
    for (int x = 0; x < image.width(); ++x) {
        most = std::max(most, qAlpha(image.pixel(x, 0)));
        most = std::max(most, qAlpha(image.pixel(x, image.height() - 1)));
    }
    for (int y = 0; y < image.height(); ++y) {
        most = std::max(most, qAlpha(image.pixel(0, y)));
        most = std::max(most, qAlpha(image.pixel(image.width() - 1, y)));
    }
    return most;
}

int inkInColumns(const QImage &image, int fromX, int toX, int minAlpha)
{
    // Columns run from fromX up to but not including toX; a pixel counts when its alpha is at
    // least minAlpha.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX; ++x)
            if (qAlpha(image.pixel(x, y)) >= minAlpha)
                ++count;
    return count;
}

} // namespace

class TestComponents : public QObject
{
    Q_OBJECT

  private slots:
    void transparentSetsAndClearsFlags_data();
    void transparentSetsAndClearsFlags();
    void topmostLeavesClickThroughAlone();
    void flagChangeKeepsWindowState_data();
    void flagChangeKeepsWindowState();
    void matchingFlagsDoNothing();
    void nullWindowIsIgnored();
    void iconsAreCompiledIn();

    void everyPixelIsWritten_data();
    void everyPixelIsWritten();
    void penTextAndShadowFitInside_data();
    void penTextAndShadowFitInside();
    void penShadowAndTextColours();
    void lineBreakMeasuredAsOneLine();
    void farPixelsAreTransparent();
    void bitmapHasDarkOutline();
    void otherImageFormatsKeepTheirFormat();
};

void TestComponents::transparentSetsAndClearsFlags_data()
{
    // Each row gives the flag values to set last.
    QTest::addColumn<bool>("topmost");
    QTest::addColumn<bool>("clickThrough");
    QTest::newRow("neither") << false << false;
    QTest::newRow("topmost only") << true << false;
    QTest::newRow("click-through only") << false << true;
    QTest::newRow("both") << true << true;
}

void TestComponents::transparentSetsAndClearsFlags()
{
    QFETCH(bool, topmost);
    QFETCH(bool, clickThrough);
    Vitrel vitrel;
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);

    // From both starting points: every flag ends as asked, the frameless hint stays.
    for (bool start : {false, true}) {
        // The window is first set to the opposite state, or the same one, so both clearing and
        // setting are tested.
        vitrel.SetTransparent(&window, start, start);
        vitrel.SetTransparent(&window, topmost, clickThrough);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), topmost);
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowTransparentForInput), clickThrough);
        QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Changing flags must not turn the window into a child widget.
        QVERIFY(window.isWindow());
    }
}

void TestComponents::topmostLeavesClickThroughAlone()
{
    Vitrel vitrel;
    QWidget window;
    vitrel.SetTransparent(&window, false, true);

    // SetTopmost changes only the stays-on-top flag, so click-through stays on in both calls.
    vitrel.SetTopmost(&window, true);
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowTransparentForInput));

    vitrel.SetTopmost(&window, false);
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

void TestComponents::flagChangeKeepsWindowState_data()
{
    // Visibility and opacity must both survive a change of flags.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<double>("opacity");
    QTest::newRow("shown, faded") << true << 0.4;
    QTest::newRow("shown, opaque") << true << 1.0;
    QTest::newRow("hidden, faded") << false << 0.25;
}

void TestComponents::flagChangeKeepsWindowState()
{
    QFETCH(bool, shown);
    QFETCH(double, opacity);
    Vitrel vitrel;
    // Made like the pop-up: a parentless sub-window, frameless and translucent.
    QWidget window(nullptr, Qt::SubWindow | Qt::FramelessWindowHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    // Fixed geometry, compared after each change to catch a move or resize.
    const QRect geometry(120, 90, 240, 60);
    window.setGeometry(geometry);
    window.setWindowOpacity(opacity);
    if (shown) {
        window.show();
        // Waiting for the window to be exposed ensures a native window exists before the flags
        // change.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    vitrel.SetTransparent(&window, true, true);
    QCOMPARE(window.isVisible(), shown);
    QCOMPARE(window.geometry(), geometry);
    QVERIFY(qAbs(window.windowOpacity() - opacity) < 0.01);
    if (shown) {
        // For a shown window, the native window must also keep its opacity.
        QVERIFY(window.windowHandle());
        QVERIFY(qAbs(window.windowHandle()->opacity() - opacity) < 0.01);
    }
    // Changing the flags must not set WA_ShowWithoutActivating on the window.
    QVERIFY(!window.testAttribute(Qt::WA_ShowWithoutActivating));

    vitrel.SetTopmost(&window, false);
    QCOMPARE(window.isVisible(), shown);
    QCOMPARE(window.geometry(), geometry);
    QVERIFY(qAbs(window.windowOpacity() - opacity) < 0.01);
}

void TestComponents::matchingFlagsDoNothing()
{
    Vitrel vitrel;
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The flags are set once before the spy is installed, so the calls that follow repeat values
    // that already hold.
    vitrel.SetTransparent(&window, true, true);
    QVERIFY(window.isVisible());

    // No hide or show may reach the window when the requested flags match the current ones.
    VisibilitySpy spy;
    window.installEventFilter(&spy);
    vitrel.SetTransparent(&window, true, true);
    vitrel.SetTopmost(&window, true);
    QCOMPARE(spy.hides, 0);
    QCOMPARE(spy.shows, 0);

    // A real change reaches the window system in place: the shown window is not made anew,
    // which would put it back over whatever the player was in.
    vitrel.SetTransparent(&window, true, false);
    QCOMPARE(spy.hides, 0);
    QVERIFY(window.isVisible());
    // The change is checked on the native window, not only on the widget's flags.
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    vitrel.SetTopmost(&window, false);
    QCOMPARE(spy.hides, 0);
    QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TestComponents::nullWindowIsIgnored()
{
    Vitrel vitrel;
    // These calls do nothing for a null window; the icon getters still return pixmaps.
    vitrel.SetTransparent(nullptr, true, true);
    vitrel.SetTopmost(nullptr, true);
    QVERIFY(!vitrel.GetAppIconPixmap(nullptr).isNull());
    QVERIFY(!vitrel.GetTrayIconPixmap(nullptr).isNull());
}

void TestComponents::iconsAreCompiledIn()
{
    Vitrel vitrel;
    QWidget window;
    const QPixmap app = vitrel.GetAppIconPixmap(&window);
    const QPixmap tray = vitrel.GetTrayIconPixmap(&window);

    // Each resource image is converted to the pixmap's format first, since the pixmap may hold its
    // pixels in another format.
    QCOMPARE(app.toImage(),
             QImage(QStringLiteral(":/appicon.png")).convertToFormat(app.toImage().format()));
    QCOMPARE(tray.toImage(),
             QImage(QStringLiteral(":/trayicon.png")).convertToFormat(tray.toImage().format()));
    QVERIFY(app.width() >= 48);
    // The tray icon must be between 16 and 32 pixels wide; the app icon at least 48.
    QVERIFY(tray.width() >= 16 && tray.width() <= 32);
}

void TestComponents::everyPixelIsWritten_data()
{
    QTest::addColumn<bool>("pen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // extra makes some images larger than the text needs, so pixels far from the text must be
    // written too.
    QTest::addColumn<QSize>("extra"); // beyond the exact size the caller would make

    const QString korean = QStringLiteral("변신시간 30분 전입니다.");
    // Pen rows use radius 7, except the rows that test a negative, NaN or huge radius.
    QTest::newRow("pen, exact size") << true << korean << 7.0 << 0 << 0 << QSize(0, 0);
    QTest::newRow("pen, larger image") << true << korean << 7.0 << 20 << 15 << QSize(60, 40);
    QTest::newRow("pen, empty text") << true << QString() << 7.0 << 0 << 0 << QSize(14, 14);
    // Text drawn partly or wholly outside the image must still leave every pixel written.
    QTest::newRow("pen, half outside") << true << korean << 7.0 << -100 << -10 << QSize(0, 0);
    QTest::newRow("pen, wholly outside") << true << korean << 7.0 << 5000 << 0 << QSize(0, 0);
    QTest::newRow("pen, negative radius") << true << korean << -3.0 << 0 << 0 << QSize(4, 4);
    // A radius that is not a number must still leave a fully written image.
    QTest::newRow("pen, not a number")
        << true << korean << std::numeric_limits<double>::quiet_NaN() << 0 << 0 << QSize(4, 4);
    QTest::newRow("pen, absurd radius") << true << korean << 1e9 << 0 << 0 << QSize(0, 0);
    QTest::newRow("bitmap, region name")
        << false << QStringLiteral("은빛 항구") << 1.5 << 1 << 1 << QSize(0, 0);
    QTest::newRow("bitmap, badge") << false << QStringLiteral("17") << 1.5 << 1 << 1 << QSize(0, 0);
    QTest::newRow("bitmap, big radius")
        << false << QStringLiteral("0") << 9.0 << 1 << 1 << QSize(0, 0);
}

void TestComponents::everyPixelIsWritten()
{
    QFETCH(bool, pen);
    QFETCH(QString, text);
    QFETCH(double, radius);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QSize, extra);

    const QFont font = alertFont();
    const QRect box = QFontMetrics(font).boundingRect(text);
    // Pen images get 2×7 pixels beyond the text box whatever the row's radius; bitmap images get
    // 2.
    const int margin = pen ? 2 * 7 : 2;
    QImage image = garbageImage(QSize(box.width() + margin, box.height() + margin) + extra);

    PainterShadowText painter;
    painter.setFont(font);
    painter.setRadius(radius);
    if (pen)
        painter.drawTextPen(x, y, image, text);
    else
        painter.drawTextBitmap(x, y, image, text);

    // QVERIFY2 returns on the first failure, so only the first unwritten pixel is reported.
    for (int row = 0; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col)
            QVERIFY2(isValidPremultiplied(image.pixel(col, row)),
                     qPrintable(QStringLiteral("pixel %1,%2 left unwritten").arg(col).arg(row)));
}

void TestComponents::penTextAndShadowFitInside_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("korean notice") << QStringLiteral("변신시간 30분 전입니다.");
    QTest::newRow("job notice") << QStringLiteral("약초 채집 아르바이트가 시작되었습니다.");
    QTest::newRow("descenders and bars") << QStringLiteral("Wjgqy|()");
    // Blocks fill their box to the edge, so the blur alone must stay within the margin.
    QTest::newRow("full blocks") << QStringLiteral("██ ██");
    QTest::newRow("two notices joined") << QStringLiteral("변신시간 30분 전입니다.\n밤이 옵니다.");
}

void TestComponents::penTextAndShadowFitInside()
{
    QFETCH(QString, text);
    const double radius = 7.0;
    const QFont font = alertFont();
    const QRect box = QFontMetrics(font).boundingRect(text);
    // Sized the way the notice sizes its picture: text box plus the radius on every side.
    QImage image =
        garbageImage(QSize(box.width() + int(2 * radius), box.height() + int(2 * radius)));

    PainterShadowText painter;
    painter.setFont(font);
    painter.setRadius(radius);
    painter.setTextColor(Qt::white);
    painter.setShadowColor(Qt::black);
    painter.drawTextPen(0, 0, image, text);

    // The shadow has died out before the image's edge: nothing was cut off.
    QVERIFY2(maxAlphaOnRim(image) <= 3, qPrintable(QString::number(maxAlphaOnRim(image))));
    // ...but it does spread into the margin, well outside the letters.
    const int inset = int(radius);
    const QRect textBox(inset, inset, box.width(), box.height());
    int shadowInMargin = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!textBox.contains(x, y) && qAlpha(image.pixel(x, y)) > 20)
                ++shadowInMargin;
    // More than 20 pixels outside the box of letters with alpha above 20 show that the shadow
    // spreads into the margin.
    QVERIFY(shadowInMargin > 20);
}

void TestComponents::penShadowAndTextColours()
{
    const double radius = 7.0;
    const QString text = QStringLiteral("변신시간 30분 전입니다.");
    const QFont font = alertFont();
    const QRect box = QFontMetrics(font).boundingRect(text);
    QImage image = garbageImage(QSize(box.width() + 14, box.height() + 14));

    // A pure red shadow under pure white text tells the two apart by the green channel.
    PainterShadowText painter;
    painter.setFont(font);
    painter.setRadius(radius);
    painter.setTextColor(Qt::white);
    // The shadow's alpha is 192, so no shadow pixel can end up more opaque than that.
    painter.setShadowColor(QColor(255, 0, 0, 192));
    painter.drawTextPen(0, 0, image, text);

    int textPixels = 0;
    int shadowPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pixels are unpremultiplied first so colour channels can be compared directly.
            const QColor c = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
            if (c.alpha() == 255 && c.red() == 255 && c.green() == 255 && c.blue() == 255)
                ++textPixels;
            if (c.alpha() > 40 && c.green() == 0) {
                ++shadowPixels;
                // Red may be as low as 250 to allow for rounding when unpremultiplying partly
                // transparent pixels.
                QVERIFY(c.red() >= 250 && c.blue() == 0);
                QVERIFY(c.alpha() <= 192);
            }
        }
    }
    QVERIFY(textPixels > 200);
    QVERIFY(shadowPixels > 200);
}

void TestComponents::lineBreakMeasuredAsOneLine()
{
    const QString text = QStringLiteral("가나다라\n마바사아");
    const QFont font = alertFont();
    const QFontMetrics metrics(font);
    const QRect box = metrics.boundingRect(text);
    // boundingRect measures the line break as part of one line, so the box is less than two lines
    // high.
    QVERIFY(box.height() < 2 * metrics.height());
    QImage image = garbageImage(QSize(box.width() + 14, box.height() + 14));

    PainterShadowText painter;
    painter.setFont(font);
    painter.setRadius(7.0);
    painter.drawTextPen(0, 0, image, text);

    // The part after the break sits on the same line, in the right third of the picture.
    const int third = box.width() / 3;
    // The second half must be inked in the last third of the text box, which starts 7 pixels in.
    QVERIFY(inkInColumns(image, 7 + 2 * third, 7 + box.width(), 250) > 50);
    // Alpha on the rim must be at most 3 here too, so the blur is not cut off at the edges.
    QVERIFY(maxAlphaOnRim(image) <= 3);
}

void TestComponents::farPixelsAreTransparent()
{
    const QString text = QStringLiteral("은빛 항구 17");
    const QFont font(QStringLiteral("Gulim"), 9);
    const QRect box = QFontMetrics(font).boundingRect(text);

    for (bool pen : {true, false}) {
        // 120 by 80 pixels of room around the text leave a wide band that must stay fully
        // transparent.
        QImage image = garbageImage(box.size() + QSize(120, 80));
        PainterShadowText painter;
        painter.setFont(font);
        painter.setRadius(4.0);
        const QPoint at(50, 30);
        QRect textBox(at, box.size());
        if (pen) {
            painter.drawTextPen(at.x(), at.y(), image, text);
            // The pen places its text radius pixels in from the drawing point, so the text box is
            // moved by 4.
            textBox.translate(4, 4);
        } else {
            painter.drawTextBitmap(at.x(), at.y(), image, text);
        }
        // Pixels further than this from the text may not be touched: 5 for the pen with radius 4,
        // 2 for the bitmap.
        const int reach = pen ? 5 : 2;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (farFrom(textBox, x, y, reach))
                    QCOMPARE(image.pixel(x, y), QRgb(0));
        // The first check alone would pass for an image with nothing drawn, so ink must also be
        // found inside the text box.
        QVERIFY(inkInColumns(image, textBox.left(), textBox.right(), 200) > 20);
    }
}

void TestComponents::bitmapHasDarkOutline()
{
    const QString text = QStringLiteral("바람언덕 고원");
    const QFont font(QStringLiteral("Gulim"), 9);
    const QRect box = QFontMetrics(font).boundingRect(text);
    QImage image = garbageImage(box.size() + QSize(2, 2));

    // Default colours, as the rain badge uses them: light letters, dark rim.
    PainterShadowText painter;
    painter.setFont(font);
    painter.drawTextBitmap(1, 1, image, text);

    int light = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
            if (c.alpha() > 200 && c.lightness() > 200)
                ++light;
            if (c.alpha() > 100 && c.lightness() < 60)
                ++dark;
        }
    }
    QVERIFY(light > 20);
    QVERIFY(dark > 20);
}

void TestComponents::otherImageFormatsKeepTheirFormat()
{
    const QString text = QStringLiteral("3");
    const QFont font(QStringLiteral("Arial"), 8);
    const QRect box = QFontMetrics(font).boundingRect(text);
    // Plain ARGB32, not premultiplied, to check that the painter does not change the image's
    // format.
    QImage image = garbageImage(box.size() + QSize(2, 2), QImage::Format_ARGB32);

    PainterShadowText painter;
    painter.setFont(font);
    painter.drawTextBitmap(1, 1, image, text);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    // The corner lies in the 1-pixel margin, which must end up fully transparent.
    QCOMPARE(image.pixel(0, 0), QRgb(0));
    QVERIFY(inkInColumns(image, 0, image.width(), 200) > 0);

    QImage null;
    // Pen drawing on a null image must leave it null.
    painter.drawTextPen(0, 0, null, text);
    QVERIFY(null.isNull());
}

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
