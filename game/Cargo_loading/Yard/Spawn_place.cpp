/*
 * Feeds the loading place. Init picks the mission, finds the yard row for its cargo, turns the
 * wanted weight into a piece count and starts one endless routine for that row's kind. The routine
 * ticks into spawnCargo, which drops a bulk piece, slides in a gripper group or pours weight
 * straight into the driver. Bulk and pouring run only while the driver waits for cargo; a new
 * group is held back by the pieces of the last one and by the weight sums. The share, weight and
 * time getters read the row and mission Init chose, so it must run before them.
 */
#include "game/Cargo_loading/Yard/Spawn_place.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/Cargo_loading/Cargo_loading_driver.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Cargo_loading/Yard/CargoReturner.h"
#include "game/Cargo_loading/Yard/LiquidCargo.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/Record_math.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

namespace {
// Largest sideways offset from the drop point, to either side.
constexpr float kBulkSpread = 0.1f;
constexpr float kGroupSlideSeconds = 1.0f;
constexpr int kGroupOrderRaise = 5;
}  // namespace

// One weight unit is shown as ten, to one decimal. Halves go to the even digit: 0.125 gives 12.5,
// rounds to 12 and reads 1.2.
std::string Spawn_place::weightText(float weight) {
  double shown = round_half_even(double(weight) * 10.0 * 10.0) / 10.0;
  return fmt::format("{:.1f}т", shown);
}

// Without a driver the yard starts itself, once the keeper reports the game state or at once from
// the global one; with neither, Init is not run from here.
void Spawn_place::start() {
  if (Train_Car_Manager) return;  // a scene with a loading driver: the driver runs Init first, then its own start-up
  TD_cheker* keeper = transferData_cheker.get();
  if (!keeper) keeper = TD_cheker::Instance;
  if (keeper) {
    loaded_ = keeper->whenLoaded([this](Data_manager& dm) { Init(dm); });
  } else if (Data_manager::Instance) {
    Init(*Data_manager::Instance);
  }
}

const Yard_row* Spawn_place::currentRow() const {
  if (Id_cargo < 0 || size_t(Id_cargo) >= rows.size()) return nullptr;
  return &rows[size_t(Id_cargo)];
}

// Null until a row is chosen, and also when the row's cargo id lies outside the loaded records, so
// callers test it.
const Cargo_data_sm* Spawn_place::cargo() const {
  const Yard_row* row = currentRow();
  const Data_manager* dm = data.get() ? data.get() : Data_manager::Instance;
  if (!row || !dm || row->id_data_cargo < 0 || size_t(row->id_data_cargo) >= dm->Cargos.size()) return nullptr;
  return &dm->Cargos[size_t(row->id_data_cargo)];
}

void Spawn_place::Init(Data_manager& dm) {
  data = &dm;
  // A record set on the yard (a developer rig's) first, then the long-lived one, then the keeper's.
  TransferData* td = transferData.get();
  if (!td) td = TransferData::Instance;
  if (!td)
    if (TD_cheker* keeper = transferData_cheker.get()) td = keeper->transferData.get();
  transferData = td;
  if (td) mission_Data = td->Mission_Data;
  Cargo_loading_driver* driver = Train_Car_Manager.get();
  // The add-on takes over only when the main mission is already loaded and the add-on has an
  // employer; -1 there stands for no mission.
  if (td && mission_Data.isLoaded && td->AddMission_Data.employer != -1) {
    mission_Data = td->AddMission_Data;
    if (driver) driver->isAddMission = true;
  }
  Id_cargo = -1;
  if (mission_Data.employer != -1) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].id_data_cargo != mission_Data.id_cargo) continue;
      Id_cargo = int32_t(i);  // the last matching row wins
      // The share counts car loads: 2.5 with a car maximum of 4 asks for a weight of 10.
      requested_weight = mission_Data.percent_cargo * dm.Table.MaxWeightCargoInOneCar;
    }
  }
  if (Id_cargo == -1) {
    if (mission_Data.employer != -1)
      eng::log_warning("Spawn_place: no yard row for cargo {}, loading row 0", mission_Data.id_cargo);
    if (rows.empty()) {
      eng::log_error("Spawn_place: the yard has no rows; nothing to load");
      return;
    }
    // On this fallback requested_weight keeps the value it had, since only a matching row sets it.
    Id_cargo = 0;
  }
  const Yard_row& row = rows[size_t(Id_cargo)];
  // Bulk kinds drop from bulk_spawn; the gripper's start is kept for a later Init.
  if (!groupStart_) groupStart_ = spawnPlace_start;
  spawnPlace_start = groupStart_;
  if (Manipulator* m = manipulator.get()) m->setType(row.CargoType, row.id_data_cargo);
  // A repeated Init would otherwise leave the earlier spawn loop running beside the new one.
  stop_all_routines();
  switch (row.CargoType) {
    case cagro_type::bulk:
      spawnPlace_start = bulk_spawn;
      start_routine(bulkRoutine());
      break;
    case cagro_type::manipulator:
    case cagro_type::manipulator_door:
      start_routine(gripperRoutine());
      break;
    case cagro_type::liquid:
      start_routine(pourRoutine());
      break;
    case cagro_type::bulk_small:
      spawnPlace_start = bulk_spawn;
      start_routine(pourRoutine());
      if (const Cargo_data_sm* c = cargo())
        if (ParticleCargoBulk* stream = smallBulkParticle.get()) stream->setSprite(c->icon.path);
      break;
  }
  if (driver) driver->id_data = row.id_data_car;
  const Cargo_data_sm* c = cargo();
  if (auto* t = CargoName_t.get(); t && c) t->text = eng::localization().to_upper(c->getName());
  const float w = GetWeightCargo();
  // A weight of 10 in pieces of 4 is 2.5, which rounds half to even and gives 2. Non-finite
  // results become 0 and large ones are capped before the cast, because converting an out-of-range
  // double to an integer is undefined.
  double pieces = w > 0 ? round_half_even(double(requested_weight) / double(w)) : 0.0;
  if (!std::isfinite(pieces) || pieces < 0) pieces = 0;
  pieces = std::min(pieces, double(std::numeric_limits<int32_t>::max()));
  if (w <= 0) eng::log_error("Spawn_place: cargo {} has no piece weight; nothing to load", row.id_data_cargo);
  AllCountCargo = allCountCargoPlaces = int32_t(pieces);
  if (auto* t = RequestCargo_t.get()) t->text = weightText(requested_weight);
}

std::string Spawn_place::getCargoSprite() const {
  const Yard_row* row = currentRow();
  return row ? row->LoadedImage.path : std::string();
}

// Returns 0 when there is no cargo record, which Init turns into zero pieces.
float Spawn_place::GetWeightCargo() const {
  const Cargo_data_sm* c = cargo();
  return c ? c->weight : 0.0f;
}

// Share of a full car that the current car should take. A mission of 2.5 gives 1 with no car
// finished, 1 with one and 0.5 with two; with three the difference is negative and the pieces left
// decide.
float Spawn_place::getCargoPercent() const {
  const Cargo_loading_driver* driver = Train_Car_Manager.get();
  const int finished = driver ? driver->finishedCarCount() : 0;
  float share = std::min(mission_Data.percent_cargo - float(finished), 1.0f);
  if (share > 0) return share;
  // Pieces rounded up can outlast the mission's share: the car takes what is still to load.
  const Data_manager* dm = data.get() ? data.get() : Data_manager::Instance;
  const float one_car = dm ? dm->Table.MaxWeightCargoInOneCar : 0.0f;
  if (one_car <= 0) return 0.0f;
  return std::clamp(float(allCountCargoPlaces) * GetWeightCargo() / one_car, 0.0f, 1.0f);
}

int32_t Spawn_place::getTimeCargo() const {
  const Cargo_data_sm* c = cargo();
  const double full = c ? double(c->timeToNormalLoad) : 0.0;
  double secs = round_half_even(double(getCargoPercent()) * full);
  // Tested before the clamp, which would let NaN through to the integer cast.
  if (!std::isfinite(secs)) secs = 1;
  // Every car gets at least a second: a car with no time would end before it opened.
  int32_t t = int32_t(std::clamp(secs, 1.0, 86400.0));
  const Data_manager* dm = data.get() ? data.get() : Data_manager::Instance;
  if (dm && dm->isTutorial()) {
    // The tutorial allows a quarter more time, cut to whole seconds: 30 becomes 37.
    const int32_t tut = int32_t(double(t) * 1.25);
    eng::log_info("CargoTimer: orig = {0}, tutorial = {1}", t, tut);
    t = tut;
  }
  return t;
}

// Both weight sums grow when pieces are spawned, not when they land, so they limit what is put
// out. With no game state the car maximum is 0 and no group is ready.
bool Spawn_place::isReadySpawn() const {
  const Data_manager* dm = data.get() ? data.get() : Data_manager::Instance;
  const float one_car = dm ? dm->Table.MaxWeightCargoInOneCar : 0.0f;
  return cargos.empty() && all_weight < requested_weight && oneVagon_weight < one_car && !isMove;
}

bool Spawn_place::waitsForCargo() const {
  const Cargo_loading_driver* d = Train_Car_Manager.get();
  return d && d->isWaitCargo;
}

void Spawn_place::spawnCargo() {
  const Yard_row* row = currentRow();
  if (!row) return;
  switch (row->CargoType) {
    case cagro_type::bulk:
      spawnBulk();
      break;
    case cagro_type::manipulator:
    case cagro_type::manipulator_door:
      spawnGroup();
      break;
    case cagro_type::liquid:
    case cagro_type::bulk_small:
      pour();
      break;
  }
}

// Leaves AllCountCargo and the weight sums alone, unlike the group and pouring paths.
void Spawn_place::spawnBulk() {
  Manipulator* m = manipulator.get();
  if (!m || !m->active || !waitsForCargo() || !makePiece) return;
  eng::GameObject* at = spawnPlace_start.get();
  eng::Vec3 p = at ? at->position() : game_object().position();
  p.x += eng::Random::Range(-kBulkSpread, kBulkSpread);
  eng::GameObject* piece = makePiece(currentRow()->id_data_cargo, p, float(eng::Random::Range(0, 360)), nullptr);
  if (!piece) return;
  if (auto* rb = piece->get_component<eng::Rigidbody2D>()) rb->add_force({0, -1});
}

void Spawn_place::spawnGroup() {
  if (!isReadySpawn() || !makePiece) return;
  // Pieces still parented to the last group block a new one, even after cargos has been emptied.
  if (eng::GameObject* old = tr.get(); old && old->child_count() > 0) return;
  const Yard_row& row = *currentRow();
  // Stays set until slideIn has released the pieces, so isReadySpawn refuses a second group
  // meanwhile.
  isMove = true;
  eng::GameObject* start = spawnPlace_start.get();
  eng::GameObject* group = world().create_object("CargoGroup");
  group->set_position(start ? start->position() : game_object().position());
  tr = group;
  for (const eng::Vec2& at : row.group) makePiece(row.id_data_cargo, {at.x, at.y, 0}, 0.0f, group);
  const float w = GetWeightCargo();
  std::vector<eng::Handle<eng::Rigidbody2D>> kept;
  std::vector<eng::GameObject*> children = group->children();
  for (eng::GameObject* child : children) {
    // The last group may be larger than what is left: with 3 to go and 5 places, the first three
    // children are kept and two destroyed.
    if (AllCountCargo <= 0) {
      world().destroy(child);
      continue;
    }
    all_weight += w;
    oneVagon_weight += w;
    child->set_layer(cargoLayer);
    --AllCountCargo;
    // Colliders and gravity stay off during the slide, so the pieces neither bump into things nor
    // fall; slideIn turns both back on.
    for (auto* c : child->get_components<eng::Collider2D>()) c->set_enabled(false);
    if (auto* rb = child->get_component<eng::Rigidbody2D>()) {
      rb->set_gravity_scale(0);
      cargos.emplace_back(rb);
      kept.emplace_back(rb);
    }
    // Every renderer of the group rises by 5 for each piece counted.
    for (auto* sr : group->get_components_in_children<eng::SpriteRenderer>(true)) sr->order_in_layer += kGroupOrderRaise;
  }
  start_routine(slideIn(group, std::move(kept)));
}

// Takes handles because the group or a piece may be destroyed while the routine waits between
// frames. With no finish place the pieces are released where they are.
eng::Routine Spawn_place::slideIn(eng::Handle<eng::GameObject> group, std::vector<eng::Handle<eng::Rigidbody2D>> bodies) {
  eng::GameObject* finish = spawnPlace_finish.get();
  if (group && finish) {
    eng::Vec3 to = group->position();
    // Only x changes, so the group keeps the height it was created at.
    to.x = finish->position().x;
    eng::TweenRef slide = eng::tween::move(group.get(), to, kGroupSlideSeconds);
    while (slide->playing()) co_await eng::next_frame();
  }
  Manipulator* m = manipulator.get();
  for (auto& h : bodies) {
    eng::Rigidbody2D* rb = h.get();
    if (!rb) continue;
    eng::GameObject& piece = rb->game_object();
    for (auto* c : piece.get_components<eng::Collider2D>()) c->set_enabled(true);
    rb->set_gravity_scale(1);
    CargoReturner* r = piece.get_component<CargoReturner>();
    if (!r) r = piece.add_component<CargoReturner>();
    // Saved after the slide, so a dropped piece goes back to the finish place and not to the
    // start.
    r->saveHome();
    r->Rigidbodys = {h};
    r->train_Car_Manager = Train_Car_Manager;
    r->cargoZone = m ? m->cargoZone : eng::Handle<eng::BoxCollider2D>();
    // From here the returner's fixed_update may snap the piece into a waiting car, so its body
    // list and driver are set first.
    r->active = true;
    r->parent = piece.parent();
  }
  isMove = false;
}

void Spawn_place::pour() {
  Manipulator* m = manipulator.get();
  Cargo_loading_driver* driver = Train_Car_Manager.get();
  if (!m || !m->active || !driver || !driver->isWaitCargo) return;
  // No bodies are passed: a pour is booked by weight alone, one piece's worth per tick.
  driver->cargoPlace(nullptr, GetWeightCargo());
  --AllCountCargo;
}

// At most ten pieces a second; ticks that spawnBulk turns down are simply lost.
eng::Routine Spawn_place::bulkRoutine() {
  for (;;) {
    co_await eng::wait_seconds(0.1f);
    spawnCargo();
  }
}

eng::Routine Spawn_place::gripperRoutine() {
  for (;;) {
    co_await eng::wait_seconds(0.3f);
    countCargo = 0;
    // A handle stops counting once its piece is destroyed. One piece still lying in the yard keeps
    // the whole list, and so holds back the next group.
    for (auto& h : cargos) countCargo += h ? 1 : 0;
    if (countCargo == 0) {
      cargos.clear();
      spawnCargo();
    }
  }
}

eng::Routine Spawn_place::pourRoutine() {
  for (;;) {
    co_await eng::wait_seconds(0.3f);
    spawnCargo();
  }
}

}  // namespace rh
