// Where the timer window goes: beside the weather window while dragged and when the weather
// window comes to the timer's edge (either edge), and back onto a screen at start.
#include "ui/windowgeometry.h"

#include <QTest>

namespace
{
// The screen that every drag and push case is placed on; a weather window is checked for overlap
// only when it intersects this rectangle.
const QRect kScreen(0, 0, 1280, 800);
const QRect kWeatherRight(1180, 200, 100, 400); // columns 1180..1279, rows 200..599
const QRect kWeatherLeft(0, 200, 100, 400);     // columns 0..99
const QPoint kGrip(10, 10);                     // where the timer was grabbed

// The pointer moves so that, unsnapped, the timer's top-left corner would be `to`.
QPoint dragTo(const QRect &before, const QPoint &to, const QRect &weather)
{
    // Adding the grip offset puts the pointer where the timer's top-left corner would land exactly
    // at `to` if nothing snapped.
    const QPoint pointerGlobal = to + kGrip;
    // The third argument is the pointer relative to the timer's old top-left corner: for before
    // (850,250) and to (870,250) the pointer is (880,260) and that offset is (30,10).
    return dragTarget(kScreen, before, pointerGlobal - before.topLeft(), kGrip, pointerGlobal,
                      weather);
}
} // namespace

class WindowGeometryTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void dragBesideWeather_data()
    {
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("weather");
        QTest::addColumn<QPoint>("expected");

        // The tall timer's rows 250..649 cross the weather's rows 200..599; the short one at y 30
        // (rows 30..179) or y 620 (rows 620..769) misses them.
        const QSize tall(300, 400), short_(300, 150);
        // At 870 the timer's right edge is 870+300 = 1170, 10 px short of the weather's first
        // column 1180; at 880 its columns 880..1179 end flush against it.
        QTest::newRow("right: near its inner edge snaps flush against it")
            << QRect(QPoint(850, 250), tall) << QPoint(870, 250) << kWeatherRight
            << QPoint(880, 250);
        QTest::newRow("right: over it is pushed beside it")
            << QRect(QPoint(850, 250), tall) << QPoint(1000, 250) << kWeatherRight
            << QPoint(880, 250);
        // 979 is the x the screen-edge rows expect for a 300-wide timer; here the weather takes
        // that place, so the timer stops at 880.
        QTest::newRow("right: dragged to the screen edge stops beside it")
            << QRect(QPoint(960, 250), tall) << QPoint(979, 250) << kWeatherRight
            << QPoint(880, 250);
        QTest::newRow("right: away from it moves freely")
            << QRect(QPoint(500, 250), tall) << QPoint(520, 260) << kWeatherRight
            << QPoint(520, 260);
        // Rows 30..179 end above the weather's first row 200, so the weather is ignored and the
        // screen edge wins.
        QTest::newRow("right: above it snaps to the screen edge")
            << QRect(QPoint(970, 30), short_) << QPoint(975, 30) << kWeatherRight
            << QPoint(979, 30);
        // 115 is 15 px right of the weather's edge at column 100; flush means x 100.
        QTest::newRow("left: near its inner edge snaps flush against it")
            << QRect(QPoint(130, 250), tall) << QPoint(115, 250) << kWeatherLeft
            << QPoint(100, 250);
        QTest::newRow("left: over it is pushed beside it")
            << QRect(QPoint(130, 250), tall) << QPoint(40, 250) << kWeatherLeft << QPoint(100, 250);
        QTest::newRow("left: below it snaps to the screen edge")
            << QRect(QPoint(10, 620), short_) << QPoint(5, 620) << kWeatherLeft << QPoint(0, 620);
        QTest::newRow("hidden: the screen edge as always")
            << QRect(QPoint(970, 250), tall) << QPoint(975, 250) << QRect() << QPoint(979, 250);
        // Moved 1280 right, the weather starts at x 2460, off kScreen, so it does not count.
        QTest::newRow("on another screen: the screen edge as always")
            << QRect(QPoint(970, 250), tall) << QPoint(975, 250)
            << kWeatherRight.translated(1280, 0) << QPoint(979, 250);
    }
    void dragBesideWeather()
    {
        QFETCH(QRect, before);
        QFETCH(QPoint, to);
        QFETCH(QRect, weather);
        QFETCH(QPoint, expected);
        const QPoint target = dragTo(before, to, weather);
        QCOMPARE(target, expected);
        // The no-overlap check is skipped for the hidden and other-screen rows, where the weather
        // plays no part.
        if (!weather.isNull() && weather.intersects(kScreen))
            QVERIFY(!QRect(target, before.size()).intersects(weather));
    }

    void weatherComingToTheTimersEdgePushesIt_data()
    {
        QTest::addColumn<QRect>("timer");
        QTest::addColumn<QRect>("weather");
        QTest::addColumn<QPoint>("expected");

        // The timer's rows 150..549 share rows 200..549 with the weather and its columns 979..1278
        // cross 1180, so it moves left to 880, its right edge flush with the weather.
        QTest::newRow("right edge, covering the timer's bottom rows")
            << QRect(979, 150, 300, 400) << kWeatherRight << QPoint(880, 150);
        QTest::newRow("left edge, covering the timer")
            << QRect(0, 300, 300, 400) << kWeatherLeft << QPoint(100, 300);
        // Columns 0..299 never reach column 1180, so nothing moves.
        QTest::newRow("right edge, timer at the left stays")
            << QRect(0, 300, 300, 400) << kWeatherRight << QPoint(0, 300);
        QTest::newRow("right edge, timer above it stays")
            << QRect(979, 0, 300, 150) << kWeatherRight << QPoint(979, 0);
        QTest::newRow("weather window hidden")
            << QRect(979, 150, 300, 400) << QRect() << QPoint(979, 150);
    }
    void weatherComingToTheTimersEdgePushesIt()
    {
        QFETCH(QRect, timer);
        QFETCH(QRect, weather);
        QFETCH(QPoint, expected);
        QCOMPARE(clearOfWeather(kScreen, timer, weather), expected);
    }

    void rememberedPlaceOnTheScreensThereAreNow_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("expected");

        const QRect laptop(0, 0, 1280, 800);
        const QRect monitorRight(1280, 0, 1920, 1080);
        const QRect monitorLeft(-1920, 0, 1920, 1080);
        QTest::newRow("on the screen: stays")
            << QPoint(400, 200) << QList<QRect>{laptop} << QPoint(400, 200);
        QTest::newRow("on the second monitor: stays")
            << QPoint(2500, 600) << QList<QRect>{laptop, monitorRight} << QPoint(2500, 600);
        // Clamped on both axes into the laptop: x 1280-300 = 980, y 800-400 = 400.
        QTest::newRow("monitor at the right gone: inside the laptop's right edge")
            << QPoint(2500, 600) << QList<QRect>{laptop} << QPoint(980, 400);
        QTest::newRow("monitor at the left gone: inside the laptop's left edge")
            << QPoint(-1000, 100) << QList<QRect>{laptop} << QPoint(0, 100);
        // At -250, columns 0..49 of the 300-wide window are still on the laptop.
        QTest::newRow("hanging off the edge with enough showing: stays")
            << QPoint(-250, 100) << QList<QRect>{laptop} << QPoint(-250, 100);
        // At 1260 only columns 1260..1279, 20 px, are on the laptop, so the window is pulled back
        // to 980.
        QTest::newRow("only a sliver showing: pulled back")
            << QPoint(1260, 100) << QList<QRect>{laptop} << QPoint(980, 100);
        QTest::newRow("resolution shrank below it")
            << QPoint(300, 900) << QList<QRect>{laptop} << QPoint(300, 400);
        // x -3000 lies 1080 px left of the left monitor's edge and farther from the others, so it
        // is clamped into that monitor at -1920.
        QTest::newRow("gone monitor, two left: the nearer one")
            << QPoint(-3000, 300) << QList<QRect>{laptop, monitorRight, monitorLeft}
            << QPoint(-1920, 300);
        QTest::newRow("no screen at all: as stored")
            << QPoint(2500, 600) << QList<QRect>{} << QPoint(2500, 600);
    }
    void rememberedPlaceOnTheScreensThereAreNow()
    {
        QFETCH(QPoint, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, expected);
        QCOMPARE(visiblePosition(stored, QSize(300, 400), screens), expected);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication; they compute rectangles and open no
// window.
QTEST_GUILESS_MAIN(WindowGeometryTest)
#include "tst_windowgeometry.moc"
