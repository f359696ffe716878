/*
 * Tests the all-regions weather window by driving it with fake per-region weather values and a
 * fixed clock instead of real time. Each test gets a fresh RegionWeather whose models read the
 * `weather` array live, plus a hidden window built over those models. updateStep, fadeStep and
 * setAlign are called by hand so that icon choice, ten-frame cross-fades, rain badges and
 * screen-edge placement can be checked one step at a time. A few tests let the window's own timers
 * run, or ask the X server for the window's state. The clock must be set before a window is built,
 * because the first picture shows the weather of that moment.
 */
#include "weather/weatherwidget.h"

#include "components/orvaneweather.h"
#include "data/gamedata.h"
#include "engine/clock.h"
#include "tests/support/fakeweather.h"
#include "weather/regions.h"
#include "weather/regionweather.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmapCache>
#include <QScreen>
#include <QTest>
#include <QTimeZone>

#if defined(ORVANE_HAVE_XCB)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <array>
#include <limits>
#include <memory>

namespace
{

using Icon = WeatherIcon;

// Noon of a Velde day that starts 5 Velde days after local midnight, plus `second` seconds.
QDateTime veldeSecond(int second)
{
    // The start is built at a fixed +9 hour offset (9 * 3600 s), so the machine's own zone cannot
    // shift it. By the row comment below, a Velde day is 1440 minutes of 1.5 s each, which is 2160
    // real seconds. For example, veldeSecond(900) lands 900 s into that day, which is Velde minute
    // 600.
    return QDateTime(QDate(2024, 3, 1), QTime(0, 0), QTimeZone(9 * 3600))
        .addSecs(5 * 2160 + second);
}

// The names of the window's _NET_WM_STATE atoms, as the X server holds them.
QList<QByteArray> netWmStates(WId id)
{
    // Left empty when the build has no XCB support, or when any X request fails.
    QList<QByteArray> names;
#if defined(ORVANE_HAVE_XCB)
    // Only the xcb platform plugin provides this interface; on other platforms it is null.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return names;
    xcb_connection_t *connection = x11->connection();
    // Passing true for only_if_exists asks the server for an existing atom without creating one.
    // The 13 is the length of the name, which has no terminating zero here.
    xcb_intern_atom_reply_t *state = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, true, 13, "_NET_WM_STATE"), nullptr);
    if (!state)
        return names;
    // The 64 is counted in 32-bit units, so at most 64 state atoms are read.
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, false, xcb_window_t(id), state->atom, XCB_ATOM_ATOM, 0, 64),
        nullptr);
    // XCB replies are allocated with malloc and belong to the caller, so each is freed with
    // free().
    free(state);
    if (!property)
        return names;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(property));
    // The value length is in bytes, so it is divided by the atom size to get the atom count.
    const int count = xcb_get_property_value_length(property) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i) {
        xcb_get_atom_name_reply_t *name =
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atoms[i]), nullptr);
        // An atom whose name lookup fails is skipped rather than ending the list.
        if (name) {
            names.append(
                QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name)));
            free(name);
        }
    }
    free(property);
#else
    Q_UNUSED(id)
#endif
    return names;
}

QImage pixmapImage(const QLabel *label)
{
    // Converts to one fixed pixel format so that label pictures and the window's icon images are
    // compared in the same layout.
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

// The all-regions weather window: day and night icons, rain numbers, cross-fades and its
// place at the screen edge.
class WeatherWidgetTest : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void init();
    void cleanup();

    // Together these check that a new window starts hidden, has no parent, takes no focus and has
    // a see-through background. Closing it does not end the application.
    void isAQuietTopLevelWindow();
    void drawsNamesAndStartsClear();
    void picksDayOrNightIcon_data();
    void picksDayOrNightIcon();
    void fadesInTenFrames();
    void fadingRowIgnoresChange();
    void showsRainLevelOnRainIconOnly();
    void cachesBadgeByItsText();
    // Each _data function supplies rows that QTest runs through the test of the same name, one row
    // at a time.
    void firstPictureShowsThePresentWeather_data();
    void firstPictureShowsThePresentWeather();
    void firstPictureCarriesTheRainLevel();
    void leavesIconForUnknownType_data();
    void leavesIconForUnknownType();
    void alignsToScreenEdge();
    void timersDriveTheWindow();
    void shownAgainItCatchesUpAtOnce();
    void followsModelsMadeAfresh();
    void staysOutOfTheTaskBar();

  private:
    // Writes one value into all twelve regions, which the live models then return.
    void setAll(float value);
    // Ten steps run any fade of 330 to its end, because each step takes off 33.
    void finishFades();

    // Entry i is the value of region i + 1, read live by the models built in init.
    std::array<float, 12> weather{};
    // Handed to each RegionWeather; followsModelsMadeAfresh calls useClimates on it to make the
    // models be built again.
    GameData data;
    // The shared models, each playing its entry of `weather`.
    std::unique_ptr<RegionWeather> models;
    // Owned by the test, deleted in cleanup before the models it points to.
    WeatherWidget *window = nullptr;
};

void WeatherWidgetTest::init()
{
    // With the clock at second 900 (Velde minute 600, daytime), every row starts on the clear day
    // icon.
    setAll(COrvaneWeather::makeValue(COrvaneWeather::Clear));
    // The clock is set before the window is built, because the window reads the present weather
    // while it is being constructed.
    Clock::setNowForTesting([] { return veldeSecond(900); });
    // Clears badges left by earlier tests, so that cachesBadgeByItsText starts from an empty
    // cache.
    QPixmapCache::clear();
    models = std::make_unique<RegionWeather>(&data, [this](int regionId, const Climate &) {
        // Region ids are 1-based. The model keeps a pointer into the array, so later writes to
        // `weather` show up without rebuilding anything; the time argument is ignored.
        const float *value = &weather[regionId - 1];
        return new FakeWeather(regionId, [value](qint64) { return *value; });
    });
    window = new WeatherWidget(models.get());
}

void WeatherWidgetTest::cleanup()
{
    // The window holds a raw pointer to the models, so it has to go before they are reset.
    delete window;
    window = nullptr;
    models.reset();
    // An empty function takes the testing clock back out.
    Clock::setNowForTesting({});
}

void WeatherWidgetTest::setAll(float value)
{
    weather.fill(value);
}

void WeatherWidgetTest::finishFades()
{
    for (int i = 0; i < 10; ++i)
        window->fadeStep();
}

void WeatherWidgetTest::isAQuietTopLevelWindow()
{
    QVERIFY(window->isWindow());
    QVERIFY(!window->parentWidget());
    QVERIFY(!window->isVisible());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    // Reads the font set on the window itself, with the family name and a 9-point size.
    QCOMPARE(window->font().family(), QStringLiteral("Gulim"));
    QCOMPARE(window->font().pointSize(), 9);
}

void WeatherWidgetTest::drawsNamesAndStartsClear()
{
    const QStringList names = regionLabels();
    QCOMPARE(names.size(), 12);
    const QImage clear = window->iconImage(IconClear);
    // Icons are 32 by 32 with an alpha channel; the fade and badge checks below depend on both.
    QCOMPARE(clear.size(), QSize(32, 32));
    QVERIFY(clear.hasAlphaChannel());
    for (int row = 0; row < kWeatherRegionCount; ++row) {
        QCOMPARE(window->nameLabel(row)->accessibleName(), names[row]);
        // The expected accessible name is the text the window uses for clear weather.
        QCOMPARE(window->iconLabel(row)->accessibleName(), QStringLiteral("맑음"));
        QCOMPARE(pixmapImage(window->iconLabel(row)), clear);
        QCOMPARE(window->iconState(row).shownIcon, int(IconClear));

        // The name is drawn: some pixels are the white text, the corners stay transparent.
        const QImage name = pixmapImage(window->nameLabel(row));
        QVERIFY(name.width() > 10 && name.height() > 8);
        // The top-left corner of a name picture has to be fully transparent.
        QCOMPARE(qAlpha(name.pixel(0, 0)), 0);
        bool white = false;
        // Looks for any pixel that is both bright red and mostly opaque; the loops stop at the
        // first one found.
        for (int y = 0; y < name.height() && !white; ++y) {
            for (int x = 0; x < name.width() && !white; ++x)
                white = qRed(name.pixel(x, y)) > 200 && qAlpha(name.pixel(x, y)) > 200;
        }
        QVERIFY2(white, qPrintable(names[row]));
    }
    // The six pictures are all there and all different.
    for (int a = 0; a < IconCount; ++a) {
        // Compares every pair once, with b always greater than a.
        for (int b = a + 1; b < IconCount; ++b)
            QVERIFY(window->iconImage(a) != window->iconImage(b));
    }
}

void WeatherWidgetTest::picksDayOrNightIcon_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("icon");
    // Velde minute m starts at real second ceil(3m / 2) of the Velde day.
    QTest::newRow("clear at 359") << 539 << 0 << int(IconClearNight);
    QTest::newRow("clear at 360") << 540 << 0 << int(IconClear);
    QTest::newRow("clear at 1079") << 1619 << 0 << int(IconClear);
    QTest::newRow("clear at 1080") << 1620 << 0 << int(IconClearNight);
    // Second 0 is Velde minute 0 and falls in the night.
    QTest::newRow("clear at 0") << 0 << 0 << int(IconClearNight);
    QTest::newRow("cloudy at 359") << 539 << 1 << int(IconCloudsNight);
    QTest::newRow("cloudy at 360") << 540 << 1 << int(IconClouds);
    QTest::newRow("cloudy at 1079") << 1619 << 1 << int(IconClouds);
    QTest::newRow("cloudy at 1080") << 1620 << 1 << int(IconCloudsNight);
    // Thunder and rain have no night icons, so at night they keep their day ones.
    QTest::newRow("thunder by night") << 1620 << 3 << int(IconStorm);
    QTest::newRow("rain by night") << 1620 << 2 << int(IconRain);
}

void WeatherWidgetTest::picksDayOrNightIcon()
{
    QFETCH(int, second);
    QFETCH(int, type);
    QFETCH(int, icon);
    Clock::setNowForTesting([second] { return veldeSecond(second); });
    // Types 2 and 3 are built with a second argument of 0, and the others with -1.
    setAll(COrvaneWeather::makeValue(type, type >= 2 ? 0 : -1));
    // updateStep only sets the target and starts a fade; the shown icon stays clear until the fade
    // has run.
    window->updateStep();
    for (int row = 0; row < kWeatherRegionCount; ++row) {
        QCOMPARE(window->iconState(row).targetIcon, icon);
        // The clear day icon is already shown; anything else fades in.
        QCOMPARE(window->iconState(row).fadeLeft, icon == IconClear ? 0.0f : 330.0f);
        QCOMPARE(window->iconState(row).shownIcon, int(IconClear));
    }
}

void WeatherWidgetTest::fadesInTenFrames()
{
    // Only row 4 (region 5) changes; the other rows stay clear, and row 0 is the check that
    // nothing starts there.
    weather[4] = COrvaneWeather::makeValue(COrvaneWeather::Cloudy);
    window->updateStep();
    QCOMPARE(window->iconState(4).fadeLeft, 330.0f);
    QCOMPARE(window->iconState(0).fadeLeft, 0.0f);
    QCOMPARE(window->iconLabel(4)->accessibleName(), QStringLiteral("흐림"));

    const QImage clear = window->iconImage(IconClear);
    const QImage clouds = window->iconImage(IconClouds);
    window->fadeStep();
    // The first frame keeps 297/333 of the outgoing sun where the cloud leaves it alone.
    const QImage first = pixmapImage(window->iconLabel(4));
    int checked = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (qAlpha(clear.pixel(x, y)) == 255 && qAlpha(clouds.pixel(x, y)) == 0) {
                // The expected alpha is 255 * 297 / 333, which is 227 in integer math, with one
                // unit allowed for rounding. Only pixels opaque in the sun and empty in the cloud
                // are checked, so the incoming icon cannot add to them.
                QVERIFY2(qAbs(qAlpha(first.pixel(x, y)) - 255 * 297 / 333) <= 1,
                         qPrintable(QString::number(qAlpha(first.pixel(x, y)))));
                ++checked;
            }
        }
    }
    // Makes sure enough pixels met the condition for the check above to mean something.
    QVERIFY(checked > 10);

    for (int frame = 2; frame <= 9; ++frame)
        window->fadeStep();
    // After nine frames 330 - 9 * 33 = 33 is left, and the outgoing icon still counts as the one
    // shown.
    QCOMPARE(window->iconState(4).fadeLeft, 33.0f);
    QCOMPARE(window->iconState(4).shownIcon, int(IconClear));
    QVERIFY(pixmapImage(window->iconLabel(4)) != clouds);

    window->fadeStep();
    QCOMPARE(window->iconState(4).fadeLeft, 0.0f);
    // The tenth frame brings fadeLeft to 0 and only then makes the target the shown icon.
    QCOMPARE(window->iconState(4).shownIcon, int(IconClouds));
    QCOMPARE(pixmapImage(window->iconLabel(4)), clouds);
    // Idle rows are left alone.
    const qint64 key = window->iconLabel(4)->pixmap().cacheKey();
    window->fadeStep();
    // An unchanged cache key shows that the extra step did not replace this label's pixmap.
    QCOMPARE(window->iconLabel(4)->pixmap().cacheKey(), key);
    QCOMPARE(pixmapImage(window->iconLabel(0)), clear);
}

void WeatherWidgetTest::fadingRowIgnoresChange()
{
    weather[2] = COrvaneWeather::makeValue(COrvaneWeather::Cloudy);
    window->updateStep();
    // Two frames leave 330 - 2 * 33 = 264.
    window->fadeStep();
    window->fadeStep();
    weather[2] = COrvaneWeather::makeValue(COrvaneWeather::Thunder, 9);
    // A change while a row is fading is ignored: the target and the time left both stay.
    window->updateStep();
    QCOMPARE(window->iconState(2).targetIcon, int(IconClouds));
    QCOMPARE(window->iconState(2).fadeLeft, 264.0f);

    finishFades();
    QCOMPARE(window->iconState(2).shownIcon, int(IconClouds));
    // Once the fade is over, the next update picks up the thunder that arrived during it.
    window->updateStep();
    QCOMPARE(window->iconState(2).targetIcon, int(IconStorm));
    QCOMPARE(window->iconState(2).fadeLeft, 330.0f);
    QCOMPARE(window->iconLabel(2)->accessibleName(), QStringLiteral("천둥"));
}

void WeatherWidgetTest::showsRainLevelOnRainIconOnly()
{
    const QImage rain = window->iconImage(IconRain);
    weather[0] = COrvaneWeather::makeValue(COrvaneWeather::Rain, 3);
    weather[1] = COrvaneWeather::makeValue(COrvaneWeather::Rain, 7);
    // Level 0 still gets a badge, so row 2's picture also differs from the plain rain icon.
    weather[2] = COrvaneWeather::makeValue(COrvaneWeather::Rain, 0);
    window->updateStep();
    finishFades();
    QCOMPARE(window->iconState(0).rainLevel, 3);
    QCOMPARE(window->iconLabel(0)->accessibleName(), QStringLiteral("비옴 (+3)"));
    // With level 0 the accessible name has no number added.
    QCOMPARE(window->iconLabel(2)->accessibleName(), QStringLiteral("비옴"));

    // The number sits in the lower right corner over the rain icon, level 0 included.
    for (int row : {0, 1, 2}) {
        const QImage frame = pixmapImage(window->iconLabel(row));
        QVERIFY(frame != rain);
        const QImage badge = window->rainBadge(window->iconState(row).rainLevel)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // The badge sits flush with the bottom-right corner of the 32 by 32 frame.
        const QPoint corner(32 - badge.width(), 32 - badge.height());
        for (int y = 0; y < badge.height(); ++y) {
            for (int x = 0; x < badge.width(); ++x) {
                // Only fully opaque badge pixels are compared, because see-through edges mix with
                // the icon under them.
                if (qAlpha(badge.pixel(x, y)) == 255)
                    QCOMPARE(frame.pixel(corner + QPoint(x, y)), badge.pixel(x, y));
            }
        }
    }

    // 3 to 4: the rain icon fades into itself with the new number.
    weather[0] = COrvaneWeather::makeValue(COrvaneWeather::Rain, 4);
    window->updateStep();
    QCOMPARE(window->iconState(0).targetIcon, int(IconRain));
    QCOMPARE(window->iconState(0).rainLevel, 4);
    // The icon stays the same, but the new level starts a full fade. Row 1 keeps level 7 and so
    // does not fade.
    QCOMPARE(window->iconState(0).fadeLeft, 330.0f);
    QCOMPARE(window->iconState(1).fadeLeft, 0.0f);
    finishFades();

    // Rain giving way to sun: the outgoing rain icon carries no number, whatever it was.
    weather[0] = COrvaneWeather::makeValue(COrvaneWeather::Clear);
    weather[1] = COrvaneWeather::makeValue(COrvaneWeather::Clear);
    window->updateStep();
    window->fadeStep();
    // Row 0 (level 4) and row 1 (level 7) give the same first frame, so the outgoing icon carries
    // no badge.
    QCOMPARE(pixmapImage(window->iconLabel(0)), pixmapImage(window->iconLabel(1)));
    finishFades();
    QCOMPARE(pixmapImage(window->iconLabel(0)), window->iconImage(IconClear));
}

void WeatherWidgetTest::cachesBadgeByItsText()
{
    // Another part of the program keeps a picture of its own under a bare number.
    QPixmap foreign(5, 5);
    foreign.fill(Qt::red);
    // Puts a different picture under the bare text "12" to check that badges use their own cache
    // keys.
    QPixmapCache::insert(QStringLiteral("12"), foreign);

    const QPixmap badge = window->rainBadge(12);
    QVERIFY(!badge.isNull());
    // The badge is not the foreign picture, so it was stored under another key.
    QVERIFY(badge.cacheKey() != foreign.cacheKey());
    QVERIFY(badge.size() != foreign.size());
    // A second call gives back the same pixmap, so it comes from the cache and is not drawn again.
    QCOMPARE(window->rainBadge(12).cacheKey(), badge.cacheKey());
    // The foreign picture is left where it was.
    QPixmap cached;
    QVERIFY(QPixmapCache::find(QStringLiteral("12"), &cached));
    QCOMPARE(cached.cacheKey(), foreign.cacheKey());
    // Longer numbers get wider badges, and a negative one its minus sign.
    QVERIFY(window->rainBadge(12).width() > window->rainBadge(1).width());
    QVERIFY(!window->rainBadge(-3).isNull());
    QVERIFY(window->rainBadge(-3).width() > window->rainBadge(3).width());
}

void WeatherWidgetTest::firstPictureShowsThePresentWeather_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("icon");
    // Second 1620 is Velde minute 1080, second 0 is minute 0, and second 900 is minute 600.
    QTest::newRow("clear night") << 1620 << COrvaneWeather::makeValue(COrvaneWeather::Clear)
                                 << int(IconClearNight);
    QTest::newRow("cloudy night") << 0 << COrvaneWeather::makeValue(COrvaneWeather::Cloudy)
                                  << int(IconCloudsNight);
    QTest::newRow("cloudy day") << 900 << COrvaneWeather::makeValue(COrvaneWeather::Cloudy)
                                << int(IconClouds);
    QTest::newRow("thunder") << 900 << COrvaneWeather::makeValue(COrvaneWeather::Thunder)
                             << int(IconStorm);
    QTest::newRow("clear day") << 900 << COrvaneWeather::makeValue(COrvaneWeather::Clear)
                               << int(IconClear);
}

// From the moment it is made, before its first update, the window shows the weather of now.
void WeatherWidgetTest::firstPictureShowsThePresentWeather()
{
    QFETCH(int, second);
    QFETCH(float, value);
    QFETCH(int, icon);
    Clock::setNowForTesting([second] { return veldeSecond(second); });
    setAll(value);
    // Built on the stack over the shared models while the clock shows the row's time, and never
    // updated by hand.
    WeatherWidget fresh(models.get());
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(fresh.iconState(row).shownIcon, icon);
        // A fresh window starts with no fade, even when its icon is not clear day.
        QCOMPARE(fresh.iconState(row).fadeLeft, 0.0f);
        QCOMPARE(pixmapImage(fresh.iconLabel(row)), fresh.iconImage(icon));
    }
}

void WeatherWidgetTest::firstPictureCarriesTheRainLevel()
{
    setAll(COrvaneWeather::makeValue(COrvaneWeather::Rain, 5));
    WeatherWidget fresh(models.get());
    QCOMPARE(fresh.iconState(0).shownIcon, int(IconRain));
    QCOMPARE(fresh.iconLabel(0)->accessibleName(), QStringLiteral("비옴 (+5)"));
    const QImage frame = pixmapImage(fresh.iconLabel(0));
    // The badge is drawn onto the very first picture, so it differs from the plain rain icon.
    QVERIFY(frame != fresh.iconImage(IconRain));
}

void WeatherWidgetTest::leavesIconForUnknownType_data()
{
    QTest::addColumn<float>("value");
    // Covers a type of 7 built through makeValue, plus a negative value, NaN and infinity.
    QTest::newRow("7") << COrvaneWeather::makeValue(7);
    QTest::newRow("-1") << -0.5f;
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity();
}

void WeatherWidgetTest::leavesIconForUnknownType()
{
    QFETCH(float, value);
    // Row 6 settles on the storm icon first, so an ignored value can be seen to leave it alone.
    weather[6] = COrvaneWeather::makeValue(COrvaneWeather::Thunder, 5);
    window->updateStep();
    finishFades();
    const QImage before = pixmapImage(window->iconLabel(6));

    weather[6] = value;
    window->updateStep();
    // No fade starts and the target stays at storm.
    QCOMPARE(window->iconState(6).fadeLeft, 0.0f);
    QCOMPARE(window->iconState(6).targetIcon, int(IconStorm));
    finishFades();
    QCOMPARE(pixmapImage(window->iconLabel(6)), before);
}

void WeatherWidgetTest::alignsToScreenEdge()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    auto *grid = qobject_cast<QGridLayout *>(window->layout());
    QVERIFY(grid);
    const QSize hint = grid->sizeHint();
    // Right alignment puts the window flush with the right edge of the available area and centres
    // it vertically. The grid's size hint is used for the window's size.
    const QPoint right(available.x() + available.width() - hint.width(),
                       available.y() + available.height() / 2 - hint.height() / 2);
    // Right alignment (value 1) is the start; icons are in column 1 and names in column 0.
    QCOMPARE(window->alignment(), 1);
    QCOMPARE(window->pos(), right);
    QCOMPARE(window->size(), hint);
    QCOMPARE(grid->itemAtPosition(3, 1)->widget(), window->iconLabel(3));

    // Moved away by the player or the system: an ignored call does not bring it back.
    window->move(5, 7);
    // Asking for the current alignment, or for 2 or -1, changes nothing. The window stays where it
    // was moved and the layout stays as it was.
    window->setAlign(1);
    window->setAlign(2);
    window->setAlign(-1);
    QCOMPARE(window->pos(), QPoint(5, 7));
    QCOMPARE(window->alignment(), 1);
    QCOMPARE(grid->itemAtPosition(3, 0)->widget(), window->nameLabel(3));

    window->setAlign(0);
    QCOMPARE(window->alignment(), 0);
    // Moving to the left edge keeps the same vertical centre.
    QCOMPARE(window->pos(), QPoint(available.x(), right.y()));
    for (int row = 0; row < kWeatherRegionCount; ++row) {
        // With left alignment the columns swap, so icons are in column 0 and names in column 1.
        QCOMPARE(grid->itemAtPosition(row, 0)->widget(), window->iconLabel(row));
        QCOMPARE(grid->itemAtPosition(row, 1)->widget(), window->nameLabel(row));
        QCOMPARE(grid->itemAtPosition(row, 0)->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Twelve rows of two labels: swapping columns moves the items without adding any.
    QCOMPARE(grid->count(), 24);

    window->setAlign(1);
    QCOMPARE(window->pos(), right);
    // Back to right alignment, the icons return to column 1 and are right-aligned there.
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), window->iconLabel(0));
    QCOMPARE(grid->itemAtPosition(0, 1)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(grid->count(), 24);
}

void WeatherWidgetTest::timersDriveTheWindow()
{
    setAll(COrvaneWeather::makeValue(COrvaneWeather::Cloudy));
    // The timers run while the window shows: the first update comes two seconds after it was
    // shown; the fade follows it.
    window->show();
    // Row 11 is the last row. The check is retried for up to 15000 ms while the window's timers
    // run the update and the fade.
    QTRY_COMPARE_WITH_TIMEOUT(window->iconState(11).shownIcon, int(IconClouds), 15000);
    QCOMPARE(pixmapImage(window->iconLabel(11)), window->iconImage(IconClouds));
}

void WeatherWidgetTest::shownAgainItCatchesUpAtOnce()
{
    // Hidden, the window asks no model; shown again it must not show stale icons until the
    // next update.
    window->show();
    window->updateStep();
    for (int frame = 0; frame < 10; ++frame)
        window->fadeStep();
    window->hide();
    setAll(COrvaneWeather::makeValue(COrvaneWeather::Thunder));
    // While hidden, the target did not follow the model.
    QVERIFY(window->iconState(0).targetIcon != int(IconStorm));
    window->show();
    // Showing the window runs an update at once, and the fade starts from its full 330.
    QCOMPARE(window->iconState(0).targetIcon, int(IconStorm));
    QCOMPARE(window->iconState(0).fadeLeft, 330.0f);
}

// Read again, the climates make new models; the window shows their weather at once.
void WeatherWidgetTest::followsModelsMadeAfresh()
{
    // Each model keeps the weather it was made with.
    RegionWeather madeOnce(&data, [this](int regionId, const Climate &) {
        // The value is copied when the model is made, so later writes to `weather` are not seen by
        // it.
        const float value = weather[regionId - 1];
        return new FakeWeather(regionId, [value](qint64) { return value; });
    });
    WeatherWidget shown(&madeOnce);
    QCOMPARE(shown.iconState(5).targetIcon, int(IconClear));
    setAll(COrvaneWeather::makeValue(COrvaneWeather::Thunder));
    shown.updateStep();
    // The update asks the same frozen model, which still says clear.
    QCOMPARE(shown.iconState(5).targetIcon, int(IconClear));
    data.useClimates(data.climates());
    // After useClimates the models are built again and read thunder. The window's target changes
    // with no updateStep call.
    QCOMPARE(shown.iconState(5).targetIcon, int(IconStorm));
}

// On X11 a tool window is a utility window, which task bars list beside the timer unless its
// state says to skip them; Qt rewrites the state as it maps the window, every time it shows.
void WeatherWidgetTest::staysOutOfTheTaskBar()
{
    // The check reads state through XCB, so it runs only on the xcb platform.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server (run as tst_weatherwidget_x11)");
    // The window is shown twice, because the state is rewritten on each map, and both maps have to
    // keep the skip flags.
    for (int shown = 0; shown < 2; ++shown) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QList<QByteArray> states = netWmStates(window->winId());
        QVERIFY2(states.contains("_NET_WM_STATE_SKIP_TASKBAR"), states.join(' ').constData());
        QVERIFY(states.contains("_NET_WM_STATE_SKIP_PAGER"));
        // Qt's own state for the same window is kept too.
        QVERIFY(states.contains("_NET_WM_STATE_ABOVE"));
        window->hide();
        // Lets the hide be processed before the next show maps the window again.
        QCoreApplication::processEvents();
    }
}

// Builds the application object and runs every private slot above as a test, with init before and
// cleanup after each one.
QTEST_MAIN(WeatherWidgetTest)
#include "tst_weatherwidget.moc"
