// SaveJson and LoadJson of a full game state of the content's size: 8 regions, 45 stations,
// 8 locomotives with 6 parts x 5 levels, 15 car kinds, 14 cargos, crew with skins, perks, the
// economy table, a hand-off record with a route and loaded cars. Goal: each under 2 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/TransferData.h"

namespace {

// Appends to the lists it is given, so both records must be fresh: a second call would double the
// regions, stations and crew lines of text. Neither record is reset first.
void fill(rh::Data_manager& d, rh::TransferData& td) {
  d.setCloudSaves(false);
  d.Table.maxStantionProgress = 100;
  d.Table.maxRegionProgress = 100;
  // Fifty factors each, growing from 1.00 to 1.49 for repair and from 1.00 to 1.98 for upgrades.
  for (int i = 0; i < 50; ++i) {
    d.Table.repairTrainKlevel.push_back(1.0f + 0.01f * float(i));
    d.Table.upgradeTrainKlevel.push_back(1.0f + 0.02f * float(i));
  }
  for (int i = 0; i < 8; ++i) {
    rh::Region_data_sm r;
    r.id = i;
    // Cyrillic letters take two bytes each in UTF-8, so the saved text is longer in bytes than in
    // letters and the string path is run on more than ASCII.
    r.NameRegion = "Регион номер " + std::to_string(i);
    r.progress = 12.5f * float(i);
    r.WeatherSettings.resize(3);
    d.Regions.push_back(r);
  }
  for (int i = 0; i < 45; ++i) {
    rh::Stantion_data_sm s;
    s.id_data = i;
    s.id = "station_" + std::to_string(i);
    // Wraps onto the region ids 0 to 7 made above: regions 0 to 4 get six stations, 5 to 7 get
    // five.
    s.region = i % 8;
    s.progress = float(i);
    // The remainders keep cargo ids within 0 to 13, matching the 14 cargos below. Station 12
    // imports 12 and 1 and exports 3.
    s.id_cargo_import = {i % 14, (i + 3) % 14};
    s.id_cargo_export = {(i + 5) % 14};
    d.Stantions.push_back(s);
  }
  for (int i = 0; i < 8; ++i) {
    rh::Train_data_sm t;
    t.id_data = i;
    t.sorting_id = i;
    t.engine.resize(5);
    t.wheels.resize(5);
    t.filter.resize(5);
    t.water.resize(5);
    t.sand.resize(5);
    t.fuel.resize(5);
    t.Weight.resize(2);
    // Stays an index into the five levels sized above: locomotives 5, 6 and 7 start again at 0, 1
    // and 2.
    t.engineLevel = i % 5;
    t.isOpen = i < 3;
    d.Trains.push_back(t);
  }
  d.TrainCars.resize(15);
  d.Cargos.resize(14);
  d.Details.resize(6);
  for (int i = 0; i < 10; ++i) {
    rh::Employer_data_sm e;
    e.id = i;
    e.cargos = {i, i + 1};
    e.commerce_inRegion_texts = {"Привезите нам груз, пожалуйста", "Срочный заказ"};
    d.Employers.push_back(e);
  }
  d.Missions.resize(20);
  for (auto* p : {&d.Crew.Driver, &d.Crew.Mechanic}) {
    p->Skins.resize(6);
    for (auto& s : p->Skins) s.Wears.resize(4);
  }
  d.Perks.perks.resize(10);
  d.Player.wheels.wheels.resize(6);
  d.Player.safeSilver = 12345.5f;
  d.Player.safeGold = 321;
  d.Player.safeBlueprint = 17;
  td.id_train = 2;
  td.generator_settings.Stantions.resize(6);
  td.generator_settings.Region_Containers.resize(2);
  // Five cars of 12 cargo entries, 60 in all.
  for (int c = 0; c < 5; ++c) {
    rh::TrainCar_cargo_settings car;
    car.trainCar_id_data = c;
    car.cargo.resize(12);
    td.TrainCars.push_back(car);
  }
  // Keeps the address, not a copy: `td` has to outlive `d`, which is why callers declare it first.
  d.transferData = &td;
  d.isLoad = true;
}

// Checks the text once before the timed loop, then saves the same unchanged state on each pass.
void BM_SaveJson(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::warning);
  eng::Prefs store;  // in memory: the serialising and the check text, not the disk
  eng::install_prefs(&store);
  rh::TransferData td;
  rh::Data_manager d;
  fill(d, td);
  // The text written without a tree must be the tree's text.
  d.SaveJson();
  eng::Json tree = eng::saved::to_json(d);
  // The two events enter the tree by hand as listener counts. The comparison relies on SaveJson
  // writing them in this same form, so a change to one side needs the other.
  tree["onBankUpdate"] = eng::Json::object({{"listeners", d.onBankUpdate.handler_count()}});
  tree["onTrainAvaibleUpdate"] = eng::Json::object({{"listeners", d.onTrainAvaibleUpdate.handler_count()}});
  // An indent of -1 gives compact text on one line, and `replace` substitutes invalid UTF-8
  // instead of throwing.
  if (tree.dump(-1, ' ', false, eng::Json::error_handler_t::replace) != d.json) {
    state.SkipWithError("the saved text differs from the tree's text");
    // `store` is a local, so every way out must uninstall it first or the global pointer would
    // dangle.
    eng::install_prefs(nullptr);
    return;
  }
  for (auto _ : state) {
    d.SaveJson();
    benchmark::DoNotOptimize(d.json.data());
  }
  state.counters["save_bytes"] = double(d.json.size());
  eng::install_prefs(nullptr);
}
BENCHMARK(BM_SaveJson)->Unit(benchmark::kMicrosecond);

void BM_LoadJson(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::warning);
  eng::Prefs store;
  eng::install_prefs(&store);
  store.set_int("tutorial_done", 1);
  rh::TransferData td;
  rh::Data_manager d;
  fill(d, td);
  d.SaveJson();
  // Reading without a tree must give what the tree gives.
  {
    rh::Data_manager streamed, tree;
    auto parsed = eng::saved::parse(d.json);
    // The order matters: `parsed` is tested before it is dereferenced. Both results are then
    // compared as text, which covers all that to_text writes without a field-by-field comparison.
    if (!eng::saved::from_text(d.json, streamed) || !parsed || !eng::saved::from_json(*parsed, tree) ||
        eng::saved::to_text(streamed) != eng::saved::to_text(tree)) {
      state.SkipWithError("reading the saved text differs from reading its tree");
      eng::install_prefs(nullptr);
      return;
    }
  }
  for (auto _ : state) {
    // Cleared on each pass so that every load starts from the same flag, which fill() left true.
    d.isLoad = false;
    d.LoadJson();
    benchmark::DoNotOptimize(d.Player.silver);
  }
  eng::install_prefs(nullptr);
}
BENCHMARK(BM_LoadJson)->Unit(benchmark::kMicrosecond);

// For reference: a save that also reaches the disk (one atomic flush with fsync).
void BM_SaveJsonToDisk(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::warning);
  // The process id keeps benchmarks running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("railhaul-bench-save-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Lives in an inner scope so that it is destroyed before its folder is removed below.
    eng::Prefs store(dir / "prefs.json");
    eng::install_prefs(&store);
    rh::TransferData td;
    rh::Data_manager d;
    fill(d, td);
    for (auto _ : state) {
      d.Player.safeSilver = float(state.iterations());
      d.SaveJson();
    }
    eng::install_prefs(nullptr);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveJsonToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace
