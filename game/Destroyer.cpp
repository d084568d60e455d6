/*
 * Schedules the object's removal once at start, by a waiting routine or by the world's own delayed
 * destroy.
 */
#include "game/Destroyer.h"

#include "engine/core/world.h"

namespace rh {

void Destroyer::start() {
  if (realtime)
    start_routine(DestroyInRealTime());
  else
    eng::world().destroy(&game_object(), time);
}

eng::Routine Destroyer::DestroyInRealTime() {
  co_await eng::wait_real_seconds(time);
  eng::world().destroy(&game_object());
}

}  // namespace rh
