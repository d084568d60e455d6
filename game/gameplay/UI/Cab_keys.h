#pragma once
// The desktop keys of the cab, acting through the controls' own handlers: W / Up and S / Down
// move the force lever while held and release it like a pointer when let go; E and Q shift the
// gear up and down one position a press (refused like a drag); Z and X tap the sand and water
// valves; H sounds the horn while held; Escape closes an open booster or tow window, else
// pauses and resumes; C and V are the two camera buttons; B opens and closes the booster window
// and T the tow's. Key repeats are ignored.
#include <functional>

#include "engine/core/object.h"

namespace rh {

class UI_train_controller;
class gameplay_pause;

class Cab_keys : public eng::Component {
 public:
  eng::Handle<UI_train_controller> ui;
  eng::Handle<gameplay_pause> pause;
  float leverDegreesPerSecond = 80.0f;
  std::function<void()> leftCamera, rightCamera;
  std::function<void()> boosters, tow;  // B and T
  std::function<bool()> closeWindows;   // closes an open booster or tow window; false: none was open

  void update() override;

 private:
  int leverHeld_ = 0;  // -1 traction, +1 brake, 0 none
};

}  // namespace rh
