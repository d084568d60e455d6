// The scripted side of the locomotive: stops at a point, waits, drives to a point or away, and
// the distance watch. While a scripted move runs, autoPilot is set (by StopInPosition, and by
// the callers of the drives): the player's controls do nothing, the engine model is frozen and
// the tanks are not charged.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Utils.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void Train_controller::StopInPosition(float pos_x, float /*pos_y*/, float /*pos_z*/, Callback callback,
                                      bool perm) {
  if (permoment) {
    // A stop no one may interrupt is running: this request is answered when it ends.
    if (callback) afterPermanent_.push_back(std::move(callback));
    return;
  }
  permoment = perm;
  Neutral();
  setTargetSpeed(0);
  autoPilot = true;
  wheels.setFriction(0, 0);
  if (!perm) StopCorutines();
  DeselerateStopCor = start_routine(DeselerateStop(pos_x, std::move(callback)));
}

eng::Routine Train_controller::DeselerateStop(float pos_x, Callback callback) {
  while (engine.CurrentSpeed > 1) {
    const float d = std::max(pos_x - trainX(), 0.1f);
    float mass = (Train_rb ? Train_rb->mass() : 0) + all_weight;
    if (isDubleTrain && Train_rb2) mass += Train_rb2->mass();
    float push = 0;
    if (Train_rb && Train_rb->velocity().x < 0) {
      // Rolling back during a stop: stopped dead rather than pushed.
      Train_rb->set_velocity({0, 0});
      for (auto& car : TrainCars)
        if (car && car->rb) car->rb->set_velocity({0, 0});
    } else {
      // The deceleration that stops the train within d, times its mass, times 140.
      push = engine.CurrentSpeed * engine.CurrentSpeed / (2 * d) * mass * 140;
    }
    addVelocity = {-push, 0, 0};
    if (d < 1) AutoBreak(5, true);  // the last metre: full brake with the cars
    co_await eng::wait_real_seconds(eng::time().fixed_delta_time);
  }
  addVelocity = {0, 0, 0};
  permoment = false;
  AutoBreak(1, true);
  if (callback) callback();
  endPermanentStop();
}

void Train_controller::endPermanentStop() {
  std::vector<Callback> waiting;
  waiting.swap(afterPermanent_);
  for (auto& cb : waiting) cb();
}

void Train_controller::StopToCallBack(Callback callback) {
  if (permoment) {
    if (callback) afterPermanent_.push_back(std::move(callback));
    return;
  }
  StopCorutines();
  StopToCallbackCor = start_routine(StopToCallback(std::move(callback)));
}

eng::Routine Train_controller::StopToCallback(Callback callback) {
  for (;;) {
    if (std::fabs(engine.CurrentSpeed) < 1) {
      permoment = false;
      if (callback) callback();
      co_return;
    }
    co_await eng::next_fixed_step();
  }
}

void Train_controller::goToPosition(eng::GameObject* target, Callback callback) {
  StopCorutines();
  goToPosCorutine = start_routine(GoToPos(eng::Handle<eng::GameObject>(target), std::move(callback)));
}

eng::Routine Train_controller::GoToPos(eng::Handle<eng::GameObject> target, Callback callback) {
  const double started = eng::time().time;
  for (;;) {
    if (!target || !Connector_left) break;
    if (eng::time().time - started >= kGoToPositionLimit) {
      setTargetSpeed(0);
      AutoBreak(1, true);
      eng::log_warning("goToPosition: target not reached in {} s; braking", kGoToPositionLimit);
      break;
    }
    const float dx = target->position().x - Connector_left->position().x;
    const float a = std::fabs(dx);
    if (a > 1) {
      if (dx < 0)
        wheels.ReverseAccelerate();
      else
        wheels.Accelerate();
      setTargetSpeed(Utils::remap(0, 5, 0.1f, 1, a));
    } else if (a < 0.01f) {
      setTargetSpeed(0);
      AutoBreak(1, true);
      break;
    } else if (dx < 0) {
      setTargetSpeed(0.1f);
      wheels.ReverseAccelerate();
    } else {
      setTargetSpeed(0.01f);
      AutoAccelerate();  // forward creep onto the target
    }
    co_await eng::next_fixed_step();
  }
  setTargetSpeed(0);
  if (callback) callback();
}

void Train_controller::goAway(Callback callback) {
  StopCorutines();
  goToPosCorutine = start_routine(GoAway(std::move(callback)));
}

eng::Routine Train_controller::GoAway(Callback callback) {
  wheels.Accelerate();
  setTargetSpeed(Utils::remap(0, 5, 0.1f, 1, 500));
  co_await eng::wait_seconds(5);
  setTargetSpeed(0);
  if (callback) callback();
}

void Train_controller::CallbackForDist(float dist, Callback callback) {
  if (CallbackForDistCorutine.running()) stop_routine(CallbackForDistCorutine);
  CallbackForDistCorutine = start_routine(DistWatch(trainX() + dist, std::move(callback)));
}

eng::Routine Train_controller::DistWatch(float target_x, Callback callback) {
  for (;;) {
    if (trainX() > target_x) {
      if (callback) callback();
      co_return;
    }
    co_await eng::wait_seconds(0.1f);
  }
}

void Train_controller::StopCorutines() {
  for (auto* h : {&goToPosCorutine, &StopToCallbackCor, &DeselerateStopCor})
    if (h->running()) stop_routine(*h);
}

void Train_controller::TestStop10m() {
  StopInPosition(trainX() + 10, 0, 0, [] { eng::log_info("Готово"); }, false);
}

}  // namespace rh
