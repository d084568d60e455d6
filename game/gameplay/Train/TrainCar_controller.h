#pragma once
// One train car, in the run and in the loading yard.
//
// Public use (the yard's loading driver and the run):
//   build_car(record, position, {cargo id, &cargo record, loading})   Train_builder.h: the car with
//       the slots of that cargo (shown, listed by the trigger), doors, load zones, loaded picture
//   car->setCargo(0)                          hide every slot; body mass = WeightOneCar
//   car->hideLoadZone(); car->move(x, y, z, callback, false)
//   car->openDoor(); car->ChangeLoadZone() (liquid, small bulk); car->DrawCargoPlace(); car->Break()
//   car->getMinPlaceDistance(point); car->cargoPlace(&bodies, mass)   (books with the trigger's
//       Train_Car_Manager)
//   car->setFullnes(share)                    the loaded picture filled from the bottom (0..1)
//   car->closeDoor(callback); car->move(...)
//   car->GetTrainCar_Cargo_Settings(gameplay) the car's saved record
//
// Run side: the wheel joints brake or let the car roll when the locomotive's wheels tell it to
// (Break and Neutral change the joints only on a change of state: until the first Break the
// joints keep the template's settings, a Neutral while rolling does nothing), its own push each
// physics step, and the spring coupling to the body ahead.
//
// Loading side: doors open and close by the kind of the car's record (checked lookup); liquid
// and small-bulk cars show one load zone at a time, never one of the recently shown; the other
// kinds show the next free slots as blinking green ghosts (or their single cargo zone); each
// landed piece fills the first hidden slot and books its weight with the yard.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/joint2d.h"
#include "game/Cargo_loading/TrainCar_cargo_settings.h"
#include "game/Cargo_loading/cagro_type.h"

namespace eng {
class Rigidbody2D;
class SpringJoint2D;
class SpriteRenderer;
class WheelJoint2D;
}  // namespace eng

namespace rh {

class Cargo_save_trigger;
class Data_manager;
class SparkOnSlide;

class TrainCar_controller : public eng::Component {
 public:
  struct cargo_place {
    eng::Handle<eng::SpriteRenderer> spriteRenderer;
    eng::Handle<eng::GameObject> ghost;
  };

  eng::Handle<eng::Rigidbody2D> rb;             // main body; its mass carries the car and its cargo
  std::vector<eng::Handle<eng::GameObject>> Door;      // door leaves and hatch lids
  std::vector<eng::Handle<eng::GameObject>> LoadZone;  // poured cargo's zones ("FluidPlace")
  eng::Handle<eng::GameObject> CargoZone;              // single drop zone instead of ghosts
  eng::Handle<eng::SpriteRenderer> CargoLoadedSprite;  // the whole load in one picture
  float Fullnes = 0;                                   // the loaded picture's fill share
  cagro_type type = cagro_type::bulk;                  // the kind the template takes
  eng::Vec3 addVelocity{0, 0, 0};                // the car's own push (slope zones)
  eng::Handle<eng::SpringJoint2D> Connector;    // coupling to the body ahead
  eng::Handle<eng::GameObject> Connector_left, Connector_right;  // rear and front coupling points
  std::vector<eng::Handle<eng::WheelJoint2D>> wheels;
  std::vector<eng::Handle<SparkOnSlide>> spark;  // filled at coupling
  std::vector<eng::Handle<eng::Rigidbody2D>> all_RB;
  eng::Handle<Cargo_save_trigger> cargo_Save_Trigger;
  eng::Handle<eng::GameObject> cargo_tr;  // parent of the cargo pieces, at the main body's frame
  float NeutralBreakForce = 0.01f;  // wheel-motor torque when rolling
  float BreakForce = 1;             // wheel-motor torque when braking
  float CountIterationSpark = 2;    // spark evaluations per second while braking
  int32_t id_data = 0;              // car record
  int32_t cargo_id_data = 0;        // cargo record of the pieces
  bool isAddMission = false;
  eng::RoutineHandle IteratorCorutine;
  int32_t state = 1;  // 1 rolling (neutral), 2 braking
  eng::JointMotor2D motor;
  int countCargo = 0;  // pieces placed while loading
  std::vector<eng::Handle<eng::GameObject>> lastLoadZone;
  std::vector<cargo_place> places;
  eng::Handle<eng::GameObject> current_cargo_go;
  int countDraw = 1;
  int countDrawMax = 1;
  // The game state the record lookups read; unset: Data_manager::Instance.
  const Data_manager* data_manager = nullptr;

  void start() override;
  void fixed_update() override;

  // Brakes every wheel (motor speed 0, BreakForce) and starts the spark routine.
  void Break();
  // Rolls (motor speed 0, NeutralBreakForce) and stops the sparks.
  void Neutral();
  void spark_off();

  // The trigger's record of the car with this car's add-on flag.
  TrainCar_cargo_settings GetTrainCar_Cargo_Settings(bool gameplay);

  // Loading side.
  // Shows the last `count` pieces of the trigger's list (cut to the pieces, logged), hides the
  // others; body mass = WeightOneCar + count × the weight of cargo `cargo_id_data`. Returns it.
  float setCargo(int count);
  void hideLoadZone();
  // Hides every zone and shows a random one not shown recently (the history keeps at most half
  // of the zones). A car without zones does nothing but log.
  void ChangeLoadZone();
  // Doors by the cargo kind of car record `id_data`; an unknown id logs and moves no door.
  void openDoor();
  // Hides the zones and closes the doors; `callback` after the last door tween, or on the next
  // tween update for a car without doors (or of an unknown record).
  void closeDoor(std::function<void()> callback = {});
  // 1.5 s move with gravity off on every body; then gravity back and `callback`.
  void move(float x, float y, float z, std::function<void()> callback, bool onlyX);
  void DrawCargoPlace();
  // Fills hidden slots with the landed bodies (one each, while bodies are left; each body's mass
  // booked and its object destroyed), or without bodies the first hidden slot with `mass`; then
  // the ghosts are drawn anew.
  void cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass);
  // Distance to the cargo zone, else to the nearest ghost; infinity without either.
  float getMinPlaceDistance(eng::Vec3 point) const;
  // The loaded picture shows `share` (clamped to 0..1) of its height, from the bottom.
  void setFullnes(float share);

 private:
  void applyMotor();
  eng::Routine IterationSparks();
  const Data_manager* data() const;
  std::vector<eng::GameObject*> slots() const;
  void clearGhosts();
};

// The cargo kind of car record `id_data`, or nothing (logged) for an unknown id.
bool car_record_kind(const Data_manager* data, int id_data, cagro_type& out);

}  // namespace rh
