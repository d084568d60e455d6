/*
 * Asks the world at start to keep this object.
 */
#include "game/DontDestroy.h"

#include "engine/core/world.h"

namespace rh {

void DontDestroy::start() { eng::world().dont_destroy_on_load(&game_object()); }

}  // namespace rh
