/*
 * Polls touches and the mouse each frame and flips a canvas object between active and inactive.
 * The canvas is looked up only when none is held or the held one is gone.
 */
#include "game/CanvasDisabler.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace rh {

void CanvasDisabler::awake() { eng::world().dont_destroy_on_load(&game_object()); }

void CanvasDisabler::update() {
  const eng::Input& in = eng::input();
  const int pressed = in.pressed_count();
  // Reacts to the rise only: counts of 2, 3, 3, 4 toggle once, at the first 3.
  const bool third_finger = pressed > 2 && last_pressed_ <= 2;
  last_pressed_ = pressed;
  if (third_finger || in.mouse_button_down(2)) toggle();
}

void CanvasDisabler::toggle() {
  if (!Canvas.get()) {
    eng::Scene* open = eng::world().active_scene();
    for (eng::Canvas* c : eng::Canvas::all()) {
      if (c && c->game_object().scene() == open) {
        Canvas = &c->game_object();
        break;
      }
    }
  }
  if (eng::GameObject* g = Canvas.get()) g->set_active(!g->active_self());
}

}  // namespace rh
