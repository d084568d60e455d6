#pragma once
// What the cab (the driving screen, its gauges, lamps and the speed limiter) needs of the
// locomotive it drives: the driving operations and mode, the two valves, the horn, gear click
// and lamp signals, and the readings of the parts. The locomotive implements it; tests drive
// the cab with a small fake. Every reading is a plain value taken when asked.
//
// The cab keeps a `Cab_ref`, which reads empty once the locomotive's object is gone (a tow
// locomotive leaves the scene while the cab still knows it).
#include <cstddef>
#include <memory>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace rh {

class UI_train_controller;

class Cab_train {
 public:
  // The locomotive's driving mode, as its model reads it.
  enum class state_type { Drive = 0, Neutral = 1, Break = 2, BreakStop = 3, Reverse = 4 };

  virtual ~Cab_train() = default;

  // The object whose life is the locomotive's.
  virtual const eng::Object& cab_object() const = 0;

  // Driving.
  virtual void setTargetSpeed(float value) = 0;
  virtual void Accelerate() = 0;
  virtual void ReverseAccelerate() = 0;
  virtual void Break(float force, bool withCars) = 0;
  virtual void Neutral() = 0;
  virtual state_type State() const = 0;
  virtual void setState(state_type s) = 0;
  // Lets the model run (true) or stops it.
  virtual void setInit(bool on) = 0;
  virtual bool isTow() const = 0;
  virtual void setUI(UI_train_controller* ui) = 0;

  // Valves: the part's feed 0..1, with the part's sound event.
  virtual void setSandPressure(float v) = 0;
  virtual void setWaterPressure(float v) = 0;
  virtual float sandPressure() const = 0;
  virtual float waterPressure() const = 0;

  // Sounds and signals.
  virtual void raiseBeep(float value) = 0;
  virtual void raiseTransmition() = 0;
  virtual void raiseLampSignal() = 0;
  // Raised when the water runs out and the train must be put into forward.
  virtual eng::Event<>& isWaterFail() = 0;

  // Readings.
  virtual float bodyVelocityX() const = 0;  // world units per second, + toward the track's end
  virtual float bodyPositionX() const = 0;
  virtual size_t carCount() const = 0;
  virtual float currentWater() const = 0;
  virtual float waterVolume() const = 0;
  virtual float currentSand() const = 0;
  virtual float sandVolume() const = 0;
  virtual float currentFuel() const = 0;
  virtual float fuelVolume() const = 0;
  virtual float CurrentTemperature() const = 0;
  virtual float maxTemperature() const = 0;
  virtual float CurrentSpeedKMH() const = 0;
  virtual float MaxSpeedKMH() const = 0;
  virtual float filterHeals() const = 0;
  virtual float filterMaxHeals() const = 0;
  virtual float engineHeals() const = 0;
  virtual float engineMaxheals() const = 0;
  // Seconds driven in this run.
  virtual float time_raund() const = 0;
};

// A weak reference to a cab train: get() is null once its object is destroyed.
class Cab_ref {
 public:
  Cab_ref() = default;
  Cab_ref(Cab_train* t) : train_(t), alive_(t ? t->cab_object().life_token() : nullptr) {}
  Cab_train* get() const { return alive_ && *alive_ ? train_ : nullptr; }
  Cab_train* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  Cab_train* train_ = nullptr;
  std::shared_ptr<bool> alive_;
};

// The player's locomotive of the run, as the cab's screens find it (none outside a run).
Cab_train* cab_locomotive();
void set_cab_locomotive(Cab_train* train);

}  // namespace rh
