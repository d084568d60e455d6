#include "game/gameplay/Physics_layers.h"

#include "engine/physics/physics_types.h"

namespace rh {

void setup_physics_layers() {
  auto& l = eng::physics_layers();
  l.set_name(kLayerGround, "ground");
  l.set_name(kLayerTrackTriggers, "TrackTriggers");
  l.set_name(kLayerTrain, "Train");
  l.set_name(kLayerTrainCar, "TrainCar");
  l.set_name(kLayerCargo, "Cargo");
  for (int a : {kLayerTrain, kLayerTrainCar})
    for (int b : {kLayerTrain, kLayerTrainCar}) l.ignore_collision(a, b, true);
  // Trigger areas lie on the ground and beside each other: neither concerns them.
  l.ignore_collision(kLayerTrackTriggers, kLayerGround, true);
  l.ignore_collision(kLayerTrackTriggers, kLayerTrackTriggers, true);
}

uint32_t ground_mask() { return 1u << kLayerGround; }

}  // namespace rh
