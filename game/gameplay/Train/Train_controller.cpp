#include "game/gameplay/Train/Train_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

Train_controller* Train_controller::Instance = nullptr;

void Train_controller::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void Train_controller::update() {
  if (!isInit) return;
  stepParts(eng::time().delta_time);
}

void Train_controller::InitParams() {
  fuel.init(this);
  water.init(this);
  wheels.init(this);  // reads the engine's MaxSpeed before Engine::init derives it
  sand.init(this);
  engine.init(this);
  filter.Init(this);
}

// ---- controls ----

void Train_controller::Accelerate() {
  if (!autoPilot) wheels.Accelerate();
}
void Train_controller::ReverseAccelerate() {
  if (!autoPilot) wheels.ReverseAccelerate();
}
void Train_controller::Break(float forceP, bool breakCars) {
  if (autoPilot) return;
  wheels.Break(forceP, breakCars);
  lastBrakeForce = forceP;
}
void Train_controller::Neutral() {
  if (!autoPilot) wheels.Neutral();
}
void Train_controller::AutoAccelerate() { wheels.Accelerate(); }
void Train_controller::AutoReverseAccelerate() { wheels.ReverseAccelerate(); }
void Train_controller::AutoNeutral() { wheels.Neutral(); }
void Train_controller::AutoBreak(float forceP, bool breakCars) {
  wheels.setFriction(2, 1);
  wheels.Break(forceP, breakCars);
  lastBrakeForce = forceP;
}

void Train_controller::setTargetSpeed(float speed) {
  if (!std::isfinite(speed)) speed = 0;
  engine.TargetSpeed = std::clamp(speed, 0.0f, 1.0f);
  if (engine.heals > 0 && fuel.currentFuel > 1) {
    PowerEvent.raise(engine.TargetSpeed);
  } else {
    PowerEvent.raise(-1.0f);
    engine.TargetSpeed = 0;
  }
}

const Busters::Buster* Train_controller::runningBuster() const {
  const Busters* b = BustersSrc.get();
  return (b && b->BustActive) ? b->CurrentBuster() : nullptr;
}

// ---- model ----

void Train_controller::stepParts(float dt) {
  time = dt;
  time_raund += dt;
  engine.update(dt);
  if (water.useWaterTankInEngel)
    engine.pourWater(water.getWater(dt));
  else
    water.getWater(dt);
  engine.setSpeed(fuel, dt);
  sand.pour(dt);
  filter.cooling(engine, dt);
  engine.currentRPM = wheels.getRPM();
}

namespace {
// A tank's fill share; a tank without capacity counts as full.
float fill(float current, float volume) { return volume > 0 ? current / volume : 1.0f; }
}  // namespace

float Train_controller::getHeals() const {
  float sum = fill(water.currentWater, water.volume) + fill(sand.currentSand, sand.volume) +
              fill(fuel.currentFuel, fuel.volume) + std::clamp(engine.heals, 0.0f, 100.0f) / 100 +
              filter.Heals / 100 + wheels.getHeals() / 100;
  float h = sum / 6;
  return std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
}

// ---- repair and hand-over ----

void Train_controller::repairPercent(float per) {
  if (!std::isfinite(per)) return;
  const float C = engine.Maxheals + filter.maxHeals + fuel.volume + sand.volume + water.volume + 100;
  detail d[6] = {{engine.heals, engine.Maxheals, 0, Detail_type::engine},
                 {filter.Heals, filter.maxHeals, 0, Detail_type::filter},
                 {fuel.currentFuel, fuel.volume, 0, Detail_type::fuel},
                 {sand.currentSand, sand.volume, 0, Detail_type::sand},
                 {water.currentWater, water.volume, 0, Detail_type::water},
                 {wheels.getHeals(), 100, 0, Detail_type::wheels}};
  float S = 0;
  for (auto& x : d) S += x.current;
  // A part above full (a filter fresh from repair stands at 103) has no shortfall, not a
  // negative one.
  for (auto& x : d) x.p = S > 0 ? std::max(0.0f, x.volume - x.current) / S : 1.0f;
  float P = 0;
  for (auto& x : d) P += x.p;
  for (auto& x : d) x.p = (P > 0 ? x.p / P : 0) * per / 100 * C;
  // Each part gets its share up to its full amount (never below what it had).
  auto add = [](float& value, float share, float full) { value = std::min(value + share, std::max(full, value)); };
  add(engine.heals, d[0].p, engine.Maxheals);
  add(filter.Heals, d[1].p, filter.maxHeals);
  add(fuel.currentFuel, d[2].p, fuel.volume);
  add(sand.currentSand, d[3].p, sand.volume);
  add(water.currentWater, d[4].p, water.volume);
  wheels.repair(d[5].p);
}

void Train_controller::saveToTransferData() {
  TransferData* td = TransferData::Instance;
  if (!td) {
    eng::log_warning("saveToTransferData: no hand-off record");
    return;
  }
  td->wheels = wheels;
  td->engine = engine;
  td->filter = filter;
  td->water = water;
  td->sand = sand;
  td->fuel = fuel;
  td->saved_id_train = id_data;
  td->isDefault = false;
  td->train_save = true;
}

void Train_controller::setUphillStatus(bool run) {
  if (isUphill && !run && Data_manager::Instance &&
      Data_manager::Instance->Perks.ActivePerk(Perk_Type::ReplaceWheel, true))
    wheels.repairOne();
  isUphill = run;
}

void Train_controller::perkReserveStep() {
  static constexpr float kThreshold[3] = {0.5f, 0.4f, 0.3f};
  const float h = getHeals();
  int& i = perkIndex_;
  if (h < kThreshold[i]) {
    for (int j = 0; j < 3; ++j)
      if (kThreshold[j] < h) i = j;
    if (Data_manager::Instance) Data_manager::Instance->Perks.ActivePerk(Perk_Type::RepairTrain, false);
  } else if (i >= 2 && h > kThreshold[i - 1]) {
    i = i - 1;
  }
}

eng::Routine Train_controller::PerkReserve() {
  for (;;) {
    co_await eng::wait_seconds(1.0f);
    perkReserveStep();
  }
}

// ---- Live_train ----

void Train_controller::save_parts(Engine& e, Wheels& w, Water& wa, Filter& f, Fuel& fu, Sand& s) const {
  e = engine;
  w = wheels;
  wa = water;
  f = filter;
  fu = fuel;
  s = sand;
}

void Train_controller::load_parts(const Engine& e, const Wheels& w, const Water& wa, const Filter& f,
                                  const Fuel& fu, const Sand& s) {
  engine.setParams(e);
  wheels.setParams(w);
  water.setParams(wa, true);
  filter.setParams(f, true);
  fuel.setParams(fu, true);
  sand.setParams(s, true);
}

std::vector<TrainCar_cargo_settings> Train_controller::save_cars() const {
  std::vector<TrainCar_cargo_settings> out;
  for (const auto& car : TrainCars) {
    if (!car) continue;
    TrainCar_cargo_settings c;
    c.trainCar_id_data = car->id_data;
    c.isAddmission = car->isAddMission;
    out.push_back(c);
  }
  return out;
}

}  // namespace rh
