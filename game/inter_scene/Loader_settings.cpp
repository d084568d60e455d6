/*
 * Keeps the first settings object through a static pointer, which a destroyed copy leaves alone
 * because only its holder clears it.
 */
#include "game/inter_scene/Loader_settings.h"

#include "engine/core/world.h"

namespace rh {

void Loader_settings::awake() {
  if (kept_ && kept_ != this) {
    world().destroy(&game_object());
    return;
  }
  kept_ = this;
  world().dont_destroy_on_load(&game_object());
}

void Loader_settings::on_destroy() {
  if (kept_ == this) kept_ = nullptr;
}

}  // namespace rh
