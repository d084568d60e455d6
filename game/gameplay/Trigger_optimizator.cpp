#include "game/gameplay/Trigger_optimizator.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace rh {

// The body on the collider's own object (a collider of a child part has none of its own).
static eng::Rigidbody2D* own_body(eng::Collider2D& c) { return c.game_object().get_component<eng::Rigidbody2D>(); }

void Trigger_optimizator::on_trigger_enter(eng::Collider2D& other) {
  if (auto* b = own_body(other)) b->wake_up();
}

void Trigger_optimizator::on_trigger_exit(eng::Collider2D& other) {
  if (auto* b = own_body(other)) b->sleep();
}

}  // namespace rh
