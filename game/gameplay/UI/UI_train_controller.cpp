/*
 * Joins the cab's controls to whichever locomotive `Train` refers to. Lever events arrive in
 * ChangeForce and ChangeTransmission, which combine the last force with the last gear and send the
 * result on as orders and a driving mode; valve values are passed straight through. Readings flow
 * the other way in fixed_update. Since the handlers look up `Train` when they run, a second Init
 * with another locomotive redirects them all.
 */
#include "game/gameplay/UI/UI_train_controller.h"

#include <algorithm>

#include "engine/core/prefs.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Lamp_indicator.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/gameplay/UI/Vertical_slider.h"

namespace rh {

UI_train_controller* UI_train_controller::Instance = nullptr;

using State = Cab_train::state_type;

void UI_train_controller::Init(Cab_train* train) {
  if (!Instance) Instance = this;
  if (!train) return;
  if (auto* p = InfoPanel.get(); p && !train->isTow()) p->set_active(true);
  // Must precede the lever set-up below, whose events already drive the locomotive through
  // `Train`.
  Train = Cab_ref(train);
  train->setUI(this);

  const bool first = !isInit;
  if (auto* f = force_slider.get()) {
    forceConn_ = f->ChangeForce.connect([this](float v) { ChangeForce(v); });
    if (first) f->Init();
  }
  if (auto* t = transmission_Toggle.get()) {
    // Connected before the lever's Init, which raises its default gear. Assigning the scoped
    // connection replaces the one from an earlier Init, so a shift is not handled twice.
    transConn_ = t->ChangeTransmission.connect([this](int p) { ChangeTransmission(p); });
    if (first) t->Init();
    // Slide 10 or later, or a finished tutorial, starts in forward; otherwise the lever goes to
    // neutral, which holds the brake. This runs on every Init and bypasses the lever's speed
    // refusal.
    const bool forward = eng::prefs().get_int("tutorial_slide", 0) > 9 || eng::prefs().get_int("tutorial_done", 0) != 0;
    t->setTransmission(forward ? 2 : 1);
  }
  if (!train->isTow()) {
    if (first) {
      if (auto* g = termometr.get()) {
        const float m = train->maxTemperature();
        // The ranges meet end to end: a maximum of 120 gives 0 to 40, 40 to 100, 100 to 110 and
        // 110 to 1000. They stay in ascending order only for a maximum of at least 60.
        g->Init(140, {{0, 40}, {40, m - 20}, {m - 20, m - 10}, {m - 10, 1000}});
      }
      // The first three ranges are empty; only the one above top speed has any width.
      if (auto* g = speedometr.get()) g->Init(120, {{0, 0}, {0, 0}, {0, 0}, {train->MaxSpeedKMH(), 1000}});
    }
    if (auto* s = water_slider.get()) s->ChangePressure = [this](float v) { ChangeWaterPressure(v); };
    if (auto* s = sand_slider.get()) s->ChangePressure = [this](float v) { ChangeSandPressure(v); };
    if (first) {
      if (auto* g = water_Indicator.get()) g->Init(train->waterVolume());
      if (auto* g = fuel_Indicator.get()) g->Init(train->fuelVolume());
      if (auto* g = sand_Indicator.get()) g->Init(train->sandVolume());
    }
    if (auto* l = filter_Indicator.get()) l->Init(train->filterMaxHeals(), train, train->filterHeals());
    if (auto* l = Engine_heals_Indicator.get()) l->Init(train->engineMaxheals(), train, train->engineHeals());
  }
  waterFailConn_ = train->isWaterFail().connect([this] { WaterFail(); });
  // Has to be set before setNormalPosition, which returns at once while it is false.
  isInit = true;
  setNormalPosition();
  train->setInit(true);
}

// The force is remembered even without a locomotive. A value of 0.6 in forward sets target speed
// 0.6 and Drive; -0.4 brakes at 0.4 without the cars and sets target speed 0.
void UI_train_controller::ChangeForce(float value) {
  Cab_train* t = Train.get();
  lastForceValue = value;
  if (!t) return;
  t->setTargetSpeed(std::clamp(value, 0.0f, 1.0f));
  // While the neutral gear holds the brake, the force lever changes only the target speed; it
  // takes a gear change to leave this mode.
  if (t->State() == State::BreakStop) return;
  if (value > 0) {
    if (lastTransmission == 2) {
      t->Accelerate();
      t->setState(State::Drive);
    } else if (lastTransmission == 0) {
      t->ReverseAccelerate();
      t->setState(State::Reverse);
    }
  } else if (value < 0) {
    t->Break(-value, false);
    t->setTargetSpeed(0);
    t->setState(State::Break);
  } else {
    t->setTargetSpeed(0);
    t->Neutral();
    t->setState(State::Neutral);
  }
}

void UI_train_controller::ChangeTransmission(int position) {
  Cab_train* t = Train.get();
  if (t) {
    t->raiseTransmition();
    if (position == 2) {
      t->Accelerate();
      t->setState(State::Drive);
    } else if (position == 1) {
      t->Break(1, true);
      t->setState(State::BreakStop);
    } else if (position == 0) {
      t->ReverseAccelerate();
      t->setState(State::Reverse);
    }
  }
  // Stored before the force is applied again, because ChangeForce picks the direction from it. A
  // shift to forward with force 0 therefore passes through Drive and ends in Neutral.
  lastTransmission = position;
  ChangeForce(lastForceValue);
}

void UI_train_controller::ChangeSandPressure(float value) {
  if (auto* t = Train.get()) t->setSandPressure(value);
}

void UI_train_controller::ChangeWaterPressure(float value) {
  if (auto* t = Train.get()) t->setWaterPressure(value);
}

void UI_train_controller::Beep(float value) {
  if (auto* t = Train.get()) t->raiseBeep(value);
}

// Sets the gear directly, so forward is not refused even when rolling back.
void UI_train_controller::WaterFail() {
  if (auto* t = transmission_Toggle.get()) t->setTransmission(2);
}

// Moves the controls rather than the locomotive: closing a slider calls its ChangePressure, so the
// knob and the valve end up agreeing.
void UI_train_controller::setNormalPosition(bool) {
  if (!isInit) return;
  if (auto* s = water_slider.get()) s->setPosition(0);
  if (auto* s = sand_slider.get()) s->setPosition(0);
  if (auto* f = force_slider.get()) f->setForce0();
}

void UI_train_controller::hidePanels() {
  for (auto* p : {ForcePanel.get(), InfoPanel.get(), TransmissionPanel.get()})
    if (p) p->set_active(false);
}

// InfoPanel is left out, so after hidePanels it stays hidden until an Init with a locomotive that
// is not a tow.
void UI_train_controller::showPanels() {
  for (auto* p : {ForcePanel.get(), TransmissionPanel.get()})
    if (p) p->set_active(true);
}

void UI_train_controller::fixed_update() {
  Cab_train* t = Train.get();
  if (!t) return;
  // The lever's refusals and greyed letters depend on this value being refreshed.
  if (auto* g = transmission_Toggle.get()) g->Speed = t->bodyVelocityX();
  if (auto* g = water_Indicator.get()) g->setValue(t->currentWater());
  if (auto* g = sand_Indicator.get()) g->setValue(t->currentSand());
  if (auto* g = fuel_Indicator.get()) g->setValue(t->currentFuel());
  if (auto* g = termometr.get()) g->setValue(t->CurrentTemperature());
  if (auto* g = speedometr.get()) g->setValue(t->CurrentSpeedKMH());
  if (auto* l = filter_Indicator.get()) l->setValue(t->filterHeals());
  if (auto* l = Engine_heals_Indicator.get()) l->setValue(t->engineHeals());
  // A valve the locomotive closed itself (its tank ran empty) is shown closed; the part has
  // already raised its own event.
  if (auto* s = sand_slider.get(); s && s->shownValue() > 0 && t->sandPressure() <= 0) s->showPosition(0);
  if (auto* s = water_slider.get(); s && s->shownValue() > 0 && t->waterPressure() <= 0) s->showPosition(0);
}

void UI_train_controller::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace rh
