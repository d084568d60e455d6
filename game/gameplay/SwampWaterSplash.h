#pragma once
// The trigger on the surface of swamp water (placed by the track generator). A body in the
// water gets a linear damping set by the number of cars of the player's train: from
// linerDragMinMax.x with no cars to .y with ten or more; leaving gives it `linerDragOld`.
// Copies that only fill the water's width (`isGenereal` cleared) switch themselves and their
// collider off when they first run.
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}

namespace rh {

class SwampWaterSplash : public eng::Component {
 public:
  eng::Handle<eng::BoxCollider2D> thisCollider;
  eng::Handle<eng::GameObject> sr;  // the water sprite's object (measured, then removed)
  bool isGenereal = false;
  float width = 0;  // the water's width, set by the generator: the trigger's box when none is set
  eng::Vec2 linerDragMinMax{0.5f, 3.0f};
  float linerDragOld = 0.0f;
  eng::Handle<eng::GameObject> upPoint, Splash;

  float height = 2.0f;  // of the trigger box made from `width`
  void start() override;
  void on_trigger_stay(eng::Collider2D& other) override;
  void on_trigger_exit(eng::Collider2D& other) override;

  // The damping for a train of `cars` cars.
  float damping(size_t cars) const;
};

}  // namespace rh
