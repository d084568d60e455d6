/*
 * Measures a wheel's slip against the ground and sets the emission rate of its spark particles
 * from it. Init must come first, since it finds the body and radius and stores the full rate that
 * Iteration scales. Iteration is then run by a caller or by the component's own timed routine.
 */
#include "game/gameplay/Train/SparkOnSlide.h"

#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "game/Utils.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

eng::ParticleSystem* SparkOnSlide::system() const {
  return sparks ? sparks->get_component<eng::ParticleSystem>() : nullptr;
}

void SparkOnSlide::setRate(float r) {
  rate = r;
  if (auto* ps = system()) ps->rate_over_time = r;
}

void SparkOnSlide::Init(float delta) {
  deltaActiovation = delta;
  curRigidbody = game_object().get_component<eng::Rigidbody2D>();
  WheelCollider = game_object().get_component<eng::CircleCollider2D>();
  if (WheelCollider) radius = WheelCollider->radius() * game_object().lossy_scale().x;
  // Read before setRate(0) below overwrites it.
  if (auto* ps = system()) SandertEmisionCount = ps->rate_over_time;
  if (sparks) sparks->set_active(true);
  setRate(0);
  layer = ground_mask();
  NormalRot = 0;
  ReveseRot = 180;
}

float SparkOnSlide::Iteration() {
  const eng::Vec3 p = game_object().position();
  eng::RaycastHit2D hit = eng::physics2d().raycast({p.x, p.y - radius}, {0, -1}, LengthRay, layer);
  grounded = hit.collider != nullptr;
  if (!grounded) {
    setRate(0);
    deltaVelocity = 0;
    return 0;
  }
  groundNormal = hit.normal;
  const Train_controller* loco = Train_controller::Instance;
  const float w = curRigidbody ? curRigidbody->angular_velocity() : (loco ? loco->engine.currentRPM : 0);
  DPS = w;
  // Degrees per second to rim speed: 360 at radius 0.5 gives about 3.14.
  speed = w / 360 * radius * 2 * 3.1415927f;
  // Speed over the ground: the body's velocity along the rail's direction (the probe's normal
  // turned a quarter clockwise points forward, +x on the flat).
  const eng::Vec2 along{hit.normal.y, -hit.normal.x};
  eng::Vec2 vel{0, 0};
  if (curRigidbody)
    vel = curRigidbody->velocity();
  else if (loco && loco->Train_rb)
    vel = loco->Train_rb->velocity();
  const float v = vel.x * along.x + vel.y * along.y;
  VelocityBody = v;
  // Positive when the wheel spins faster than it travels, negative when it is held back and skids;
  // both throw sparks.
  deltaVelocity = std::fabs(speed) - std::fabs(v);
  Velocity = v + speed;
  if (deltaVelocity > deltaActiovation || deltaVelocity < -deltaActiovation) {
    // Sparks face by travel direction, or by spin when nearly at rest, where negative spin means
    // driving forward.
    const bool right = (std::fabs(v) > 1 && v > 0) || (std::fabs(v) <= 1 && speed < 0);
    if (sparks) sparks->set_local_scale({right ? 1.0f : -1.0f, 1, 1});  // a half turn about the vertical
    // A slide of 5 gives half the stored rate.
    setRate(SandertEmisionCount * Utils::remap(0, 10, 0, 1, std::fabs(deltaVelocity)));
    return deltaVelocity;
  }
  setRate(0);
  return 0;
}

void SparkOnSlide::off() { setRate(0); }

void SparkOnSlide::AutoIterationStart(float time) {
  DTime = time;
  // Stopping the old routine keeps a restart from leaving two running.
  if (autoIterationCorutine.running()) stop_routine(autoIterationCorutine);
  autoIterationCorutine = start_routine(AutoIteration());
}

eng::Routine SparkOnSlide::AutoIteration() {
  for (;;) {
    Iteration();
    co_await eng::wait_seconds(DTime);
  }
}

}  // namespace rh
