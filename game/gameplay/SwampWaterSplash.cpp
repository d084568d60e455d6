/*
 * Slows bodies in swamp water through their linear damping. start settles whether this copy acts
 * and makes its trigger if needed; the stay and exit handlers then set and reset the damping.
 */
#include "game/gameplay/SwampWaterSplash.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Utils.h"
#include "game/gameplay/UI/Cab_train.h"

namespace rh {

void SwampWaterSplash::start() {
  if (isGenereal) {
    // A collider set beforehand is kept; a width of 0 makes none.
    if (!thisCollider && width > 0) {
      eng::BoxColliderDef2D box;
      box.size = {width, height};
      box.is_trigger = true;
      thisCollider = game_object().add_component<eng::BoxCollider2D>(box);
    }
    return;
  }
  set_enabled(false);
  if (auto* c = thisCollider.get()) c->set_enabled(false);
}

float SwampWaterSplash::damping(size_t cars) const {
  // With the default range five cars give the midpoint, 1.75.
  return Utils::remap(0, 10, linerDragMinMax.x, linerDragMinMax.y, static_cast<float>(cars));
}

void SwampWaterSplash::on_trigger_stay(eng::Collider2D& other) {
  if (!enabled()) return;
  eng::Rigidbody2D* body = other.attached_rigidbody();
  Cab_train* train = cab_locomotive();
  // Set again on each stay call, so a changed car count takes effect while still in the water.
  if (body && train) body->set_linear_damping(damping(train->carCount()));
}

void SwampWaterSplash::on_trigger_exit(eng::Collider2D& other) {
  if (!enabled()) return;
  // A fixed value, not the damping the body had on entry.
  if (eng::Rigidbody2D* body = other.attached_rigidbody()) body->set_linear_damping(linerDragOld);
}

}  // namespace rh
