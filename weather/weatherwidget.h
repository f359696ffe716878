#pragma once

#include <QBasicTimer>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class COrvaneWeather;
class QFontMetrics;
class QGridLayout;
class QLabel;

// The weather of all twelve regions as icons beside their names, at the left or right edge of
// the screen; stays on top, lets the mouse through and never takes focus.
class WeatherWidget : public QWidget
{
    Q_OBJECT
  public:
    enum WeatherIcon {
        IconClear = 0,
        IconClearNight,
        IconClouds,
        IconCloudsNight,
        IconRain,
        IconStorm,
        IconCount
    };

    struct IconState {
        int rainLevel = 0;
        float fadeLeft = 0; // ms of cross-fade left; 0 when idle
        int shownIcon = IconClear;
        int targetIcon = IconClear;
    };

    // Makes the weather model of a region id (1..12).
    using ModelFactory = std::function<COrvaneWeather *(int regionId)>;

    WeatherWidget();
    // Tests hand in models that play a weather of their choosing.
    explicit WeatherWidget(ModelFactory makeModel);
    ~WeatherWidget() override;

    // 0 left edge, 1 right edge; other values are ignored.
    void setAlign(int align);
    int alignment() const { return align; }

    QPixmap rainBadge(int level);

    // The picture of a weather type (Clear, Cloudy, Thunder) by day or night; Rain shows
    // IconRain; -1 for a type without a picture.
    static int iconFor(int type, bool day);
    // One of the six pictures from the compiled-in resources, premultiplied; an empty 32 x 32
    // picture if the build lacks it.
    static QImage loadIconImage(int icon);
    // Makes every region's model afresh, after the climates were read again.
    void reloadModels();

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

  private:
    void startFadingIfNeeded();
    COrvaneWeather *makeRegionModel(int regionId) const;
    void place(int side);
    void addRowsToGrid(int side);
    void describeRow(int row);

    QStringList regionNames;
    QList<QLabel *> nameLabels;
    QList<QLabel *> iconLabels;
    QList<IconState> iconStates;
    QList<COrvaneWeather *> regionModels;
    ModelFactory modelFactory;
    QGridLayout *grid;
    QBasicTimer fadeTimer;
    QBasicTimer updateTimer;
    // Decoded on first use.
    mutable std::array<QImage, IconCount> icons;
    QFont badgeFont;
    std::unique_ptr<QFontMetrics> badgeMetrics;
    int align = 1;
};
