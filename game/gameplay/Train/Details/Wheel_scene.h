#pragma once
// The scene side of one driven wheel as the wheel set drives it: the joint's motor, the
// collider's friction and material, the body's spin, the slide sparks and the sprite's colour.
// The locomotive's template builder makes one per wheel joint (Wheel_physics.h); model tests use
// fakes. Speeds are degrees per second; a locomotive's wheels drive forward at negative speed.
#include "engine/core/math.h"

namespace rh {

class Wheel_scene {
 public:
  virtual ~Wheel_scene() = default;

  // Sets the joint's motor (speed, maximum torque) and switches it on.
  virtual void setMotor(float speed, float torque) = 0;
  // Sets the friction of the wheel's own material and switches the collider off and on so the
  // contacts take it.
  virtual void setFriction(float friction) = 0;
  // Swaps the collider between its normal and its broken material.
  virtual void setBroken(bool broken) = 0;
  // Angular velocity of the wheel body, degrees per second.
  virtual float angularVelocity() const = 0;
  // The collider's radius, unscaled; 0 without a circle collider.
  virtual float radius() const = 0;
  // The wheel's spark effect (SparkOnSlide): set-up, one measurement (the slide), off.
  virtual void sparkInit(float delta) = 0;
  virtual float sparkIteration() = 0;
  virtual void sparkOff() = 0;
  // The wheel's sprite; false when it has none.
  virtual bool hasRenderer() const = 0;
  virtual eng::Color color() const = 0;
  virtual void setColor(const eng::Color& c) = 0;
};

}  // namespace rh
