/*
 * Stands in for the locomotive with plain public fields and no simulation behind them. Requests
 * from the cab are stored, counted or logged as text, and the getters hand back whatever the
 * fields hold. State and the two valve pressures work both ways: the cab sets them and reads them
 * back, and a test can overwrite them to act as a locomotive that changed by itself.
 */
#pragma once
// A locomotive stand-in for the cab's tests: it records what the cab asks of it and reports
// readings the test sets.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/gameplay/UI/Cab_train.h"

namespace cab_test {

class FakeCab : public eng::Component, public rh::Cab_train {
 public:
  using S = rh::Cab_train::state_type;
  // Logs the driving and valve requests in order. Target speed, state changes and sounds are not
  // logged, so an empty list says nothing about those.
  std::vector<std::string> calls;
  S state = S::Neutral;
  // Starts at -1 so that a test expecting 0 also proves the cab set it.
  float target = -1;
  bool init = false, tow = false;
  rh::UI_train_controller* ui = nullptr;
  float sand = 0, water = 0;
  int beeps = 0, clicks = 0, lamps = 0;
  float lastBeep = 0;
  eng::Event<> waterFail;
  float vx = 0, x = 0, kmh = 0;
  size_t cars = 1;
  // Each level comes with a nonzero capacity, and these three start at half: 50 of 100, 20 of 40,
  // 300 of 600.
  float curWater = 50, volWater = 100, curSand = 20, volSand = 40, curFuel = 300, volFuel = 600;
  float temp = 20, maxTemp = 110, maxKmh = 90;
  float filter = 100, filterMax = 100, engine = 100, engineMax = 100, drive = 0;

  const eng::Object& cab_object() const override { return *this; }
  void setTargetSpeed(float v) override { target = v; }
  void Accelerate() override { calls.push_back("Accelerate"); }
  void ReverseAccelerate() override { calls.push_back("ReverseAccelerate"); }
  void Break(float force, bool withCars) override {
    // The text is cut after four characters, not rounded: 0.25 logs "Break 0.25" and 0.999 logs
    // "Break 0.99". Braking the cars too adds " cars".
    calls.push_back("Break " + std::to_string(force).substr(0, 4) + (withCars ? " cars" : ""));
  }
  // Like the other driving calls, this leaves state alone; only setState changes it, so the cab
  // has to call both.
  void Neutral() override { calls.push_back("Neutral"); }
  S State() const override { return state; }
  void setState(S s) override { state = s; }
  void setInit(bool on) override { init = on; }
  bool isTow() const override { return tow; }
  void setUI(rh::UI_train_controller* u) override { ui = u; }
  // The log entry leaves out the value and is added even when the value is unchanged, so a
  // redundant request shows up.
  void setSandPressure(float v) override { sand = v; calls.push_back("sand"); }
  void setWaterPressure(float v) override { water = v; calls.push_back("water"); }
  float sandPressure() const override { return sand; }
  float waterPressure() const override { return water; }
  void raiseBeep(float v) override { ++beeps; lastBeep = v; }
  void raiseTransmition() override { ++clicks; }
  void raiseLampSignal() override { ++lamps; }
  // Returns the event itself by reference, so a test that raises waterFail reaches the cab's own
  // subscription.
  eng::Event<>& isWaterFail() override { return waterFail; }
  float bodyVelocityX() const override { return vx; }
  float bodyPositionX() const override { return x; }
  size_t carCount() const override { return cars; }
  float currentWater() const override { return curWater; }
  float waterVolume() const override { return volWater; }
  float currentSand() const override { return curSand; }
  float sandVolume() const override { return volSand; }
  float currentFuel() const override { return curFuel; }
  float fuelVolume() const override { return volFuel; }
  float CurrentTemperature() const override { return temp; }
  float maxTemperature() const override { return maxTemp; }
  float CurrentSpeedKMH() const override { return kmh; }
  float MaxSpeedKMH() const override { return maxKmh; }
  float filterHeals() const override { return filter; }
  float filterMaxHeals() const override { return filterMax; }
  float engineHeals() const override { return engine; }
  float engineMaxheals() const override { return engineMax; }
  float time_raund() const override { return drive; }
};

}  // namespace cab_test
