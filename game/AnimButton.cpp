/*
 * Runs one endless polling routine that starts a burst of scale punches when play is on, none is
 * running and the count is below AllCount. The routine starts once, at awake or when the game
 * state loads.
 */
#include "game/AnimButton.h"

#include "engine/core/random.h"
#include "game/UiKitHooks.h"

namespace rh {

void AnimButton::awake() {
  if (UiKitHooks::gameStateKnown && UiKitHooks::gameStateKnown()) {
    Init();
  } else {
    eng::Handle<AnimButton> self(this);
    loaded_ = UiKitHooks::onGameStateLoaded().connect([self] {
      if (AnimButton* me = self.get()) me->Init();
    });
  }
}

void AnimButton::Init() {
  loaded_.disconnect();
  if (started_) return;
  started_ = true;
  start_routine(burstRoutine());
}

// Without this reset, Play would have no effect after AllCount bursts.
void AnimButton::Stop() {
  play_ = false;
  bursts_done_ = 0;
}

eng::Routine AnimButton::burstRoutine() {
  for (;;) {
    if (!burst_running_ && play_ && bursts_done_ < AllCount) {
      ++bursts_done_;
      // Stays set through the random pause and the punches until completion, so the 0.1 s poll
      // cannot start a second burst.
      burst_running_ = true;
      if (burst_) burst_->kill();
      auto seq = std::static_pointer_cast<eng::Sequence>(eng::tween::sequence());
      seq->add_target(&game_object());
      for (int i = 0; i < Count; ++i)
        seq->append(eng::tween::punch_scale(&game_object(), {Scale.x, Scale.y, 0}, ScaleTime, 0, 1.0f));
      seq->set_delay(eng::Random::Range(TimeBetweenNotify.x, TimeBetweenNotify.y));
      eng::Handle<AnimButton> self(this);
      seq->set_on_complete([self] {
        if (AnimButton* me = self.get()) me->burst_running_ = false;
      });
      burst_ = seq;
    }
    co_await eng::wait_real_seconds(0.1f);
  }
}

}  // namespace rh
