// The tutorial in the garage on the shipped content, headless at 1280×720: showing slide 2 (it
// locks every other button of the scene), a frame with that slide, its arrow and its dimming
// beside a frame without any slide, and making a new hole in the dimming. Goals: showing under
// 1 ms, the frame with the slide at most 1.15× the one without, a new hole under 2 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/shipped_content.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Tutorial/TutorialBlackout.h"
#include "game/Tutorial/TutorialController.h"
#include "game/Tutorial/TutorialSlide.h"
#include "game/Tutorial/Tutorial_table.h"
#include "game/content/ContentCheck.h"
#include "game/content/ContentPack.h"
#include "game/scenes/Scenes.h"

namespace {

struct TutorialGarage {
  eng::Prefs prefs;
  bench::ShippedContent content{prefs, "en"};
  rh::Tutorial_table table;
  eng::World world;
  eng::Systems systems;
  rh::TutorialSlide* slide = nullptr;

  TutorialGarage()
      : systems(world, [] {
          eng::SystemsOptions o;
          o.headless_video = true;
          return o;
        }()) {
    prefs.set_int("cons", 1);
    prefs.set_int("tutorial_slide", 1);  // slide 2 is due: the locomotive's card, dimmed around
    std::vector<rh::ContentProblem> table_problems;
    rh::read_tutorial_table(eng::paths::content_dir(), table, table_problems);
    rh::Tutorial_table::install(&table);
    world.register_scene("Menu", rh::scenes::build_Menu);
    world.load_scene("Menu");
    for (int i = 0; i < 10; ++i) frame();
    if (rh::Data_manager* dm = rh::Data_manager::Instance) dm->setCloudSaves(false);
    for (const auto& h : rh::TutorialController::Instance->slides)
      if (h.get() && h->slide_id == 2) slide = h.get();
  }
  ~TutorialGarage() { rh::Tutorial_table::install(nullptr); }

  void frame() {
    world.step(1.0 / 60);
    systems.draw();
  }
  // The slide taken down as its completion would, without moving the tutorial on.
  void hide() {
    slide->mark_shown(false);
    slide->game_object().set_active(false);
    slide->removeEvents();
    eng::pause_requests().release(slide);
  }
  void show() { rh::TutorialController::Instance->SlideShow(2); }
};

TutorialGarage& garage() {
  static TutorialGarage g;
  return g;
}

void BM_ShowSlideWithDisableAllButtons(benchmark::State& state) {
  TutorialGarage& g = garage();
  if (!g.slide) return state.SkipWithError("no slide 2 in the garage");
  for (auto _ : state) {
    state.PauseTiming();
    g.hide();
    g.frame();  // a slide shows at most once a frame: what its hiding destroyed is gone
    state.ResumeTiming();
    g.show();
  }
  state.SetLabel(std::to_string(g.slide->Buttons.size()) + " buttons locked");
}
BENCHMARK(BM_ShowSlideWithDisableAllButtons)->Unit(benchmark::kMicrosecond);

void BM_GarageFrame(benchmark::State& state) {
  TutorialGarage& g = garage();
  if (!g.slide) return state.SkipWithError("no slide 2 in the garage");
  const bool with_slide = state.range(0) != 0;
  if (g.slide->shown()) g.hide();
  if (with_slide) g.show();
  for (int i = 0; i < 30; ++i) g.frame();  // the dimming faded in or out
  for (auto _ : state) g.frame();
  state.SetLabel(with_slide ? "slide, arrow and dimming" : "no slide");
}
BENCHMARK(BM_GarageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NewHole(benchmark::State& state) {
  TutorialGarage& g = garage();
  if (!g.slide) return state.SkipWithError("no slide 2 in the garage");
  if (!g.slide->shown()) g.show();
  g.frame();
  auto* dim = g.world.find_object_of_type<rh::TutorialBlackout>();
  for (auto _ : state) {
    dim->RefreshWorldPoint();
    dim->update();
  }
}
BENCHMARK(BM_NewHole)->Unit(benchmark::kMicrosecond);

}  // namespace
