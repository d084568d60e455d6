#include "game/gameplay/SmokeTrigger.h"

#include "engine/core/world.h"
#include "game/VFX/TrainSmokeController.h"

namespace rh {

void SmokeTrigger::passed(eng::Collider2D& other) {
  eng::Rigidbody2D* body = other.attached_rigidbody();
  passed_with(other.game_object().tag(), body ? body->velocity().x : 0);
}

void SmokeTrigger::passed_with(const std::string& tag, float vx) {
  if (tag != tag_activation) return;
  if (auto* smoke = world().find_object_of_type<TrainSmokeController>(true)) smoke->active = vx > 0 ? activeSmoke : !activeSmoke;
}

}  // namespace rh
