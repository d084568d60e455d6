// The garage on the shipped content with every locomotive owned and every region open, headless
// at 1280×720: a frame (the world's step and drawing) with each window open, and opening each
// window (the call and the next frame's step, where its layout is made). Goals: a frame at most
// 4 ms, an opening under 5 ms, per window.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/shipped_content.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Review.h"
#include "game/NoInternetWindow.h"
#include "game/Settings.h"
#include "game/Store/StoreBase.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Achivments_ui.h"
#include "game/menu/Crew/Crew_Window.h"
#include "game/menu/DailyBonus.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"
#include "game/menu/Train_color.h"
#include "game/menu/Upgrade_window.h"
#include "game/scenes/Scenes.h"

namespace {

// One row of the benchmark table. Both calls are stored unevaluated, so expressions such as
// upgrades[1] are looked up each time the window opens, not when the table is built.
struct Window {
  const char* name;
  std::function<void()> open;
  std::function<void()> close;
};

// Member order matters: content takes prefs and systems takes world, so each must be built after
// what it uses. Destruction runs in reverse, which drops the window callbacks before the world
// whose objects they point to.
struct Garage {
  eng::Prefs prefs;
  // Every locomotive and region open: the windows show all they can.
  bench::ShippedContent content{prefs, "en", [](rh::ContentPack& pack) {
    for (auto& t : pack.Trains) t.isOpen = true;
    for (auto& r : pack.Regions) r.isActive = true;
  }};
  eng::World world;
  eng::Systems systems;
  std::vector<Window> windows;

  Garage()
      : systems(world, [] {
          eng::SystemsOptions o;
          o.headless_video = true;
          return o;
        }()) {
    // Both values are stored before the scene loads, so whatever reads them while the menu is
    // being built or started already finds them.
    prefs.set_int("tutorial_done", 1);
    prefs.set_int("cons", 1);
    world.register_scene("Menu", rh::scenes::build_Menu);
    world.load_scene("Menu");
    // Ten frames let the scene start up before its singletons and components are looked up below.
    for (int i = 0; i < 10; ++i) world.step(1.0 / 60);
    if (rh::Data_manager* dm = rh::Data_manager::Instance) {
      dm->setCloudSaves(false);
      // The pack's flags were raised above; the running manager has lists of its own, which are
      // raised here as well.
      for (auto& t : dm->Trains) t.isOpen = true;
      for (auto& r : dm->Regions) r.isActive = true;
    }
    // The callbacks copy these raw pointers, so the Menu scene must stay loaded for as long as the
    // table is used.
    rh::Menu* m = rh::Menu::Instance;
    auto* up = world.find_object_of_type<rh::Upgrade_window>();
    auto* store = world.find_object_of_type<rh::StoreBase>();
    auto* crew = world.find_object_of_type<rh::Crew_Window>();
    auto* daily = world.find_object_of_type<rh::DailyBonus>();
    auto* ach = world.find_object_of_type<rh::Achivments_ui>();
    auto* set = world.find_object_of_type<rh::Settings>();
    auto* rev = world.find_object_of_type<rh::Review>();
    auto* gate = world.find_object_of_type<rh::NoInternetWindow>();
    // A row's position is the benchmark argument: 0 is the garage, 11 the offline window. Adding
    // or removing a row means changing both DenseRange calls. The garage row closes with nothing
    // because it is the view that the workshop and paint rows return to.
    windows = {
        {"garage", [m] { m->goGarage(); }, [] {}},
        {"workshop", [m] { m->goWorkshop(); }, [m] { m->goGarage(); }},
        {"upgrade", [m, up] { up->openUpgrade(m->upgrades[1].get(), true); }, [up] { up->closeUpgrade(); }},
        {"repair", [m] { m->OpenRepairWindow(); }, [m] { m->CloseRepairWindow(); }},
        {"paint", [m] { m->goPaintColor(); }, [m] { m->goGarage(); }},
        {"store", [m] { m->goStore(); }, [store] { store->Close(); }},
        {"crew", [crew] { crew->OpenWindow(0); }, [crew] { crew->closeWindow(); }},
        {"daily", [daily] { rh::garage::show(daily->panel, true); }, [daily] { rh::garage::show(daily->panel, false); }},
        {"achievements", [ach] { ach->Open(); }, [ach] { ach->Close(); }},
        {"settings", [set] { set->OpenSettings(); }, [set] { set->CloseSettings(); }},
        {"review", [rev] { rev->ShowReviewWindowNOW(); }, [rev] { rev->close(); }},
        {"offline", [gate] { gate->Execute_if_InternetAvaible([] {}, [] {}); rh::garage::show(gate->window, true); },
         [gate] { gate->Close(); }},
    };
  }
  void frame() {
    world.step(1.0 / 60);
    systems.draw();
  }
};

// Built on the first call and shared by both benchmarks, so each run must leave its window closed
// for the next. Callers fetch it before their timed loop, which keeps the building out of the
// figures.
Garage& garage() {
  static Garage g;
  return g;
}

void BM_GarageFrameWithWindow(benchmark::State& state) {
  Garage& g = garage();
  Window& w = g.windows[size_t(state.range(0))];
  w.open();
  for (int i = 0; i < 3; ++i) g.frame();  // caches warm
  for (auto _ : state) g.frame();
  w.close();
  // An untimed frame lets the closing take effect before the next run uses the same scene.
  g.frame();
  state.SetLabel(w.name);
}
BENCHMARK(BM_GarageFrameWithWindow)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_GarageOpenWindow(benchmark::State& state) {
  Garage& g = garage();
  Window& w = g.windows[size_t(state.range(0))];
  // Only the opening call and one step are timed. Closing and its full frame fall in the pause, so
  // every pass opens the window from a closed state.
  for (auto _ : state) {
    w.open();
    g.world.step(1.0 / 60);
    state.PauseTiming();
    w.close();
    g.frame();
    state.ResumeTiming();
  }
  state.SetLabel(w.name);
}
// The range includes both ends: 12 runs, one per row.
BENCHMARK(BM_GarageOpenWindow)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

}  // namespace
