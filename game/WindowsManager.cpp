/*
 * Deactivates later active windows; null or inactive entries never take the open slot.
 */
#include "game/WindowsManager.h"

namespace rh {

void WindowsManager::update() {
  bool found = false;
  for (auto& w : windows) {
    eng::GameObject* o = w.get();
    if (!o || !o->active_self()) continue;
    if (!found) found = true;
    else o->set_active(false);
  }
}

}  // namespace rh
