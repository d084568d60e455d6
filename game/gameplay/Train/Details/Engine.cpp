/*
 * Keeps the engine's speed, heat and health. On each update it compares the speed with the target
 * and lets the train accelerate or coast, then takes wear from heat and water off heals and raises
 * EngineBangEvent when they run out. CurrentTemperature links the methods: setSpeed heats it while
 * fuel lasts, WaterTemperatureStep cools it, and update reads it and clamps it to 0..140. init
 * must run first, since it sets the train and the perks.
 */
#include "game/gameplay/Train/Details/Engine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Details/Part_perks.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void Engine::init(Train_controller* train) {
  if (train) Train = train;
  // km/h into wheel degrees per second: v / 3.6 units per second over a circumference of 2 pi r s
  // is v / (2 pi r s) turns, times 360 / 3.6 = 100.
  const Train_controller* t = *Train;
  // At 72 km/h with a scaled radius of 0.5 this gives 72 / 3.1416 * 100, about 2292 degrees per
  // second. Without a radius the division is skipped and MaxSpeed keeps its value.
  float r = 0;
  if (t && !t->wheels.wheels.empty() && *t->wheels.wheels[0].scene) r = (*t->wheels.wheels[0].scene)->radius();
  float s = t ? t->game_object().lossy_scale().x : 1.0f;
  if (r * s > 0)
    MaxSpeed = MaxSpeedKMH / (r * s * 6.2831855f) * 100;
  else
    eng::log_warning("Engine: the locomotive has no wheel radius to work with; MaxSpeed stays {}", MaxSpeed);
  AntiOverHeat = part_perk(Perk_Type::AntiOverheat);
  Overspeed = part_perk(Perk_Type::Overspeed);
  Afterburner = part_perk(Perk_Type::Afterburner);
}

void Engine::update(float dt) {
  Train_controller* t = *Train;
  if (!t || t->autoPilot) return;
  float& T = CurrentTemperature;
  const float max = maxTemperature;
  if (heals > 0) {
    if (t->State == Train_controller::state_type::Drive || t->State == Train_controller::state_type::Neutral) {
      const Busters::Buster* b = t->runningBuster();
      if (b) {
        // The booster scales MaxSpeedKMH in place, and the saved value is put back after the
        // comparison; otherwise the factor would multiply again on every update.
        standartValue = MaxSpeedKMH;
        MaxSpeedKMH *= b->Speed;
      }
      // Only one speed perk counts, and Overspeed wins when both are active.
      const Crew_perks_data_sm::PerkItem* chosen = nullptr;
      if (*Overspeed && (*Overspeed)->getStatus())
        chosen = *Overspeed;
      else if (*Afterburner && (*Afterburner)->getStatus())
        chosen = *Afterburner;
      BonusSpeed = chosen ? MaxSpeedKMH * chosen->Value : 0;
      // With a limit of 80, a bonus of 8 and a TargetSpeed of 0.5 the goal is 44: at 40 km/h delta
      // is -4 and the train accelerates, at 50 it is 6 and the train coasts.
      delta = CurrentSpeedKMH - (MaxSpeedKMH + BonusSpeed) * TargetSpeed;
      if (delta < 0) {
        t->Accelerate();
        t->State = Train_controller::state_type::Drive;
      } else {
        t->wheels.Neutral();
        t->State = Train_controller::state_type::Neutral;
      }
      if (b) MaxSpeedKMH = standartValue;
    }
    if (*AntiOverHeat) {
      // With a maximum of 120 the perk is triggered once above 100 and, while active, holds the
      // heat at 100, just outside both wear bands. OneTime is set again only below 90, so small
      // swings around 100 do not trigger it repeatedly.
      if (T > max - 20) {
        if (OneTime) {
          OneTime = false;
          (*AntiOverHeat)->Active(false);
        }
        if ((*AntiOverHeat)->getStatus()) T = max - 20;
      }
      if (T < max - 30) OneTime = true;
    }
    // The bands do not add up: with a maximum of 120, 115 degrees takes only the first rate and
    // 105 only the second.
    if (T > max - 10)
      heals -= damageMaxTempMinus10 * dt;
    else if (T > max - 20)
      heals -= damageMaxTempMinus20 * dt;
    if (T > 60) {
      bonusAccelerate = (T - 60) * AccelerateForce / 100;
      if (*Afterburner && (*Afterburner)->getStatus()) bonusAccelerate = AccelerateForce;
    }
  }
  // crash makes the bang happen once per breakdown; it clears only when heals are above 0 again,
  // by repair or by the perk below.
  if (crash && heals > 0) crash = false;
  if (heals <= 0 && !crash) {
    if (t->State != Train_controller::state_type::Break) t->Neutral();
    eng::log_info("Взрыв");
    crash = true;
    if (Data_manager::Instance && Data_manager::Instance->Perks.ActivePerk(Perk_Type::ReplaceEngine, true))
      heals = Maxheals;
    t->EngineBangEvent.raise();
  }
  const Water& water = t->water;
  if (water.useWaterTankInEngel) {
    if (currentWaterInEngine > 15) {
      heals -= DemagePer100L * dt;
      currentWaterInEngine = 15;
      heals = std::clamp(heals, 0.0f, std::max(Maxheals, 0.0f));
    }
  } else if (T < water.tempDamagWater) {
    heals -= water.damagePerSec * water.pressure * dt;
    heals = std::clamp(heals, 0.0f, std::max(Maxheals, 0.0f));
  }
  T = std::clamp(T, 0.0f, 140.0f);
}

void Engine::setSpeed(Fuel& fuel, float dt) {
  Train_controller* t = *Train;
  // Without fuel the engine gains no heat: the train goes to neutral and listeners get -1.
  if (!fuel.getFuel(TargetSpeed, dt)) {
    if (t) {
      t->PowerEvent.raise(-1.0f);
      t->Neutral();
    }
    return;
  }
  BonusHeat = (Data_manager::Instance && Data_manager::Instance->Perks.getStatus(Perk_Type::DegressHeatEngine)) ? 0.05f
                                                                                                               : 1.0f;
  CurrentTemperature += BonusHeat * curentTempPerSec * TargetSpeed * dt;
}

void Engine::WaterTemperatureStep(float k) {
  float& T = CurrentTemperature;
  // Cooling needs more water than a tenth of the temperature. At 100 degrees with 12 of water and
  // k = 4, the remap gives 0.5, the heat falls to 98 and 9.8 of water is used.
  if (currentWaterInEngine > T / 10) {
    float next = T - k * Utils::remap(-200, 200, -1, 1, T);
    T = next;
    currentWaterInEngine -= next / 10;
  }
}

// Waits before each step, so the first cooling comes a second after the start. The loop has no end
// of its own and keeps the k it was started with.
eng::Routine Engine::WaterTemperatureTimer(float k) {
  for (;;) {
    co_await eng::wait_seconds(1.0f);
    WaterTemperatureStep(k);
  }
}

}  // namespace rh
