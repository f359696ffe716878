#include "weather/weatherwidget.h"

#include "components/orvaneweather.h"
#include "components/paintershadowtext.h"
#include "components/windowsystem.h"
#include "engine/clock.h"
#include "engine/gameclock.h"
#include "weather/forecast.h"
#include "weather/regions.h"
#include "weather/regionweather.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScreen>
#include <QTimerEvent>

#include <algorithm>

namespace
{

constexpr int kFadeStartMs = 330;
constexpr int kFadeStepMs = 33;
// One more than the start, so the first frame already shows a little of the new icon.
constexpr double kFadeDivisor = 333.0;
constexpr int kUpdateMs = 2000;

} // namespace

WeatherWidget::WeatherWidget(RegionWeather *models) : models(models)
{
    badgeFont = QFont(QStringLiteral("Arial"), 8);
    badgeFont.setStyleStrategy(QFont::PreferQuality);
    badgeMetrics = std::make_unique<QFontMetrics>(badgeFont);

    // The pictures are decoded when first shown (see iconImage()): most of the six never show
    // in a session's first hours.
    align = 1;

    setFont(QFont(QStringLiteral("Gulim"), 9));
    regionNames = regionLabels();
    setWindowTitle(tr("지역별 날씨"));

    const QFontMetrics metrics(font());
    PainterShadowText shadowText;
    shadowText.setFont(font());
    shadowText.setTextColor(Qt::white);
    shadowText.setShadowColor(Qt::black);

    grid = new QGridLayout;
    for (int i = 0; i < regionNames.size(); ++i) {
        auto *iconLabel = new QLabel;
        iconLabel->setBackgroundRole(QPalette::Base);
        iconLabel->setScaledContents(true);
        iconLabel->setPixmap(QPixmap::fromImage(iconImage(IconClear)));
        iconLabel->adjustSize();

        const QString &name = regionNames.at(i);
        const QRect box = metrics.boundingRect(name);
        QImage nameImage(box.width() + 2, box.height() + 2, QImage::Format_ARGB32_Premultiplied);
        shadowText.drawTextBitmap(1, 1, nameImage, name);

        auto *nameLabel = new QLabel;
        nameLabel->setBackgroundRole(QPalette::Base);
        nameLabel->setScaledContents(true);
        nameLabel->setPixmap(QPixmap::fromImage(nameImage));
        nameLabel->adjustSize();
        nameLabel->setAccessibleName(name);

        nameLabels.append(nameLabel);
        iconLabels.append(iconLabel);
        iconStates.append(IconState());
        describeRow(i);
    }
    addRowsToGrid(1);
    setLayout(grid);

    // Shown beside whatever the player is doing: never steals the keyboard, never keeps the
    // program alive on its own, and has no task-bar button beside the timer's.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);

    place(1);
    // Shown at once rather than at the next 2-second step.
    connect(models, &RegionWeather::modelsChanged, this, &WeatherWidget::updateStep);
    // The first picture already shows the present weather, by day or by night, rather than
    // the clear day icon until the first update two seconds later.
    updateStep();
    for (IconState &state : iconStates) {
        if (state.fadeLeft > 0)
            state.fadeLeft = kFadeStepMs;
    }
    fadeStep();
    // The timers run only while the window shows: see showEvent().
}

WeatherWidget::~WeatherWidget() = default;

const QImage &WeatherWidget::iconImage(int icon) const
{
    if (icon < 0 || icon >= IconCount)
        icon = IconClear;
    if (icons[icon].isNull())
        icons[icon] = loadWeatherIcon(icon);
    return icons[icon];
}

void WeatherWidget::addRowsToGrid(int side)
{
    const Qt::Alignment edge = side == 1 ? Qt::AlignRight : Qt::AlignLeft;
    for (int i = 0; i < nameLabels.size(); ++i) {
        grid->addWidget(nameLabels[i], i, side == 1 ? 0 : 1, 1, 1, edge | Qt::AlignVCenter);
        grid->addWidget(iconLabels[i], i, side == 1 ? 1 : 0, 1, 1, edge | Qt::AlignVCenter);
    }
}

// Against the left or right edge of the primary screen's available area, wherever that area
// starts (a task bar on the left or top, a screen left of the primary), centred in its height.
void WeatherWidget::place(int side)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize hint = grid->sizeHint();
    resize(hint);
    const int x = side == 1 ? available.x() + available.width() - hint.width() : available.x();
    move(x, available.y() + available.height() / 2 - hint.height() / 2);
}

void WeatherWidget::setAlign(int side)
{
    if (side == align || (side != 0 && side != 1))
        return;
    for (int i = 0; i < nameLabels.size(); ++i) {
        grid->removeWidget(nameLabels[i]);
        grid->removeWidget(iconLabels[i]);
    }
    addRowsToGrid(side);
    place(side);
    align = side;
}

void WeatherWidget::describeRow(int row)
{
    const IconState &state = iconStates.at(row);
    QString text;
    switch (state.targetIcon) {
    case IconClouds:
    case IconCloudsNight:
        text = weatherTypeName(COrvaneWeather::Cloudy);
        break;
    case IconRain:
        text = weatherTypeName(COrvaneWeather::Rain);
        if (state.rainLevel > 0)
            text += QStringLiteral(" (+%1)").arg(state.rainLevel);
        break;
    case IconStorm:
        text = weatherTypeName(COrvaneWeather::Thunder);
        break;
    default:
        text = weatherTypeName(COrvaneWeather::Clear);
        break;
    }
    iconLabels[row]->setAccessibleName(text);
    iconLabels[row]->setAccessibleDescription(regionNames.at(row));
}

void WeatherWidget::showEvent(QShowEvent *event)
{
    // Made, not yet mapped: the task bar lists the timer alone.
    WindowSystem::keepOffTaskBar(this);
    QWidget::showEvent(event);
    // Shown again after a rest, the window catches up at once instead of showing stale icons
    // for two seconds (and starts the fades that brings).
    updateStep();
    updateTimer.start(kUpdateMs, this);
}

void WeatherWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A hidden window asks no model and draws no frame; it wakes the program for nothing.
    updateTimer.stop();
    fadeTimer.stop();
}

void WeatherWidget::moveEvent(QMoveEvent *event)
{
    // The timer keeps clear of this window by the place Qt believes it has.
    if (event->spontaneous())
        WindowSystem::follow(this);
}

void WeatherWidget::startFadingIfNeeded()
{
    if (fadeTimer.isActive() || !isVisible())
        return;
    for (const IconState &state : std::as_const(iconStates)) {
        if (state.fadeLeft != 0) {
            fadeTimer.start(kFadeStepMs, this);
            return;
        }
    }
}

void WeatherWidget::updateStep()
{
    // Day and night follow Velde time on the computer's own clock, without the web offset.
    const bool day = isVeldeDaytime(secondsIntoVeldeDay(Clock::now()));

    for (int i = 0; i < iconStates.size(); ++i) {
        IconState &state = iconStates[i];
        if (state.fadeLeft != 0)
            continue;
        const float value = models->model(i + 1)->getWeather(Clock::now().toSecsSinceEpoch());
        const int icon = weatherIconFor(COrvaneWeather::getType(value), day);
        if (icon == IconRain) {
            const int level = rainLevelNumber(value);
            if (state.targetIcon != IconRain || level != state.rainLevel) {
                // A new number fades in on the rain icon fading into itself.
                state.rainLevel = level;
                state.targetIcon = IconRain;
                state.fadeLeft = kFadeStartMs;
                describeRow(i);
            }
            continue;
        }
        if (icon < 0)
            continue;
        if (icon != state.targetIcon) {
            state.targetIcon = icon;
            state.fadeLeft = kFadeStartMs;
            describeRow(i);
        }
    }
    startFadingIfNeeded();
}

void WeatherWidget::fadeStep()
{
    bool stillFading = false;
    for (int i = 0; i < iconStates.size(); ++i) {
        IconState &state = iconStates[i];
        if (state.fadeLeft == 0)
            continue;
        state.fadeLeft = std::max(0.0f, state.fadeLeft - kFadeStepMs);
        if (state.fadeLeft == 0 && state.targetIcon != IconRain) {
            // The last frame is the new picture itself: nothing to blend.
            iconLabels[i]->setPixmap(QPixmap::fromImage(iconImage(state.targetIcon)));
            state.shownIcon = state.targetIcon;
            continue;
        }
        const double outgoing = state.fadeLeft / kFadeDivisor;

        QImage frame(iconImage(IconClear).size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        painter.setOpacity(outgoing);
        painter.drawImage(0, 0, iconImage(state.shownIcon));
        painter.setOpacity(1.0 - outgoing);
        painter.drawImage(0, 0, iconImage(state.targetIcon));
        if (state.targetIcon == IconRain) {
            const QPixmap badge = rainBadge(state.rainLevel);
            painter.drawPixmap(frame.width() - badge.width(), frame.height() - badge.height(),
                               badge);
        }
        painter.end();
        iconLabels[i]->setPixmap(QPixmap::fromImage(frame));

        if (state.fadeLeft == 0)
            state.shownIcon = state.targetIcon;
        else
            stillFading = true;
    }
    // Between changes the window sleeps: no 33 ms wake-ups while every icon stands still.
    if (!stillFading)
        fadeTimer.stop();
}

QPixmap WeatherWidget::rainBadge(int level)
{
    // The pixmap cache is the whole program's: the badges keep to keys of their own.
    const QString text = QString::number(level);
    const QString key = QStringLiteral("orvane-weather/rain-badge/") + text;
    QPixmap badge;
    if (QPixmapCache::find(key, &badge))
        return badge;

    const QRect box = badgeMetrics->boundingRect(text);
    QImage image(box.width() + 2, box.height() + 2, QImage::Format_ARGB32_Premultiplied);
    PainterShadowText shadowText;
    shadowText.setFont(badgeFont);
    shadowText.drawTextBitmap(1, 1, image, text);
    badge = QPixmap::fromImage(image);
    QPixmapCache::insert(key, badge);
    return badge;
}

void WeatherWidget::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == fadeTimer.timerId())
        fadeStep();
    else if (event->timerId() == updateTimer.timerId())
        updateStep();
    else
        QWidget::timerEvent(event);
}
