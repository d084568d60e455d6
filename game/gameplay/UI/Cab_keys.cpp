#include "game/gameplay/UI/Cab_keys.h"

#include "engine/core/pause_requests.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/Tutorial/TutorialController.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/Vertical_slider.h"
#include "game/gameplay/UI/gameplay_pause.h"

namespace rh {

void Cab_keys::update() {
  const eng::Input& in = eng::input();
  // The booster and tow windows stop the game themselves: their keys (and Escape, which closes
  // an open one before it pauses) work while they are open, never over the pause menu.
  gameplay_pause* menu = pause.get();
  const bool menu_open = menu && eng::pause_requests().held_by(menu);
  if (in.key_down(SDL_SCANCODE_ESCAPE)) {
    const bool closed = !menu_open && closeWindows && closeWindows();
    if (!closed && menu) menu->paused() ? menu->Resume() : menu->Pause();
  }
  if (!menu_open) {
    if (in.key_down(SDL_SCANCODE_B) && boosters) boosters();
    if (in.key_down(SDL_SCANCODE_T) && tow) tow();
  }
  UI_train_controller* cab = ui.get();
  if (!cab || !cab->isInit) return;
  // A tutorial slide stops the game and waits for these very controls: they act in real time.
  const bool tutor = TutorialController::Instance && TutorialController::Instance->showing();
  if (auto* p = pause.get(); p && p->paused() && !tutor) return;
  const float dt = tutor ? eng::time().unscaled_delta_time : eng::time().delta_time;

  const bool forward = in.key(SDL_SCANCODE_W) || in.key(SDL_SCANCODE_UP);
  const bool back = in.key(SDL_SCANCODE_S) || in.key(SDL_SCANCODE_DOWN);
  const int held = forward == back ? 0 : (forward ? -1 : 1);
  if (auto* lever = cab->force_slider.get()) {
    if (held != 0) lever->moveBy(held * leverDegreesPerSecond * dt);
    else if (leverHeld_ != 0) lever->release();
  }
  leverHeld_ = held;

  if (auto* gear = cab->transmission_Toggle.get()) {
    if (in.key_down(SDL_SCANCODE_E)) gear->stepUp();
    if (in.key_down(SDL_SCANCODE_Q)) gear->stepDown();
  }
  if (in.key_down(SDL_SCANCODE_Z))
    if (auto* v = cab->sand_slider.get()) v->tap();
  if (in.key_down(SDL_SCANCODE_X))
    if (auto* v = cab->water_slider.get()) v->tap();
  if (in.key_down(SDL_SCANCODE_H)) cab->Beep(1);
  if (in.key_up(SDL_SCANCODE_H)) cab->Beep(0);
  if (in.key_down(SDL_SCANCODE_C) && leftCamera) leftCamera();
  if (in.key_down(SDL_SCANCODE_V) && rightCamera) rightCamera();
}

}  // namespace rh
