/*
 * Runs the loading of a train, one car at a time. `spawnCar` builds a car and rolls it in,
 * `onArrival` opens it and starts the clock, and `addWeight` counts pieces until the car or the
 * whole order is full. `AddTrainCar` then pays the reward and closes the door, the car's contents
 * are saved, and the car leaves; `onCarMoved` brings the next one or ends the loading.
 * `isWaitCargo` is true while a car stands open, and `endLoad` marks that no further car is due.
 * The steps are chained by callbacks that hold handles, since the manager may be gone when they
 * fire.
 */
#include "game/Cargo_loading/Train_car_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/services/analytics.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Cargo_loading/Timer/CargoLoadTimer.h"
#include "game/Cargo_loading/Yard/Spawn_place.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/SparkOnSlide.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

int32_t Train_car_manager::toInt(float v) {
  // The fraction is dropped towards zero (2.9 gives 2, -2.9 gives -2); values that are not finite
  // give 0, and too large ones stop at the integer's limits.
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(double(v));
  if (t >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (t <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(t);
}

void Train_car_manager::checkPercentCargo(Mission_data_sm& m, const char* which) {
  const float p = m.percent_cargo;
  // A share that is not a number becomes 0; as it equals nothing, it also fails the comparison
  // below and is logged and replaced.
  const float fixed = std::isfinite(p) ? std::clamp(p, 0.0f, kMaxPercentCargo) : 0.0f;
  if (fixed == p) return;
  eng::log_warning("Train_car_manager: {}: доля груза {} вне 0..{}, беру {}", which, p, kMaxPercentCargo, fixed);
  m.percent_cargo = fixed;
}

void Train_car_manager::awake() { Instance = this; }

void Train_car_manager::on_destroy() {
  // Another manager may have taken `Instance` by now; it is cleared just when it still points
  // here.
  if (Instance == this) Instance = nullptr;
  // The fill tween writes through a plain `this`, so it must not outlive the manager.
  if (fill_) fill_->kill();
}

void Train_car_manager::start() {
  // A keeper wired in the scene is preferred to the global one. With a keeper, `Init` runs from
  // its loaded callback; without one it runs at once if the data exist, and with neither no car is
  // spawned.
  TD_cheker* keeper = transferData_cheker.get() ? transferData_cheker.get() : TD_cheker::Instance;
  if (keeper) {
    transferData_cheker = keeper;
    loaded_ = keeper->whenLoaded([this](Data_manager& dm) { Init(dm); });
  } else if (Data_manager::Instance) {
    Init(*Data_manager::Instance);
  } else {
    eng::log_error("Train_car_manager: нет данных игры, погрузка не начата");
  }
}

void Train_car_manager::Init(Data_manager& dm) {
  Data_Manager = &dm;
  TransferData* td = TransferData::Instance;
  if (!td)
    if (TD_cheker* keeper = transferData_cheker.get()) td = keeper->transferData.get();
  transferData = td;
  if (td) {  // a hand-edited restart point must not ask for absurd loads
    checkPercentCargo(td->Mission_Data, "Mission_Data");
    checkPercentCargo(td->AddMission_Data, "AddMission_Data");
  }
  // The yard must be set up before `spawnCar`, which takes the car and cargo from its current row.
  if (Spawn_place* yard = spawner_place.get()) {
    yard->Train_Car_Manager = this;
    yard->Init(dm);
    const Yard_row* row = yard->currentRow();
    eng::log_info("Train_car_manager: строка {} (груз {}, вагон {}), {} шт. на {:.2f}", yard->Id_cargo,
                  row ? row->id_data_cargo : -1, id_data, yard->allCountCargoPlaces, yard->requested_weight);
  }
  if (Arrow_indicator* g = TrainWeight.get()) {
    const Train_data_sm* train = dm.GetTrain(td ? td->id_train : -1);
    g->Init(train ? train->GetWeight().max_weight : 1.0f);
  }
  // The cars already in the train are weighed first; `spawnCar` then adds the new car's own mass
  // on top.
  calcWeightTrain();
  if (Arrow_indicator* g = vagonWeight.get()) g->Init(dm.Table.MaxWeightCargoInOneCar);
  spawnCar();
}

void Train_car_manager::calcWeightTrain() {
  const TransferData* td = transferData.get();
  const Data_manager* dm = Data_Manager.get();
  if (!td || !dm) return;
  for (const TrainCar_cargo_settings& car : td->TrainCars) {
    // Adds to `all_weight` instead of assigning it, so a second call would count the same cars
    // twice.
    all_weight += dm->Table.WeightOneCar;
    for (const Cargo_type_saver& piece : car.cargo)
      if (piece.id_data >= 0 && size_t(piece.id_data) < dm->Cargos.size()) all_weight += dm->Cargos[size_t(piece.id_data)].weight;
  }
  if (Arrow_indicator* g = TrainWeight.get()) g->setValue(all_weight);
}

eng::Vec3 Train_car_manager::placement(int i) const {
  if (TrainCar_placement.empty()) return {};
  // An index outside the list gives the nearest point: with four points, 7 means the last and -1
  // the first.
  i = std::clamp(i, 0, int(TrainCar_placement.size()) - 1);
  const eng::GameObject* p = TrainCar_placement[size_t(i)].get();
  return p ? p->position() : eng::Vec3{};
}

void Train_car_manager::spawnCar() {
  Spawn_place* yard = spawner_place.get();
  Data_manager* dm = Data_Manager.get();
  // The previous car goes before the new row is checked, so it is removed even if no new car can
  // be built.
  if (eng::GameObject* old = current_TrainCar_tr.get()) world().destroy(old);
  const Yard_row* row = yard ? yard->currentRow() : nullptr;
  if (!dm || !row || row->id_data_car < 0 || size_t(row->id_data_car) >= dm->TrainCars.size()) {
    eng::log_error("Train_car_manager: нет вагона для погрузки (строка {}, вагон {})", yard ? yard->Id_cargo : -1,
                   row ? row->id_data_car : -1);
    return;
  }
  // An id outside the table leaves the cargo empty; the car is still built, with the id passed on
  // as it is.
  const Cargo_data_sm* cargo = row->id_data_cargo >= 0 && size_t(row->id_data_cargo) < dm->Cargos.size()
                                   ? &dm->Cargos[size_t(row->id_data_cargo)]
                                   : nullptr;
  const eng::Vec3 p0 = placement(0);
  Car_build_options options;
  options.cargo_id = row->id_data_cargo;
  options.cargo = cargo;
  options.loading = true;
  TrainCar_controller* car = build_car(dm->TrainCars[size_t(row->id_data_car)], {p0.x, p0.y}, options);
  if (!car) {
    eng::log_error("Train_car_manager: вагон {} не построен", row->id_data_car);
    return;
  }
  current_TrainCar_controller = car;
  current_TrainCar_tr = &car->game_object();
  current_TrainCar_rb = car->rb;
  current_TrainCar = car->cargo_Save_Trigger;
  if (Cargo_save_trigger* t = current_TrainCar.get()) {
    t->Train_Car_Manager = this;
    t->RemoveObjectExitTriger = false;
  }
  // The empty car's mass counts towards the train's weight, but not towards the cargo totals.
  if (eng::Rigidbody2D* rb = current_TrainCar_rb.get()) all_weight += rb->mass();
  car->setCargo(0);
  for (SparkOnSlide* s : car->game_object().get_components_in_children<SparkOnSlide>(true)) {
    s->Init(s->deltaActiovation);
    s->AutoIterationStart(0);
  }
  // The car starts at point 0 and rolls to point 1, the loading place; `onCarClosed` counts on
  // from here.
  num_point = 1;
  currnetCollider.clear();
  for (eng::Collider2D* c : car->game_object().get_components_in_children<eng::Collider2D>(true)) currnetCollider.emplace_back(c);
  // While rolling in, the car has no active colliders and its bodies are kinematic, so it neither
  // shoves the loader and loose pieces nor is moved by them.
  setCollidersOn(false);
  setBodiesKinematic(true);
  car->hideLoadZone();
  const eng::Vec3 p1 = placement(1);
  eng::Handle<Train_car_manager> self(this);
  car->move(p1.x, p1.y, p1.z, [self] { if (self) self->onArrival(); }, false);
  if (yard) {
    yard->oneVagon_weight = 0;
    yard->spawnCargo();
  }
  one_weight = 0;
  if (car->CargoLoadedSprite) setMaterialCargoPercent(0);
  // The last car's zone routine loops without end, so it is stopped here before `onArrival` may
  // start another.
  if (ChangerLoadZoneCorutine) stop_routine(ChangerLoadZoneCorutine);
  ChangerLoadZoneCorutine = {};
  if (yard && !row->LoadedImage.path.empty())
    if (eng::SpriteRenderer* sr = car->CargoLoadedSprite.get()) {
      sr->sprite = row->LoadedImage.path;
      sr->game_object().set_active(true);
    }
  onLoadCargo.raise(0.0f);
  onLoadCargoAll.raise(all_weight);
  // These two flags let `AddTrainCar` act again, once for this car.
  permTrainCar = true;
  finishing_ = false;
}

void Train_car_manager::setCollidersOn(bool on) {
  // The list was gathered in `spawnCar`, inactive children included; colliders destroyed since
  // then are skipped.
  for (auto& c : currnetCollider)
    if (eng::Collider2D* col = c.get()) col->set_enabled(on);
}

void Train_car_manager::setBodiesKinematic(bool on) {
  TrainCar_controller* car = current_TrainCar_controller.get();
  if (!car) return;
  const auto type = on ? eng::RigidbodyType2D::Kinematic : eng::RigidbodyType2D::Dynamic;
  if (eng::Rigidbody2D* rb = car->rb.get()) rb->set_body_type(type);
  for (auto& h : car->all_RB)
    if (eng::Rigidbody2D* rb = h.get()) rb->set_body_type(type);
}

const Mission_data_sm* Train_car_manager::mainMission() const {
  const TransferData* td = transferData.get();
  return td ? &td->Mission_Data : nullptr;
}

void Train_car_manager::onArrival() {
  TrainCar_controller* car = current_TrainCar_controller.get();
  // `AdsAutoLoad` can end the loading while the car is still rolling in; the car then stays shut
  // and no clock starts.
  if (!car || endLoad) return;
  if (Manipulator* m = manipulator.get()) m->isLock = false;
  // From here `addWeight`, `cargoPlace` and `getMinPlaceDistance` accept cargo for this car.
  isWaitCargo = true;
  car->openDoor();
  // Standing, the car keeps its kinematic bodies: the loader (kinematic too) passes through it
  // instead of shoving it off the loading place, pieces land on it, and the hose and chute still
  // meet its filling places (sensors meet between bodies that are not dynamic).
  setCollidersOn(true);
  if (CargoLoadTimer* timer = TimerLoad.get()) {
    const Mission_data_sm* m = mainMission();  // the main mission pays also for the add-on's cars
    const Spawn_place* yard = spawner_place.get();
    timer->Init(yard ? yard->getTimeCargo() : 0, m ? toInt(m->reward_softmoney) : 0, m ? toInt(m->reward_hardmoney) : 0);
  }
  // Poured cargo has a filling place that moves as the car fills: the first is chosen at once,
  // later ones by the routine.
  if (car->type == cagro_type::liquid || car->type == cagro_type::bulk_small) {
    lastPercentCargo = 0;
    car->ChangeLoadZone();
    ChangerLoadZoneCorutine = start_routine(ChangerLoadZone());
  }
  car->DrawCargoPlace();
  car->Break();
}

eng::Routine Train_car_manager::ChangerLoadZone() {
  for (;;) {
    co_await eng::wait_seconds(0.1f);
    // A full car closes with its places hidden: the last pour moves none onto it.
    if (!isWaitCargo) continue;
    // With the last change at a weight of 1.0 and a step of 0.4, the place moves once the load
    // passes 1.4; then a new random step is drawn.
    if (one_weight > lastPercentCargo + RangePercentCargo) {
      lastPercentCargo = one_weight;
      if (TrainCar_controller* car = current_TrainCar_controller.get()) car->ChangeLoadZone();
      RangePercentCargo = eng::random().range(rangePercent.x, rangePercent.y);
    }
  }
}

void Train_car_manager::addWeight(float w) {
  // Weight changes reported while the car rolls or closes are ignored, so they do not disturb the
  // totals.
  if (!isWaitCargo) return;
  one_weight += w;
  all_weight += w;
  all_weight_cargo += w;
  Spawn_place* yard = spawner_place.get();
  if (yard) {  // a piece out of the car has to be loaded again
    // The yard's count is of pieces still to load, so it falls as weight comes in and rises as it
    // leaves; a zero weight leaves it alone.
    if (w > 0) --yard->allCountCargoPlaces;
    else if (w < 0) ++yard->allCountCargoPlaces;
  }
  if (!endLoad) updateCargoLoadText();
  // The finished order is tested before the full car, because it must set `endLoad` for
  // `onCarMoved` to end the loading instead of bringing another car. Requiring a positive weight
  // keeps a removed piece from ending it.
  if (w > 0 && yard && yard->allCountCargoPlaces <= 0) {
    eng::log_info("поезд полный");
    endLoad = true;
    // The loaded text copies the requested one, so a rounding remainder in the sum does not show
    // at the end.
    if (auto* t = CargoLoad_t.get())
      if (auto* req = yard->RequestCargo_t.get()) t->text = req->text;
    AddTrainCar();
  } else if (CountCargoPlaceAvaibleInCar() <= 0) {
    eng::log_info("Вагон полный");
    AddTrainCar();
  }
  if (TrainCar_controller* car = current_TrainCar_controller.get(); car && car->CargoLoadedSprite) setMaterialCargoPercent(one_weight);
  onLoadCargo.raise(one_weight);
  onLoadCargoAll.raise(all_weight);
}

eng::GameObject* Train_car_manager::currentCarBody() {
  eng::Rigidbody2D* rb = current_TrainCar_rb.get();
  return rb ? &rb->game_object() : nullptr;
}

int Train_car_manager::CountCargoPlaceAvaibleInCar() const {
  const TrainCar_controller* car = current_TrainCar_controller.get();
  const Cargo_save_trigger* trigger = current_TrainCar.get();
  if (!car) return 0;
  // Apart from bulk, the car has a fixed list of places, and those not yet taken are free.
  if (car->type != cagro_type::bulk) return int(trigger ? trigger->cargo.size() : 0) - car->countCargo;
  const Spawn_place* yard = spawner_place.get();
  const Data_manager* dm = Data_Manager.get();
  const float piece = yard ? yard->GetWeightCargo() : 0.0f;
  // Without a positive piece weight nothing can be counted, and 0 makes the car count as full.
  if (!dm || !(piece > 0)) return 0;
  // Weights summed piece by piece drift (0.6 + 0.6 - 0.6 ...): a share within the slack of a
  // whole number of pieces is that number.
  const double full = std::floor(double(dm->Table.MaxWeightCargoInOneCar) / piece + kWeightTolerance);
  // A started piece counts as whole. With a limit of 10, pieces of 3 and a load of 4, three pieces
  // fit and two are in, so one more fits before `countCargo` is taken off.
  const double in = std::ceil(double(one_weight) / piece - kWeightTolerance);
  return int(full - std::max(in, 0.0)) - car->countCargo;
}

void Train_car_manager::updateCargoLoadText() {
  const Spawn_place* yard = spawner_place.get();
  // The cap is written back to the sum, so later changes count from the requested weight.
  if (yard && all_weight_cargo > yard->requested_weight) all_weight_cargo = yard->requested_weight;
  if (auto* t = CargoLoad_t.get()) t->text = Spawn_place::weightText(all_weight_cargo);
}

void Train_car_manager::setMaterialCargoPercent(float p) {
  TrainCar_controller* car = current_TrainCar_controller.get();
  const Data_manager* dm = Data_Manager.get();
  if (!car) return;
  const float full = dm && dm->Table.MaxWeightCargoInOneCar > 0 ? dm->Table.MaxWeightCargoInOneCar : 1.0f;
  // `p` is a weight, turned here into a share of the car's limit: 30 of 60 gives 0.5, plus the
  // fixed 0.05 makes 0.55.
  targetPercent = p / full + 0.05f;
  curPercent = car->Fullnes;
  // A fill still running would go on writing its older target over the new one.
  if (fill_) fill_->kill();
  fill_.reset();
  // A rising level is animated over half a second from what the car shows now; a falling one is
  // set at once.
  if (curPercent < targetPercent) {
    eng::Handle<TrainCar_controller> h(car);
    fill_ = eng::tween::to_float(curPercent, targetPercent, 0.5f, [this, h](float v) {
      curPercent = v;
      if (h) h->setFullnes(v);
    });
    fill_->add_target(&car->game_object());
  } else {
    car->setFullnes(targetPercent);
  }
}

void Train_car_manager::AddTrainCar() {
  // `addWeight` may ask for this more than once. `finishing_` blocks repeats while the door
  // closes, and `permTrainCar` blocks them while the car drives off.
  if (!permTrainCar || finishing_) return;
  TrainCar_controller* car = current_TrainCar_controller.get();
  if (!car) return;
  finishing_ = true;
  isWaitCargo = false;
  if (Manipulator* m = manipulator.get()) m->isLock = true;
  // Paid when the door starts to close, so the closing time does not count against the player.
  StopTimerAddReward();
  car->hideLoadZone();
  eng::Handle<Train_car_manager> self(this);
  car->closeDoor([self] { if (self) self->onCarClosed(); });
}

void Train_car_manager::onCarClosed() {
  TrainCar_controller* car = current_TrainCar_controller.get();
  if (!car) return;
  // The contents are recorded after the door has closed and before the car drives off, when no
  // more cargo is accepted.
  if (Cargo_save_trigger* t = current_TrainCar.get()) TrainCars.push_back(t->SaveCargo(id_data, false));
  setBodiesKinematic(false);
  // The car goes from point 1 to point 2; with fewer points it stays at the last one.
  num_point = std::min(num_point + 1, int(TrainCar_placement.size()) - 1);
  setCollidersOn(false);
  const eng::Vec3 p = placement(num_point);
  eng::Handle<Train_car_manager> self(this);
  car->move(p.x, p.y, p.z, [self] { if (self) self->onCarMoved(); }, true);
  permTrainCar = false;
}

void Train_car_manager::onCarMoved() {
  // `endLoad` was set by the piece that completed the order; otherwise the order goes on in a new
  // car.
  if (!endLoad) {
    spawnCar();
    return;
  }
  eng::log_info("Вагонов {}", TrainCars.size());
  EndCargoLoading(false);
}

void Train_car_manager::sendTimerEvent(const std::string& result) {
  const CargoLoadTimer* timer = TimerLoad.get();
  const Data_manager* dm = Data_Manager.get();
  const int all = timer ? timer->seconds : 0, left = timer ? timer->secondsLeft : 0;
  eng::Json params = eng::Json::object();
  params["all_seconds"] = all;
  // `secondsLeft` counts up, so this value is the time used.
  params["left_seconds"] = left;
  params["is_general_load"] = !isAddMission;
  // The car being loaded is not in `TrainCars` until its door has closed, hence the one added.
  params["traincar_num"] = int(TrainCars.size()) + 1;
  params["result"] = result;
  eng::analytics().report_event(dm && dm->isTutorial() ? "cargo_load_timer_tutorial" : "cargo_load_timer", params);
  eng::log_info("cargo_load_timer: sec={} left={} result={}", all, left, result);
}

void Train_car_manager::StopTimerAddReward() {
  CargoLoadTimer* timer = TimerLoad.get();
  int silver = 0, gold = 0;
  if (timer) {
    const int zone = timer->getZone();
    if (zone == 1) silver = CargoLoadTimer::clampReward(timer->silver, timer->minSilver, timer->maxSilver);
    if (zone == 0) gold = CargoLoadTimer::clampReward(timer->gold, timer->minGold, timer->maxGold);
  }
  sendTimerEvent(silver > 0 ? "silver" : gold > 0 ? "gold" : "no_reward");
  // Credited before `spawnRewardText`, which refreshes the bank display.
  if (Data_manager* dm = Data_Manager.get()) dm->Player.addReward(float(silver), float(gold), 0);
  if (timer) {
    timer->spawnRewardText();
    timer->stop();
  }
}

void Train_car_manager::AdsAutoLoad() {
  if (endLoad) {  // a second press, or pressed while the loading ends
    eng::log_info("Train_car_manager: погрузка уже заканчивается, реклама не нужна");
    return;
  }
  AppLovinBase* ads = AppLovinBase::Instance;
  if (!ads) {
    eng::log_warning("Train_car_manager: нет рекламы");
    return;
  }
  eng::Handle<Train_car_manager> self(this);
  ads->ShowRewardAd(*this, [self] {
    Train_car_manager* m = self.get();
    // The loading may have ended, or the manager gone, while the ad was shown; then nothing is
    // changed.
    if (!m || m->endLoad) return;
    TransferData* td = m->transferData.get();
    if (td) {
      td->isAutoLoad = true;
      td->scene = Scene_names::scene_gameplay;
      if (!m->isAddMission) td->saveRestartData();
    }
    m->sendTimerEvent("ads_load");
    // Set before the scene change so that neither a second press nor an arriving car starts
    // anything more.
    m->endLoad = true;
    m->isWaitCargo = false;
    m->loadScene(Scene_names::scene_gameplay);
  }, "auto_load_cargo");
}

void Train_car_manager::EndCargoLoading(bool autoLoad) {
  // One run per manager: a second call would hand the same cars over twice.
  if (ending_) return;
  ending_ = true;
  if (auto* t = CargoLoad_t.get())
    if (const Spawn_place* yard = spawner_place.get())
      if (auto* req = yard->RequestCargo_t.get()) t->text = req->text;
  isWaitCargo = false;
  TrainCar_controller* car = current_TrainCar_controller.get();
  eng::Handle<Train_car_manager> self(this);
  // The closing steps sit in one function because three paths reach them: at once without a car,
  // after the last drive, or when the car vanished while its door was closing.
  auto finish = [self, autoLoad] {
    Train_car_manager* m = self.get();
    if (!m) return;
    if (TrainCar_controller* c = m->current_TrainCar_controller.get()) {
      (void)c;
      m->setBodiesKinematic(false);
    }
    TransferData* td = m->transferData.get();
    const Data_manager* dm = m->Data_Manager.get();
    if (td) {
      // An automatic load passes on just a flag; a manual one passes the cars that were filled.
      if (autoLoad) td->isAutoLoad = true;
      else m->handOverCars(*td);
    }
    if (dm && dm->isTutorial())
      if (AppLovinBase* ads = AppLovinBase::Instance) ads->ShowInterstitialAd("cargo_load_end_tutorial");
    // The target scene is written before the restart data are saved, so the saved state includes
    // it.
    if (td) td->scene = Scene_names::scene_gameplay;
    eng::log_info("Save restart TrainCarManager");
    if (td && !m->isAddMission) td->saveRestartData();
    m->endLoad = true;
    m->loadScene(Scene_names::scene_gameplay);
  };
  if (!car) {
    finish();
    return;
  }
  if (eng::GameObject* zone = car->CargoZone.get()) zone->set_active(false);
  const eng::Vec3 last = placement(int(TrainCar_placement.size()) - 1);
  eng::Handle<TrainCar_controller> hc(car);
  car->closeDoor([hc, last, finish] {
    if (TrainCar_controller* c = hc.get()) c->move(last.x, last.y, last.z, finish, false);
    else finish();
  });
}

void Train_car_manager::handOverCars(TransferData& td) const {
  for (const auto& r : TrainCars) td.TrainCars.push_back(r);
  eng::log_info("TrainCars {}", TrainCars.size());
  // Main mission cars go in front of the add-on's, with the order inside each group kept: add-on
  // A, main B, add-on C, main D becomes B, D, A, C.
  std::stable_partition(td.TrainCars.begin(), td.TrainCars.end(),
                        [](const TrainCar_cargo_settings& r) { return !r.isAddmission; });
  // The first loading marks the main mission as loaded; a later one finds that mark and sets the
  // add-on's.
  if (td.Mission_Data.isLoaded) td.AddMission_Data.isLoaded = true;
  else td.Mission_Data.isLoaded = true;
}

float Train_car_manager::getMinPlaceDistance(eng::Vec2 point) {
  TrainCar_controller* car = current_TrainCar_controller.get();
  // Pieces snap only into a car that stands open and waits (never one rolling in or closing).
  if (!car || !isWaitCargo) return std::numeric_limits<float>::infinity();
  return car->getMinPlaceDistance({point.x, point.y, 0});
}

void Train_car_manager::cargoPlace(std::vector<eng::Handle<eng::Rigidbody2D>>* bodies, float mass) {
  // Uses the same test as `getMinPlaceDistance`, so a car that offered a place and then began to
  // close takes nothing.
  if (TrainCar_controller* car = current_TrainCar_controller.get(); car && isWaitCargo) car->cargoPlace(bodies, mass);
}

void Train_car_manager::loadScene(const std::string& name) {
  // A handler set in `LoadScene` takes the place of the normal scene change.
  if (LoadScene) LoadScene(name);
  else Scene_manager::load_scene(name);
}

}  // namespace rh
