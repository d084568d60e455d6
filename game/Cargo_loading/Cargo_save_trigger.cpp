#include "game/Cargo_loading/Cargo_save_trigger.h"

#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_type.h"

namespace rh {

void TrainCar_cargo_settings::SetCargo(const std::vector<eng::Handle<eng::GameObject>>& cargo_in, bool gameplay) {
  if (gameplay) return;
  for (const auto& h : cargo_in) {
    eng::GameObject* o = h.get();
    if (!o || !o->active_self()) continue;  // missing pieces and empty slots
    const Cargo_type* t = o->get_component<Cargo_type>();
    cargo.emplace_back(t ? t->id_data : 0, o->local_position(), eng::Quat::from_z_degrees(o->local_rotation()));
  }
}

TrainCar_cargo_settings Cargo_save_trigger::SaveCargo(int32_t id_data, bool gameplay) {
  if (!gameplay) {
    eng::GameObject* body = Train_Car_Manager ? Train_Car_Manager->currentCarBody() : nullptr;
    for (const auto& h : cargo) {
      eng::GameObject* o = h.get();
      if (!o || !o->active_self()) continue;
      if (auto* rb = o->get_component<eng::Rigidbody2D>()) rb->set_simulated(false);
      if (body) o->set_parent(body, true);
    }
  }
  TrainCar_cargo_settings out;
  out.SetCargo(cargo, false);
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

}  // namespace rh
