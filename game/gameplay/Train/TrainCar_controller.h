#pragma once
// One train car in the run: the side the locomotive drives. Its bodies (body and wheels), the
// wheel joints that brake or let it roll when the locomotive's wheels tell it to, its own push
// each physics step, and the spring coupling to the body ahead. The cargo and the loading
// scene's side grow in this class.
//
// Break and Neutral change the joints only on a change of state: until the first Break the
// wheel joints keep the template's settings, and a Neutral while rolling does nothing.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/joint2d.h"

namespace eng {
class Rigidbody2D;
class SpringJoint2D;
class WheelJoint2D;
}  // namespace eng

namespace rh {

class SparkOnSlide;

class TrainCar_controller : public eng::Component {
 public:
  eng::Handle<eng::Rigidbody2D> rb;             // main body; its mass carries the car and its cargo
  eng::Vec3 addVelocity{0, 0, 0};                // the car's own push (slope zones)
  eng::Handle<eng::SpringJoint2D> Connector;    // coupling to the body ahead
  eng::Handle<eng::GameObject> Connector_left, Connector_right;  // rear and front coupling points
  std::vector<eng::Handle<eng::WheelJoint2D>> wheels;
  std::vector<eng::Handle<SparkOnSlide>> spark;  // filled at coupling
  std::vector<eng::Handle<eng::Rigidbody2D>> all_RB;
  float NeutralBreakForce = 0.01f;  // wheel-motor torque when rolling
  float BreakForce = 1;             // wheel-motor torque when braking
  float CountIterationSpark = 2;    // spark evaluations per second while braking
  int32_t id_data = 0;
  bool isAddMission = false;
  eng::RoutineHandle IteratorCorutine;
  int32_t state = 1;  // 1 rolling (neutral), 2 braking
  eng::JointMotor2D motor;

  void fixed_update() override;

  // Brakes every wheel (motor speed 0, BreakForce) and starts the spark routine.
  void Break();
  // Rolls (motor speed 0, NeutralBreakForce) and stops the sparks.
  void Neutral();
  void spark_off();

 private:
  void applyMotor();
  eng::Routine IterationSparks();
};

}  // namespace rh
