#pragma once
// A needle gauge: the needle turns from its start angle over `MaxAngle` degrees as the value
// goes from `minValue` to `MaxValue`, follows the target smoothly each physics step, and takes
// a new target only when it moved by more than `PercentUpdate` percent of the range. Coloured
// zones (blue, green, yellow, red) are radially filled images turned to where each begins.
// While a booster runs (`StartShake` .. `StopShake`) the needle jitters and shakes.
//
// Art convention of our gauges: the needle points up at rotation 0; a zone image is a ring
// filled radially from its left edge, clockwise, so that turned by the zone rotation below
// it covers the needle's sweep from the zone's start to its end for MaxAngle -270.
#include <array>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Image;
}

namespace rh {

class Arrow_indicator : public eng::Component {
 public:
  eng::Handle<eng::GameObject> Arrow;
  float MaxAngle = -270.0f;
  float minValue = 0.0f, MaxValue = 140.0f;
  float speedArrow = 10.0f;
  float PercentUpdate = 1.0f;
  eng::Vec2 timerNoize{0.05f, 0.2f};
  eng::Vec2 NoizePercent{-4.0f, 4.0f};
  bool ShakeEnable = true;
  float TimerShake = 0.8f;
  eng::Handle<eng::Image> blueZone, greenZone, yelowZone, redZone;
  eng::Handle<eng::GameObject> blueZoneRT, greenZoneRT, yelowZoneRT, redZoneRT;
  float startAngle = 0.0f;
  float Value = 0.0f, SmoothValue = 0.0f, curPercent = 0.0f, noize = 0.0f, curValue = 0.0f;

  void awake() override;
  // Maximum, and the zones' (from, to) pairs in the order blue, green, yellow, red (empty: only
  // the maximum changes).
  void Init(float max, const std::vector<std::pair<float, float>>& zones = {});
  void setValue(float v);
  void StartShake();
  void StopShake();
  void fixed_update() override;

  // The needle angle for a shown value.
  float angleOf(float v) const;

 private:
  eng::Routine jitter();
  eng::Routine shake();
  bool startTaken_ = false;
};

}  // namespace rh
