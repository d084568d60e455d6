#pragma once
// A keyboard and touch driver for trying the locomotive without the driving HUD (the developer
// rig). Each physics step it drives like the HUD's force lever and gear would:
//   Up or W held, or any press on the screen: forward drive at full throttle
//   else Space or S held: brake (strength 1, without the cars)
//   else Down held: reverse at full throttle
//   else: neutral, throttle 0.
// All of it does nothing while the locomotive is on autopilot (the player controls refuse).
#include "engine/core/object.h"

namespace rh {

class Train_controller;

class Input_controller : public eng::Component {
 public:
  eng::Handle<Train_controller> Train;

  void start() override;
  void fixed_update() override;
};

}  // namespace rh
