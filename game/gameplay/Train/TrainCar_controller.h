#pragma once
// One train car in the run: for now the side the locomotive drives (brake and roll with the
// locomotive's wheels). The car's bodies, coupling, push, cargo and loading side grow here.
#include <cstdint>

#include "engine/core/object.h"

namespace rh {

class TrainCar_controller : public eng::Component {
 public:
  float NeutralBreakForce = 0.01f;  // wheel-motor torque when rolling
  float BreakForce = 1;             // wheel-motor torque when braking
  int32_t state = 1;                // 1 rolling (neutral), 2 braking
  int32_t id_data = 0;
  bool isAddMission = false;

  // Brakes every wheel (motor speed 0, BreakForce); nothing while already braking.
  void Break();
  // Rolls (motor speed 0, NeutralBreakForce); nothing while already rolling, so until the
  // first Break the wheel joints keep the template's settings.
  void Neutral();
};

}  // namespace rh
