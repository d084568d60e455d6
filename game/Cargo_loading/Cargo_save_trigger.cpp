#include "game/Cargo_loading/Cargo_save_trigger.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_type.h"

namespace rh {

void TrainCar_cargo_settings::SetCargo(const std::vector<eng::Handle<eng::GameObject>>& cargo_in, bool gameplay) {
  if (gameplay) return;
  for (const auto& h : cargo_in) {
    eng::GameObject* o = h.get();
    if (!o || !o->active_self()) continue;  // missing pieces and empty slots
    const Cargo_type* t = o->get_component<Cargo_type>();
    cargo.emplace_back(t ? t->id_data : 0, *o);
  }
}

TrainCar_cargo_settings Cargo_save_trigger::SaveCargo(int32_t id_data, bool gameplay) {
  // Freezing a piece ends its contacts, and the exit rule keeps frozen pieces listed; the loop
  // still walks a copy so that nothing it does to the list can skip a piece.
  const std::vector<eng::Handle<eng::GameObject>> pieces = cargo;
  if (!gameplay) {
    eng::GameObject* body = Train_Car_Manager ? Train_Car_Manager->currentCarBody() : nullptr;
    for (const auto& h : pieces) {
      eng::GameObject* o = h.get();
      if (!o || !o->active_self()) continue;
      if (auto* rb = o->get_component<eng::Rigidbody2D>()) rb->set_simulated(false);
      if (body) o->set_parent(body, true);
    }
  }
  TrainCar_cargo_settings out;
  out.SetCargo(pieces, false);
  out.trainCar_id_data = id_data;
  return out;
}

int Cargo_save_trigger::getCountActiveCargo() const {
  int n = 0;
  for (const auto& h : cargo) {
    const eng::GameObject* o = h.get();
    if (!o) {
      eng::log_info("Cargo null");
      continue;
    }
    if (o->active_self()) ++n;
  }
  return n;
}

namespace {

// The piece a collider belongs to: its body's object (a collider may sit on a child).
eng::GameObject& piece_of(eng::Collider2D& c) {
  eng::Rigidbody2D* rb = c.attached_rigidbody();
  return rb ? rb->game_object() : c.game_object();
}

bool held_by_joint(const eng::GameObject& o) {
  const auto* j = o.get_component<eng::FixedJoint2D>();
  return j && j->enabled();
}

}  // namespace

bool Cargo_save_trigger::listed(const eng::GameObject* o) const {
  return std::any_of(cargo.begin(), cargo.end(), [o](const auto& h) { return h.get() == o; });
}

void Cargo_save_trigger::on_trigger_stay(eng::Collider2D& other) {
  if (!other.game_object().compare_tag("Cargo")) return;
  eng::GameObject& piece = piece_of(other);
  if (listed(&piece) || held_by_joint(piece)) return;
  eng::Rigidbody2D* rb = other.attached_rigidbody();
  if (!rb || rb->velocity().length() >= kRestSpeed) return;  // still moving: looked at again next step
  cargo.emplace_back(&piece);
  if (Train_Car_Manager) Train_Car_Manager->addWeight(rb->mass());
}

void Cargo_save_trigger::on_trigger_exit(eng::Collider2D& other) {
  if (!other.game_object().compare_tag("Cargo")) return;
  eng::GameObject& piece = piece_of(other);
  eng::Rigidbody2D* body = other.attached_rigidbody();
  if (body && !body->simulated()) return;  // frozen into the car when it was recorded
  auto it = std::find_if(cargo.begin(), cargo.end(), [&](const auto& h) { return h.get() == &piece; });
  if (it != cargo.end()) {
    cargo.erase(it);
    if (Train_Car_Manager && body) Train_Car_Manager->addWeight(-body->mass());
  }
  if (RemoveObjectExitTriger) world().destroy(&piece, kExitDestroyDelay);
}

}  // namespace rh
