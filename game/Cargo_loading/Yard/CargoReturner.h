#pragma once
// Gripper pieces: CargoReturner keeps a piece's home pose (where it was picked up from) and,
// once it lies free, snaps it with its group into the current car when it comes within
// `kSnapDistance` of the car's cargo zone or a ghost place, while the car waits for cargo.
// CargoDestroyer is the yard's ground area: dropped bulk is removed, dropped gripper pieces go
// home.
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"

namespace eng {
class BoxCollider2D;
class Collider2D;
class Rigidbody2D;
}  // namespace eng

namespace rh {

class Cargo_loading_driver;
class Manipulator;

class CargoReturner : public eng::Component {
 public:
  static constexpr float kSnapDistance = kYardSnapClearance;

  eng::Vec3 StartPosition;
  float Rotation = 0;  // degrees about z, world
  eng::Handle<eng::GameObject> parent;
  eng::Handle<eng::BoxCollider2D> cargoZone;
  std::vector<eng::Handle<eng::Rigidbody2D>> Rigidbodys;
  eng::Handle<Cargo_loading_driver> train_Car_Manager;
  bool active = false;
  float TimerReturn = 1;
  bool isAvaiblePickup = true;

  void awake() override;
  void fixed_update() override;

  void saveHome();
  void returnCargo();
  void LockTimer();
  eng::Rigidbody2D* body();

 private:
  eng::Routine unlock();
  eng::Handle<eng::Rigidbody2D> rb_;
};

class CargoDestroyer : public eng::Component {
 public:
  static constexpr float kBulkDestroyDelay = 0.5f;

  eng::Handle<Manipulator> manipulator;
  bool Bulk = false;
  bool Mapinulator = false;
  eng::Handle<CargoReturner> returner;

  void on_trigger_stay(eng::Collider2D& other) override;

 private:
  std::unordered_set<int> scheduled_;  // pieces whose removal is on its way
};

}  // namespace rh
