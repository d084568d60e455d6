#pragma once
// A slope's trigger area (one at its start, one at its end): the drag of every body that enters
// by its direction of travel, and on the first rightward pass the uphill or downhill perks of the
// crew. The locomotive's heating and push follow once its controller is on the line.
#include "engine/core/object.h"
#include "engine/physics/physics2d.h"
#include "game/gameplay/Generator_random_location/Chunk_sprite.h"

namespace rh {

class Chunk_view;

class SlowZone : public eng::Component {
 public:
  float lineDrag = 1;
  float k_Temperature = 1;
  float lineDragLeft = 1;
  float k_TemperatureLeft = 1;
  eng::Vec3 velocity;
  eng::Vec3 velocityLeft;
  const Chunk_view* chunk = nullptr;
  bool StartZone = true;
  bool OneTime = true;
  bool OneTime2 = true;

  void start() override;
  void on_trigger_enter(eng::Collider2D& other) override;
  // The crew's side of a locomotive entering with horizontal speed u (tests call it directly).
  void train_entered(float u);
  void set_from(const SlowZone_area& area);
};

}  // namespace rh
