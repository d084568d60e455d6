/*
 * Handles one wagon, both on the rails and in the loading yard. During a run, Break and Neutral
 * set one shared motor on the wheel joints and start or stop the spark routine. In the yard, the
 * cargo pieces listed by the save trigger act as slots: an active piece is loaded, an inactive one
 * is free. DrawCargoPlace marks free slots with ghosts kept in places, and cargoPlace fills slots,
 * then clears and redraws those ghosts. Load zones, doors and the wagon's own movement are
 * animated separately.
 */
#include "game/gameplay/Train/TrainCar_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/SparkOnSlide.h"

namespace rh {

// On false, out is left unwritten, so callers must not read it.
bool car_record_kind(const Data_manager* data, int id_data, cagro_type& out) {
  if (!data || id_data < 0 || static_cast<size_t>(id_data) >= data->TrainCars.size()) {
    eng::log_error("Вагона с id {} нет в системе данных", id_data);
    return false;
  }
  out = data->TrainCars[static_cast<size_t>(id_data)].type;
  return true;
}

const Data_manager* TrainCar_controller::data() const {
  return data_manager ? data_manager : Data_manager::Instance;
}

// ---------------- run side ----------------

void TrainCar_controller::start() {
  if (!cargo_Save_Trigger)
    if (auto* t = game_object().get_component_in_children<Cargo_save_trigger>(true)) cargo_Save_Trigger = t;
  // The first cargo piece found under the holder decides the cargo id, which setCargo later uses
  // for the weight; with none found the id stays as it was.
  if (eng::GameObject* holder = cargo_tr.get())
    if (const auto* piece = holder->get_component_in_children<Cargo_type>(true)) cargo_id_data = piece->id_data;
}

void TrainCar_controller::fixed_update() {
  const float dt = eng::time().fixed_delta_time;
  // The force is scaled by the step length: an addVelocity of 100 at a step of 0.02 applies a
  // force of 2.
  if (rb && (addVelocity.x != 0 || addVelocity.y != 0)) rb->add_force({addVelocity.x * dt, addVelocity.y * dt});
}

void TrainCar_controller::applyMotor() {
  for (auto& j : wheels) {
    if (!j) continue;
    j->set_motor(motor);
    j->set_use_motor(true);
  }
}

// The state test makes repeated calls harmless to the routine: without it a second Break would
// start another spark loop and lose the handle of the first. Motor speed 0 with BreakForce as
// torque holds the wheels back.
void TrainCar_controller::Break() {
  if (state == 2) return;
  state = 2;
  motor = {0, BreakForce};
  applyMotor();
  if (live()) IteratorCorutine = start_routine(IterationSparks());
}

void TrainCar_controller::Neutral() {
  if (state == 1) return;
  state = 1;
  motor = {0, NeutralBreakForce};
  applyMotor();
  // Stopping the routine alone would leave the particles at their last rate, so the sparks are
  // switched off as well.
  if (IteratorCorutine.running()) {
    stop_routine(IteratorCorutine);
    spark_off();
  }
}

void TrainCar_controller::spark_off() {
  for (auto& s : spark)
    if (s) s->off();
}

eng::Routine TrainCar_controller::IterationSparks() {
  for (;;) {
    // The lower bound avoids division by zero: 10 passes per second wait 0.1 s, and a count of 0
    // waits 100 s.
    co_await eng::wait_seconds(1.0f / std::max(0.01f, CountIterationSpark));
    for (auto& s : spark)
      if (s) s->Iteration();
  }
}

TrainCar_cargo_settings TrainCar_controller::GetTrainCar_Cargo_Settings(bool gameplay) {
  TrainCar_cargo_settings out;
  if (Cargo_save_trigger* t = cargo_Save_Trigger.get()) out = t->SaveCargo(id_data, gameplay);
  else out.trainCar_id_data = id_data;
  // Set after both branches because the result of SaveCargo replaces the whole struct.
  out.isAddmission = isAddMission;
  return out;
}

// ---------------- loading side ----------------

std::vector<eng::GameObject*> TrainCar_controller::slots() const {
  std::vector<eng::GameObject*> out;
  if (auto* t = cargo_Save_Trigger.get())
    for (const auto& h : t->cargo)
      if (auto* o = h.get()) out.push_back(o);
  return out;
}

// Shows a load by hiding the surplus pieces and sets the body's mass to the empty car plus the
// pieces kept. The count is limited to 0..pieces, and an unknown cargo id weighs 0. Pieces that
// are kept are not switched on here, so they must already be active.
float TrainCar_controller::setCargo(int count) {
  const Data_manager* d = data();
  float pieceWeight = 0, mass = d ? d->Table.WeightOneCar : 0;
  if (d && cargo_id_data >= 0 && static_cast<size_t>(cargo_id_data) < d->Cargos.size())
    pieceWeight = d->Cargos[static_cast<size_t>(cargo_id_data)].weight;
  else
    eng::log_error("Груза с id {} нет в системе данных", cargo_id_data);
  std::vector<eng::GameObject*> all;
  // Dead handles stay in the list as null so that they still count as positions, unlike in
  // slots().
  if (auto* t = cargo_Save_Trigger.get())
    for (const auto& h : t->cargo) all.push_back(h.get());
  const int pieces = static_cast<int>(all.size());
  if (count > pieces) {
    eng::log_info("Невозможно добавить столько груза в один вагон. {}/{}", count, pieces);
    count = pieces;
  }
  count = std::max(count, 0);
  for (int i = 0; i < pieces; ++i) {
    // The last count pieces are kept: with 10 pieces and a count of 4, indices 0 to 5 are hidden
    // and 6 to 9 add their weight.
    if (i < pieces - count) {
      if (all[static_cast<size_t>(i)]) all[static_cast<size_t>(i)]->set_active(false);
    } else {
      mass += pieceWeight;
    }
  }
  if (rb) rb->set_mass(mass);
  return mass;
}

void TrainCar_controller::hideLoadZone() {
  for (const auto& z : LoadZone)
    if (auto* o = z.get()) o->set_active(false);
}

// Shows one random zone that was not used recently. The history holds at most half the zones, so
// some always remain to choose from: with 4 zones the last 2 are excluded, and with 1 the history
// is emptied at once and the same zone can return.
void TrainCar_controller::ChangeLoadZone() {
  if (LoadZone.empty()) {
    eng::log_info("Вагон {}: у вагона нет зон загрузки", id_data);
    return;
  }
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
  if (lastLoadZone.size() > LoadZone.size() / 2) lastLoadZone.erase(lastLoadZone.begin());
}

// Hinged doors turn to opposite sides by their place in the list: of 4, the first two go to 135
// and the others to -135. Sliding doors move relative to where they stand, so each opening must be
// matched by one closeDoor, after the slide has finished.
void TrainCar_controller::openDoor() {
  cagro_type kind;
  if (!car_record_kind(data(), id_data, kind)) return;
  const size_t n = Door.size();
  for (size_t i = 0; i < n; ++i) {
    eng::GameObject* d = Door[i].get();
    if (!d) continue;
    if (kind == cagro_type::liquid || kind == cagro_type::bulk_small)
      eng::tween::rotate(d, i < n / 2 ? 135.0f : -135.0f, 0.3f);
    else if (kind == cagro_type::manipulator_door)
      eng::tween::local_move(d, d->local_position() + eng::Vec3{2.25f, 0, 0}, 1.2f);
  }
}

void TrainCar_controller::closeDoor(std::function<void()> callback) {
  hideLoadZone();
  eng::GameObject& car = game_object();
  // A zero-length move to the car's own position gives the callback a tween to hang on when no
  // door moves.
  eng::TweenRef last = eng::tween::move(&car, car.position(), 0.0f);
  cagro_type kind;
  if (car_record_kind(data(), id_data, kind)) {
    for (const auto& h : Door) {
      eng::GameObject* d = h.get();
      if (!d) continue;
      if (kind == cagro_type::liquid || kind == cagro_type::bulk_small)
        last = eng::tween::rotate(d, 0.0f, 0.3f);
      else if (kind == cagro_type::manipulator_door)
        last = eng::tween::local_move(d, d->local_position() - eng::Vec3{2.25f, 0, 0}, 1.2f);
    }
  }
  // Doors of one kind share a duration, so completion of the last tween stands for them all.
  if (last) last->set_on_complete(std::move(callback));
  else if (callback) callback();
}

void TrainCar_controller::move(float x, float y, float z, std::function<void()> callback, bool onlyX) {
  // Gravity is off during the move so the bodies do not fall while the car is carried by the
  // tween. Afterwards it is set to 1, whatever scale a body had before.
  for (auto& b : all_RB)
    if (b) b->set_gravity_scale(0);
  eng::GameObject& car = game_object();
  const eng::Vec3 to = onlyX ? eng::Vec3{x, car.position().y, car.position().z} : eng::Vec3{x, y, z};
  auto seq = eng::tween::sequence();
  auto* s = static_cast<eng::Sequence*>(seq.get());
  s->append(eng::tween::move(&car, to, 1.5f));
  // The callback runs later, so it goes through a handle instead of this and skips the bodies if
  // the car no longer exists.
  eng::Handle<TrainCar_controller> self(this);
  s->append_callback([self, callback = std::move(callback)] {
    if (TrainCar_controller* c = self.get())
      for (auto& b : c->all_RB)
        if (b) b->set_gravity_scale(1);
    if (callback) callback();
  });
  seq->add_target(&car);
}

// Adds ghosts without removing earlier ones, so old ghosts have to be cleared first, as cargoPlace
// does. Liquid and fine bulk cars get none, and a CargoZone is shown in their stead where one is
// set.
void TrainCar_controller::DrawCargoPlace() {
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
      sr->sorting_layer = src->sorting_layer;
      sr->order_in_layer = src->order_in_layer + 4;  // in front of the body and the doors
    }
    sr->color = {0, 1, 0, 0.5f};
    eng::Handle<eng::SpriteRenderer> h(sr);
    // The tween reaches the sprite through a handle, so a step after the ghost is destroyed does
    // nothing.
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
    // Counted after the ghost is made: a countDrawMax of 3 stops after the third.
    if (--countDraw <= 0) {
      countDraw = countDrawMax;
      break;
    }
  }
}

void TrainCar_controller::clearGhosts() {
  for (auto& p : places)
    if (auto* g = p.ghost.get()) g->world().destroy(g);
  places.clear();
}

// With a list, bodies are swapped for free slots until either runs out: 5 bodies and 3 free slots
// load 3 and leave 2 in the caller's list. With null, one slot is filled and mass is booked for
// it.
void TrainCar_controller::cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass) {
  Cargo_weight_book* yard = cargo_Save_Trigger ? cargo_Save_Trigger->Train_Car_Manager : nullptr;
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
      if (eng::Rigidbody2D* b = bodies->front().get()) {
        // The mass is booked before the body's object is destroyed on the next line.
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

// Infinity means there is no place to drop cargo, so a test for being near enough fails.
float TrainCar_controller::getMinPlaceDistance(eng::Vec3 point) const {
  if (const auto* z = CargoZone.get()) return eng::Vec3::distance(point, z->position());
  float best = std::numeric_limits<float>::infinity();
  for (const auto& p : places)
    if (const auto* g = p.ghost.get()) best = std::min(best, eng::Vec3::distance(point, g->position()));
  return best;
}

void TrainCar_controller::setFullnes(float share) {
  // Clamping alone would let NaN through into the scale; non-finite shares, infinity included,
  // become 0, and 1.4 becomes 1.
  Fullnes = std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 0.0f;
  if (eng::SpriteRenderer* sr = CargoLoadedSprite.get()) {
    eng::GameObject& o = sr->game_object();
    const eng::Vec3 sc = o.local_scale();
    o.set_local_scale({sc.x, Fullnes, sc.z});  // pivot at the bottom: the picture fills upwards
  }
}

}  // namespace rh
