#include "game/gameplay/SmokeTrigger.h"

#include "engine/core/world.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"

namespace rh {

void SmokeTrigger::passed(eng::Collider2D& other) {
  eng::Rigidbody2D* body = other.attached_rigidbody();
  const Train_controller* own = other.game_object().get_component_in_parent<Train_controller>();
  passed_with(other.game_object().tag(), body ? body->velocity().x : 0, own);
}

void SmokeTrigger::passed_with(const std::string& tag, float vx, const Train_controller* own) {
  if (tag != tag_activation) return;
  bool right = vx > 0;
  if (auto* smoke = world().find_object_of_type<TrainSmokeController>(true)) smoke->active(right ? activeSmoke : !activeSmoke);
  // The player's locomotive L and the tow locomotive T, the last of each in the scene.
  Train_controller *L = nullptr, *T = nullptr;
  for (Train_controller* t : world().find_objects_of_type<Train_controller>()) (t->isTow ? T : L) = t;
  if (!L) return;
  eng::GameObject* tow = T && !T->autoPilot && T->Train_rb ? &T->Train_rb->game_object() : nullptr;
  L->RightCam(tow, true);
  // The camera buttons: shown when the lights come on going left (or standing) or go off going
  // right, that is, whenever the train is outside the tunnel.
  if (L->train_Manager && own && !own->isTow) {
    const bool show = activeLight ? !right : right;
    for (eng::GameObject* button : {L->train_Manager->LeftCamBtn.get(), L->train_Manager->RightCamBtn.get()})
      if (button) button->set_active(show);
  }
  bool lights = right ? activeLight : !activeLight;
  if (T) T->setLight(lights);
  L->setLight(lights);
}

}  // namespace rh
