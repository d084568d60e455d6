#pragma once
// The HUD's speed limiter. For now only what the track generator hands it: the prepared zone
// list (the generator's own list, which nothing changes after Init). The driving screen fills
// the rest of this class.
#include <vector>

#include "engine/core/object.h"
#include "game/gameplay/Generator_random_location/Track_planner.h"

namespace rh {

class Train_controller;

class SpeedLimiter : public eng::Component {
 public:
  static SpeedLimiter* Instance;

  void Init(const std::vector<speed_zone>* zones, Train_controller* train) {
    this->zones = zones;
    this->train = train;
  }

  const std::vector<speed_zone>* zones = nullptr;
  Train_controller* train = nullptr;

  void awake() override { Instance = this; }
  void on_destroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

}  // namespace rh
