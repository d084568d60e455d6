#pragma once
// The run's weather logic. For now only what the track calls: the region's weather choices and
// the restart with them. The weather fills the rest of this class.
#include <vector>

#include "engine/core/object.h"
#include "game/gameplay/Wather/WeatherManager.h"
#include "game/map/WeatherSetting.h"

namespace rh {

class Train_controller;

class Wather_controller : public eng::Component {
 public:
  std::vector<WeatherSetting> WeatherSettings;
  eng::Handle<WeatherManager> weatherManager;  // goes to the locomotive
  int init_count = 0;  // how often the weather was (re)started

  void Init(Train_controller* train) {
    if (train) this->train = train;
    ++init_count;
  }

  Train_controller* train = nullptr;
};

}  // namespace rh
