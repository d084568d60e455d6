#pragma once
// A slope's trigger area (one at its start, one at its end): the drag of every body that enters
// by its direction of travel; the locomotive's heating rate and push, and on the first rightward
// pass the crew's uphill or downhill perks and the locomotive's slope state; a car's push.
#include "engine/core/object.h"
#include "engine/physics/physics2d.h"
#include "game/gameplay/Generator_random_location/Chunk_sprite.h"

namespace rh {

class Chunk_view;
class Train_controller;
class TrainCar_controller;

class SlowZone : public eng::Component {
 public:
  float lineDrag = 1;
  float k_Temperature = 1;
  float lineDragLeft = 1;
  float k_TemperatureLeft = 1;
  eng::Vec3 velocity;
  eng::Vec3 velocityLeft;
  Train_controller* train = nullptr;       // the locomotive that entered last
  TrainCar_controller* trainCar = nullptr;  // the car that entered last
  const Chunk_view* chunk = nullptr;
  bool StartZone = true;
  bool OneTime = true;
  bool OneTime2 = true;

  void start() override;
  void on_trigger_enter(eng::Collider2D& other) override;
  // A locomotive entering with horizontal speed u (tests call it directly; `train` may be none).
  void train_entered(float u);
  void set_from(const SlowZone_area& area);
};

}  // namespace rh
