#pragma once
// An attention pulse for a button: bursts of scale punches, each after a random pause, up to
// AllCount bursts per play. Starts once the game state is known.
#include "engine/core/object.h"
#include "engine/tween/tween.h"

namespace rh {

class AnimButton : public eng::Component {
 public:
  eng::Vec2 TimeBetweenNotify{1, 3};
  eng::Vec2 Scale{0, 0};
  float ScaleTime = 1;
  int Count = 2;
  int AllCount = 2;

  void Play() { play_ = true; }
  // No more bursts (a running one finishes); the burst count starts again.
  void Stop();
  void Init();

  void awake() override;

  bool burstRunning() const { return burst_running_; }
  int burstsDone() const { return bursts_done_; }

 private:
  eng::Routine burstRoutine();
  eng::ScopedConnection loaded_;
  bool burst_running_ = false;
  int bursts_done_ = 0;
  bool play_ = false;
  bool started_ = false;
  eng::TweenRef burst_;
};

}  // namespace rh
