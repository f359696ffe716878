/*
 * Tests the main window: start-up with missing or broken data files and the message boxes it
 * raises, which folder the data files come from, the rows before and after a tick with their
 * screen-reader names, how window size and background follow the text, the drag-snapping rule in
 * dragTarget, mouse grabbing, and the alert on a late tick. Each test calls enterDir for a fresh
 * TestDataFolder serving as working directory, whose boxes list the boxes shown, and many pin the
 * time with Clock::setNowForTesting before refresh reads it. cleanup clears both after each test.
 */
#include "app/application.h"
#include "app/timerapp.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "tests/support/datafolder.h"
#include "tests/support/privateruntime.h"
#include "ui/alertwidget.h"
#include "ui/messageboxes.h"
#include "ui/widget.h"
#include "ui/windowgeometry.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

// The main window's start-up checks, its rows and refresh tick, dragging and background.
class WidgetTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Runs after every test, so a failed test's folder and pinned clock do not reach the next.
    void cleanup();

    void missingWeatherFileEndsTheStart();
    void bothDataFilesBadShowTwoBoxesInOrder();
    void dataFilesAreLookedUpInTheWorkingDirectory();
    void failedStartNeverEntersTheEventLoop();

    void labelsReadLoadingUntilTheFirstTick();
    void tickWritesEveryRowAndNamesItForScreenReaders();
    void controlsHaveAccessibleNames();
    void unchangedSizeKeepsTheBackground();
    void longerTextWidensTheWindowInTheSameTick();
    void longNamesStayInsideTheScreen();
    void backgroundKeepsUnscaledCornersAndTheTranslucentCentre();
    void selectorsLetTheBackgroundShowThrough_data();
    void selectorsLetTheBackgroundShowThrough();

    void snapsToTheAvailableArea_data();
    void snapsToTheAvailableArea();
    void rightButtonStartsNoDrag();
    void lateTickStillGivesTheNotice();

  private:
    // With withSequence, sequenceFixture names the file under kFixtures to copy; empty means
    // Sequence.lua.
    void enterDir(bool withWeather, bool withSequence, const QString &sequenceFixture = {});
    static QDateTime seoul(qint64 epoch);
    static QList<QLabel *> valueLabels(Widget &w);
    static QLabel *label(Widget &w, const char *name);
    static QComboBox *combo(Widget &w, const char *name);
    // The size the window must have: the grid's size hint, its height recomputed for that width
    // when the layout has height-for-width.
    static QSize fittedSize(Widget &w);
    static void showAndWait(Widget &w);
    static QLabel *background(Widget &w) { return label(w, "backgroundLabel"); }

    // Owns the current test folder; null between tests.
    std::unique_ptr<TestDataFolder> folder;
};

// Premultiplied drawing may round a channel by one.
static bool samePixel(QRgb a, QRgb b)
{
    // Each of the four channels may differ by one: (10, 20, 30, 255) matches (11, 19, 30, 255) but
    // not (12, 20, 30, 255).
    return qAbs(qRed(a) - qRed(b)) <= 1 && qAbs(qGreen(a) - qGreen(b)) <= 1 &&
           qAbs(qBlue(a) - qBlue(b)) <= 1 && qAbs(qAlpha(a) - qAlpha(b)) <= 1;
}

// The widest the watched window was ever made.
class WidestResize : public QObject
{
  public:
    // Only grows, so a brief overwide resize during a refresh stays recorded after the window
    // shrinks again.
    int width = 0;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            width = std::max(width, static_cast<QResizeEvent *>(event)->size().width());
        // Returns the base result, so the window still gets every event.
        return QObject::eventFilter(watched, event);
    }
};

static const char *const kFixtures = TEST_FIXTURES "/mainwindow";

void WidgetTest::cleanup()
{
    folder.reset();
    // An empty value leaves no pinned time behind for the next test.
    Clock::setNowForTesting({});
}

void WidgetTest::enterDir(bool withWeather, bool withSequence, const QString &sequenceFixture)
{
    // The old folder goes first: it restores the working directory it found.
    folder.reset();
    // A failed QVERIFY here returns from this helper only; the test goes on and fails in its own
    // checks.
    folder = std::make_unique<TestDataFolder>();
    QVERIFY(folder->isValid());
    if (withWeather)
        QVERIFY(folder->copy(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"), "weathercommon.xml"));
    if (withSequence) {
        // The chosen fixture, such as broken-Sequence.lua, is always copied under the name
        // Sequence.lua.
        const QString source = QString::fromLatin1(kFixtures) + "/" +
                               (sequenceFixture.isEmpty() ? "Sequence.lua" : sequenceFixture);
        QVERIFY(folder->copy(source, "Sequence.lua"));
    }
}

QDateTime WidgetTest::seoul(qint64 epoch)
{
    return QDateTime::fromSecsSinceEpoch(epoch, QTimeZone("Asia/Seoul"));
}

QLabel *WidgetTest::label(Widget &w, const char *name)
{
    auto *found = w.findChild<QLabel *>(QString::fromLatin1(name));
    // A missing child stops the whole run rather than letting a test go on with a null pointer.
    if (!found)
        qFatal("no label %s", name);
    return found;
}

QComboBox *WidgetTest::combo(Widget &w, const char *name)
{
    auto *found = w.findChild<QComboBox *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no combo box %s", name);
    return found;
}

QList<QLabel *> WidgetTest::valueLabels(Widget &w)
{
    QList<QLabel *> labels;
    // The twelve labels a tick rewrites; the tests expect each to leave "loading..." and to carry
    // an accessible name.
    for (const char *name :
         {"veldeTimeLabel", "realTimeLabel", "moongateLabel", "moongateNextLabel", "jobStatusLabel",
          "weatherLabel", "weekdayNameLabel", "weekdayContentLabel", "advancedItemLabel",
          "dorrikLabel", "dorrikNextLabel", "dorrikNext2Label"})
        labels << label(w, name);
    return labels;
}

QSize WidgetTest::fittedSize(Widget &w)
{
    QLayout *grid = w.layout();
    QSize fit = grid->sizeHint();
    // With height-for-width the plain hint's height may differ from the height that width really
    // needs.
    if (grid->hasHeightForWidth())
        fit.setHeight(grid->totalHeightForWidth(fit.width()));
    return fit;
}

// A hidden window gets its resize events only when shown, as one sitting in the tray does.
void WidgetTest::showAndWait(Widget &w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

void WidgetTest::missingWeatherFileEndsTheStart()
{
    enterDir(false, true);
    // The constructor itself runs the start-up checks: with no weather file startupOk is false and
    // the window stays hidden.
    Widget w;
    QVERIFY(!w.startupOk);
    QVERIFY(!w.isVisible());
    // Exactly one critical box with an OK button, parented to the window.
    QCOMPARE(folder->boxes.size(), 1);
    QCOMPARE(folder->boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(folder->boxes[0].title, QStringLiteral("오류"));
    QCOMPARE(
        folder->boxes[0].text,
        QStringLiteral("날씨파일[weathercommon.xml]이 없습니다.\n프로그램을 실행 할 수 없습니다."));
    QCOMPARE(folder->boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(folder->boxes[0].defaultButton, QMessageBox::Ok);
    QCOMPARE(folder->boxes[0].parent, &w);
    // Where it was looked for, in full, so that a start from the wrong folder shows.
    const QString lookedIn = QDir::toNativeSeparators(QDir::currentPath());
    // Native separators, as the box shows them.
    QVERIFY2(folder->boxes[0].details.contains(lookedIn), qPrintable(folder->boxes[0].details));
    // No regions are loaded when the start stops at the weather file.
    QCOMPARE(combo(w, "regionCombo")->count(), 0);
}

void WidgetTest::bothDataFilesBadShowTwoBoxesInOrder()
{
    // No weather file and a broken sequence fixture: both are reported, weather first, and the
    // second box's details name the line at fault.
    enterDir(false, true, QStringLiteral("broken-Sequence.lua"));
    Widget w;
    QVERIFY(!w.startupOk);
    QCOMPARE(folder->boxes.size(), 2);
    QVERIFY(folder->boxes[0].text.startsWith(QStringLiteral("날씨파일[weathercommon.xml]")));
    QVERIFY(folder->boxes[1].text.startsWith(QStringLiteral("설정파일[Sequence.lua]이 잘못")));
    QVERIFY2(folder->boxes[1].details.contains(QStringLiteral("번째 줄")),
             qPrintable(folder->boxes[1].details));
}

void WidgetTest::dataFilesAreLookedUpInTheWorkingDirectory()
{
    const QString besideExe = QCoreApplication::applicationDirPath() + "/weathercommon.xml";
    // Left behind, the file would feed every later start, and one of them waits in its loop.
    const auto removeBesideExe = qScopeGuard([&besideExe] { QFile::remove(besideExe); });
    // QFile::copy does not overwrite, so a file left by an earlier run is removed first.
    QFile::remove(besideExe);
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DIR "/weathercommon.xml"), besideExe));
    enterDir(false, true);
    // The data folders of a real run, with this test's folder as the working folder.
    FolderPlaces places = folder->places();
    // The test folder's places combined with the real application data folders, so the search
    // covers the folders a real run would.
    places.appDataFolders = currentFolderPlaces().appDataFolders;
    setFolderPlaces(places);
    {
        Widget w;
#ifdef Q_OS_WIN
        // The executable's folder is one of the data folders on Windows: the zip brings the
        // sample data there.
        QVERIFY(w.startupOk);
#else
        // Beside the executable but not in the working directory: still missing.
        QVERIFY(!w.startupOk);
#endif
    }

    // The working directory comes first: a broken file beside the executable is never read.
    QVERIFY(QFile::remove(besideExe));
    {
        QFile broken(besideExe);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Only an opening tag: the start below must succeed without reading it.
        QVERIFY(broken.write("<weather") > 0);
    }
    // A new folder, this time with the weather file in the working directory.
    enterDir(true, true);
    Widget w;
    QVERIFY(w.startupOk);
    QVERIFY(folder->boxes.isEmpty());
    // Twelve regions from the sample weather file and two jobs from the fixture sequence.
    QCOMPARE(combo(w, "regionCombo")->count(), 12);
    QCOMPARE(combo(w, "jobCombo")->count(), 2);
}

void WidgetTest::failedStartNeverEntersTheEventLoop()
{
    PrivateRuntime runtime;
    QVERIFY(runtime.isValid());
    enterDir(false, true);
    bool loopRan = false;
    // With a zero delay this runs only if an event loop turns; it also quits, so a wrongly entered
    // loop still ends.
    QTimer::singleShot(0, qApp, [&loopRan] {
        loopRan = true;
        QCoreApplication::quit();
    });
    // Failed, and says so to whoever started it: a script, a service manager.
    QCOMPARE(runTimer(*qApp), 1);
    // The box was shown, yet runTimer returned before any loop ran.
    QCOMPARE(folder->boxes.size(), 1);
    QVERIFY(!loopRan);
    QCoreApplication::processEvents(); // let the guard run before the next test
}

void WidgetTest::labelsReadLoadingUntilTheFirstTick()
{
    enterDir(true, true);
    Widget w;
    QVERIFY(w.startupOk);
    // Freshly built, before any tick, each value label reads "loading...".
    for (QLabel *label : valueLabels(w))
        QCOMPARE(label->text(), QStringLiteral("loading..."));
    // No manual refresh: the widget's own timer must tick within ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(label(w, "veldeTimeLabel")->text() != QStringLiteral("loading..."),
                             10000);
    for (QLabel *label : valueLabels(w))
        QVERIFY2(label->text() != QStringLiteral("loading..."), qPrintable(label->objectName()));
}

void WidgetTest::tickWritesEveryRowAndNamesItForScreenReaders()
{
    enterDir(true, true);
    // Monday 2026-12-07, 14:06:40 in Seoul, where Velde days and epoch days agree.
    const QDateTime now(QDate(2026, 12, 7), QTime(14, 6, 40), QTimeZone("Asia/Seoul"));
    Clock::setNowForTesting([now] { return now; });
    Widget w;
    w.refresh();

    // The Velde second of the day: 14:06:40 is 50 800 seconds after midnight, and 50 800 mod 2160
    // = 1 120.
    const quint32 s = quint32((now.time().msecsSinceStartOfDay() / 1000) % 2160);
    QCOMPARE(label(w, "veldeTimeLabel")->text(), veldeClockText(s));
    // Hours and minutes of the pinned time.
    QCOMPARE(label(w, "realTimeLabel")->text(), QStringLiteral("14:06"));
    QCOMPARE(label(w, "weekdayNameLabel")->text(), QStringLiteral("월"));
    QCOMPARE(label(w, "weekdayContentLabel")->text(), QStringLiteral("월요일"));
    QCOMPARE(label(w, "advancedItemLabel")->text(), QStringLiteral("월템"));
    QVERIFY(label(w, "jobStatusLabel")->text().contains(QStringLiteral("후")));
    QVERIFY(label(w, "weatherLabel")->text().startsWith(QStringLiteral("현재 날씨: ")));
    QVERIFY(label(w, "dorrikLabel")->text().endsWith(QStringLiteral(" 후 이동")));

    // Each label's accessible name is its visible text, with a non-empty description.
    for (QLabel *label : valueLabels(w)) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), label->text());
        QVERIFY(!face->text(QAccessible::Description).isEmpty());
    }
    QCOMPARE(QAccessible::queryAccessibleInterface(label(w, "veldeTimeLabel"))
                 ->text(QAccessible::Description),
             QStringLiteral("Velde시간"));
    QCOMPARE(QAccessible::queryAccessibleInterface(label(w, "realTimeLabel"))
                 ->text(QAccessible::Description),
             QStringLiteral("현실시간"));
}

void WidgetTest::controlsHaveAccessibleNames()
{
    enterDir(true, true);
    Widget w;
    // findChild may give null; the loop's QVERIFY catches that before use.
    const QList<QWidget *> controls = {
        combo(w, "jobCombo"), combo(w, "regionCombo"), w.findChild<QCheckBox *>("topmostCheck"),
        w.findChild<QSlider *>("opacitySlider"), w.findChild<QToolButton *>("closeToolButton")};
    for (QWidget *control : controls) {
        QVERIFY(control);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control);
        QVERIFY(face);
        QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
}

void WidgetTest::unchangedSizeKeepsTheBackground()
{
    enterDir(true, true);
    const QDateTime now(QDate(2026, 12, 7), QTime(14, 6, 40), QTimeZone("Asia/Seoul"));
    Clock::setNowForTesting([now] { return now; });
    Widget w;
    // Shown first, so resizes are delivered as in real use.
    showAndWait(w);
    w.refresh();
    QCOMPARE(w.size(), fittedSize(w));
    // A newly set picture gets a new cache key; the same key after two more ticks means an
    // unchanged size drew nothing new.
    const qint64 key = background(w)->pixmap().cacheKey();
    QCOMPARE(background(w)->pixmap().size(), w.size());
    w.refresh();
    w.refresh();
    QCOMPARE(background(w)->pixmap().cacheKey(), key);
}

void WidgetTest::longerTextWidensTheWindowInTheSameTick()
{
    enterDir(true, true);
    // The first Velde day whose moongate destination (counted from T - 546) is the long third
    // entry; at s = 545 the gate still shows the short one before it.
    qint64 day =
        QDateTime(QDate(2026, 12, 7), QTime(0, 0), QTimeZone("Asia/Seoul")).toSecsSinceEpoch();
    // Velde days are 2160 seconds long; at most two steps reach the first day with (day / 2160)
    // mod 3 equal to 2.
    while ((day / 2160) % 3 != 2)
        day += 2160;
    qint64 t = day + 545;
    // Captures t by reference, so assigning t below moves the pinned clock.
    Clock::setNowForTesting([&t] { return seoul(t); });
    Widget w;
    showAndWait(w);
    w.refresh();
    const int narrow = w.width();
    QVERIFY(!label(w, "moongateLabel")->text().startsWith(QStringLiteral("아주")));

    // One second later the gate switches to the long name within a single refresh.
    t = day + 546;
    w.refresh();
    QVERIFY(label(w, "moongateLabel")->text().startsWith(QStringLiteral("아주")));
    QVERIFY(w.width() > narrow);
    // Window and background both follow the wider text in the same tick.
    QCOMPARE(w.size(), fittedSize(w));
    QCOMPARE(background(w)->pixmap().size(), w.size());
}

// Names of two thousand characters: the window stays as wide as the screen at most, each long
// name shown elided with the whole of it in its tool tip and for screen readers, and the close
// button on the screen.
void WidgetTest::longNamesStayInsideTheScreen()
{
    enterDir(true, true, QStringLiteral("long-Sequence.lua"));
    const QDateTime now(QDate(2026, 12, 7), QTime(14, 6, 40), QTimeZone("Asia/Seoul"));
    Clock::setNowForTesting([now] { return now; });
    Widget w;
    QVERIFY(w.startupOk);
    showAndWait(w);
    WidestResize widest;
    // Installed after showing, so only resizes caused by this refresh are measured.
    w.installEventFilter(&widest);
    w.refresh();
    const QRect area = w.screen()->availableGeometry();
    QVERIFY2(w.width() <= area.width(), qPrintable(QString::number(w.width())));
    // Not even for a moment on the way: some window systems refuse a window that wide.
    QVERIFY2(widest.width <= area.width(), qPrintable(QString::number(widest.width)));
    QCOMPARE(w.size(), fittedSize(w));
    auto *close = w.findChild<QToolButton *>(QStringLiteral("closeToolButton"));
    QVERIFY(close);
    const QRect closeOnScreen(close->mapToGlobal(QPoint(0, 0)), close->size());
    // The close button lies wholly inside the available area.
    QVERIFY(area.contains(closeOnScreen));

    for (const char *name : {"moongateLabel", "weekdayContentLabel", "dorrikLabel"}) {
        QLabel *shown = label(w, name);
        // U+2026, the ellipsis, shows the name was shortened.
        QVERIFY2(shown->text().contains(QChar(0x2026)), name);
        // The tool tip holds the whole name, over 2000 characters.
        QVERIFY2(shown->toolTip().size() > 2000, name);
        QVERIFY(shown->toolTip().contains(QStringLiteral("아주 긴 이름")));
        QCOMPARE(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name),
                 shown->toolTip());
    }
    // The moongate's countdown stays in sight at the end of its elided line.
    QLabel *gate = label(w, "moongateLabel");
    // The last eight characters match, so elision never cuts the end where the countdown stands.
    QCOMPARE(gate->text().right(8), gate->toolTip().right(8));
    // Ticks that follow keep the same size.
    const QSize settled = w.size();
    // A tick with the same text must not resize again.
    w.refresh();
    QCOMPARE(w.size(), settled);
}

void WidgetTest::backgroundKeepsUnscaledCornersAndTheTranslucentCentre()
{
    enterDir(true, true);
    Widget w;
    showAndWait(w);
    w.refresh();
    const QImage picture(QStringLiteral(":/background.png"));
    // The picture is a 300 × 300 resource.
    QCOMPARE(picture.size(), QSize(300, 300));
    // Compared premultiplied: nearly transparent rim pixels carry almost no colour.
    const QImage drawn =
        background(w)->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int W = drawn.width(), H = drawn.height();
    QVERIFY(W > 100 && H > 100);
    // The 10 × 10 corners are drawn unscaled: for a 400 × 300 window, drawn pixels (390..399,
    // 290..299) match source (290..299, 290..299).
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            QVERIFY(samePixel(drawn.pixel(x, y), source.pixel(x, y)));
            QVERIFY(samePixel(drawn.pixel(W - 10 + x, H - 10 + y), source.pixel(290 + x, 290 + y)));
        }
    }
    // The centre is drawn with alpha 172; the top-left pixel is fully transparent.
    QCOMPARE(qAlpha(drawn.pixel(W / 2, H / 2)), 172);
    QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);

    // A window too small for the corners keeps the picture it had.
    const qint64 key = background(w)->pixmap().cacheKey();
    w.resize(20, 400);
    // Same cache key: the picture was not redrawn.
    QCOMPARE(background(w)->pixmap().cacheKey(), key);
}

void WidgetTest::selectorsLetTheBackgroundShowThrough_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("job") << QStringLiteral("jobCombo");
    QTest::newRow("region") << QStringLiteral("regionCombo");
}

// Between its text and its arrow a selector shows the window's translucent background, as the
// style would paint it opaque white; its list still opens on an opaque ground.
void WidgetTest::selectorsLetTheBackgroundShowThrough()
{
    QFETCH(QString, name);
    enterDir(true, true);
    Widget w;
    showAndWait(w);
    w.refresh();
    auto *combo = w.findChild<QComboBox *>(name);
    auto *background = w.findChild<QLabel *>(QStringLiteral("backgroundLabel"));
    QVERIFY(combo && background);

    // Grab and background are compared in one premultiplied format at the same coordinates, the
    // pixmap covering the window.
    const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage ground =
        background->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three quarters across and halfway down the selector, past its text and before its arrow,
    // mapped into window coordinates.
    const QPoint inside = combo->mapTo(&w, QPoint(combo->width() * 3 / 4, combo->height() / 2));
    // Not opaque, and equal to the background there: nothing was painted over it.
    QVERIFY(qAlpha(shown.pixel(inside)) < 255);
    QVERIFY(samePixel(shown.pixel(inside), ground.pixel(inside)));

    combo->showPopup();
    QWidget *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    const QImage listShown = list->grab().toImage();
    // Three pixels in from the list's bottom-right corner the list is fully opaque.
    QCOMPARE(qAlpha(listShown.pixel(listShown.width() - 3, listShown.height() - 3)), 255);
    // The chosen item stands out in the list.
    auto *view = combo->view();
    const QRect chosen = view->visualRect(view->currentIndex());
    // The item after the chosen one, compared two pixels from its left edge.
    const QRect other = view->visualRect(view->model()->index(combo->currentIndex() + 1, 0));
    const QImage items = view->viewport()->grab().toImage();
    QVERIFY(items.pixelColor(chosen.left() + 2, chosen.center().y()) !=
            items.pixelColor(other.left() + 2, other.center().y()));
    combo->hidePopup();
}

void WidgetTest::snapsToTheAvailableArea_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("before");
    QTest::addColumn<QPoint>("delta"); // how far the pointer moved since the last event
    QTest::addColumn<QPoint>("expected");

    // A 1280 × 760 area; each row gives the window's place before the move, how far the pointer
    // moved, and where dragTarget must put the window.
    const QRect screen(0, 0, 1280, 760);
    QTest::newRow("inside moves freely")
        << screen << QRect(100, 100, 300, 400) << QPoint(7, -3) << QPoint(107, 97);
    QTest::newRow("inside may move into the band")
        << screen << QRect(25, 100, 300, 400) << QPoint(-20, 0) << QPoint(5, 100);
    // 5 − 3 = 2 starts and ends in the left band, so x snaps to 0; the row above, from 25 to 5,
    // arrives from outside the band and keeps 5.
    QTest::newRow("left band snaps flush")
        << screen << QRect(5, 100, 300, 400) << QPoint(-3, 0) << QPoint(0, 100);
    // 975 + 2 = 977 lies in the band; at 979 the right column is 979 + 299 = 1278, one short of
    // the area's last column 1279.
    QTest::newRow("right band stops one pixel short")
        << screen << QRect(975, 100, 300, 400) << QPoint(2, 0) << QPoint(979, 100);
    // A window at the top does not move down for a 15-pixel drag.
    QTest::newRow("top stays pinned")
        << screen << QRect(100, 0, 300, 400) << QPoint(0, 15) << QPoint(100, 0);
    // 355 + 1 lands in the band; 359 + 399 = 758, one short of the last row 759.
    QTest::newRow("bottom band stops one pixel short")
        << screen << QRect(100, 355, 300, 400) << QPoint(0, 1) << QPoint(100, 359);
    // From 0, a move of −25 leaves the band, so the window follows the pointer off the area.
    QTest::newRow("20 px beyond the edge follows the pointer")
        << screen << QRect(0, 100, 300, 400) << QPoint(-25, 0) << QPoint(-25, 100);
    // Moving away from both edges by one still snaps to the corner.
    QTest::newRow("corner snaps both ways")
        << screen << QRect(3, 4, 300, 400) << QPoint(1, 1) << QPoint(0, 0);
    // The snap targets the area's top of 40, not the screen's 0: 45 − 2 = 43 snaps to 40.
    QTest::newRow("task bar on top: the area's own top")
        << QRect(0, 40, 1280, 720) << QRect(100, 45, 300, 400) << QPoint(0, -2) << QPoint(100, 40);
    // The area's left edge of 1280 counts, not 0: 1290 − 4 = 1286 snaps to 1280.
    QTest::newRow("second screen to the right")
        << QRect(1280, 0, 1920, 1040) << QRect(1290, 200, 300, 400) << QPoint(-4, 0)
        << QPoint(1280, 200);
}

void WidgetTest::snapsToTheAvailableArea()
{
    QFETCH(QRect, available);
    QFETCH(QRect, before);
    QFETCH(QPoint, delta);
    QFETCH(QPoint, expected);

    // Pressed at (40, 12) in the window; the pointer has since moved by delta, e.g. (7, −3) gives
    // (47, 9) in the window and (147, 109) on screen for a window at (100, 100).
    const QPoint pressPos(40, 12);
    const QPoint pointerInWindow = pressPos + delta;
    const QPoint pointerGlobal = before.topLeft() + pointerInWindow;
    const QPoint target = dragTarget(available, before, pointerInWindow, pressPos, pointerGlobal);
    QCOMPARE(target, expected);
    // The one-pixel gap checked directly: the window's last column must be the area's last column
    // minus one.
    if (QTest::currentDataTag() == QByteArray("right band stops one pixel short"))
        QCOMPARE(target.x() + before.width() - 1, available.right() - 1);
}

void WidgetTest::rightButtonStartsNoDrag()
{
    enterDir(true, true);
    Widget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A drag holds the mouse, so that the window follows it even past its own edge.
    QTest::mousePress(&w, Qt::RightButton, {}, QPoint(5, 5));
    // A right-button press grabs nothing.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QTest::mouseRelease(&w, Qt::RightButton, {}, QPoint(5, 5));

    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(6, 7));
    // A left press grabs the mouse; releasing any button, here the middle one, lets it go.
    QCOMPARE(QWidget::mouseGrabber(), &w);
    QTest::mouseRelease(&w, Qt::MiddleButton, {}, QPoint(6, 7));
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The application's own setup runs once before any test builds a window.
    prepareApplication(app);
    WidgetTest test;
    return QTest::qExec(&test, argc, argv);
}

void WidgetTest::lateTickStillGivesTheNotice()
{
    // A tick that comes late, across the two seconds of Velde 05:30, still gives the notice.
    enterDir(true, true);
    // Local midnight in Seoul.
    const qint64 day =
        QDateTime(QDate(2026, 12, 7), QTime(0, 0), QTimeZone("Asia/Seoul")).toSecsSinceEpoch();
    // First at s = 494, then at 498 with no refresh between.
    qint64 t = day + 494;
    Clock::setNowForTesting([&t] { return seoul(t); });
    // TimerApp builds the window and the alert; the alert is found among the top-level widgets.
    TimerApp app;
    Widget &w = app.window();
    w.refresh();
    const QWidgetList tops = QApplication::topLevelWidgets();
    const auto found = std::find_if(tops.begin(), tops.end(), [](QWidget *top) {
        return dynamic_cast<AlertWidget *>(top) != nullptr;
    });
    QVERIFY(found != tops.end());
    const auto *popup = static_cast<AlertWidget *>(*found);
    // Empty before the notice's time.
    QCOMPARE(popup->text(), QString());
    t = day + 498;
    w.refresh();
    // The late tick still sets the notice text.
    QCOMPARE(popup->text(), QStringLiteral("변신시간 30분 전입니다."));
}

#include "tst_mainwindow.moc"
