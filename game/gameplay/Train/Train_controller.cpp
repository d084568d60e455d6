/*
 * Runs a locomotive during play: it steps the engine, water, sand, fuel, filter and wheels as one
 * model and ties them to the physics bodies, camera, smoke, weather and wind. Init must come after
 * the cars are in TrainCars, since it weighs them, and the update does nothing until isInit is
 * set. Each update steps the parts first and the bodies second, so the speed measured from the
 * body reaches the parts on the next update. Player controls pass through an autopilot check,
 * while their Auto counterparts reach the wheels directly. The rest repairs the parts and hands
 * their state over to TransferData or a save.
 */
#include "game/gameplay/Train/Train_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/follow_camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Wheel_physics.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/VFX/Weather.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

// Set by Init for a locomotive that is not a tow and cleared when that one is destroyed, so it can
// be null and callers have to check it.
Train_controller* Train_controller::Instance = nullptr;

Train_controller::Train_controller() = default;
Train_controller::~Train_controller() = default;

void Train_controller::on_destroy() {
  // The comparison matters: a tow, or a locomotive already replaced as Instance, must not clear
  // the pointer of the one in use.
  if (Instance == this) Instance = nullptr;
  // The temperature tween started in SmokeTrue writes through a captured `this`, so it must not
  // outlive the controller.
  if (tween) tween->kill();
}

void Train_controller::update() {
  if (!isInit) return;
  const float dt = eng::time().delta_time;
  stepParts(dt);
  stepBodies(dt);
}

void Train_controller::Init(eng::FollowCamera* camera, Train_manager* manager, int32_t id) {
  id_data = id;
  if (camera) {
    followCamera = camera;
    // The camera follows targetCam for good; SwitchCam later changes what targetCam follows, not
    // the camera's own target.
    if (targetCam) camera->target = &targetCam->game_object();
  }
  train_Manager = manager;
  // Counts the main bodies of the cars present now, without the locomotive; a car coupled later
  // does not change the total. The friction is scaled before InitParams, so the parts start from
  // the reduced value. It is scaled in place, so a second Init of an overloaded train would reduce
  // it again.
  all_weight = 0;
  for (auto& car : TrainCars)
    if (car && car->rb) all_weight += car->rb->mass();
  // An overloaded locomotive loses adhesion down to min_k_all_friction at max_weight, the same
  // at every throttle.
  if (all_weight > normal_weight) {
    const float a = Utils::remap(normal_weight, max_weight, 1, min_k_all_friction, all_weight);
    engine.MinMaxFriction = {a * engine.MinMaxFriction.x, a * engine.MinMaxFriction.x};
  }
  InitParams();
  if (water.useWaterTankInEngel) start_routine(engine.WaterTemperatureTimer(water.k_Temperature));
  SparksWheel = start_routine(wheels.IteratorSpark());
  if (!isTow) Instance = this;
  if (!WindFx)
    if (rh::WindFx* marker = eng::world().find_object_of_type<rh::WindFx>(true)) {
      WindFx = marker->game_object().get_component<eng::ParticleSystem>();
      marker->game_object().set_active(true);
    }
  if (!WindFx) eng::log_info("WindFx не найден");
  start_routine(PerkReserve());
}

void Train_controller::InitParams() {
  fuel.init(this);
  water.init(this);
  wheels.init(this);  // reads the engine's MaxSpeed before Engine::init derives it
  sand.init(this);
  engine.init(this);
  filter.Init(this);
  if (smokeController) smokeController->Init(this, false);
  if (isDubleTrain && smokeController2) smokeController2->Init(this, false);
}

// Falls back to the scene object's position when there is no body, as in a display instance.
float Train_controller::trainX() const { return Train_rb ? Train_rb->position().x : game_object().position().x; }

void Train_controller::stepBodies(float dt) {
  if (Train_rb) {
    const eng::Vec2 v = Train_rb->velocity();
    // The length of the velocity has no sign, so reversing at 10 m/s also reads as 10, or 36 km/h.
    // Direction has to be taken from State.
    engine.CurrentSpeed = std::sqrt(v.x * v.x + v.y * v.y);
  }
  engine.CurrentSpeedKMH = engine.CurrentSpeed * 3.6f;
  // The push (slope zones, the scripted stop, the tow) is shared over the locomotive and each car.
  if (addVelocity.x != 0 || addVelocity.y != 0) {
    // With four cars and a dt of 0.02 the factor is 0.02 / 5 = 0.004, so each vehicle receives
    // 0.4% of addVelocity. A double locomotive counts as one vehicle and splits its share between
    // its two bodies.
    const float k = dt / float(TrainCars.size() + 1);
    const eng::Vec2 F{addVelocity.x * k, addVelocity.y * k};
    if (isDubleTrain && Train_rb2) {
      if (Train_rb) Train_rb->add_force(F * 0.5f);
      Train_rb2->add_force(F * 0.5f);
    } else if (Train_rb) {
      Train_rb->add_force(F);
    }
    for (auto& car : TrainCars)
      if (car && car->rb) car->rb->add_force(F);
  }
  const bool pastEnd = trainX() < -150 && State == state_type::Reverse;
  if (pastEnd) {
    Neutral();
    if (!loggedReverseEnd_) eng::log_info("Дальше ехать нельзя");
  }
  // Remembers the state of this step so the message is logged once on crossing the limit, not on
  // every step spent beyond it.
  loggedReverseEnd_ = pastEnd;
  // A tow leaves the weather alone, so that only the main locomotive's speed drives it.
  if (!isTow) {
    if (WeatherManager* w = weather.get()) {
      w->weatherPower =
          Utils::remap(weatherPowerSpeed.x, weatherPowerSpeed.y, weatherPower.x, weatherPower.y, engine.CurrentSpeedKMH);
      w->cameraOffset.x = Utils::remap(0, 100, 0, 30, engine.CurrentSpeedKMH);
      loggedNoWeather_ = false;
    } else {
      if (!loggedNoWeather_) eng::log_info("Погодный контроллер не найден");
      loggedNoWeather_ = true;
    }
  }
  if (WindFx)
    WindFx->rate_over_time =
        Utils::remap(WindParamSpeed.x, WindParamSpeed.y, WindParamCount.x, WindParamCount.y, engine.CurrentSpeedKMH);
  // Steam puffs from the first driven wheel's turn: one each half turn, stopped a quarter later.
  if (!wheelBodies.empty()) {
    // The turn is summed in degrees, without regard to direction. At 360 degrees per second a puff
    // starts every 0.5 s and stops 0.25 s later. The loop subtracts 180 rather than resetting to
    // zero, so the remainder carries over and the rhythm does not drift.
    choohTurn_ += std::fabs(wheelBodies.front()->angularVelocity()) * dt;
    while (choohTurn_ >= 180) {
      choohTurn_ -= 180;
      ChoohListener();
      choohOn_ = true;
    }
    if (choohOn_ && choohTurn_ >= 90) {
      ChoohListener2();
      choohOn_ = false;
    }
  }
}

// ---- camera ----

void Train_controller::SwitchCam(eng::GameObject* tow) {
  // numCam counts cars from 0, and -1 is the locomotive. Below that come the second body, if there
  // is one, and then the tow, so the tow is -2 behind a single locomotive and -3 behind a double
  // one. Stepping past either end wraps round: with three cars, a second body and a tow the range
  // is -3 to 2, so 3 becomes -3 and -4 becomes 2.
  const int cars = int(TrainCars.size());
  const bool dbl = isDubleTrain && Train_rb2;
  const int lowest = -1 - (dbl ? 1 : 0) - (tow ? 1 : 0);
  if (numCam < lowest) numCam = cars - 1;
  if (numCam > cars - 1) numCam = tow ? (dbl ? -3 : -2) : (dbl ? -2 : -1);
  eng::GameObject* t = nullptr;
  if (numCam >= 0) {
    if (auto& car = TrainCars[size_t(numCam)]; car && car->rb) t = &car->rb->game_object();
  } else if (numCam == -1) {
    t = Train_rb ? &Train_rb->game_object() : &game_object();
  } else if (numCam == -2) {
    t = dbl ? &Train_rb2->game_object() : tow;
  } else {
    t = tow;
  }
  // With no valid target, such as an empty car slot, the camera keeps its previous one although
  // numCam has moved.
  if (targetCam && t) targetCam->target = t;
}

void Train_controller::LeftCam(eng::GameObject* tow) {
  numCam += 1;
  SwitchCam(tow);
}

void Train_controller::RightCam(eng::GameObject* tow, bool toEnd) {
  const bool dbl = isDubleTrain && Train_rb2;
  // toEnd jumps to the lowest valid index, the end opposite the last car; otherwise the step is
  // one down and SwitchCam wraps it.
  numCam = toEnd ? (tow ? (dbl ? -3 : -2) : (dbl ? -2 : -1)) : numCam - 1;
  SwitchCam(tow);
}

// ---- looks ----

void Train_controller::setColorBody(float r, float g, float b, float a) {
  const eng::Color c{r, g, b, a};
  if (ColorBody) ColorBody->color = c;
  if (isDubleTrain && ColorBody2) ColorBody2->color = c;
  for (auto& sr : ColorRenderers)
    if (sr) sr->color = c;
}

void Train_controller::setColorSmoke(float r, float g, float b, float a) {
  const eng::Color c{r, g, b, a};
  setColorSmoke(c, c);
}

void Train_controller::setColorSmoke(const eng::Color& small, const eng::Color& big) {
  auto to32 = [](const eng::Color& c) {
    // Non-finite channels become 0 before the clamp, because rounding a NaN to an integer has no
    // defined result. A channel of 0.5 gives 127.5 and rounds to 128.
    auto ch = [](float v) { return uint8_t(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255)); };
    return TrainSmokeController::Color32{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
  };
  for (auto* sc : {smokeController.get(), isDubleTrain ? smokeController2.get() : nullptr}) {
    if (!sc) continue;
    sc->blackSmallSmokeColor = to32(small);
    sc->blackSmokeColor = to32(big);
  }
}

void Train_controller::setLight(bool active) {
  for (auto& l : Light)
    if (l) l->set_active(active);
}

void Train_controller::SmokeTrue() {
  for (auto* sc : {smokeController.get(), isDubleTrain ? smokeController2.get() : nullptr}) {
    if (!sc) continue;
    sc->Init(this, false);
    sc->SmokeOn();
  }
  // The old tween goes first, or two tweens would write the temperature at once. The new one warms
  // the engine from its current value to 130 over 10 seconds.
  if (tween) tween->kill();
  tween = eng::tween::to_float(engine.CurrentTemperature, 130, 10, [this](float t) { engine.CurrentTemperature = t; });
  if (tween) tween->add_target(this);
}

void Train_controller::SmokeFalse() {
  for (auto* sc : {smokeController.get(), isDubleTrain ? smokeController2.get() : nullptr}) {
    if (!sc) continue;
    sc->Init(this, true);
    sc->SmokeOff();
  }
  // Must precede the reset to 20, otherwise a running warm-up would overwrite it on its next tick.
  if (tween) tween->kill();
  tween.reset();
  engine.CurrentTemperature = 20;
}

void Train_controller::ChoohListener() {
  if (smokeChooh && smokeChooh2) {
    eng::ParticleSystem* ps = leftChooh ? smokeChooh.get() : smokeChooh2.get();
    // A negative value means the emitter's own rate has not been read yet. It is read once, before
    // the first overwrite; reading it at each puff would take an already reduced rate as the base.
    // A base of 40 gives 40 at standstill and 20 at MaxSpeedKMH.
    if (maxEmissiveChoohSmoke < 0) maxEmissiveChoohSmoke = ps->rate_over_time;
    const float max = maxEmissiveChoohSmoke;
    ps->rate_over_time = Utils::remap(0, engine.MaxSpeedKMH, max, max * 0.5f, engine.CurrentSpeedKMH);
    ps->emission_enabled = true;
  }
  // Raised even without steam emitters, so listeners still get the beat.
  Chooh.raise();
}

void Train_controller::ChoohListener2() {
  if (!smokeChooh) return;
  eng::ParticleSystem* ps = leftChooh ? smokeChooh.get() : smokeChooh2.get();
  if (ps) ps->emission_enabled = false;
  // The side changes when a puff ends, not when it starts, so the start and the stop act on the
  // same emitter.
  leftChooh = !leftChooh;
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
  // Reached only when the brake was really applied; a press ignored under autopilot leaves the
  // last force unchanged.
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
  // Without engine health, or with fuel at 1 or less, the throttle is refused. Listeners then get
  // -1, which lies outside the 0 to 1 range and so differs from a throttle set to zero.
  // TargetSpeed is cleared only after that event.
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
  // Water is drawn in both cases; the flag only decides whether the drawn amount goes into the
  // engine.
  if (water.useWaterTankInEngel)
    engine.pourWater(water.getWater(dt));
  else
    water.getWater(dt);
  engine.setSpeed(fuel, dt);
  sand.pour(dt);
  filter.cooling(engine, dt);
  // Stored last, so whatever reads currentRPM earlier in this step sees the previous step's value.
  engine.currentRPM = wheels.getRPM();
}

namespace {
// A tank's fill share; a tank without capacity counts as full.
float fill(float current, float volume) { return volume > 0 ? current / volume : 1.0f; }
}  // namespace

// The mean of six equal shares, so one empty tank with all else full gives 5 / 6, about 0.83. A
// filter above 100 can lift the sum slightly, which the final clamp cuts off; a non-finite result
// counts as 0.
float Train_controller::getHeals() const {
  float sum = fill(water.currentWater, water.volume) + fill(sand.currentSand, sand.volume) +
              fill(fuel.currentFuel, fuel.volume) + std::clamp(engine.heals, 0.0f, 100.0f) / 100 +
              filter.Heals / 100 + wheels.getHeals() / 100;
  float h = sum / 6;
  return std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
}

// ---- repair and hand-over ----

void Train_controller::repairPercent(float per) {
  // `per` is a percentage of the train's whole capacity, shared out by shortfall. With six parts
  // of 100, 10 percent is 60 points; an engine 60 short and a fuel tank 30 short get 40 and 20. If
  // everything stands at zero the weights are equal, and if nothing is short no points are given.
  // What exceeds a part's shortfall is lost.
  if (!std::isfinite(per)) return;
  const float C = engine.Maxheals + filter.maxHeals + fuel.volume + sand.volume + water.volume + 100;
  // The order is fixed: the calls at the end pick their shares by index, from engine at 0 to
  // wheels at 5.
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
  // Acts only on the change from uphill to not uphill, so repeated calls with false do not ask for
  // the perk again.
  if (isUphill && !run && Data_manager::Instance &&
      Data_manager::Instance->Perks.ActivePerk(Perk_Type::ReplaceWheel, true))
    wheels.repairOne();
  isUphill = run;
}

void Train_controller::perkReserveStep() {
  static constexpr float kThreshold[3] = {0.5f, 0.4f, 0.3f};
  const float h = getHeals();
  // A reference, so the threshold chosen here is remembered in perkIndex_ for the next check.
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
  // Started by Init; the wait comes first, so the first check falls one second later.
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

// Counterpart of save_parts, but the values go in through each part's setParams instead of plain
// assignment.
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
  // Each car's trigger records its shown pieces at their poses in the car; the add-on flag
  // comes from the car.
  for (const auto& car : TrainCars)
    if (car) out.push_back(car->GetTrainCar_Cargo_Settings(true));
  return out;
}

}  // namespace rh
