#pragma once
// The run's weather. For now the seam the locomotive meets: the weather manager whose power and
// camera offset follow the train's speed. The weather logic, its choice by region and its
// effect on the wheels grow in these classes.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class WeatherManager : public eng::Component {
 public:
  float weatherPower = 0;       // strength of the running weather's effects
  eng::Vec3 cameraOffset{0, 0, 0};
};

class Wather_controller : public eng::Component {
 public:
  eng::Handle<WeatherManager> weatherManager;
};

}  // namespace rh
