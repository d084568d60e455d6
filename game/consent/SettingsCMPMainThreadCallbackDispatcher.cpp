/*
 * Hands the value given to SetReady to the callback in a later late_update, clearing its own state
 * first so nothing fires twice.
 */
#include "game/consent/SettingsCMPMainThreadCallbackDispatcher.h"

#include "engine/core/world.h"

namespace rh::Orva {

void SettingsCMPMainThreadCallbackDispatcher::late_update() {
  if (!ready_ || done_) return;
  done_ = true;
  auto cb = std::move(callback);
  callback = nullptr;
  if (cb) cb(value_);
  world().destroy(&game_object());
}

}  // namespace rh::Orva
