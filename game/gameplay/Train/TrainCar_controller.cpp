#include "game/gameplay/Train/TrainCar_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/Train/SparkOnSlide.h"

namespace rh {

void TrainCar_controller::fixed_update() {
  const float dt = eng::time().fixed_delta_time;
  if (rb && (addVelocity.x != 0 || addVelocity.y != 0)) rb->add_force({addVelocity.x * dt, addVelocity.y * dt});
}

void TrainCar_controller::applyMotor() {
  for (auto& j : wheels) {
    if (!j) continue;
    j->set_motor(motor);
    j->set_use_motor(true);
  }
}

void TrainCar_controller::Break() {
  if (state == 2) return;
  state = 2;
  motor = {0, BreakForce};
  applyMotor();
  if (live()) IteratorCorutine = start_routine(IterationSparks());
}

void TrainCar_controller::Neutral() {
  if (state == 1) return;
  state = 1;
  motor = {0, NeutralBreakForce};
  applyMotor();
  if (IteratorCorutine.running()) {
    stop_routine(IteratorCorutine);
    spark_off();
  }
}

void TrainCar_controller::spark_off() {
  for (auto& s : spark)
    if (s) s->off();
}

eng::Routine TrainCar_controller::IterationSparks() {
  for (;;) {
    co_await eng::wait_seconds(1.0f / std::max(0.01f, CountIterationSpark));
    for (auto& s : spark)
      if (s) s->Iteration();
  }
}

}  // namespace rh
