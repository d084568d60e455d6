// The headless track planner: layout, obstacles, speed zones, failures.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "track_fixture.h"

using namespace rh;
using namespace track_test;

namespace {

Track_plan plan_ok(const Track_content& c, Generator_settings r, bool tutorial = false) {
  Track_planner p(inputs(c, std::move(r), tutorial));
  Track_plan plan;
  Generator_result res = p.plan(plan);
  EXPECT_TRUE(res.ok()) << res.error_id << ": " << res.reason;
  return plan;
}

const Chunk_sprite& tmpl(const Track_content& c, const Placed_chunk& p) {
  return c.Regions_bloks[size_t(p.region_set)].chunks[size_t(p.template_index)];
}

int count_kind(const Track_plan& plan, Placed_kind k) {
  int n = 0;
  for (const auto& o : plan.objects) n += o.kind == k;
  return n;
}

}  // namespace

// ---- speed zones ----

struct ZoneCase {
  const char* name;
  std::vector<speed_zone> in;
  std::vector<speed_zone> out;  // after the four passes
};

TEST(SpeedZones, PreparationRulesFromTheirEdgeCases) {
  auto z = [](float s, float e, float v, int prio = 0) { return speed_zone{s, e, v, prio, ""}; };
  const std::vector<ZoneCase> cases = {
      {"relative limit becomes absolute", {z(0, 100, 50), z(100, 200, -20)}, {z(-1000, 100, 50), z(100, 200, 60)}},
      {"start after end is turned round", {z(0, 100, 50), z(300, 200, 70)}, {z(-1000, 100, 50), z(200, 300, 70)}},
      {"equal neighbours join",
       {z(0, 100, 30), z(100, 200, 40), z(200, 300, 40), z(300, 400, 40), z(400, 500, 20)},
       {z(-1000, 100, 30), z(100, 400, 40), z(400, 500, 20)}},
      {"higher priority keeps the overlap", {z(0, 100, 50), z(100, 220, 40, 2), z(200, 300, 60, 1)},
       {z(-1000, 100, 50), z(100, 220, 40, 2), z(220, 300, 60, 1)}},
      {"equal priorities split the overlap", {z(0, 100, 50), z(100, 220, 40), z(200, 300, 60)},
       {z(-1000, 100, 50), z(100, 210, 40), z(210, 300, 60)}},
      {"short zone goes to the faster follower",
       {z(0, 100, 30), z(100, 200, 40), z(200, 209, 50), z(209, 300, 60), z(300, 400, 30)},
       {z(-1000, 100, 30), z(100, 200, 40), z(200, 300, 60), z(300, 400, 30)}},
      {"short zone before the last goes to its predecessor",
       {z(0, 100, 30), z(100, 200, 40), z(200, 209, 50), z(209, 300, 60)},
       {z(-1000, 100, 30), z(100, 209, 40), z(209, 300, 60)}},
      {"a relative limit above the top speed is 0, converted once", {z(0, 100, 50), z(100, 200, -100)},
       {z(-1000, 100, 50), z(100, 200, 0)}},
  };
  Track_content c = tiny();
  for (const auto& tc : cases) {
    Track_planner p(inputs(c, {}));
    p.speed_Zones = tc.in;
    p.prepareSpeedZone(0);
    for (int i = 0; i < 3; ++i) p.prepareSpeedZone(0);
    ASSERT_EQ(p.speed_Zones.size(), tc.out.size()) << tc.name;
    for (size_t i = 0; i < tc.out.size(); ++i) {
      EXPECT_FLOAT_EQ(p.speed_Zones[i].start, tc.out[i].start) << tc.name << " zone " << i;
      EXPECT_FLOAT_EQ(p.speed_Zones[i].end, tc.out[i].end) << tc.name << " zone " << i;
      EXPECT_FLOAT_EQ(p.speed_Zones[i].speed, tc.out[i].speed) << tc.name << " zone " << i;
    }
  }
}

TEST(SpeedZones, ShiftMovesEveryZoneAndTheFirstStartsAtMinus1000) {
  Track_content c = tiny();
  Track_planner p(inputs(c, {}));
  p.speed_Zones = {{0, 100, 50, 0, ""}, {100, 200, 60, 0, ""}};
  p.prepareSpeedZone(40);
  EXPECT_FLOAT_EQ(p.speed_Zones[0].start, -1040);
  EXPECT_FLOAT_EQ(p.speed_Zones[1].start, 60);
  for (int i = 0; i < 3; ++i) p.prepareSpeedZone(0);
  EXPECT_FLOAT_EQ(p.speed_Zones[0].start, -1000);
}

TEST(SpeedZones, EveryEntryOfTheSpeedRangeIsDrawn) {
  Track_content c = tiny();
  Track_planner p(inputs(c, {}));
  Chunk_sprite ch = chunk("Chunk_shape", 10, 0, {10, 20, 30});
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) seen.insert(p.speed_draw(ch));
  EXPECT_EQ(seen, (std::set<float>{10, 20, 30}));
  EXPECT_EQ(p.speed_draw(chunk("Chunk_shape", 10, 0, {})), 0);
}

// ---- layout ----

TEST(Layout, TwoStationRouteInOrder) {
  Track_content c = tiny();
  Track_plan plan = plan_ok(c, route({0, 300}));
  // 800 of flats of 10, the first station on the 80th chunk.
  ASSERT_GE(plan.objects.size(), 3u);
  const Placed_object& first = plan.objects[size_t(plan.station_objects[0])];
  EXPECT_FLOAT_EQ(plan.delta_start_pos, 800);
  EXPECT_NEAR(first.position.x, plan.chunks[79].position.x, 1e-3);
  // The start buffer stop stands on the very first chunk, the end one on the last.
  EXPECT_EQ(plan.objects[0].kind, Placed_kind::Stopor);
  EXPECT_EQ(plan.objects[0].chunk, 0);
  EXPECT_EQ(plan.objects.back().kind, Placed_kind::Stopor);
  EXPECT_EQ(plan.objects.back().chunk, int(plan.chunks.size()) - 1);
  // The leg covers its length, then 200 + station + 100 + 50.
  ASSERT_EQ(plan.legs.size(), 1u);
  EXPECT_GE(plan.legs[0].y - plan.legs[0].x, 300);
  EXPECT_NEAR(plan.length, plan.legs[0].y + 200 + 100 + 50, 1e-3);
  // The last zone ends with the station flat, 30 after its last chunk (each chunk overlaps the
  // one before by 0.001).
  const speed_zone& sz = plan.speed_Zones.back();
  EXPECT_NEAR(sz.end, plan.legs[0].y + 200 + 30 - plan.delta_start_pos, 0.5);
  EXPECT_EQ(plan.station_positions.size(), 2u);
  EXPECT_FLOAT_EQ(plan.station_positions[0], 800);
}

TEST(Layout, LegOfZeroPlacesNoObstacle) {
  Track_content c = tiny();
  Track_plan plan = plan_ok(c, route({0, 300, 0}));
  ASSERT_EQ(plan.legs.size(), 2u);
  EXPECT_FLOAT_EQ(plan.legs[1].x, plan.legs[1].y);
}

TEST(Layout, StationTypePicksItsPlatform) {
  Track_content c = tiny();
  c.props.Stantion_non_craft_template.PlacePosition = {0, -7};
  Generator_settings r = route({0, 300});
  r.Stantions[1].id_data = 1;  // st_1 is a bulk station
  ASSERT_EQ(pack().Stantions[1].type, Stantion_type::bulk);
  Track_plan plan = plan_ok(c, r);
  const Placed_object& st = plan.objects[size_t(plan.station_objects[1])];
  EXPECT_EQ(st.prop, &c.props.Stantion_non_craft_template);
  EXPECT_EQ(plan.objects[size_t(plan.station_objects[0])].prop, &c.props.Stantion_crane_template);
  EXPECT_NEAR(st.position.y, 7, 1e-4);  // its place point rests on the chunk's top
}

TEST(Layout, RegionChangeAfterStation2GetsItsTunnelInTheNextLeg) {
  Track_content c = tiny();
  Track_plan plan = plan_ok(c, route({0, 300, 300, 300}, {{0, Region_type::Forest}, {2, Region_type::Steppe}}));
  int tunnel_start = -1;
  for (size_t i = 0; i < plan.chunks.size(); ++i)
    if (tmpl(c, plan.chunks[i]).chunk_kind == Chunk_kind::Tonnel && tunnel_start < 0) tunnel_start = int(i);
  ASSERT_GE(tunnel_start, 0);
  float x = plan.chunks[size_t(tunnel_start)].position.x;
  // In the leg from station 2 to station 3, after the route's midpoint.
  EXPECT_GT(x, plan.station_positions[2]);
  EXPECT_LT(x, plan.station_positions[3]);
  // Flats of 100 on both sides, the switch at the one middle block, the new set after it.
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(tmpl(c, plan.chunks[size_t(tunnel_start - k)]).ascentAngle, 0);
  const Placed_chunk& sw = plan.chunks[size_t(tunnel_start + 1)];
  EXPECT_EQ(sw.next_region, 1);
  EXPECT_EQ(sw.prev_region, 0);
  EXPECT_EQ(plan.chunks[size_t(tunnel_start + 2)].region_set, int(Region_type::Steppe));
  EXPECT_EQ(plan.chunks[size_t(tunnel_start - 1)].region_set, int(Region_type::Forest));
  EXPECT_FALSE(plan.Switchs_region[1].Active);
  EXPECT_EQ(plan.parallax_types, (std::vector<Region_type>{Region_type::Forest, Region_type::Steppe}));
}

TEST(Layout, TunnelWithoutMiddleBlocksSwitchesNothingAndIsTriedAgain) {
  Track_content c = tiny();
  c.numbers.max_tonnel_dist = {0, 0};
  Track_plan plan = plan_ok(c, route({0, 600}, {{0, Region_type::Forest}, {0, Region_type::Steppe}}));
  int starts = 0;
  for (const auto& ch : plan.chunks) {
    starts += tmpl(c, ch).chunk_kind == Chunk_kind::Tonnel && tmpl(c, ch).Type_block == 0;
    EXPECT_EQ(ch.region_set, 0);
  }
  EXPECT_GE(starts, 2);
  EXPECT_TRUE(plan.Switchs_region[1].Active);
}

TEST(Layout, CutRouteStartsInTheLastRegion) {
  Track_content c = tiny();
  Generator_settings r = route({0, 300}, {{0, Region_type::Forest}, {2, Region_type::Winter}});
  r.Stantions[0].num = 4;
  r.Stantions[1].num = 5;
  Track_planner p(inputs(c, r));
  EXPECT_EQ(p.FindFirstRegion(4), 1);
  Track_plan plan = plan_ok(c, r);
  EXPECT_EQ(plan.FirstRegion, 1);
  EXPECT_EQ(plan.chunks.front().region_set, int(Region_type::Winter));
}

TEST(Layout, RouteWithoutStationsBuildsTheDebugRoute) {
  Track_content c = tiny();
  eng::LogCapture log;
  Track_plan plan = plan_ok(c, Generator_settings{});
  ASSERT_EQ(plan.stations.size(), 4u);
  EXPECT_TRUE(plan.debug_route);
  EXPECT_EQ(plan.FirstRegion, -1);
  // Rows 61 and 98 lie outside the pack: the first station record of their type stands in.
  auto first_of = [](Stantion_type t) {
    for (size_t i = 0; i < pack().Stantions.size(); ++i)
      if (pack().Stantions[i].type == t) return int(i);
    return -1;
  };
  EXPECT_EQ(plan.stations[0].id_data, first_of(Stantion_type::bulk));
  EXPECT_EQ(plan.stations[2].id_data, first_of(Stantion_type::liquid));
  EXPECT_EQ(plan.stations[1].id_data, 1);
  EXPECT_EQ(log.count("берём первую станцию того же типа"), 2);
  EXPECT_EQ(plan.current_station_id, plan.stations[0].id);
  for (const auto& ch : plan.chunks) EXPECT_EQ(ch.region_set, 0);
}

TEST(Layout, BridgeOnlyWeightsNeverLoop) {
  Track_content c = tiny();
  Generator_settings r = route({0, 400});
  r.Region_Containers[0].Barrier_percents = {{BarrierType::Bridge, 100}};
  Track_plan plan = plan_ok(c, r);
  // Bridges never follow each other directly: the redraw gives a flat obstacle.
  int bridges = 0;
  for (const auto& ch : plan.chunks) bridges += tmpl(c, ch).chunk_kind == Chunk_kind::Bridge && tmpl(c, ch).Type_block == 0;
  EXPECT_GE(bridges, 1);
  int flats_zones = 0;
  for (const auto& z : plan.speed_Zones) flats_zones += z.type == "Плоскость" || z.type == "Мост";
  EXPECT_GE(flats_zones, 1);
}

TEST(Layout, BridgeWaterCoversTheSpan) {
  Track_content c = tiny();
  c.props.Water_template.size = {3, 1};
  Generator_settings r = route({0, 30});
  r.Region_Containers[0].Barrier_percents = {{BarrierType::Bridge, 100}};
  Track_plan plan = plan_ok(c, r);
  // Start 4, two blocks of 6, end 4: from the start's x to the end's x is 2 + 12 + 2 = 16, k = ceil(16/3) = 6.
  EXPECT_EQ(count_kind(plan, Placed_kind::Water), 7);
}

TEST(Layout, SwampValleysGetSwampWaterAndRisesNever) {
  Track_content c = tiny();
  for (auto [kind, expect] : {std::pair{BarrierType::DownHill, true}, std::pair{BarrierType::UpHill, false}}) {
    Generator_settings r = route({0, 200}, {{0, Region_type::Swamp}});
    r.Region_Containers[0].Barrier_percents = {{kind, 100}};
    Track_plan plan = plan_ok(c, r);
    EXPECT_EQ(count_kind(plan, Placed_kind::SwampSplash) > 0, expect) << int(kind);
  }
}

TEST(Layout, AfterADownhillTheNextFirstSlopeIsGentle) {
  Track_content c = tiny();
  Generator_settings r = route({0, 1500});
  r.Region_Containers[0].Barrier_percents = {{BarrierType::DownHill, 100}};
  for (uint32_t seed : {1u, 2u, 3u}) {
    eng::random().seed(seed);
    Track_plan plan = plan_ok(c, r);
    int hills = 0;
    // Every valley's first slope after the first valley is the 1-degree one.
    bool first = true;
    for (size_t i = 0; i < plan.chunks.size(); ++i) {
      float a = tmpl(c, plan.chunks[i]).ascentAngle;
      if (a < -0.1f) {
        if (!first) {
          EXPECT_LT(std::fabs(a), 2) << "seed " << seed << " chunk " << i;
        }
        first = false;
        ++hills;
        // skip to its rising partner
        while (++i < plan.chunks.size() && !(tmpl(c, plan.chunks[i]).ascentAngle > 0.1f)) {
        }
      }
    }
    EXPECT_GE(hills, 2);
  }
}

TEST(Layout, PositionFlatAnswersNoneWithoutThreeFlats) {
  Track_content c = tiny();
  Track_plan plan = plan_ok(c, route({0, 300}));
  auto spot = getPositionFlat(plan, c, 100);
  ASSERT_TRUE(spot.has_value());
  EXPECT_GT(spot->x, 100);
  EXPECT_FALSE(getPositionFlat(plan, c, 1e6f).has_value());
}

TEST(Layout, TutorialTrackIsTheSameWhateverCameBefore) {
  Track_content c = tiny();
  Generator_settings r = route({0, 600, 600}, {{0, Region_type::Forest}});
  r.Region_Containers[0].Barrier_percents = {{BarrierType::UpHill, 30}, {BarrierType::DownHill, 30},
                                             {BarrierType::Bridge, 20}, {BarrierType::Flat, 20}};
  eng::random().seed(5);
  Track_plan a = plan_ok(c, r, true);
  eng::random().seed(999);
  eng::random().next_u32();
  Track_plan b = plan_ok(c, r, true);
  ASSERT_EQ(a.chunks.size(), b.chunks.size());
  for (size_t i = 0; i < a.chunks.size(); ++i) EXPECT_EQ(a.chunks[i].template_index, b.chunks[i].template_index);
  // The sand trigger sits on each rising first slope.
  EXPECT_GT(count_kind(a, Placed_kind::TutorialTrigger), 0);
}

// ---- failures ----

struct FailCase {
  const char* name;
  int phase;
  const char* reason;
  void (*edit)(Track_content&, Generator_settings&);
};

TEST(Failures, EachNamesItsPhase) {
  const std::vector<FailCase> cases = {
      {"no flat chunk", 3, "нет ровного блока",
       [](Track_content& c, Generator_settings&) { c.Regions_bloks[0].chunks.erase(c.Regions_bloks[0].chunks.begin()); }},
      {"zero-width flat", 3, "без ширины",
       [](Track_content& c, Generator_settings&) { c.Regions_bloks[0].chunks[0] = chunk("Chunk_shape", 0, 0); }},
      {"missing station record", 3, "нет записи станции",
       [](Track_content&, Generator_settings& r) { r.Stantions[1].id_data = 4000; }},
      {"no opposite slope", 3, "Не удалось найти блок на угол",
       [](Track_content& c, Generator_settings& r) {
         c.Regions_bloks[0].chunks.erase(c.Regions_bloks[0].chunks.begin() + 4);
         c.Regions_bloks[0].chunks.erase(c.Regions_bloks[0].chunks.begin() + 2);
         r.Region_Containers[0].Barrier_percents = {{BarrierType::UpHill, 100}};
       }},
      {"no bridge start", 3, "нет начала моста",
       [](Track_content& c, Generator_settings& r) {
         c.Regions_bloks[0].chunks.erase(c.Regions_bloks[0].chunks.begin() + 5);
         r.Region_Containers[0].Barrier_percents = {{BarrierType::Bridge, 100}};
       }},
      {"water of no width", 3, "ширина воды",
       [](Track_content& c, Generator_settings& r) {
         c.props.Water_template.size.x = 0;
         r.Region_Containers[0].Barrier_percents = {{BarrierType::Bridge, 100}};
       }},
      {"leg that never grows", 3, "не растёт",
       [](Track_content& c, Generator_settings& r) {
         c.numbers.MinMax_flat = {0, 0};
         r.Region_Containers[0].Barrier_percents = {{BarrierType::none, 100}};
       }},
      {"single station", 4, "нет зон скорости", [](Track_content&, Generator_settings& r) { r.Stantions.resize(1); }},
      {"layer without pieces", 4, "слой без кусков",
       [](Track_content& c, Generator_settings&) { c.parallax[0].layers[0].pieces.clear(); }},
      {"copies from no layers", 4, "пустого списка",
       [](Track_content& c, Generator_settings&) {
         c.parallax[0].layers.clear();
         c.parallax[0].CountLayers = 2;
       }},
      {"piece of no width", 4, "ширина куска",
       [](Track_content& c, Generator_settings&) { c.parallax[0].layers[0].pieces[0].size.x = -1; }},
  };
  for (const auto& tc : cases) {
    Track_content c = tiny();
    Generator_settings r = route({0, 300});
    tc.edit(c, r);
    Track_planner p(inputs(c, r));
    Track_plan plan;
    Generator_result res = p.plan(plan);
    EXPECT_EQ(res.error_id, tc.phase) << tc.name << ": " << res.reason;
    EXPECT_NE(res.reason.find(tc.reason), std::string::npos) << tc.name << ": " << res.reason;
    EXPECT_TRUE(plan.chunks.empty()) << tc.name << ": a failed plan hands nothing out";
  }
}
