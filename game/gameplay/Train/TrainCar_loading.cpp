/*
 * Loads a standing car through its doors, load zones and slots, where a hidden piece in the
 * trigger's list is a free slot. DrawCargoPlace marks the next hidden pieces with ghosts,
 * getMinPlaceDistance measures to those ghosts, and cargoPlace turns a piece on, books its weight
 * and has the ghosts drawn again. The list's order is therefore the filling order, and the ghosts
 * in places have to match pieces that are still hidden. Poured cargo uses LoadZone and a short
 * history of shown zones instead.
 */
#include "game/gameplay/Train/TrainCar_loading.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Data_manager/Data_manager.h"

namespace rh {

// The id is an index into TrainCars, and the negative check has to come before the cast, which
// would turn -1 into a huge index. On failure out is left as it was, so callers must test the
// result before they read it.
bool car_record_kind(const Data_manager* data, int id_data, cagro_type& out) {
  if (!data || id_data < 0 || static_cast<size_t>(id_data) >= data->TrainCars.size()) {
    eng::log_error("Вагона с id {} нет в системе данных", id_data);
    return false;
  }
  out = data->TrainCars[static_cast<size_t>(id_data)].type;
  return true;
}

// Gives shown and hidden pieces alike, in list order. Dead handles are dropped, so an index here
// may differ from one in the trigger's list.
std::vector<eng::GameObject*> TrainCar_loading::slots() const {
  std::vector<eng::GameObject*> out;
  if (auto* t = cargo_Save_Trigger.get())
    for (const auto& h : t->cargo)
      if (auto* o = h.get()) out.push_back(o);
  return out;
}

void TrainCar_loading::hideLoadZone() {
  for (const auto& z : LoadZone)
    if (auto* o = z.get()) o->set_active(false);
}

void TrainCar_loading::ChangeLoadZone() {
  if (LoadZone.empty()) return;
  hideLoadZone();
  std::vector<eng::GameObject*> candidates;
  for (const auto& z : LoadZone) {
    eng::GameObject* o = z.get();
    if (!o) continue;
    const bool recent = std::any_of(lastLoadZone.begin(), lastLoadZone.end(), [o](const auto& h) { return h.get() == o; });
    if (!recent) candidates.push_back(o);
  }
  if (candidates.empty()) return;
  eng::GameObject* pick = candidates[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(candidates.size())))];
  pick->set_active(true);
  lastLoadZone.push_back(pick);
  // The limit is half the zones, rounded down. With 4 live zones two are barred and two can be
  // picked; with 1 the limit is 0, so the entry is erased at once and the same zone can be shown
  // again.
  if (lastLoadZone.size() > LoadZone.size() / 2) lastLoadZone.erase(lastLoadZone.begin());
}

void TrainCar_loading::openDoor(const Data_manager* data, int id_data) {
  cagro_type kind;
  if (!car_record_kind(data, id_data, kind)) return;
  const size_t n = Door.size();
  for (size_t i = 0; i < n; ++i) {
    eng::GameObject* d = Door[i].get();
    if (!d) continue;
    // Turning goes to a fixed angle: of 4 lids, 0 and 1 go to 135 and 2 and 3 to -135. Sliding is
    // relative to the present position, so openings and closings have to alternate, each finished
    // before the next.
    if (kind == cagro_type::liquid || kind == cagro_type::bulk_small)
      eng::tween::rotate(d, i < n / 2 ? 135.0f : -135.0f, 0.3f);
    else if (kind == cagro_type::manipulator_door)
      eng::tween::local_move(d, d->local_position() + eng::Vec3{2.25f, 0, 0}, 1.2f);
  }
}

void TrainCar_loading::closeDoor(const Data_manager* data, int id_data, eng::GameObject* car,
                                 std::function<void()> callback) {
  hideLoadZone();
  eng::TweenRef last;
  // A zero-length move to the car's own place gives a tween to hang the callback on when no door
  // moves; a door's tween replaces it.
  if (car) last = eng::tween::move(car, car->position(), 0.0f);
  cagro_type kind;
  if (car_record_kind(data, id_data, kind)) {
    for (const auto& h : Door) {
      eng::GameObject* d = h.get();
      if (!d) continue;
      if (kind == cagro_type::liquid || kind == cagro_type::bulk_small)
        last = eng::tween::rotate(d, 0.0f, 0.3f);
      else if (kind == cagro_type::manipulator_door)
        last = eng::tween::local_move(d, d->local_position() - eng::Vec3{2.25f, 0, 0}, 1.2f);
    }
  }
  if (last) last->set_on_complete(std::move(callback));
  else if (callback) callback();
}

void TrainCar_loading::DrawCargoPlace() {
  countDraw = countDrawMax;
  if (type == cagro_type::liquid || type == cagro_type::bulk_small) return;
  if (auto* z = CargoZone.get()) {
    z->set_active(true);
    return;
  }
  eng::GameObject* parent = cargo_tr.get();
  for (eng::GameObject* piece : slots()) {
    if (piece->active_self()) continue;
    eng::GameObject* ghost = piece->world().create_object(piece->name() + "_place", parent);
    ghost->set_position(piece->position());
    ghost->set_rotation(piece->rotation());
    auto* sr = ghost->add_component<eng::SpriteRenderer>();
    if (const auto* src = piece->get_component<eng::SpriteRenderer>()) {
      sr->sprite = src->sprite;
      sr->size = src->size;
    }
    sr->color = {0, 1, 0, 0.5f};
    eng::Handle<eng::SpriteRenderer> h(sr);
    auto set = [h](const eng::Color& c) {
      if (auto* r = h.get()) r->color = c;
    };
    auto get = [h] { return h.get() ? h->color : eng::Color{}; };
    auto seq = eng::tween::sequence();
    auto* s = static_cast<eng::Sequence*>(seq.get());
    s->append(eng::tween::color(get, set, {0, 1, 0, 1}, 0.5f));
    s->append(eng::tween::color(get, set, {0, 1, 0, 0.5f}, 0.5f));
    seq->set_loops(-1);
    seq->add_target(ghost);
    places.push_back({h, ghost});
    current_cargo_go = piece;
    // Counts down the ghosts of this call: a countDrawMax of 2 marks up to two pieces, and 0 or
    // less still marks one.
    if (--countDraw <= 0) {
      countDraw = countDrawMax;
      break;
    }
  }
}

void TrainCar_loading::clearGhosts() {
  for (auto& p : places)
    if (auto* g = p.ghost.get()) g->world().destroy(g);
  places.clear();
}

void TrainCar_loading::cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass,
                                  Cargo_weight_book* yard) {
  auto dropFirstGhost = [this] {
    if (places.empty()) return;
    if (auto* g = places.front().ghost.get()) g->world().destroy(g);
    places.erase(places.begin());
  };
  for (eng::GameObject* piece : slots()) {
    if (piece->active_self()) continue;
    if (bodies) {
      if (bodies->empty()) break;
      ++countCargo;
      piece->set_active(true);
      // The mass is read before the object that carries the body is destroyed. Bodies left when
      // the hidden slots run out stay in the caller's list.
      if (eng::Rigidbody2D* b = bodies->front().get()) {
        if (yard) yard->addWeight(b->mass());
        b->game_object().world().destroy(&b->game_object());
      }
      bodies->erase(bodies->begin());
      dropFirstGhost();
    } else {
      piece->set_active(true);
      ++countCargo;
      if (yard) yard->addWeight(mass);
      dropFirstGhost();
      break;
    }
  }
  clearGhosts();
  DrawCargoPlace();
}

float TrainCar_loading::getMinPlaceDistance(eng::Vec3 point) const {
  if (const auto* z = CargoZone.get()) return eng::Vec3::distance(point, z->position());
  float best = std::numeric_limits<float>::infinity();
  for (const auto& p : places)
    if (const auto* g = p.ghost.get()) best = std::min(best, eng::Vec3::distance(point, g->position()));
  return best;
}

float TrainCar_loading::setCargo(int count, float emptyMass, float pieceWeight) {
  // Dead handles are kept here so that positions match the list. With 5 entries and a count of 2,
  // entries 0 to 2 are hidden and 3 and 4 add weight: 10 + 2 × 3 = 16 for an empty mass of 10 and
  // a piece weight of 3.
  std::vector<eng::GameObject*> all;
  if (auto* t = cargo_Save_Trigger.get())
    for (const auto& h : t->cargo) all.push_back(h.get());
  const int pieces = static_cast<int>(all.size());
  if (count > pieces) {
    eng::log_info("Невозможно добавить столько груза в один вагон. {}/{}", count, pieces);
    count = pieces;
  }
  if (count < 0) count = 0;
  float mass = emptyMass;
  for (int i = 0; i < pieces; ++i) {
    if (i < pieces - count) {
      if (all[i]) all[i]->set_active(false);
    } else {
      mass += pieceWeight;
    }
  }
  return mass;
}

}  // namespace rh
