#pragma once
// Removes its object `time` seconds after it first runs: real seconds with `realtime` (so it
// also goes while the game is paused), game seconds otherwise.
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace rh {

class Destroyer : public eng::Component {
 public:
  float time = 1.0f;
  bool realtime = false;
  void start() override;

 private:
  eng::Routine DestroyInRealTime();
};

}  // namespace rh
