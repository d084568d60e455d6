#include "game/Cargo_loading/Yard/CargoReturner.h"

#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Loader/Manipulator.h"

namespace rh {

void CargoReturner::awake() { rb_ = game_object().get_component<eng::Rigidbody2D>(); }

eng::Rigidbody2D* CargoReturner::body() {
  if (!rb_) rb_ = game_object().get_component<eng::Rigidbody2D>();
  return rb_.get();
}

void CargoReturner::saveHome() {
  if (!isAvaiblePickup) return;
  StartPosition = game_object().position();
  Rotation = game_object().rotation();
}

void CargoReturner::returnCargo() {
  game_object().set_parent(parent.get(), true);
  game_object().set_position(StartPosition);
  game_object().set_rotation(Rotation);
  if (eng::Rigidbody2D* rb = body()) {
    rb->set_velocity({0, 0});
    rb->set_angular_velocity(0);
  }
}

void CargoReturner::LockTimer() {
  stop_all_routines();
  isAvaiblePickup = false;
  start_routine(unlock());
}

eng::Routine CargoReturner::unlock() {
  co_await eng::wait_seconds(TimerReturn);
  isAvaiblePickup = true;
}

void CargoReturner::fixed_update() {
  if (!active || game_object().destroy_pending()) return;
  Cargo_loading_driver* driver = train_Car_Manager.get();
  // Only a car standing open takes pieces: one rolling in or closing would swallow them
  // unbooked and the loading would never end.
  if (!driver || !driver->isWaitCargo) return;
  const eng::Vec3 p = game_object().position();
  if (!(driver->getMinPlaceDistance({p.x, p.y}) < kSnapDistance)) return;
  eng::Rigidbody2D* own = body();
  if (own) {
    bool listed = false;
    for (auto& h : Rigidbodys) listed = listed || h.get() == own;
    if (!listed) Rigidbodys.push_back(own);
  }
  // The group goes in together, each piece once: pieces already placed (going at the end of
  // the frame) are left out, and the group's returners stop.
  std::vector<eng::Handle<eng::Rigidbody2D>> group;
  for (auto& h : Rigidbodys) {
    eng::Rigidbody2D* rb = h.get();
    if (!rb || rb->game_object().destroy_pending()) continue;
    if (auto* r = rb->game_object().get_component<CargoReturner>()) r->active = false;
    group.push_back(h);
  }
  Rigidbodys.clear();
  driver->cargoPlace(&group, 0.0f);
  // Pieces the car had no place for (it filled up) lie free again: the ground sends them home.
  for (auto& h : group)
    if (eng::Rigidbody2D* rb = h.get(); rb && !rb->game_object().destroy_pending())
      if (auto* r = rb->game_object().get_component<CargoReturner>()) r->active = true;
}

void CargoDestroyer::on_trigger_stay(eng::Collider2D& other) {
  eng::Rigidbody2D* rb = other.attached_rigidbody();
  eng::GameObject& piece = rb ? rb->game_object() : other.game_object();
  if (!other.game_object().compare_tag("Cargo") && !piece.compare_tag("Cargo")) return;
  Manipulator* m = manipulator.get();
  auto shown = [](const eng::Handle<eng::GameObject>& h) { return h && h->active_in_hierarchy(); };
  if (Bulk && m && shown(m->Bulk_go)) {
    // Once per piece: it stays inside until it goes.
    if (!piece.destroy_pending() && scheduled_.insert(piece.instance_id()).second)
      world().destroy(&piece, kBulkDestroyDelay);
    return;
  }
  if (Mapinulator && m && shown(m->Manipulator_go)) {
    returner = piece.get_component<CargoReturner>();
    if (CargoReturner* r = returner.get(); r && r->active) r->returnCargo();
  }
}

}  // namespace rh
