#pragma once
// The run's boosters (sand, water, engine): for now the state the locomotive's parts read while
// one runs. The booster window, purchase and timers fill the rest of this class.
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace rh {

class Busters : public eng::Component {
 public:
  // One kind of booster, set in the scene.
  struct Buster {
    std::string Name;
    float kCost = 1;
    float Speed = 1;                // on the engine's top speed and the wheels' motor speed
    float Power = 1;                // on the wheels' driving torque
    float Friction = 0;             // on the sand's friction coefficient; 0: no change
    float WheelDamage = 1;          // wheel wear per second in place of the wheels' own
    float K_temperature_water = 1;  // on the water's cooling; 1: no change
    float Time = 10;                // seconds of game time
    bool infinitySand = false;      // the box counts as full (100) and is not drawn down
    bool infinityWater = false;
    bool infinityFuel = false;
  };

  std::vector<Buster> Busters_list;  // 0 sand, 1 water, 2 engine
  bool BustActive = false;
  int CurrentBusterId = -1;

  // The running booster; read only while BustActive. nullptr when the id is not in the list.
  const Buster* CurrentBuster() const {
    if (CurrentBusterId < 0 || size_t(CurrentBusterId) >= Busters_list.size()) return nullptr;
    return &Busters_list[size_t(CurrentBusterId)];
  }
};

}  // namespace rh
