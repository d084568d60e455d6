/*
 * Stops game time while at least one object holds a pause. Holding, releasing and object
 * destruction all edit one list, and the time scale is written only when that list stops being
 * empty or becomes empty again.
 */
#include "engine/core/pause_requests.h"

#include <algorithm>

namespace eng {

PauseRequests::PauseRequests(World& world) : world_(world) {
  destroyed_ = world.on_object_destroyed.connect([this](Object& o) { release(&o); });
}

void PauseRequests::hold(const Object* who) {
  if (!who || held_by(who)) return;
  // Only the first holder saves the scale. A second would find the 0 written here, and a game
  // running at 2 would resume at 1.
  if (holders_.empty()) {
    const float scale = world_.time().time_scale;
    // A game already stopped by hand resumes at normal speed once everyone lets go.
    saved_scale_ = scale > 0.0f ? scale : 1.0f;
    world_.time().time_scale = 0.0f;
  }
  holders_.push_back(who);
}

void PauseRequests::release(const Object* who) {
  auto it = std::find(holders_.begin(), holders_.end(), who);
  if (it == holders_.end()) return;
  holders_.erase(it);
  if (holders_.empty()) restore();
}

void PauseRequests::release_all() {
  if (holders_.empty()) return;
  holders_.clear();
  restore();
}

bool PauseRequests::held_by(const Object* who) const {
  return std::find(holders_.begin(), holders_.end(), who) != holders_.end();
}

void PauseRequests::restore() { world_.time().time_scale = saved_scale_; }

PauseRequests& pause_requests() { return world().system<PauseRequests>(); }

}  // namespace eng
