// Route finding: the search's own rules on small maps, then every ordered pair of the shipped map
// at each opening stage and of seeded random maps against a plain reference search.
#include <deque>
#include <random>
#include <set>

#include "map_env.h"

namespace {

using map_test::ids;
using map_test::MapTest;
using map_test::StationSpec;

// A diamond: 0 → 1 → 3 and 0 → 2 → 3, with 1 nearer the finish; 3 → 4 one way; 5 in region 1.
const std::vector<StationSpec> kDiamond = {
    {0, 0, 0, {1, 2}}, {1, 1, 0, {0, 3}}, {1, -2, 0, {0, 3}}, {3, 0, 0, {1, 2, 4, 5}}, {5, 0, 0, {}}, {4, 2, 1, {3}},
};

TEST_F(MapTest, SearchRules) {
  build(kDiamond, 2, {true, false});
  // Directly linked: found in the first pass whatever else is linked.
  EXPECT_EQ(ids(finder->FindPath(stations[0], stations[1])), (std::vector<int>{0, 1}));
  // Through the cheaper middle station; the finish records the route's length.
  EXPECT_EQ(ids(finder->FindPath(stations[0], stations[3])), (std::vector<int>{0, 1, 3}));
  EXPECT_FLOAT_EQ(stations[3]->AllDistance, std::sqrt(2.0f) + std::sqrt(5.0f));
  // One way: 3 → 4 exists, nothing leads back.
  EXPECT_EQ(ids(finder->FindPath(stations[0], stations[4])), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_TRUE(finder->FindPath(stations[4], stations[0]).empty());
  // A station to itself: back through a symmetric link.
  EXPECT_EQ(ids(finder->FindPath(stations[1], stations[1])), (std::vector<int>{1}));
  // A locked finish: an empty route, and the finder keeps the last one it found.
  const auto before = finder->path();
  EXPECT_TRUE(finder->FindPath(stations[0], stations[5]).empty());
  EXPECT_EQ(finder->path(), before);
  // A locked start may still be left (only stations entered must be open).
  EXPECT_EQ(ids(finder->FindPath(stations[5], stations[0])), (std::vector<int>{5, 3, 1, 0}));
}

TEST_F(MapTest, TiesGoToTheEarlierNodeAndAStationStillOpenKeepsItsFirstWay) {
  // 1 and 2 cost the same (mirror images): 1 entered the open list first and is taken.
  build({{0, 0, 0, {1, 2}}, {1, 1, 0, {3}}, {1, -1, 0, {3}}, {2, 0, 0, {}}}, 1);
  EXPECT_EQ(ids(finder->FindPath(stations[0], stations[3])), (std::vector<int>{0, 1, 3}));
  // 1 is taken first and opens 3 by the long way (7.08); 2 then offers a shorter one (6) while 3
  // is still open: the route keeps the first, longer way.
  build({{0, 0, 0, {1, 2}}, {1, 0, 0, {3}}, {0, -3, 0, {3}}, {0, -6, 0, {4}}, {10, 0, 0, {}}}, 1);
  EXPECT_EQ(ids(finder->FindPath(stations[0], stations[4])), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_NEAR(stations[4]->AllDistance, 1 + std::sqrt(37.0f) + std::sqrt(136.0f), 1e-4f);
}

TEST_F(MapTest, ASearchNeedingMoreThanAThousandPassesFindsNothing) {
  // A chain of 1100 stations leading away from the finish first.
  std::vector<StationSpec> chain;
  for (int i = 0; i < 1100; ++i) chain.push_back({float(-i), 0, 0, {i + 1}});
  chain.push_back({1, 0, 0, {}});
  build(chain, 1);
  EXPECT_TRUE(finder->FindPath(stations[0], stations.back()).empty());
  EXPECT_EQ(finder->lastPasses(), rh::Map_path_finder::kMaxPasses);
}

// --- property: every ordered pair against a plain reference search ---

bool open(const rh::Stantion* s) { return s->inOpenRegion(); }

// Breadth first over the links, entering only stations of open regions.
bool reachable(const std::vector<rh::Stantion*>& all, rh::Stantion* a, rh::Stantion* b) {
  if (!open(b)) return false;
  std::set<const rh::Stantion*> seen;
  std::deque<rh::Stantion*> q{a};
  while (!q.empty()) {
    rh::Stantion* s = q.front();
    q.pop_front();
    for (auto& h : s->stantion_connected) {
      rh::Stantion* n = h.get();
      if (!n || !open(n)) continue;
      if (n == b) return true;
      if (seen.insert(n).second) q.push_back(n);
    }
  }
  (void)all;
  return false;
}

void check_all_pairs(rh::Map_path_finder& finder, const std::vector<rh::Stantion*>& all, const std::string& what) {
  for (rh::Stantion* a : all)
    for (rh::Stantion* b : all) {
      const auto route = finder.FindPath(a, b);
      const std::string at = what + ": " + a->id + " → " + b->id;
      ASSERT_EQ(route.empty(), !reachable(all, a, b)) << at;
      if (route.empty()) continue;
      ASSERT_EQ(route.front(), a) << at;
      ASSERT_EQ(route.back(), b) << at;
      std::set<const rh::Stantion*> seen;
      float length = 0;
      for (size_t i = 0; i < route.size(); ++i) {
        if (i > 0) {
          const auto& links = route[i - 1]->stantion_connected;
          ASSERT_TRUE(std::any_of(links.begin(), links.end(), [&](const auto& h) { return h.get() == route[i]; })) << at;
          ASSERT_TRUE(open(route[i])) << at;
          length += (route[i]->mapPosition() - route[i - 1]->mapPosition()).length();
        }
        if (a != b) {
          ASSERT_TRUE(seen.insert(route[i]).second) << at << ": visits " << route[i]->id << " twice";
        }
      }
      if (a == b) {
        ASSERT_EQ(route.size(), 1u) << at;
      } else {
        ASSERT_NEAR(b->AllDistance, length, 1e-3f * std::max(1.0f, length)) << at;
      }
      ASSERT_EQ(finder.FindPath(a, b), route) << at << ": not the same route twice";
    }
}

TEST_F(MapTest, ShippedMapAtEveryOpeningStage) {
  rh::ContentPack shipped;
  std::vector<std::string> problems;
  ASSERT_TRUE(rh::ContentPack::read(map_test::fs::path(RAILHAUL_SOURCE_DIR) / "data" / "content", shipped, problems));
  std::vector<StationSpec> specs;
  for (const auto& s : shipped.Stantions) {
    StationSpec sp{s.map_position.x, s.map_position.y, s.region, {}};
    for (int l : s.stantion_connected) sp.links.push_back(l);
    specs.push_back(sp);
  }
  build(specs, int(shipped.Regions.size()));
  const std::vector<std::set<int>> stages = {{0}, {0, 2}, {0, 2, 6}, {0, 2, 6, 3}, {0, 1, 2, 3, 4, 5, 6, 7}};
  for (const auto& stage : stages) {
    for (size_t r = 0; r < regionsOf.size(); ++r) regionsOf[r]->isActive = stage.count(int(r)) != 0;
    check_all_pairs(*finder, stations, "stage of " + std::to_string(stage.size()) + " regions");
  }
}

TEST_F(MapTest, SeededRandomMaps) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    const int n = 8 + int(rng() % 18);
    std::vector<StationSpec> specs;
    for (int i = 0; i < n; ++i) {
      // Whole-number grid points: many equal distances and collinear stations (ties).
      StationSpec s{float(rng() % 6), float(rng() % 6), int(rng() % 3), {}};
      const int links = 1 + int(rng() % 4);
      for (int k = 0; k < links; ++k) {
        int to = int(rng() % uint32_t(n));
        if (to != i && std::find(s.links.begin(), s.links.end(), to) == s.links.end()) s.links.push_back(to);
      }
      specs.push_back(s);
    }
    build(specs, 3, {true, rng() % 2 == 0, rng() % 3 != 0});
    check_all_pairs(*finder, stations, "seed " + std::to_string(seed));
  }
}

}  // namespace
