#pragma once
// The slide sparks of one wheel (locomotive or car): on the wheel's body, it measures how much
// faster the wheel's rim turns than the wheel moves along the ground and throws sparks in
// proportion. The wheel set's wear routine and the cars' spark routine call Iteration.
//
// The ground probe is a ray of LengthRay straight down from the wheel's lowest point against
// the "ground" layer; off the ground the slide is 0. The wheel's speed over the ground is its
// body's velocity along the ground (perpendicular to the probe's hit normal), so a wheel rolling
// down a steep hill does not count as sliding.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Rigidbody2D;
class CircleCollider2D;
class ParticleSystem;
}  // namespace eng

namespace rh {

class SparkOnSlide : public eng::Component {
 public:
  float deltaActiovation = 0.1f;  // slide up to which there are no sparks (set by Init)
  float radius = 1;
  float LengthRay = 0.01f;
  eng::Handle<eng::Rigidbody2D> curRigidbody;
  eng::Handle<eng::GameObject> sparks;  // the spark particle object
  uint32_t layer = 0;                    // mask of the ground probe
  float DTime = 0;
  eng::Handle<eng::CircleCollider2D> WheelCollider;
  eng::RoutineHandle autoIterationCorutine;
  float speed = 0;
  float deltaVelocity = 0;
  float Velocity = 0;
  float SandertEmisionCount = 0;
  bool grounded = false;     // the last probe hit the ground
  eng::Vec2 groundNormal{0, 1};
  float NormalRot = 0, ReveseRot = 180;  // spark orientation about the vertical axis
  float DPS = 0;
  float VelocityBody = 0;
  float rate = 0;  // the emission rate last written

  void Init(float delta);
  float Iteration();
  void off();
  void AutoIterationStart(float time);

 private:
  void setRate(float r);
  eng::ParticleSystem* system() const;
  eng::Routine AutoIteration();
};

}  // namespace rh
