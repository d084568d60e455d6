/*
 * Drives, brakes and wears the locomotive's wheels. The drive methods turn throttle and engine
 * values into a motor command and a friction value for the unbroken wheels, while sparkPass, run
 * by the IteratorSpark routine, measures slides, wears the wheels and holds broken ones braked.
 * Wear goes either to each wheel or, with DamagAllWheel, to one shared pool backed by spares, and
 * the repair and health methods follow the same choice. Until init has run, the drive methods do
 * nothing.
 */
#include "game/gameplay/Train/Details/Wheels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Details/Part_perks.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

namespace {

float first_radius(const std::vector<Wheels::Wheel>& wheels) {
  if (wheels.empty() || !*wheels[0].scene) return 0;
  return (*wheels[0].scene)->radius();
}

void cars_neutral(Train_controller& t) {
  for (auto& car : t.TrainCars)
    if (car) car->Neutral();
}

}  // namespace

// An empty set gets one wheel at full health per suspension scene. A set that already has wheels
// keeps their health and only has its sparks set up, but the pool and the spares are filled in
// both cases.
void Wheels::init(Train_controller* train) {
  Train = train;
  if (wheels.empty()) {
    for (Wheel_scene* scene : *suspension) {
      Wheel w;
      w.heals = 100;
      w.scene = scene;
      if (scene) scene->sparkInit(minDeltaVelocitySpark);
      wheels.push_back(std::move(w));
    }
  } else {
    for (auto& w : wheels)
      if (*w.scene) (*w.scene)->sparkInit(minDeltaVelocitySpark);
  }
  AllHeals = 100;
  AllHealsCount = maxSpares();
  isInit = true;
  // The template's own MaxSpeed: the engine derives its value after the wheels are set up.
  float r = first_radius(wheels);
  if (r <= 0) eng::log_warning("Wheels: the locomotive has no wheel radius; slides are measured against 0");
  // Turns degrees per second into rim speed, the slide that counts as 1 in sparkPass: 360 degrees
  // per second on a radius of 0.5 gives about 3.14 units per second.
  maxVelocity_wheel = (train ? train->engine.MaxSpeed : 0) / 360 * r * 2 * 3.1415927f;
  MoreFriction = part_perk(Perk_Type::MoreFriction);
  Overspeed = part_perk(Perk_Type::Overspeed);
  Afterburner = part_perk(Perk_Type::Afterburner);
}

// Booster and perk factors multiply each other, and Overspeed raises torque as well as speed.
// Broken wheels are skipped, since sparkPass holds them with the brake torque.
void Wheels::setWheels(float speed, float torque) {
  Train_controller* t = *Train;
  if (const Busters::Buster* b = t ? t->runningBuster() : nullptr) {
    speed *= b->Speed;
    torque *= b->Power;
  }
  if (perk_on(*Afterburner)) torque *= (*Afterburner)->Value;
  if (perk_on(*Overspeed)) {
    torque *= (*Overspeed)->Value;
    speed *= (*Overspeed)->Value;
  }
  for (auto& w : wheels)
    if (w.heals > 0) setWheel(speed, torque, w);
}

void Wheels::setWheel(float speed, float torque, Wheel& wheel) {
  motor = {speed, torque};
  wheel.motorSpeed = speed;
  wheel.motorTorque = torque;
  if (*wheel.scene) (*wheel.scene)->setMotor(speed, torque);
}

void Wheels::Accelerate() {
  Train_controller* t = *Train;
  if (!isInit || !t) return;
  // Neutral checks neither health nor fuel, so a dead engine can still release the train through
  // it.
  if (t->engine.heals <= 0) {
    Neutral();
    return;
  }
  if (t->fuel.currentFuel <= 0) {
    t->fuel.currentFuel = 0;
    t->engine.TargetSpeed = 0;
    return;
  }
  // Forward drive is a negative motor speed, hence the sign; ReverseAccelerate passes a positive
  // one.
  setWheels(-(t->engine.MaxSpeed * t->engine.TargetSpeed), t->engine.getAccelerateForce());
  cars_neutral(*t);
  setFriction(t->engine.MinMaxFriction.x, 1);
}

void Wheels::ReverseAccelerate() {
  Train_controller* t = *Train;
  if (!isInit || !t) return;
  if (t->engine.heals <= 0) {
    Neutral();
    return;
  }
  if (t->fuel.currentFuel <= 0) {
    t->fuel.currentFuel = 0;
    t->engine.TargetSpeed = 0;
    return;
  }
  const Engine& e = t->engine;
  // The reverse limit is a percentage: MaxSpeed 100, MaxSpeedReversPercent 10 and half throttle
  // give a motor speed of 5.
  setWheels(e.TargetSpeed * e.MaxSpeed * e.MaxSpeedReversPercent / 100, e.getAccelerateForce());
  cars_neutral(*t);
  setFriction(e.MinMaxFriction.x, 1);
}

void Wheels::Break(float P, bool breakCars) {
  Train_controller* t = *Train;
  if (!isInit || !t) return;
  // A target speed of 0 makes the motor a brake, with P scaling its torque. The cars are braked
  // only when breakCars is set.
  setWheels(0, t->engine.BreakForce * P);
  if (!breakCars) {
    setFriction(FrictionBreak, 1);
  } else {
    for (auto& car : t->TrainCars)
      if (car) car->Break();
    setFriction(5, 1);
  }
}

void Wheels::Neutral() {
  Train_controller* t = *Train;
  if (!isInit || !t) return;
  setWheels(0, t->engine.NeutralBreakForce);
  cars_neutral(*t);
}

// Rebuilds the friction from all its sources on each call, so the k times pressure part lasts only
// until the next call.
void Wheels::setFriction(float k, float pressure) {
  Train_controller* t = *Train;
  if (!isInit || !t) return;
  bonusFriction = perk_on(*MoreFriction) ? (*MoreFriction)->Value : 0;
  KbonusFriction = perk_on(*Afterburner) ? (*Afterburner)->Value : 1;
  const Engine& e = t->engine;
  const float f = Utils::remap(0, 1, e.MinMaxFriction.y, e.MinMaxFriction.x, e.TargetSpeed) + k * pressure +
                  FrictionWeather + t->sand.k_Friction * KbonusFriction * t->sand.pressure + bonusFriction;
  for (auto& w : wheels) {
    if (w.heals <= 0) continue;
    w.friction = f;
    if (*w.scene) (*w.scene)->setFriction(f);
  }
}

float Wheels::getRPM() {
  if (wheels.empty()) {
    rpm = 0;
    return rpm;
  }
  float sum = 0;
  for (const auto& w : wheels) sum += *w.scene ? (*w.scene)->angularVelocity() : 0;
  // Broken wheels and wheels without a scene stay in the divisor: three wheels at -400 and one at
  // 0 give -300.
  rpm = sum / float(wheels.size());
  return rpm;
}

void Wheels::sparkPass() {
  Train_controller* t = *Train;
  if (!t) return;
  // IteratorSpark makes this many passes a second, so dividing the wear by it keeps DemagePerSec a
  // rate per second. The lower bound of 1 prevents a division by zero.
  const int count = std::max<int32_t>(1, CountIterationSpark);
  const bool paused = eng::time().time_scale == 0;
  for (auto& w : wheels) {
    Wheel_scene* scene = *w.scene;
    if (paused || t->autoPilot) {
      if (scene) scene->sparkOff();
      continue;
    }
    deltaVelocity = scene ? scene->sparkIteration() : 0;
    if (w.heals <= 0) {
      setWheel(0, t->engine.BreakForce, w);
      // Fade toward the broken colour and take the broken material until the colour is there
      // (a wheel without a sprite takes the material once).
      const bool sprite = scene && scene->hasRenderer();
      if (sprite ? !Utils::ColorEquales(scene->color(), BrokenWheelColor) : !w.brokenMaterial) {
        if (sprite) {
          // A TimeColored of 0 or less takes the broken colour at once instead of dividing by it.
          float share = TimeColored > 0 ? std::clamp(t->time / TimeColored, 0.0f, 1.0f) : 1.0f;
          scene->setColor(eng::Color::lerp(scene->color(), BrokenWheelColor, share));
        }
        w.brokenMaterial = true;
        if (scene) scene->setBroken(true);
      }
      continue;
    }
    const Busters::Buster* b = t->runningBuster();
    if (b) {
      // The booster's wear rate stands in for this wheel only; the tuned rate is put back below.
      standartValue = DemagePerSec;
      DemagePerSec = b->WheelDamage;
    }
    const float slide = Utils::remap(0, maxVelocity_wheel, 0, 1, deltaVelocity);
    if (DamagAllWheel) {
      curSlide = slide;
      t->WheelsSlideEvent.raise(curSlide, t->State == Train_controller::state_type::BreakStop);
      // Each unbroken wheel draws on the same pool. At 10 passes a second, DemagePerSec 2 and
      // slide 0.5, one wheel takes 0.1 per pass and four take 0.4.
      AllHeals = std::clamp(AllHeals - DemagePerSec * curSlide / float(count), 0.0f, 100.0f);
      // An empty pool costs one randomly picked wheel. A spare then refills the pool; without one
      // it stays at 0, so each later measurement picks again.
      if (AllHeals <= 0 && !wheels.empty()) {
        wheels[size_t(eng::Random::Range(0, int(wheels.size())))].heals = 0;
        if (AllHealsCount >= 1) {
          AllHeals = 100;
          AllHealsCount -= 1;
        }
      }
    } else {
      w.heals = std::clamp(w.heals - DemagePerSec * slide / float(count), 0.0f, 100.0f);
    }
    if (b) DemagePerSec = standartValue;
  }
}

eng::Routine Wheels::IteratorSpark() {
  for (;;) {
    // The rate is read again before each wait, so a change takes effect from the next one.
    co_await eng::wait_seconds(1.0f / float(std::max<int32_t>(1, CountIterationSpark)));
    sparkPass();
  }
}

float Wheels::getHeals() const {
  if (wheels.empty()) return 0;
  // Four wheels with a pool of 50 and one spare hold 150 of 400 points, which gives 37.5.
  if (DamagAllWheel) return Utils::remap(0, float(wheels.size()) * 100, 0, 100, AllHeals + float(AllHealsCount) * 100);
  float sum = 0;
  for (const auto& w : wheels) sum += w.heals;
  return sum / float(wheels.size());
}

void Wheels::makeAsNew(Wheel& w) {
  w.heals = 100;
  w.brokenMaterial = false;
  if (Wheel_scene* scene = *w.scene) {
    if (scene->hasRenderer()) scene->setColor(eng::Color::white());
    scene->setBroken(false);
  }
}

void Wheels::repair() {
  if (DamagAllWheel) {
    AllHeals = 100;
    AllHealsCount = maxSpares();
  }
  for (auto& w : wheels) makeAsNew(w);
}

// Adds one spare in pooled mode, even if no wheel is broken, and restores at most one broken
// wheel.
void Wheels::repairOne() {
  if (DamagAllWheel) AllHealsCount = std::clamp(AllHealsCount + 1, 0, maxSpares());
  for (auto& w : wheels)
    if (w.heals <= 0) {
      makeAsNew(w);
      return;
    }
}

void Wheels::repair(float per) {
  // Written as a negated test so that NaN is refused along with zero and negative shares.
  if (!(per > 0)) return;
  if (!DamagAllWheel) {
    // Each wheel wears on its own: each gets its share back.
    for (auto& w : wheels) {
      const bool wasBroken = w.heals <= 0;
      w.heals = std::min(100.0f, std::max(w.heals, 0.0f) + per);
      if (wasBroken && w.heals > 0) {
        w.brokenMaterial = false;
        if (Wheel_scene* scene = *w.scene) {
          if (scene->hasRenderer()) scene->setColor(eng::Color::white());
          scene->setBroken(false);
        }
      }
    }
    return;
  }
  // The pooled set holds AllHeals + AllHealsCount x 100 of wheels x 100 points. The points go
  // first into the current pool; once it is full, it becomes a spare (repairOne, which also
  // puts back a broken wheel) and the next pool takes up to 100 of the rest. Whatever is left
  // with every spare bought and the pool full is not used.
  float a = float(wheels.size()) * per;
  // Four wheels with per 25 bring 100 points. A pool of 40 takes 60 and becomes a spare, and the
  // next pool starts with the remaining 40.
  float fill = std::min(a, 100.0f - AllHeals);
  AllHeals += fill;
  a -= fill;
  while (a > 0 && AllHealsCount < maxSpares()) {
    repairOne();
    float take = std::min(a, 100.0f);
    // Assigned, not added: the full pool has just been counted as a spare.
    AllHeals = take;
    a -= take;
  }
  AllHeals = std::clamp(AllHeals, 0.0f, 100.0f);
}

void Wheels::setParams(const Wheels& other) {
  const size_t n = std::min(wheels.size(), other.wheels.size());
  if (wheels.size() != other.wheels.size())
    eng::log_warning("Wheels: the saved set has {} wheels, this one {}; copying {}", other.wheels.size(),
                     wheels.size(), n);
  for (size_t i = 0; i < n; ++i) {
    float h = other.wheels[i].heals;
    if (!std::isfinite(h) || h < 0 || h > 100) {
      eng::log_warning("Wheels: saved wheel {} health {} is out of range; clamped", i, h);
      // NaN and infinity have no usable nearest value, so they count as full health.
      h = std::isfinite(h) ? std::clamp(h, 0.0f, 100.0f) : 100.0f;
    }
    Wheel& w = wheels[i];
    const bool wasBroken = w.heals <= 0;
    w.heals = h;
    Wheel_scene* mine = *w.scene;
    Wheel_scene* theirs = *other.wheels[i].scene;
    if (mine && theirs && mine->hasRenderer() && theirs->hasRenderer()) mine->setColor(theirs->color());
    // The normal material returns only when a broken wheel becomes whole, so the earlier state has
    // to be read before heals is overwritten.
    if (wasBroken && h > 0) {
      w.brokenMaterial = false;
      if (mine) mine->setBroken(false);
    }
  }
  float pool = other.AllHeals;
  if (!std::isfinite(pool) || pool < 0 || pool > 100) {
    eng::log_warning("Wheels: saved wheel pool {} is out of range; clamped", pool);
    pool = std::isfinite(pool) ? std::clamp(pool, 0.0f, 100.0f) : 100.0f;
  }
  AllHeals = pool;
  int spares = other.AllHealsCount;
  if (spares < 0 || spares > maxSpares()) {
    eng::log_warning("Wheels: saved spare count {} is out of range 0..{}; clamped", spares, maxSpares());
    spares = std::clamp(spares, 0, maxSpares());
  }
  AllHealsCount = spares;
  DamagAllWheel = other.DamagAllWheel;
}

}  // namespace rh
