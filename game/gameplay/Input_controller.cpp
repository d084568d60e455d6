/*
 * Polls the keyboard and pointers on each physics step and turns them into one of four exclusive
 * drive commands on the train, each setting the state first, then the target speed, then the
 * matching action.
 */
#include "game/gameplay/Input_controller.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void Input_controller::start() {
  if (!Train) Train = world().find_object_of_type<Train_controller>();
}

// The lookup is repeated here so that a train created after start() is still found; until then the
// step does nothing.
void Input_controller::fixed_update() {
  if (!Train) Train = world().find_object_of_type<Train_controller>();
  Train_controller* t = Train.get();
  if (!t || t->autoPilot) return;
  const eng::Input& in = eng::input();
  using S = Train_controller::state_type;
  auto throttle = [t](float v) {
    // Passes on only a changed target, so a held key does not repeat setTargetSpeed on every step.
    if (t->engine.TargetSpeed != v) t->setTargetSpeed(v);
  };
  bool touch = false;
  for (const auto& p : in.pointers()) touch = touch || p.pressed;
  if (in.key(SDL_SCANCODE_UP) || in.key(SDL_SCANCODE_W) || touch) {
    t->setState(S::Drive);
    throttle(1);
    t->Accelerate();
  } else if (in.key(SDL_SCANCODE_SPACE) || in.key(SDL_SCANCODE_S)) {
    t->setState(S::Break);
    throttle(0);
    t->Break(1, false);
  } else if (in.key(SDL_SCANCODE_DOWN)) {
    t->setState(S::Reverse);
    throttle(1);
    t->ReverseAccelerate();
  } else {
    t->setState(S::Neutral);
    throttle(0);
    t->Neutral();
  }
}

}  // namespace rh
