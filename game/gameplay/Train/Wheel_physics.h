#pragma once
// A driven wheel in the scene: the wheel joint on the locomotive's body, the wheel's body with
// its circle collider, its slide sparks and its sprite, as the wheel set drives them
// (Wheel_scene). The locomotive's template builder makes one per wheel; the locomotive owns
// them. The materials are the locomotive's own (one normal, one broken), shared by its wheels.
#include <memory>

#include "engine/core/object.h"
#include "game/gameplay/Train/Details/Wheel_scene.h"

namespace eng {
class WheelJoint2D;
class CircleCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class PhysicsMaterial2D;
}  // namespace eng

namespace rh {

class SparkOnSlide;

class Wheel_physics : public Wheel_scene {
 public:
  eng::Handle<eng::WheelJoint2D> joint;
  eng::Handle<eng::Rigidbody2D> body;
  eng::Handle<eng::CircleCollider2D> collider;
  eng::Handle<SparkOnSlide> spark;
  eng::Handle<eng::SpriteRenderer> sprite;
  std::shared_ptr<eng::PhysicsMaterial2D> normal, broken;

  void setMotor(float speed, float torque) override;
  void setFriction(float friction) override;
  void setBroken(bool b) override;
  float angularVelocity() const override;
  float radius() const override;
  void sparkInit(float delta) override;
  float sparkIteration() override;
  void sparkOff() override;
  bool hasRenderer() const override;
  eng::Color color() const override;
  void setColor(const eng::Color& c) override;
};

}  // namespace rh
