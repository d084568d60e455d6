// Start-up, fog, the neighbourhood search and mission generation on small maps worked out by
// hand.
#include <functional>
#include <map>
#include <set>

#include "game/FogMapSystem/FogMapSwitcher.h"

#include "map_env.h"

namespace {

using map_test::ids;
using map_test::MapTest;
using map_test::StationSpec;

// Region 0: 0 - 1 - 2 and 1 - 3; region 1: 2 - 4 - 5. Exports: 0 → cargo 0, 1 → cargo 1, 3 → cargo 2.
const std::vector<StationSpec> kLine = {
    {0, 0, 0, {1}, {0}, {1}, 0},       {2, 0, 0, {0, 2, 3}, {1}, {0}, 1}, {4, 0, 0, {1, 4}, {}, {0, 1}, 2},
    {2, 2, 0, {1}, {2}, {0}, 3},       {6, 0, 1, {2, 5}, {}, {0, 1, 2}, 2}, {8, 0, 1, {4}, {}, {0}, 2},
};

// Every mission weighs exactly one car (the weight range holds one car and nothing more).
void oneCar(rh::Data_manager& dm) {
  dm.Trains[0].Weight[0].max_weight = dm.Trains[0].Weight[1].max_weight = 4.5f;
}

std::vector<std::pair<int, int>> pairs(const std::vector<rh::Mission_data_sm>& list) {
  std::vector<std::pair<int, int>> out;
  for (const auto& m : list) out.push_back({m.start, m.finish});
  return out;
}

TEST_F(MapTest, StartUpLoadsStationsRegionsAndFog) {
  build(kLine, 2, {true, false});
  dm->Stantions[1].progress = 50;
  dm->Stantions[3].progress = 100;
  dm->Stantions[4].progress = 70;  // a locked region: the scene's values stay
  sm->StantionFillSlider0 = {0, 0, 0, 1};
  sm->StantionFillSlider100 = {1, 0.5f, 0, 1};
  eng::GameObject* bar = world->create_object("Bar");
  stations[1]->slider = bar->add_component<eng::Slider>();
  stations[1]->FillSlider = bar->add_component<eng::Image>();
  td->current_station_id = "st_1";
  eng::LogCapture logs;
  init();
  EXPECT_EQ(sm->current_stantion.get(), stations[1]);
  EXPECT_EQ(sm->selected_stantion.get(), stations[1]);
  EXPECT_FLOAT_EQ(stations[1]->progressBuild, 50);
  EXPECT_FLOAT_EQ(stations[4]->progressBuild, 0);
  // The bar's colour on 8-bit channels, halfway: 0 → 255 gives 127 (127.5 truncated), 0 → 128 gives 64.
  EXPECT_FLOAT_EQ(stations[1]->FillSlider->color.r, 127.0f / 255);
  EXPECT_FLOAT_EQ(stations[1]->FillSlider->color.g, 64.0f / 255);
  EXPECT_TRUE(logs.contains("S0 нет слайдера"));
  // No fog in this scene: logged, the regions keep their saved state.
  EXPECT_TRUE(logs.contains("ТУМАН ВОЙНЫ НЕ НАЙДЕН"));
  EXPECT_FALSE(regionsOf[1]->isActive);
  EXPECT_FALSE(stations[4]->game_object().active_self());
  // Region 0's progress: the mean of its stations (50 + 100) / 4.
  EXPECT_FLOAT_EQ(regionsOf[0]->progress, 37.5f);
}

TEST_F(MapTest, CurrentStationFallsBackToTheScenesOwn) {
  for (const std::string key : {"", "st_99"}) {
    build(kLine, 2);
    td->current_station_id = key;
    eng::LogCapture logs;
    init();
    EXPECT_TRUE(logs.contains("СТАНЦИЯ С ID " + key + " НЕ НАЙДЕНА"));
    EXPECT_EQ(sm->current_stantion.get(), stations[0]) << key;
  }
  // No station at all: an empty board, and the route button and teleport do nothing.
  build({}, 1);
  init();
  EXPECT_TRUE(board->missions->empty());
  sm->UIButton();
  board->FastTravel(false);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(float(dm->Player.safeGold), 2000);
}

TEST_F(MapTest, FogOpensAPrefixOfItsOrder) {
  build(kLine, 2, {false, false});
  auto* fog = world->create_object("Fog")->add_component<rh::FogMapSwitcher>();
  for (int r : {1, 0}) fog->regions.emplace_back(regionsOf[size_t(r)]);
  fog->masks = {{"fog_a"}, {"fog_b"}};
  auto* pic = world->create_object("Fog_Picture")->add_component<eng::SpriteRenderer>();
  fog->materials.emplace_back(pic);
  // No open region: mask 0, and the first region of the order opens.
  fog->Init();
  EXPECT_EQ(fog->currentMaskId, 0);
  EXPECT_EQ(pic->sprite, "fog_a");
  EXPECT_TRUE(regionsOf[1]->isActive);
  EXPECT_FALSE(regionsOf[0]->isActive);
  // The last open region of the order sets the mask; everything before it opens.
  regionsOf[0]->isActive = true;
  fog->Init();
  EXPECT_EQ(fog->currentMaskId, 1);
  EXPECT_EQ(pic->sprite, "fog_b");
  EXPECT_TRUE(regionsOf[1]->isActive);
  fog->nextMask();
  EXPECT_EQ(fog->currentMaskId, 0);
}

TEST_F(MapTest, RegionProgressText) {
  for (auto [p, s] : std::vector<std::pair<float, std::string>>{{37.25f, "37.2%"}, {37.75f, "37.8%"}, {40, "40%"}, {0, "0%"}})
    EXPECT_EQ(rh::Region::progressText(p), s) << p;
  // A region without a record (negative or unknown id) keeps its scene values.
  build(kLine, 2);
  regionsOf[1]->id_data = 7;
  regionsOf[1]->max_height = 99;
  regionsOf[0]->id_data = -1;
  regionsOf[0]->temereature = -5;
  stations[4]->progressBuild = 12;
  dm->Stantions[4].progress = 80;
  init();
  EXPECT_FLOAT_EQ(regionsOf[1]->max_height, 99);
  EXPECT_FLOAT_EQ(regionsOf[0]->temereature, -5);
  EXPECT_FLOAT_EQ(stations[4]->progressBuild, 12);
}

TEST_F(MapTest, NeighbourhoodSearch) {
  build(kLine, 2, {true, false});
  init();
  auto jump = [&](int n, bool craft) { return ids(sm->getStantionForJump(n, true, craft, true)); };
  // Count 0: the current station when it exports and exporters are asked for.
  EXPECT_EQ(jump(0, true), (std::vector<int>{0}));
  EXPECT_TRUE(jump(0, false).empty());
  EXPECT_EQ(jump(2, true), (std::vector<int>{0, 1, 3}));
  // The current station comes back as its own neighbour; the locked region never comes.
  EXPECT_EQ(jump(5, false), (std::vector<int>{1, 0, 2, 3}));
  // Met again in the last pass through a station it links back to.
  EXPECT_EQ(stations[1]->StantionToHere, 4);
  // Without regionFree: the home region or the others.
  regionsOf[1]->setActive(true);
  EXPECT_EQ(ids(sm->getStantionForJump(3, false, false, false)), (std::vector<int>{4}));
  EXPECT_EQ(ids(sm->getStantionForJump(3, true, false, false)), (std::vector<int>{1, 0, 2, 3}));
}

TEST_F(MapTest, GenerationRules) {
  build(kLine, 2);
  oneCar(*dm);
  init();  // the board's kind from the balance: silver 100 → reputation missions
  ASSERT_FALSE(board->isComerce);
  board->ComerceSwitch(true);
  const auto& list = *board->missions;
  ASSERT_GE(list.size(), 3u);
  ASSERT_LE(list.size(), 6u);
  std::set<std::pair<int, int>> seen;
  std::set<std::string> texts;
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& m = list[i];
    EXPECT_TRUE(seen.insert({m.start, m.finish}).second) << "same start and finish twice";
    EXPECT_TRUE(texts.insert(m.description).second) << "same text twice";
    EXPECT_NE(m.finish, 0) << "a mission ending at the current station";
    EXPECT_EQ(m.isFire, i == 0);
    EXPECT_TRUE(m.comerce);
    const auto& exports = dm->Stantions[size_t(m.start)].id_cargo_export;
    EXPECT_NE(std::find(exports.begin(), exports.end(), m.id_cargo), exports.end());
    EXPECT_FLOAT_EQ(m.percent_cargo, 1);
  }
  // The mission from here is second; its route runs from the start's successor and ends with the start.
  ASSERT_EQ(list[1].start, 0);
  EXPECT_EQ(list[1].path.back().path, "stations/st_0");
  EXPECT_EQ(list[1].path.front().path, "stations/st_1");
  // Worked by hand: 1 → 4 runs 1, 2, 4 (4 units = 2 km): silver 2 × 1 × 1 × 100 = 200, gold 20.
  for (const auto& m : list)
    if (m.start == 1 && m.finish == 4 && !m.isFire) {
      EXPECT_FLOAT_EQ(m.reward_softmoney, 200);
      EXPECT_FLOAT_EQ(m.reward_hardmoney, 20);
      EXPECT_TRUE(m.inRegion);
    }
  // The urgent one pays 1.5 times, rounded half to even.
  const auto& f = list[0];
  const float km = [&] {
    float d = 0;
    std::vector<rh::Stantion*> r = board->stationsOf(f.path);
    for (size_t i = 1; i < r.size(); ++i) d += (r[i]->mapPosition() - r[i - 1]->mapPosition()).length();
    return d * 0.5f;
  }();
  EXPECT_FLOAT_EQ(f.reward_softmoney, std::nearbyint(km * 100 * 1.5f));
}

TEST_F(MapTest, ReputationMissionsShareProgressAndCapReputation) {
  // Region 0 holds four stations: a quarter of a station's progress goes to the region.
  build(kLine, 2);
  oneCar(*dm);
  dm->Employers[1].reputation = 995;  // 5 from the maximum: the reward is capped at 5
  dm->Table.k1 = 10;
  init();
  ASSERT_FALSE(board->isComerce);
  const float total = dm->Table.calcRepairStantion(dm->Trains[0].getCurrentLevel());
  for (const auto& m : *board->missions) {
    if (m.isFire) continue;
    EXPECT_FLOAT_EQ(m.reward_softmoney, 0);
    EXPECT_FLOAT_EQ(m.progress_stantion, total * 0.5f);
    if (m.start < 4) {
      EXPECT_FLOAT_EQ(m.progress_region_start, m.progress_stantion / 4);
    }
    EXPECT_FLOAT_EQ(m.reward_reputation, m.employer == 1 ? 5.0f : 20.0f);
    EXPECT_GE(m.reward_blueprint, 1);
  }
}

TEST_F(MapTest, TrimKeepsTheShortestAndTheLongest) {
  // A chain of exporters beyond a station that exports nothing (no mission from here).
  std::vector<StationSpec> star = {{0, 0, 0, {1}, {}, {}, 0}};
  for (int i = 1; i <= 6; ++i)
    star.push_back({float(i), float(i % 2), 0, i < 6 ? std::vector<int>{i - 1, i + 1} : std::vector<int>{i - 1}, {i % 3}, {0, 1, 2}, i % 4});
  std::vector<std::vector<std::pair<int, int>>> runs;
  for (int count : {3, 1000}) {
    build(star, 1);
    oneCar(*dm);
    board->maxJumpStart = 6;
    board->maxJumpEnd = 7;
    eng::random().seed(11);
    board->generateMissions(count, true);
    runs.push_back(pairs(*board->missions));
  }
  const auto& all = runs[1];
  ASSERT_GT(all.size(), 3u);
  EXPECT_EQ(runs[0], (std::vector<std::pair<int, int>>{all[0], all[1], all.back()}));
}

TEST_F(MapTest, GenerationEdgeCases) {
  // A neighbourhood without exporters: nothing.
  std::vector<StationSpec> quiet = kLine;
  for (auto& s : quiet) s.exports.clear();
  build(quiet, 2);
  init();
  EXPECT_TRUE(board->missions->empty());

  // A cargo piece heavier than a car: nothing carried, nothing paid; the last share of 0.3 or
  // less of a car carries nothing either.
  build(kLine, 2);
  dm->Trains[0].Weight[0].max_weight = dm->Trains[0].Weight[1].max_weight = 4.5f * 1.3f;
  board->isComerce = true;
  board->generateMissions(6, true);
  ASSERT_FALSE(board->missions->empty());
  for (const auto& m : *board->missions) EXPECT_FLOAT_EQ(m.percent_cargo, 1);
  dm->Cargos[0].weight = dm->Cargos[1].weight = dm->Cargos[2].weight = 4;
  board->generateMissions(6, true);
  for (const auto& m : *board->missions) {
    EXPECT_FLOAT_EQ(m.percent_cargo, 0);
    EXPECT_FLOAT_EQ(m.reward_softmoney, 0);
  }

  // Fewer than three missions: no urgent one (seeds decide how many of the finishes are tried).
  bool sawTwo = false;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    build({{0, 0, 0, {1}, {}, {}, 0}, {1, 0, 0, {0, 2, 3, 4}, {0}, {}, 1}, {2, 0, 0, {1}, {}, {0}, 2},
           {1, 1, 0, {1}, {}, {0}, 3}, {1, -1, 0, {1}, {}, {}, 3}},
          1);
    eng::random().seed(seed);
    board->generateMissions(6, true);
    const auto& list = *board->missions;
    sawTwo = sawTwo || list.size() == 2;
    for (const auto& m : list) EXPECT_EQ(m.isFire, list.size() >= 3 && &m == &list.front()) << seed;
  }
  EXPECT_TRUE(sawTwo);
}

TEST_F(MapTest, GenerationDropsWhatCannotBeWorkedOut) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"no locomotive record", [this] { td->id_train = 9; }, "локомотива 9 нет"},
      {"cargo of weight 0", [this] { for (auto& c : dm->Cargos) c.weight = 0; }, "не посчитать"},
      {"no employer record", [this] { for (auto& s : dm->Stantions) s.employer = 9; }, "работодателя 9 нет"},
      {"blueprints per km of 0", [this] { dm->Table.CountBlueprintForKM = 0; board->isComerce = false; }, "CountBlueprintForKM"},
      {"a region without stations", [this] { for (auto* r : regionsOf) r->stantions.clear(); board->isComerce = false; }, "нет станций"},
  };
  for (const Case& c : cases) {
    build(kLine, 2);
    board->isComerce = true;
    c.damage();
    eng::LogCapture logs;
    board->generateMissions(6, true);
    EXPECT_TRUE(board->missions->empty()) << c.what;
    EXPECT_TRUE(logs.contains(c.log)) << c.what;
  }
}

}  // namespace
