#include "ui/windowgeometry.h"

#include "data/gamedata.h"
#include "ui/alertwidget.h"
#include "ui/updatewindow.h"
#include "weather/regionweather.h"
#include "weather/weatherwidget.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

// Where the windows the timer places itself land when the primary screen's available area does
// not start at the desktop's corner: here task bars take 60 pixels on the left and 40 on top of
// the primary screen, and a second screen stands to its right.
class ScreenPlacementTest : public QObject
{
    Q_OBJECT

  private:
    static QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  private Q_SLOTS:
    void initTestCase()
    {
        QDir::setCurrent(QStringLiteral(SAMPLE_DIR));
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(primaryArea(), QRect(60, 40, 1860, 1040));
    }

    void centresInTheArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("whole screen")
            << QRect(0, 0, 1920, 1080) << QSize(250, 300) << QPoint(835, 390);
        QTest::newRow("task bar on top")
            << QRect(0, 40, 1920, 1040) << QSize(250, 300) << QPoint(835, 410);
        QTest::newRow("task bar on the left")
            << QRect(60, 0, 1860, 1080) << QSize(251, 301) << QPoint(865, 390);
        QTest::newRow("screen left of the primary")
            << QRect(-1280, 0, 1280, 1024) << QSize(250, 300) << QPoint(-765, 362);
        QTest::newRow("window larger than the area")
            << QRect(100, 50, 200, 100) << QSize(250, 300) << QPoint(75, -50);
    }

    void centresInTheArea()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, size);
        QFETCH(QPoint, expected);
        QCOMPARE(centredIn(available, size), expected);
    }

    void updateWindowShowsInTheMiddleOfThePrimaryArea()
    {
        UpdateWindow window;
        window.resize(300, 320);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.pos(), QPoint(60 + 930 - 150, 40 + 520 - 160));
    }

    void weatherWindowStandsAtTheAreasEdges()
    {
        GameData data;
        RegionWeather models(&data);
        WeatherWidget window(&models);
        const QSize hint = window.layout()->sizeHint();
        window.setAlign(0);
        QCOMPARE(window.pos(), QPoint(60, 40 + 520 - hint.height() / 2));
        window.setAlign(1);
        QCOMPARE(window.pos(), QPoint(60 + 1860 - hint.width(), 40 + 520 - hint.height() / 2));
    }

    void noticeShowsInTheMiddleOfItsScreen()
    {
        AlertWidget popup;
        popup.move(100, 100);
        popup.showAlert(QStringLiteral("변신 30분 전입니다."));
        const QRect shown = popup.geometry();
        QVERIFY2(primaryArea().contains(shown), qPrintable(QString("%1,%2 %3x%4")
                                                               .arg(shown.x())
                                                               .arg(shown.y())
                                                               .arg(shown.width())
                                                               .arg(shown.height())));
        QVERIFY(qAbs(shown.center().x() - primaryArea().center().x()) <= 1);
    }
};

int main(int argc, char **argv)
{
    // The offscreen platform lays its screens out as this file says. It is named from its own
    // folder: the platform's arguments are cut at every colon, a drive's on Windows too.
    QDir::setCurrent(QStringLiteral(TEST_FIXTURES "/screens"));
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=bars-left-and-top.json");
    QApplication app(argc, argv);
    ScreenPlacementTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenplacement.moc"
