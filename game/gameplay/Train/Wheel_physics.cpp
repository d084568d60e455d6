#include "game/gameplay/Train/Wheel_physics.h"

#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "game/gameplay/Train/SparkOnSlide.h"

namespace rh {

void Wheel_physics::setMotor(float speed, float torque) {
  if (!joint) return;
  joint->set_motor({speed, torque});
  joint->set_use_motor(true);
}

void Wheel_physics::setFriction(float friction) {
  // The material is the locomotive's own: a change reaches the touching contacts before the
  // next step (the engine's materials need no collider switched off and on).
  if (normal) normal->set_friction(friction);
}

void Wheel_physics::setBroken(bool b) {
  if (collider) collider->set_shared_material(b ? broken : normal);
}

float Wheel_physics::angularVelocity() const { return body ? body->angular_velocity() : 0; }

float Wheel_physics::radius() const { return collider ? collider->radius() : 0; }

void Wheel_physics::sparkInit(float delta) {
  if (spark) spark->Init(delta);
}

float Wheel_physics::sparkIteration() { return spark ? spark->Iteration() : 0; }

void Wheel_physics::sparkOff() {
  if (spark) spark->off();
}

bool Wheel_physics::hasRenderer() const { return bool(sprite); }

eng::Color Wheel_physics::color() const { return sprite ? sprite->color : eng::Color::white(); }

void Wheel_physics::setColor(const eng::Color& c) {
  if (sprite) sprite->color = c;
}

}  // namespace rh
