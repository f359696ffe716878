#pragma once

#include "components/orvaneweather.h"

#include <functional>

// A weather model whose weather the test decides: `weatherAt` answers every getWeather(). It
// reads no climate file.
class FakeWeather : public COrvaneWeather
{
  public:
    using Source = std::function<float(qint64 t)>;
    FakeWeather(int regionId, Source weatherAt);
    float getWeather(qint64 t) override;

  private:
    Source weatherAt;
};
