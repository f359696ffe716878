#pragma once

#include "data/climatefile.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class COrvaneWeather;
class GameData;

// The weather models of the twelve regions, one each for the whole run, made from the climates
// of the run's data and made afresh when the data is read again. The rows, the weather window,
// the planner and the weather notices all ask these.
class RegionWeather : public QObject
{
    Q_OBJECT
  public:
    // Makes the model of a region id with its climate; tests hand in models that play a weather of
    // their choosing. Empty, or a null answer, for the real model.
    using ModelFactory = std::function<COrvaneWeather *(int regionId, const Climate &climate)>;

    explicit RegionWeather(const GameData *data, ModelFactory makeModel = {},
                           QObject *parent = nullptr);
    ~RegionWeather() override;

    // The model of region id 1..kWeatherRegionCount (region 1's for any other id). Valid until
    // the next modelsChanged().
    COrvaneWeather *model(int regionId) const;

  Q_SIGNALS:
    // The models were made afresh: ask them again.
    void modelsChanged();

  private:
    void remake();

    const GameData *data;
    ModelFactory makeModel;
    std::array<std::unique_ptr<COrvaneWeather>, kWeatherRegionCount> models;
};
