#pragma once
// The trigger area inside every car. `cargo` lists the car's cargo objects: the slot pieces of
// the car template (gripper, liquid and small-bulk cars) or the bulk pieces that came to rest in
// the car; `SaveCargo` turns it into the car's saved record. In the run the component is
// switched off and lists the pieces the assembly rebuilt.
//
// The loading driver (the cargo yard) books weights and gives the current car's body through
// `Cargo_weight_book`; it is unset in the run.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "game/Cargo_loading/TrainCar_cargo_settings.h"

namespace rh {

// What the trigger and the cars need of the loading driver.
class Cargo_weight_book {
 public:
  virtual ~Cargo_weight_book() = default;
  // A piece placed into (positive) or taken from (negative) the current car.
  virtual void addWeight(float weight) = 0;
  // The main body's object of the car being loaded (pieces are fixed to it when recorded).
  virtual eng::GameObject* currentCarBody() = 0;
};

class Cargo_save_trigger : public eng::Component {
 public:
  std::vector<eng::Handle<eng::GameObject>> cargo;
  Cargo_weight_book* Train_Car_Manager = nullptr;  // set by the loading driver, unset in the run
  bool RemoveObjectExitTriger = false;

  // The car's record: with `gameplay` false every shown piece is first frozen (its body leaves
  // the simulation) and fixed to the loading driver's current car; then one saved piece per
  // existing, shown piece, in list order. Never fails; an empty car gives an empty list.
  TrainCar_cargo_settings SaveCargo(int32_t id_data, bool gameplay);
  // Existing, shown pieces; a missing entry is skipped with "Cargo null".
  int getCountActiveCargo() const;

  // Slower than this (units per second) a piece inside counts as resting in the car.
  static constexpr float kRestSpeed = 0.1f;
  // A piece that left the area goes this long after, while RemoveObjectExitTriger is set.
  static constexpr float kExitDestroyDelay = 5.0f;

  // Every step a "Cargo" piece stays inside: a resting piece that is neither listed nor held by
  // a fixed joint (the gripper) is listed and its body's mass booked.
  void on_trigger_stay(eng::Collider2D& other) override;
  // A listed piece that leaves is taken off the list and its mass booked back; with
  // RemoveObjectExitTriger any piece that leaves is destroyed 5 s later.
  void on_trigger_exit(eng::Collider2D& other) override;

  bool listed(const eng::GameObject* o) const;
};

}  // namespace rh
