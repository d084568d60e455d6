#pragma once
// The cab's view of a live locomotive (Train_controller): a component on the locomotive's
// object, so that it lives and dies with it. The locomotive has no water-failure source yet:
// `isWaterFail` is the cab's own event, wired and never raised.
#include "engine/core/object.h"
#include "game/gameplay/UI/Cab_train.h"

namespace rh {

class Train_controller;

class Train_cab : public eng::Component, public Cab_train {
 public:
  // The one view of `train` (made on its object the first time).
  static Train_cab* of(Train_controller& train);

  eng::Handle<Train_controller> train;

  const eng::Object& cab_object() const override { return *this; }
  void setTargetSpeed(float value) override;
  void Accelerate() override;
  void ReverseAccelerate() override;
  void Break(float force, bool withCars) override;
  void Neutral() override;
  state_type State() const override;
  void setState(state_type s) override;
  void setInit(bool on) override;
  bool isTow() const override;
  void setUI(UI_train_controller* ui) override;
  void setSandPressure(float v) override;
  void setWaterPressure(float v) override;
  float sandPressure() const override;
  float waterPressure() const override;
  void raiseBeep(float value) override;
  void raiseTransmition() override;
  void raiseLampSignal() override;
  eng::Event<>& isWaterFail() override { return waterFail_; }
  float bodyVelocityX() const override;
  float bodyPositionX() const override;
  size_t carCount() const override;
  float currentWater() const override;
  float waterVolume() const override;
  float currentSand() const override;
  float sandVolume() const override;
  float currentFuel() const override;
  float fuelVolume() const override;
  float CurrentTemperature() const override;
  float maxTemperature() const override;
  float CurrentSpeedKMH() const override;
  float MaxSpeedKMH() const override;
  float filterHeals() const override;
  float filterMaxHeals() const override;
  float engineHeals() const override;
  float engineMaxheals() const override;
  float time_raund() const override;

 private:
  eng::Event<> waterFail_;
};

}  // namespace rh
