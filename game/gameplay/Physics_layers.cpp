/*
 * Fills the engine's shared layer table with names and the pairs that ignore each other, and
 * supplies the ground layer's bit mask.
 */
#include "game/gameplay/Physics_layers.h"

#include "engine/physics/physics_types.h"

namespace rh {

void setup_physics_layers() {
  auto& l = eng::physics_layers();
  l.set_name(kLayerGround, "ground");
  l.set_name(kLayerTrain, "Train");
  l.set_name(kLayerTrainCar, "TrainCar");
  l.set_name(kLayerCargo, "Cargo");
  l.set_name(kLayerTrigger, "Trigger");
  for (int a : {kLayerTrain, kLayerTrainCar})
    for (int b : {kLayerTrain, kLayerTrainCar}) l.ignore_collision(a, b, true);
  // The loop reaches kLayerTrigger itself, so triggers ignore one another too.
  for (int other = 0; other < eng::kLayerCount; ++other)
    if (other != kLayerTrain && other != kLayerTrainCar) l.ignore_collision(kLayerTrigger, other, true);
}

uint32_t ground_mask() { return 1u << kLayerGround; }

}  // namespace rh
