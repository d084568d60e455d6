#pragma once
// Pause requests: every window that stops the game (the run's pause menu, the station menu, the
// booster and tow windows, a tutorial slide) holds the pause here instead of writing the time
// scale itself. The first holder stops game time (time scale 0) and remembers the scale it
// found; game time runs again only when the last holder lets go, so closing one window never
// resumes the game while another pausing window is still open. A holder that is destroyed lets
// go by itself.
//
//   eng::pause_requests().hold(this);      // window opens
//   eng::pause_requests().release(this);   // window closes
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"

namespace eng {

class PauseRequests : public WorldSystem {
 public:
  explicit PauseRequests(World& world);

  // Holding twice is holding once; releasing what is not held does nothing.
  void hold(const Object* who);
  void release(const Object* who);
  // Every holder lets go at once (the scene that held them is going).
  void release_all();

  bool held() const { return !holders_.empty(); }
  bool held_by(const Object* who) const;

 private:
  void restore();

  World& world_;
  std::vector<const Object*> holders_;
  float saved_scale_ = 1.0f;
  ScopedConnection destroyed_;
};

// The current world's pause requests.
PauseRequests& pause_requests();

}  // namespace eng
