// The loading yard: a headless 1280×720 frame of the real "Cargo_manipulator" scene (one physics
// step and the draw) with 200 loose pieces settling in and around a bulk car (goal ≤ 4 ms); and
// recording and handing over 11 full cars of 10 pieces with the restart point's text, without the
// disk flush (goal < 1 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/shipped_content.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/localization/localization.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/Cargo_loading/Train_car_manager.h"
#include "game/Cargo_loading/Yard/Spawn_place.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/content/ContentPack.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

struct YardScene {
  fs::path dir = fs::temp_directory_path() / "railhaul-bench-yard";
  std::unique_ptr<eng::Prefs> prefs = bench::scratch_prefs(dir);
  bench::ShippedContent content{*prefs};
  rh::Cargo_yard_settings yard;
  rh::Loader_content loader;
  eng::World world;
  std::unique_ptr<eng::Systems> systems;
  rh::Train_car_manager* driver = nullptr;

  YardScene() {
    prefs->set_int("tutorial_done", 1);
    std::vector<rh::ContentProblem> yp;
    rh::read_cargo_yard_settings(eng::paths::content_dir(), &content.pack, yard, yp);
    rh::Cargo_yard_settings::install(&yard);
    rh::read_loader_content(eng::paths::content_dir(), &content.pack, loader, yp);
    rh::Loader_content::install(&loader);
    eng::random().seed(1);
    eng::SystemsOptions o;
    o.headless_video = true;
    systems = std::make_unique<eng::Systems>(world, o);
    rh::Train_car_manager::LoadScene = [](const std::string&) {};
    world.register_scene(rh::Scene_names::Cargo_manipulator, rh::scenes::build_Cargo_manipulator);
    world.load_scene(rh::Scene_names::Cargo_manipulator);
    for (int i = 0; i < 5; ++i) step();
    driver = rh::Train_car_manager::Instance;
    // A mission far larger than the cars: the yard keeps loading while the pieces settle.
    if (driver && driver->spawner_place) driver->spawner_place->allCountCargoPlaces = 100000;
  }
  ~YardScene() {
    systems.reset();
    rh::Train_car_manager::LoadScene = nullptr;
    rh::Loader_content::install(nullptr);
    rh::Cargo_yard_settings::install(nullptr);
    fs::remove_all(dir);
  }
  void step() {
    world.step(0.02);
    systems->draw();
  }
};

YardScene& scene() {
  static YardScene s;
  return s;
}

// The first car (coal, a bulk car) at the loading place; 200 pieces dropped over it and the
// ground beside it, then frames while they settle.
void BM_YardFrameWith200Pieces(benchmark::State& state) {
  YardScene& s = scene();
  for (int i = 0; i < 200 && !(s.driver && s.driver->isWaitCargo); ++i) s.step();
  const rh::Data_manager* dm = rh::Data_manager::Instance;
  if (!dm || !s.driver || !s.driver->isWaitCargo) {
    state.SkipWithError("the yard's first car never stood open");
    return;
  }
  const rh::Cargo_data_sm& coal = dm->Cargos[0];
  for (int i = 0; i < 200; ++i) {
    const float x = -9.0f + 0.9f * float(i % 24), y = 5.0f + 1.6f * float(i / 24);
    rh::make_yard_piece(s.world, rh::Loader_content::get(), coal, 0, {x, y, 0}, float(i * 13 % 360), nullptr);
  }
  for (int i = 0; i < 10; ++i) s.step();
  for (auto _ : state) s.step();
  state.counters["pieces"] = 200;
}
BENCHMARK(BM_YardFrameWith200Pieces)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 11 cars of 10 shown pieces recorded from their triggers, appended to the hand-off record behind
// nothing by the driver's hand-over, and the restart point's text made (stored in memory; no flush).
void BM_RecordAndHandOver11Cars(benchmark::State& state) {
  YardScene& s = scene();
  rh::Cargo_data_sm coal = rh::Data_manager::Instance->Cargos[0];
  std::vector<rh::Cargo_save_trigger*> triggers;
  for (int c = 0; c < 11; ++c) {
    eng::GameObject* car = s.world.create_object("bench_car");
    car->set_position({200.0f + 20 * float(c), 50, 0});
    auto* t = car->add_component<rh::Cargo_save_trigger>();
    t->set_enabled(false);
    for (int i = 0; i < 10; ++i)
      t->cargo.emplace_back(rh::make_cargo_piece(
          s.world, coal.Instantiate(0, {float(i), 1.5f, 0}, eng::Quat::from_z_degrees(float(i)), false), car));
    triggers.push_back(t);
  }
  rh::TransferData* td = rh::TransferData::Instance;
  rh::Train_car_manager* d = s.driver;
  size_t chars = 0;
  for (auto _ : state) {
    d->TrainCars.clear();
    for (auto* t : triggers) d->TrainCars.push_back(t->SaveCargo(1, true));
    td->TrainCars.clear();
    td->Mission_Data.isLoaded = false;
    d->handOverCars(*td);
    std::string text = td->toJson();
    eng::prefs().set_string(rh::TransferData::kRestartKey, text);
    chars = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["restart_chars"] = double(chars);
}
BENCHMARK(BM_RecordAndHandOver11Cars)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
