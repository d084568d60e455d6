#pragma once
// The running weather's effects. For now what the locomotive sets each frame: the weather's
// power and the camera offset from the train's speed. The weather's effects fill this class.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class WeatherManager : public eng::Component {
 public:
  float weatherPower = 0;
  eng::Vec3 cameraOffset{0, 0, 0};
};

}  // namespace rh
