#pragma once
// The cab's controller: wires the force lever, the gear lever, the two valves and the horn to
// the locomotive it drives, turns their values into the locomotive's driving operations and
// mode, and feeds the gauges and lamps from the locomotive's parts each physics step.
//
// `Init(train)` runs when a run starts and, with the tow locomotive and back, when a tow takes
// over the drive; each handler is connected once per control however often it runs, and the
// one-time set-up of the controls and gauges happens on the first run only. Until `Init` the
// screen does nothing. The first controller that runs `Init` is `Instance`.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/gameplay/UI/Cab_train.h"

namespace rh {

class Force_slider;
class Transmission_toggle;
class Vertical_slider;
class Arrow_indicator;
class Lamp_indicator;

class UI_train_controller : public eng::Component {
 public:
  static UI_train_controller* Instance;

  Cab_ref Train;
  eng::Handle<eng::GameObject> InfoPanel, TransmissionPanel, ForcePanel;
  eng::Handle<Force_slider> force_slider;
  eng::Handle<Transmission_toggle> transmission_Toggle;
  eng::Handle<Vertical_slider> water_slider, sand_slider;
  eng::Handle<Arrow_indicator> water_Indicator, sand_Indicator, fuel_Indicator, termometr, speedometr;
  eng::Handle<Lamp_indicator> filter_Indicator, Engine_heals_Indicator;
  int lastTransmission = 0;
  float lastForceValue = 0.0f;
  bool isInit = false;

  void Init(Cab_train* train);
  void ChangeForce(float value);
  void ChangeTransmission(int position);
  void ChangeSandPressure(float value);
  void ChangeWaterPressure(float value);
  void Beep(float value);
  void WaterFail();
  void setNormalPosition(bool toogleSound = false);
  void hidePanels();
  void showPanels();

  void fixed_update() override;
  void on_destroy() override;

 private:
  eng::ScopedConnection forceConn_, transConn_, waterFailConn_;
};

}  // namespace rh
