/*
 * Turns a collider entering an armed trigger into one request for its slide, then destroys the
 * trigger's object. The plain trigger can also change the train's friction first, while the tagged
 * one only filters by tag.
 */
#include "game/Tutorial/TutorialTrigger.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void TutorialTrigger::on_trigger_enter(eng::Collider2D& other) {
  eng::Rigidbody2D* body = other.attached_rigidbody();
  // A collider without a body, or one standing still, counts as not moving forward.
  entered(body && body->velocity().x > 0, body);
}

void TutorialTrigger::entered(bool forward, eng::Rigidbody2D* body) {
  if (!active) return;
  if (frictionTrain > 0)
    if (Train_controller* t = Train_controller::Instance) {
      t->wheels.setFriction(frictionTrain, 1);
      t->sand.k_Friction = 0;
      if (forward && body) body->set_linear_damping(0.5f);
    }
  eng::log_info("Trigger {}", Slide_id);
  // Disarming comes before the event, so another collider entering meanwhile cannot ask twice.
  active = false;
  Event.raise(Slide_id);
  eng::world().destroy(&game_object());
}

void TutorialTriggerTag::on_trigger_enter(eng::Collider2D& other) {
  if (!active || other.game_object().tag() != tag) return;
  eng::log_info("Trigger {}", Slide_id);
  active = false;
  Event.raise(Slide_id);
  eng::world().destroy(&game_object());
}

}  // namespace rh
