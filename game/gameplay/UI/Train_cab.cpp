/*
 * Passes the cab's orders and readings through to the Train_controller behind the `train` handle,
 * so that UI code can work on the Cab_train interface alone. The component stores no driving
 * state: each call resolves the handle afresh and then acts on the locomotive or its sand, water,
 * fuel, engine and filter parts. Once the handle no longer resolves, orders do nothing and
 * readings return a neutral value. `of` has to come first, because it is what fills the handle.
 */
#include "game/gameplay/UI/Train_cab.h"

#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/UI/UI_train_controller.h"

namespace rh {

// Reuses the component already on the object, so repeated calls give the same view and connections
// to its `isWaterFail` event stay valid. The handle is written on every call, not just on
// creation. The object owns the component; callers must not delete it.
Train_cab* Train_cab::of(Train_controller& t) {
  Train_cab* cab = t.game_object().get_component<Train_cab>();
  if (!cab) cab = t.game_object().add_component<Train_cab>();
  cab->train = &t;
  return cab;
}

// Declares the local `t` and leaves the method when the handle is empty. In the void methods the
// argument is left blank, which makes the exit a plain return. It expands to two statements and so
// must open the method body rather than follow an unbraced if.
#define RH_T(fallback)             \
  Train_controller* t = train.get(); \
  if (!t) return fallback

void Train_cab::setTargetSpeed(float v) { RH_T(); t->setTargetSpeed(v); }
void Train_cab::Accelerate() { RH_T(); t->Accelerate(); }
void Train_cab::ReverseAccelerate() { RH_T(); t->ReverseAccelerate(); }
void Train_cab::Break(float force, bool withCars) { RH_T(); t->Break(force, withCars); }
void Train_cab::Neutral() { RH_T(); t->Neutral(); }
// The two state enums are converted by number, here and in setState, so their enumerators must
// keep equal values; reordering one alone would silently change the driving mode.
Cab_train::state_type Train_cab::State() const { RH_T(state_type::Neutral); return static_cast<state_type>(t->State); }
void Train_cab::setState(state_type s) { RH_T(); t->setState(static_cast<Train_controller::state_type>(s)); }
void Train_cab::setInit(bool on) { RH_T(); t->isInit = on; }
bool Train_cab::isTow() const { RH_T(false); return t->isTow; }
void Train_cab::setUI(UI_train_controller* ui) { RH_T(); t->UI = ui; }
void Train_cab::setSandPressure(float v) { RH_T(); t->sand.setPressure(v, false); }
void Train_cab::setWaterPressure(float v) { RH_T(); t->water.setPressure(v, false); }
float Train_cab::sandPressure() const { RH_T(0); return t->sand.pressure; }
float Train_cab::waterPressure() const { RH_T(0); return t->water.pressure; }
void Train_cab::raiseBeep(float v) { RH_T(); t->BeepEvent.raise(v); }
void Train_cab::raiseTransmition() { RH_T(); t->TransmitionEvent.raise(); }
void Train_cab::raiseLampSignal() { RH_T(); t->LampSignalEvent.raise(); }
// Signed: the gear lever compares it with plus and minus Delta to tell rolling forward from
// rolling back.
float Train_cab::bodyVelocityX() const { RH_T(0); return t->Train_rb ? t->Train_rb->velocity().x : 0.0f; }
// Prefers the object that carries the rigid body, which need not be the object this component sits
// on, and falls back to the latter without a body.
float Train_cab::bodyPositionX() const {
  RH_T(0);
  return t->Train_rb ? t->Train_rb->game_object().position().x : t->game_object().position().x;
}
size_t Train_cab::carCount() const { RH_T(0); return t->TrainCars.size(); }
float Train_cab::currentWater() const { RH_T(0); return t->water.currentWater; }
// Capacities and maxima also read 0 without a locomotive, so a caller dividing a level by its
// volume has to guard against zero.
float Train_cab::waterVolume() const { RH_T(0); return t->water.volume; }
float Train_cab::currentSand() const { RH_T(0); return t->sand.currentSand; }
float Train_cab::sandVolume() const { RH_T(0); return t->sand.volume; }
float Train_cab::currentFuel() const { RH_T(0); return t->fuel.currentFuel; }
float Train_cab::fuelVolume() const { RH_T(0); return t->fuel.volume; }
float Train_cab::CurrentTemperature() const { RH_T(0); return t->engine.CurrentTemperature; }
float Train_cab::maxTemperature() const { RH_T(0); return t->engine.maxTemperature; }
float Train_cab::CurrentSpeedKMH() const { RH_T(0); return t->engine.CurrentSpeedKMH; }
float Train_cab::MaxSpeedKMH() const { RH_T(0); return t->engine.MaxSpeedKMH; }
float Train_cab::filterHeals() const { RH_T(0); return t->filter.Heals; }
float Train_cab::filterMaxHeals() const { RH_T(0); return t->filter.maxHeals; }
float Train_cab::engineHeals() const { RH_T(0); return t->engine.heals; }
float Train_cab::engineMaxheals() const { RH_T(0); return t->engine.Maxheals; }
float Train_cab::time_raund() const { RH_T(0); return t->time_raund; }

#undef RH_T

}  // namespace rh
