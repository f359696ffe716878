#include <QImage>
#include <QtTest>

namespace
{

QImage art(const QString &name)
{
    return QImage(QStringLiteral(":/") + name).convertToFormat(QImage::Format_ARGB32);
}

bool isLight(QRgb pixel)
{
    return qAlpha(pixel) > 200 && qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

bool isDarkOpaque(QRgb pixel)
{
    return qAlpha(pixel) > 150 && qGray(pixel) < 90;
}

} // namespace

class TestArt : public QObject
{
    Q_OBJECT

  private slots:
    void sizes_data();
    void sizes();
    void backgroundInsideIsTheTranslucentPanel();
    void backgroundOutermostPixelsAreTransparent();
    void backgroundRimIsDarkAndStretchable();
    void closeIconIsALightCross();
    void iconsAreRoundWithTransparentCorners_data();
    void iconsAreRoundWithTransparentCorners();
};

void TestArt::sizes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("minSide");
    QTest::addColumn<int>("maxSide");
    QTest::newRow("background") << "background.png" << 300 << 300;
    QTest::newRow("close") << "close.png" << 12 << 12;
    QTest::newRow("app icon") << "appicon.png" << 48 << 256;
    QTest::newRow("tray icon") << "trayicon.png" << 16 << 32;
}

void TestArt::sizes()
{
    QFETCH(QString, name);
    QFETCH(int, minSide);
    QFETCH(int, maxSide);
    const QImage image(QStringLiteral(":/") + name);
    QVERIFY2(!image.isNull(), qPrintable(name));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(image.width(), image.height());
    QVERIFY(image.width() >= minSide && image.width() <= maxSide);
}

void TestArt::backgroundInsideIsTheTranslucentPanel()
{
    const QImage image = art(QStringLiteral("background.png"));
    // Everything the nine-piece scaling stretches as the centre is the same white at 172.
    for (int y = 10; y < 290; ++y)
        for (int x = 10; x < 290; ++x)
            QCOMPARE(image.pixel(x, y), qRgba(255, 255, 255, 172));
}

void TestArt::backgroundOutermostPixelsAreTransparent()
{
    const QImage image = art(QStringLiteral("background.png"));
    for (int i = 0; i < 300; ++i) {
        QCOMPARE(qAlpha(image.pixel(i, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(i, 299)), 0);
        QCOMPARE(qAlpha(image.pixel(0, i)), 0);
        QCOMPARE(qAlpha(image.pixel(299, i)), 0);
    }
    // Rounded: the corner pixel next to the edge pixel is still empty.
    QCOMPARE(qAlpha(image.pixel(1, 1)), 0);
    QCOMPARE(qAlpha(image.pixel(298, 298)), 0);
}

void TestArt::backgroundRimIsDarkAndStretchable()
{
    const QImage image = art(QStringLiteral("background.png"));
    // Each edge piece is stretched along the edge, so its profile must not vary along it;
    // and it must carry the darker rim.
    for (int depth = 0; depth < 10; ++depth) {
        const QRgb top = image.pixel(10, depth);
        const QRgb bottom = image.pixel(10, 299 - depth);
        const QRgb left = image.pixel(depth, 10);
        const QRgb right = image.pixel(299 - depth, 10);
        for (int i = 10; i < 290; ++i) {
            QCOMPARE(image.pixel(i, depth), top);
            QCOMPARE(image.pixel(i, 299 - depth), bottom);
            QCOMPARE(image.pixel(depth, i), left);
            QCOMPARE(image.pixel(299 - depth, i), right);
        }
    }
    bool darkRim = false;
    for (int depth = 1; depth < 10; ++depth)
        darkRim = darkRim ||
                  (qAlpha(image.pixel(150, depth)) > 100 && qGray(image.pixel(150, depth)) < 160);
    QVERIFY(darkRim);
}

void TestArt::closeIconIsALightCross()
{
    const QImage image = art(QStringLiteral("close.png"));
    for (const QPoint &p : {QPoint(5, 5), QPoint(6, 6), QPoint(5, 6), QPoint(6, 5)})
        QVERIFY(isLight(image.pixel(p)));
    // The arms run along both diagonals...
    QVERIFY(isLight(image.pixel(3, 3)) && isLight(image.pixel(8, 8)));
    QVERIFY(isLight(image.pixel(8, 3)) && isLight(image.pixel(3, 8)));
    // ...the middles of the sides are empty or outline, never the light colour...
    for (const QPoint &p : {QPoint(6, 0), QPoint(0, 6), QPoint(11, 5), QPoint(5, 11)})
        QVERIFY(!isLight(image.pixel(p)));
    // ...the corners are empty, and a dark outline separates the cross from any background.
    for (const QPoint &p : {QPoint(0, 0), QPoint(11, 0), QPoint(0, 11), QPoint(11, 11)})
        QCOMPARE(qAlpha(image.pixel(p)), 0);
    int dark = 0;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            dark += isDarkOpaque(image.pixel(x, y)) ? 1 : 0;
    QVERIFY(dark >= 12);
}

void TestArt::iconsAreRoundWithTransparentCorners_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("app icon") << "appicon.png";
    QTest::newRow("tray icon") << "trayicon.png";
}

void TestArt::iconsAreRoundWithTransparentCorners()
{
    QFETCH(QString, name);
    const QImage image = art(name);
    const int last = image.width() - 1;
    for (const QPoint &p : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QCOMPARE(qAlpha(image.pixel(p)), 0);
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    // A dark outer ring keeps the icon visible on a light tray, a light part on a dark one.
    int dark = 0;
    int light = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            dark += isDarkOpaque(p) ? 1 : 0;
            light += (qAlpha(p) > 200 && qGray(p) > 170) ? 1 : 0;
        }
    }
    QVERIFY(dark >= image.width());
    QVERIFY(light >= image.width());
}

QTEST_MAIN(TestArt)
#include "tst_art.moc"
