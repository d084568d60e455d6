/*
 * Turns the hand-off record into a train that can be driven. start waits for the game data and
 * passes it to Init, which builds and settles the locomotive, couples the cars, lays the track and
 * then restores wear. Cars come by two paths: AddTrainCar puts back saved pieces one by one, while
 * AddTrainCarCargo builds a filled template that loadCargo trims. Ids are indexes into the tables
 * of data_manager, so Init must have set that pointer before a car or piece can be made.
 */
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/Wather/Wather_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Data_manager/Data_manager.h"
#include "engine/physics/collider2d.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Busters.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Train_cab.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

void Train_manager::start() {
  if (TD_cheker* keeper = TD_cheker::Instance) {
    // The callback may run after this component is gone, so it holds a Handle and does nothing
    // when that comes back empty.
    keeper->whenLoaded([h = eng::Handle<Train_manager>(this)](Data_manager& d) {
      if (auto* m = h.get()) m->Init(&d);
    });
  } else {
    Init(Data_manager::Instance);
  }
}

void Train_manager::Init(Data_manager* data) {
  if (initDone_) return;
  // Set before the checks below, so a call that stops early for want of data is not repeated by a
  // later one.
  initDone_ = true;
  // 1-2
  isTutorial = eng::prefs().get_int("tutorial_done", 0) == 0;
  TransferData* td = TransferData::Instance;
  data_manager = data;
  if (!data_manager) eng::log_error("data manager is null!");
  if (!td || !data_manager) return;
  // 3
  id_train = td->id_train;
  Train_controller* train = Inst_Train(id_train);
  if (!train) return;
  Current_train = train;
  Train_cab* cab = Train_cab::of(*train);
  set_cab_locomotive(cab);
  // 4
  Random_location_generator* generator = Test_line::Instance ? nullptr : Random_location_generator::Instance;
  if (Test_line* line = Test_line::Instance) line->Train = cab;
  if (generator) generator->Train = train;
  // 5: a car that cannot be built is skipped; the rest of the train is built.
  for (const TrainCar_cargo_settings& entry : td->TrainCars)
    AddTrainCar(entry.trainCar_id_data, *train, &entry.cargo, entry.isAddmission);
  // A skipped loading hands the mission over unloaded: its cars are coupled filled here, and
  // the skip is used up (left set, the add-on's station would couple the add-on unasked).
  // On a route whose mission starts at a later station the station zone couples them there.
  const auto& route = td->generator_settings.Stantions;
  // Needs a generator, a known start station and a route that begins elsewhere: a route whose
  // first station is 3 with a mission start of 5 is a later start, a negative start is not.
  const bool laterStart = generator && !route.empty() && td->Mission_Data.start >= 0 &&
                          route.front().id_data != td->Mission_Data.start;
  // Kept in a local because the flag in td is cleared just below, while step 9 still has to know
  // that loading was skipped.
  const bool autoLoad = td->isAutoLoad && !td->Mission_Data.isLoaded && !laterStart;
  if (autoLoad) {
    AddTrainCarCargo(*train, td->Mission_Data.id_cargo, td->Mission_Data.percent_cargo, false);
    td->Mission_Data.isLoaded = true;
    td->isAutoLoad = false;
  }
  // 6
  UI_train_controller* ui = eng::world().find_object_of_type<UI_train_controller>();
  if (ui) train->UI = ui;
  else eng::log_error("НЕТ UI УПРАВЛЕНИЯ ПОЕЗДА");
  // 7-8: the scene's weather follows this locomotive's speed
  if (!train->weather) train->weather = eng::world().find_object_of_type<WeatherManager>(true);
  train->Init(CineCam.get(), this, id_train);
  data_manager->setTrain(train);
  // 9: the track. The generator hands its zones to the limiter itself.
  if (generator) {
    const Generator_result r = generator->Init(*td);
    if (r.ok()) {
      if (Start_piece) eng::world().destroy(Start_piece.get());
    } else {
      eng::log_error("Ошибка при генерации карты. {}", r.reason);
      Scene_manager::load_scene(Scene_names::scene_map);
    }
  } else {
    if (Test_line* line = Test_line::Instance) line->Init(SpeedLimiter::Instance);
    if (autoLoad)
      if (SpeedLimiter* lim = SpeedLimiter::Instance) lim->Init(nullptr, static_cast<Cab_train*>(nullptr));
  }
  // 10: wear saved from the last drive
  if (td->train_save && td->saved_id_train == id_train) {
    const Player_data_sm& p = data_manager->Player;
    // Wear goes back only onto the same locomotive with the same number of wheels: a save with 4
    // wheels is not put on a train built with 5. The copies in td are reset only after a restore;
    // train_save is cleared in either case.
    if (train->wheels.wheels.size() == p.wheels.wheels.size()) {
      train->load_parts(p.engine, p.wheels, p.water, p.filter, p.fuel, p.sand);
      td->wheels = Wheels{};
      td->engine = Engine{};
      td->filter = Filter{};
      td->water = Water{};
      td->sand = Sand{};
      td->fuel = Fuel{};
    }
  }
  td->train_save = false;
  td->restartApplied();
  // 11
  if (isTutorial) {
    eng::log_info("isTutorial {}", isTutorial);
    // Comes after load_parts, so values that call may write are eased as well. The wheel rate
    // further down is replaced by a fixed 0.01 instead of being scaled, so its earlier value no
    // longer matters.
    train->engine.DemagePer100L /= 20;
    train->engine.damageMaxTempMinus20 /= 20;
    train->engine.damageMaxTempMinus10 /= 20;
    train->water.damagePerSec /= 20;
    train->water.waterPerSec /= 5;
    train->water.k_Temperature *= 5;
    train->sand.sandPerSec /= 5;
    train->wheels.DemagePerSec = 0.01f;
  }
  // 12
  if (ui) ui->Init(cab);
  // 13
  if (Busters* b = busters_src.get()) b->Init(train, data_manager);
}

Train_controller* Train_manager::Inst_Train(int32_t id) {
  Train_data_sm* record = nullptr;
  if (data_manager && id >= 0 && static_cast<size_t>(id) < data_manager->Trains.size()) record = data_manager->GetTrain(id);
  if (!record) {
    eng::log_error("Локомотива с id {} нет в системе данных", id);
    return nullptr;
  }
  eng::log_info("Настройка локомотива {}", record->name);
  const float y = Test_line::Instance ? Test_line::Instance->heightAt(Spawn_position.x) : Spawn_position.y;
  // The ground must exist before the simulate loop below, or the locomotive would fall for the
  // whole settling.
  if (!Test_line::Instance) lay_start_piece({Spawn_position.x, y});
  Train_controller* t = build_locomotive(*record, {Spawn_position.x, y});
  if (!t) return nullptr;
  t->id_data = id;
  // Settling: 5 s of physics stepped by script, before any car is coupled.
  eng::PhysicsWorld2D& physics = eng::physics2d();
  const float step = eng::time().fixed_delta_time;
  // The division is cut to whole steps: a step of 0.03 s gives 166 of them, or 4.98 s.
  const int steps = static_cast<int>(5.0f / step);
  // Automatic stepping is off while the loop drives physics by hand, so the two do not mix. It is
  // switched on afterwards whatever it was before.
  physics.set_auto_simulation(false);
  for (int i = 0; i < steps; ++i) physics.simulate(step);
  physics.set_auto_simulation(true);
  return t;
}

void Train_manager::lay_start_piece(eng::Vec2 at) {
  if (Start_piece) return;
  // The generated line runs flat from its start through the first station, so a flat edge at
  // the spawn's height lies exactly on the road that replaces it.
  constexpr float kHalfLength = 40;
  setup_physics_layers();
  eng::GameObject* go = eng::world().create_object("Start_piece");
  go->set_layer(kLayerGround);
  go->set_tag("ground");
  eng::EdgeColliderDef2D edge;
  edge.points = {{at.x - kHalfLength, at.y}, {at.x + kHalfLength, at.y}};
  edge.material = std::make_shared<eng::PhysicsMaterial2D>("rail", 1.0f);
  go->add_component<eng::EdgeCollider2D>(edge);
  eng::RigidbodyDef2D still;
  still.body_type = eng::RigidbodyType2D::Static;
  go->add_component<eng::Rigidbody2D>(still);
  Start_piece = go;
}

TrainCar_controller* Train_manager::Inst_TrainCar(int32_t id, int32_t cargoId) {
  if (!data_manager || id < 0 || static_cast<size_t>(id) >= data_manager->TrainCars.size()) {
    eng::log_error("Вагона с id {} нет в системе данных", id);
    return nullptr;
  }
  Car_build_options options;
  // A cargo id outside the table, such as the default -1, is no error here: the options stay empty
  // and the car is built plain. The pointer refers into data_manager's own table, not to a copy.
  if (cargoId >= 0 && static_cast<size_t>(cargoId) < data_manager->Cargos.size()) {
    options.cargo_id = cargoId;
    options.cargo = &data_manager->Cargos[static_cast<size_t>(cargoId)];
  }
  TrainCar_controller* car = build_car(data_manager->TrainCars[static_cast<size_t>(id)], {0, 0}, options);
  if (car) {
    car->id_data = id;
    car->data_manager = data_manager;
  }
  return car;
}

bool Train_manager::Inst_Cargo(int32_t id, eng::Vec3 position, eng::Quat rotation, TrainCar_controller& car) {
  if (!data_manager || id < 0 || static_cast<size_t>(id) >= data_manager->Cargos.size()) {
    eng::log_error("Груза с id {} нет в системе данных", id);
    return false;
  }
  const Cargo_data_sm& record = data_manager->Cargos[static_cast<size_t>(id)];
  eng::GameObject* piece = add_car_piece(car, record, id, position, rotation);
  piece->get_component<Cargo_type>()->RemoveSprite = false;  // our pieces are their own picture
  // Each piece adds its own weight: three pieces of 5 raise the mass by 15. loadCargo does the
  // same sum for template cars, so a piece must not pass through both.
  if (car.rb) car.rb->set_mass(car.rb->mass() + record.weight);
  return true;
}

TrainCar_controller* Train_manager::AddTrainCar(int32_t carId, Train_controller& train,
                                                const std::vector<Cargo_type_saver>* cargo, bool isAddmission) {
  TrainCar_controller* car = Inst_TrainCar(carId);
  if (!car) return nullptr;
  car->isAddMission = isAddmission;
  if (auto* loaded = car->CargoLoadedSprite.get()) loaded->game_object().set_active(false);
  if (cargo)
    for (const Cargo_type_saver& p : *cargo) Inst_Cargo(p.id_data, p.position, p.rotation, *car);
  // The car is known by the first piece in its trigger: a mixed load of cargoes 2, 2 and 7 counts
  // as 2. With an empty trigger cargo_id_data stays as built.
  if (auto* t = car->cargo_Save_Trigger.get())
    if (!t->cargo.empty())
      if (auto* first = t->cargo.front()->get_component<Cargo_type>()) car->cargo_id_data = first->id_data;
  connect_trainCar(*car, train);
  return car;
}

std::vector<int> Train_manager::AddTrainCarCargo(Train_controller& train, int32_t cargoId, float fraction,
                                                 bool isAddmission) {
  std::vector<int> counts;
  if (!data_manager || cargoId < 0 || static_cast<size_t>(cargoId) >= data_manager->Cargos.size()) {
    eng::log_error("Груза с id {} нет в системе данных", cargoId);
    return counts;
  }
  if (FullCarsCargo.empty()) {
    eng::log_error("Нет шаблонов полных вагонов: вагоны с грузом {} не прицеплены", cargoId);
    return counts;
  }
  // The first row is the fallback for a cargo without its own. The search does not stop at a hit,
  // so of two rows for one cargo the later wins.
  const FullCar* row = &FullCarsCargo.front();
  for (const FullCar& r : FullCarsCargo)
    if (r.id_data_cargo == cargoId) row = &r;
  const Cargo_data_sm& cargo = data_manager->Cargos[static_cast<size_t>(cargoId)];
  const float weight = cargo.weight;
  const float maxW = data_manager->Table.MaxWeightCargoInOneCar;
  // Pieces per full car from a usable weight only, never more than the template holds.
  int perCar = row->pieces;
  // A limit of 60 and a weight of 12 give 5 pieces, fewer than a template of 6, so 5 is used; a
  // weight of 5 gives 12, and the template's 6 stands. The range is checked before the cast, since
  // a tiny weight could give a quotient too large for int.
  if (std::isfinite(weight) && weight > 0 && std::isfinite(maxW)) {
    const double q = std::nearbyint(static_cast<double>(maxW) / weight);
    if (q >= 0 && q < row->pieces) perCar = static_cast<int>(q);
  }
  // Turns away infinity and NaN before the cast to int, which has no defined result for them; zero
  // or less couples nothing.
  if (!std::isfinite(fraction) || fraction <= 0) return counts;
  const int cars = static_cast<int>(std::ceil(fraction));
  float left = fraction;
  for (int i = 0; i < cars; ++i) {
    // Full cars come first and the remainder goes in the last: 2.5 gives three cars with shares 1,
    // 1 and 0.5.
    const float share = std::clamp(left, 0.0f, 1.0f);
    // The full-car template: the car with the cargo's slots, else (loose cargo) a heap of the
    // row's pieces over the car's cargo area; then loadCargo keeps the lowest ones.
    TrainCar_controller* car = Inst_TrainCar(row->id_data_car, cargoId);
    if (!car) break;
    Cargo_save_trigger* trigger = car->cargo_Save_Trigger.get();
    if (trigger && trigger->cargo.empty()) {
      const Car_layout* l = car_layout(data_manager->TrainCars[static_cast<size_t>(row->id_data_car)].carTemplate.path);
      const Layout_box area = l ? l->cargo_area : Layout_box{1, 1.2f, 10, 2.4f};
      // Two layers across the floor, the upper one showing over the sides.
      const int fit = std::max(1, static_cast<int>(area.w / kCargoPieceSize));
      // Six pieces give (6 + 1) / 2 = 3 columns in two layers; an area too narrow for 3 gets fewer
      // columns and more layers.
      const int across = std::clamp((row->pieces + 1) / 2, 1, fit);
      for (int k = 0; k < row->pieces; ++k) {
        const int col = k % across, layer = k / across;
        const float step = area.w / static_cast<float>(across);
        // Odd layers sit a quarter of a step further right. In an area 9 wide with 3 columns the
        // lower centres are 1.5, 4.5 and 7.5 from its left edge, the upper ones 2.25, 5.25 and
        // 8.25.
        const float x = area.x + step * (static_cast<float>(col) + (layer % 2 ? 0.75f : 0.5f));
        const float y = area.y + kCargoPieceSize * (0.5f + static_cast<float>(layer));
        add_car_piece(*car, cargo, cargoId, {std::min(x, area.x + area.w - kCargoPieceSize / 2), y, 0}, {});
      }
    }
    // Part of a piece counts as a whole one: 5 pieces at a share of 0.5 give 3. Taking off 0.0001
    // stops a product that rounding left just above a whole number from costing an extra piece.
    const int count = static_cast<int>(std::ceil(perCar * share - 1e-4f));
    loadCargo(*car, count, cargoId);
    // Counts the nominal load, not the pieces: a share of 0.5 adds half of maxW plus the weight of
    // one car. Piece weights go onto the body in loadCargo.
    train.all_weight += share * maxW + data_manager->Table.WeightOneCar;
    if (trigger) trigger->set_enabled(false);
    car->isAddMission = isAddmission;
    connect_trainCar(*car, train);
    counts.push_back(count);
    left -= share;
  }
  return counts;
}

void Train_manager::loadCargo(TrainCar_controller& car, int count, int32_t cargoId) {
  Cargo_save_trigger* trigger = car.cargo_Save_Trigger.get();
  eng::GameObject* holder = car.cargo_tr.get();
  if (!trigger || !holder) return;
  std::vector<eng::GameObject*> pieces;
  for (eng::GameObject* o : holder->children())
    if (o->active_self() && o->get_component<Cargo_type>()) pieces.push_back(o);
  const int n = static_cast<int>(pieces.size());
  if (count > n) {
    eng::log_info("Невозможно добавить столько груза в один вагон. {}/{}", count, n);
    count = n;
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](eng::GameObject* a, eng::GameObject* b) {
    return a->get_component<Cargo_type>()->CompareTo(*b->get_component<Cargo_type>()) < 0;  // highest first
  });
  const float weight = data_manager && cargoId >= 0 && static_cast<size_t>(cargoId) < data_manager->Cargos.size()
                           ? data_manager->Cargos[static_cast<size_t>(cargoId)].weight
                           : 0.0f;
  if (auto* loaded = car.CargoLoadedSprite.get()) loaded->game_object().set_active(false);
  std::vector<eng::GameObject*> removed;
  for (int i = 0; i < n; ++i) {
    // The list runs from highest to lowest, so the first n - count go: with 6 pieces and a count
    // of 4, entries 0 and 1 are removed and entries 2 to 5 add their weight.
    if (i < n - count) {
      pieces[static_cast<size_t>(i)]->set_active(false);
      removed.push_back(pieces[static_cast<size_t>(i)]);
    } else if (car.rb) {
      car.rb->set_mass(car.rb->mass() + weight);
    }
  }
  // The trigger's list is rebuilt from the holder's children, in child order.
  trigger->cargo.clear();
  for (eng::GameObject* o : holder->children())
    if (std::find(removed.begin(), removed.end(), o) == removed.end() && o->get_component<Cargo_type>())
      trigger->cargo.push_back(o);
  for (eng::GameObject* o : removed) eng::world().destroy(o);
  if (cargoId >= 0) car.cargo_id_data = cargoId;
}

void Train_manager::connect_trainCar(TrainCar_controller& car, Train_controller& train) { couple_car(car, train); }

void Train_manager::LeftCamera() {
  Train_controller* t = Current_train.get();
  if (!t) return;
  // numCam moves on before SwitchCam is called, whereas RightCamera leaves it alone and hands over
  // to RightCam.
  t->numCam += 1;
  t->SwitchCam(TowTrain && TowTrain->Train_rb ? &TowTrain->Train_rb->game_object() : nullptr);
}

void Train_manager::RightCamera() {
  Train_controller* t = Current_train.get();
  if (!t) return;
  t->RightCam(TowTrain && TowTrain->Train_rb ? &TowTrain->Train_rb->game_object() : nullptr, false);
}

// id_cargo_Count is a number of cars, not pieces: 1 couples one full car, 1.5 a full one and a
// half-loaded one.
void Train_manager::AddTestCar() {
  if (Train_controller* t = Current_train.get()) AddTrainCarCargo(*t, id_cargo_spawn, id_cargo_Count, true);
}

// The hash depends on order: the frame count, the locomotive's bodies, then those of each live car
// in train order. Without a locomotive it covers the frame count alone.
uint64_t Train_manager::digest() const {
  uint64_t h = 1469598103934665603ull;  // FNV-1a, 64 bits
  auto mix = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  const int64_t frames = eng::time().frame_count;
  mix(&frames, sizeof frames);
  auto body = [&mix](const eng::Rigidbody2D* rb) {
    if (!rb) return;
    const eng::Vec2 p = rb->position(), v = rb->velocity();
    // Raw float bytes are hashed, so the smallest change in a value counts, and even 0.0 and -0.0
    // differ.
    const float values[5] = {p.x, p.y, rb->rotation(), v.x, v.y};
    mix(values, sizeof values);
  };
  if (const Train_controller* t = Current_train.get()) {
    for (const auto* rb : t->game_object().get_components_in_children<eng::Rigidbody2D>()) body(rb);
    for (const auto& car : t->TrainCars)
      if (car)
        for (const auto* rb : car->game_object().get_components_in_children<eng::Rigidbody2D>()) body(rb);
  }
  return h;
}

void Train_manager::on_destroy() {
  if (Current_train) eng::log_info("Train digest: {:016x}", digest());
}

}  // namespace rh
