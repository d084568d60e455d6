/*
 * Loads the cab scene into a headless 1280 by 720 world so that tests can work its controls
 * without a window. Construction loads the scene and steps one frame; a test may then preset
 * stored values or control fields before init() hands the FakeCab to the UI controller. After that
 * it moves controls directly or through pointer events, and frames() lets the per-frame updates
 * run.
 */
#pragma once
// The run's cab built by the scene's own builder on a headless frame, driving a FakeCab.
#include <memory>

#include "engine/app/systems.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/gameplay/UI/Force_slider.h"
#include "game/gameplay/UI/Lamp_indicator.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Transmission_toggle.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/gameplay/UI/Vertical_slider.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/scenes/Gameplay_cab.h"
#include "tests/cab/fake_cab.h"

namespace cab_test {

constexpr double kFrame = 1.0 / 60.0;

struct CabStage {
  eng::Prefs store;
  eng::World world;
  // Built on world, so it must be declared after it; reverse destruction then takes systems down
  // first.
  eng::Systems systems;
  rh::scenes::Cab cab;
  FakeCab* train = nullptr;

  explicit CabStage(rh::Gameplay_settings settings = {}) : systems(world, options()) {
    eng::install_prefs(&store);
    // The callback captures this and fills cab and train when the scene loads, so the stage must
    // stay at one address.
    world.register_scene("cab", [this, settings](eng::Scene& s) {
      cab = rh::scenes::build_cab(s, settings);
      train = s.create_object("Train")->add_component<FakeCab>();
    });
    world.load_scene("cab");
    world.step(kFrame);
  }
  ~CabStage() {
    // Puts global state back for the next test. The installed pointer refers to store, which dies
    // with this stage.
    eng::world().time().time_scale = 1;
    eng::install_prefs(nullptr);
  }

  rh::UI_train_controller& ui() { return *cab.ui; }
  rh::Force_slider& lever() { return *cab.ui->force_slider; }
  rh::Transmission_toggle& gear() { return *cab.ui->transmission_Toggle; }
  rh::Vertical_slider& sand() { return *cab.ui->sand_slider; }
  rh::Vertical_slider& water() { return *cab.ui->water_slider; }
  void init() { cab.ui->Init(train); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  float scale() { return cab.canvas->get_component<eng::Canvas>()->scale_factor(); }

  // Pointer events straight to a control (frame pixels, y down).
  template <class C>
  static void press(C& c, float y) {
    eng::PointerEventData e;
    e.position = {0, y};
    c.on_pointer_down(e);
  }
  template <class C>
  static void drag(C& c, float y) {
    eng::PointerEventData e;
    e.position = {0, y};
    c.on_drag(e);
  }

 private:
  static eng::SystemsOptions options() {
    eng::SystemsOptions o;
    o.headless_video = true;
    o.width = 1280;
    o.height = 720;
    return o;
  }
};

}  // namespace cab_test
