#pragma once
// A warning lamp with a normal and an alarm picture. The value is taken as a percentage of
// minValue..maxValue (inverted when `isMore`, so that large values are the dangerous ones):
// from minMaxBlink.y up the lamp shows normal; between x and y it blinks once and ends on
// normal; below x it blinks once and ends on alarm. A blink that runs is not restarted, only
// its end picture changes. Lamp changes raise the locomotive's lamp signal at most once per
// `MinimalBetweenTime` seconds of real time.
//
// `Train` is optional (the loading yard's gauges have none): without it no signal is raised.
// `Init` also ends a running signal pause, so a lamp set up again is never left silent.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/gameplay/UI/Cab_train.h"

namespace eng {
class Image;
}

namespace rh {

class Lamp_indicator : public eng::Component {
 public:
  eng::Handle<eng::Image> Lamp;
  std::string Norm, Alarm;  // sprites
  bool Sound = true;
  bool isMore = true;
  eng::Vec2 minMaxBlink{30, 60};
  float MinimalBetweenTime = 10.0f;
  float TimeBlink = 0.6f;
  float UpdatePercent = 1.0f;
  float minValue = 0.0f, maxValue = 100.0f;
  float currentValue = 0.0f;
  float CurPercent = -1000.0f;  // nothing accepted yet
  Cab_ref Train;
  bool pause = false;
  bool isBlink = false;
  std::string lastS;

  void Init(float max, Cab_train* train, float value);
  void setValue(float v);
  void SwitchSprite(const std::string& picture, bool soundNow);

 private:
  eng::Routine blink(std::string end);
  eng::Routine soundPause();
  void startBlink(const std::string& end);
  eng::RoutineHandle blinkCor_, pauseCor_;
};

}  // namespace rh
