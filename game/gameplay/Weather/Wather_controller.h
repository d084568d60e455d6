#pragma once
// The run's weather. For now the seam the locomotive meets: the weather manager whose power and
// camera offset follow the train's speed. The weather logic, its choice by region and its
// effect on the wheels grow in these classes.
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/map/WeatherSetting.h"

namespace rh {

class WeatherManager : public eng::Component {
 public:
  float weatherPower = 0;       // strength of the running weather's effects
  eng::Vec3 cameraOffset{0, 0, 0};
};

class Train_controller;

class Wather_controller : public eng::Component {
 public:
  eng::Handle<WeatherManager> weatherManager;
  // The region's weather choices, set by the track at the start and at each tunnel switch.
  std::vector<WeatherSetting> WeatherSettings;
  int init_count = 0;  // how often the weather was (re)started
  Train_controller* train = nullptr;

  // (Re)starts the weather with the current choices; a locomotive given is kept.
  void Init(Train_controller* train) {
    if (train) this->train = train;
    ++init_count;
  }
};

}  // namespace rh
