/*
 * Looks for the platform name in the list once, at awake, by exact match; an empty list switches
 * the object off everywhere.
 */
#include "game/OnlyPlatformObject.h"

#include <algorithm>

#include "engine/platform/device_info.h"

namespace rh {

void OnlyPlatformObject::awake() {
  const std::string running = eng::device::platform_name();
  game_object().set_active(std::find(OnlyPlatform.begin(), OnlyPlatform.end(), running) != OnlyPlatform.end());
}

}  // namespace rh
