#pragma once

#include "weather/weathericons.h"

#include <QBasicTimer>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <memory>

class RegionWeather;
class QFontMetrics;
class QGridLayout;
class QLabel;

// The weather of all twelve regions as icons beside their names, at the left or right edge of
// the screen; stays on top, lets the mouse through and never takes focus.
class WeatherWidget : public QWidget
{
    Q_OBJECT
  public:
    struct IconState {
        int rainLevel = 0;
        float fadeLeft = 0; // ms of cross-fade left; 0 when idle
        int shownIcon = IconClear;
        int targetIcon = IconClear;
    };

    // Asks the shared models, and shows their weather afresh whenever they are made anew.
    explicit WeatherWidget(RegionWeather *models);
    ~WeatherWidget() override;

    // 0 left edge, 1 right edge; other values are ignored.
    void setAlign(int align);
    int alignment() const { return align; }

    QPixmap rainBadge(int level);

    // The two timer steps; public so that tests can drive them tick by tick.
    void updateStep();
    void fadeStep();

    // For tests: the state and the labels of row i, and the picture of a weather icon.
    const IconState &iconState(int row) const { return iconStates.at(row); }
    const QLabel *iconLabel(int row) const { return iconLabels.at(row); }
    const QLabel *nameLabel(int row) const { return nameLabels.at(row); }
    const QImage &iconImage(int icon) const;

  protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

  private:
    void startFadingIfNeeded();
    void place(int side);
    void addRowsToGrid(int side);
    void describeRow(int row);

    QStringList regionNames;
    QList<QLabel *> nameLabels;
    QList<QLabel *> iconLabels;
    QList<IconState> iconStates;
    RegionWeather *models;
    QGridLayout *grid;
    QBasicTimer fadeTimer;
    QBasicTimer updateTimer;
    // Decoded on first use.
    mutable std::array<QImage, IconCount> icons;
    QFont badgeFont;
    std::unique_ptr<QFontMetrics> badgeMetrics;
    int align = 1;
};
