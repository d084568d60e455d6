// Random routes over the pack's links, planned with the shipped track content: every plan is
// connected, drivable, of the asked length, with its stations where the route says, and zones
// that rise along x without overlapping.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "track_fixture.h"

using namespace rh;
using namespace track_test;

namespace {

struct Walk {
  Generator_settings route;
  bool tutorial = false;
};

// Each next station is drawn from the links of the last one, so neighbours in the path are
// connected. Two to six stations are asked for, but a station without links ends the walk early
// and may leave just one; the caller skips such routes. Adding or reordering a draw from g changes
// the later walks.
Walk random_walk(std::mt19937& g) {
  const auto& st = pack().Stantions;
  std::vector<int> path = {int(g() % st.size())};
  int stops = 2 + int(g() % 5);
  while (int(path.size()) < stops) {
    const auto& links = st[size_t(path.back())].stantion_connected;
    if (links.empty()) break;
    int next = links[g() % links.size()];
    // Turning straight back is drawn again: after 4, 10 with links {4, 12} a 4 is dropped until 12
    // comes. A single link is accepted even if it leads back, as redrawing could give nothing
    // else.
    if (path.size() >= 2 && next == path[path.size() - 2] && links.size() > 1) continue;
    path.push_back(next);
  }
  Walk w;
  w.tutorial = g() % 5 == 0;
  w.route = make_route_settings(st, pack().Regions, path, w.tutorial);
  // A cut route: the passed stations are gone, the rest keep their num, the sections stay.
  if (w.route.Stantions.size() > 2 && g() % 4 == 0) w.route.Stantions.erase(w.route.Stantions.begin());
  return w;
}

float max_width(const Track_content& c) {
  float w = 0;
  for (const auto& s : c.Regions_bloks)
    for (const auto& ch : s.chunks) w = std::max(w, ch.width);
  return w;
}

// A failed ASSERT leaves only this function, so the caller goes on with its next statement. T
// resolves the indices of a placed chunk against shipped(), so the plan must have been made from
// that same content.
void check_plan(const Track_plan& plan, const Walk& w, const std::string& at) {
  const Track_content& c = shipped();
  const Track_numbers& n = c.numbers;
  auto T = [&](const Placed_chunk& p) -> const Chunk_sprite& {
    return c.Regions_bloks[size_t(p.region_set)].chunks[size_t(p.template_index)];
  };
  ASSERT_FALSE(plan.chunks.empty()) << at;
  // Connected and drivable.
  for (size_t i = 1; i < plan.chunks.size(); ++i) {
    const Placed_chunk& a = plan.chunks[i - 1];
    const Placed_chunk& b = plan.chunks[i];
    // Road points are relative to their chunk. A chunk at x 10 whose road ends at local x 5 ends
    // at 15, so the next one, if its road begins at local x 0, must stand at 15.
    eng::Vec2 end = a.position + T(a).road.back();
    eng::Vec2 start = b.position + T(b).road.front();
    ASSERT_LT(std::hypot(end.x - start.x, end.y - start.y), 0.01f) << at << " seam " << i;
    ASSERT_GT(b.position.x, a.position.x) << at << " chunk " << i;
    const auto& road = T(b).road;
    for (size_t k = 1; k < road.size(); ++k) {
      // The rise is taken without sign, so climbs and descents share the limit: 1 over 5 is about
      // 11.3 degrees and passes, 1 over 4 is about 14 and fails. The run keeps its sign, so a road
      // doubling back gives over 90.
      float slope = std::atan2(std::fabs(road[k].y - road[k - 1].y), road[k].x - road[k - 1].x) * eng::kRad2Deg;
      ASSERT_LE(slope, 12.0f) << at << " chunk " << i;
    }
  }
  // Buffer stop to buffer stop.
  int first_stop = -1, last_stop = -1;
  for (const auto& o : plan.objects)
    if (o.kind == Placed_kind::Stopor) (first_stop < 0 ? first_stop : last_stop) = o.chunk;
  EXPECT_EQ(first_stop, 0) << at;
  EXPECT_EQ(last_stop, int(plan.chunks.size()) - 1) << at;
  // The asked length: at least the leg, longer by at most one obstacle, one flat and a tunnel.
  float wmax = max_width(c);
  float hill = 2 * wmax + n.MinMax_flat.y + 2 * wmax;
  float bridge = 2 * wmax + n.max_bridge_dist.y * wmax;
  float tunnel = 2 * (100 + wmax) + 2 * wmax + n.max_tonnel_dist.y * wmax;
  // The bounds use the widest chunk of all regions. For example, with wmax 10, a longest flat of
  // 50, and bridge and tunnel maxima of 3 and 4, hill is 90, bridge 50, the two flats 120 and
  // tunnel 280, giving 541 with the final 1.
  float slack = hill + bridge + (n.MinMax_flat.y + wmax) * 2 + tunnel + 1;
  ASSERT_EQ(plan.legs.size() + 1, w.route.Stantions.size()) << at;
  for (size_t k = 0; k < plan.legs.size(); ++k) {
    // Leg k runs from station k to k + 1, and its asked length is the dist of the station it leads
    // to. A negative dist counts as zero.
    float d = std::max(0.0f, w.route.Stantions[k + 1].dist);
    float got = plan.legs[k].y - plan.legs[k].x;
    EXPECT_GE(got, d - 1e-3f) << at << " leg " << k;
    EXPECT_LE(got, d + slack) << at << " leg " << k;
  }
  // Stations in route order, of their kind, on a flat after at least frontStantionDist.
  ASSERT_EQ(plan.station_objects.size(), w.route.Stantions.size()) << at;
  float prev_x = -1e30f;
  for (size_t s = 0; s < plan.station_objects.size(); ++s) {
    const Placed_object& o = plan.objects[size_t(plan.station_objects[s])];
    EXPECT_EQ(o.station, int(s));
    EXPECT_GT(o.position.x, prev_x) << at;
    prev_x = o.position.x;
    Stantion_type t = pack().Stantions[size_t(w.route.Stantions[s].id_data)].type;
    // Props are compared by address, so the planner must point into the shipped() content itself;
    // a copy would fail here even with equal values. Types without a branch expect the non-craft
    // prop.
    const Track_prop* want = t == Stantion_type::crane         ? &c.props.Stantion_crane_template
                             : t == Stantion_type::liquid      ? &c.props.Stantion_liquid_template
                             : t == Stantion_type::manipulator ? &c.props.Stantion_manipulator_template
                                                               : &c.props.Stantion_non_craft_template;
    EXPECT_EQ(o.prop, want) << at << " station " << s;
    if (s == 0) continue;
    // Walk back from the chunk under the station over flats.
    size_t under = 0;
    while (under + 1 < plan.chunks.size() && plan.chunks[under + 1].position.x <= o.position.x + 1e-3f) ++under;
    // The sum takes whole widths, including the chunk under the station. With i-- > 0 the unsigned
    // index still visits chunk 0 and then stops without wrapping.
    float flat = 0;
    for (size_t i = under + 1; i-- > 0;) {
      if (T(plan.chunks[i]).ascentAngle != 0 || !T(plan.chunks[i]).plain()) break;
      flat += T(plan.chunks[i]).width;
    }
    EXPECT_GE(flat, n.frontStantionDist - 1e-3f) << at << " station " << s;
  }
  // Zones rise along x and do not overlap.
  for (size_t i = 0; i < plan.speed_Zones.size(); ++i) {
    const speed_zone& z = plan.speed_Zones[i];
    EXPECT_LE(z.start, z.end) << at << " zone " << i;
    EXPECT_GE(z.speed, 0) << at << " zone " << i;
    if (i > 0) {
      EXPECT_LE(plan.speed_Zones[i - 1].end, z.start + 1e-3f) << at << " zone " << i;
    }
  }
}

}  // namespace

TEST(TrackProperty, ManyRandomRoutesGiveSoundPlansOrNamedFailures) {
  eng::log::set_min_level(eng::LogLevel::warning);
  std::mt19937 g(20261227);
  std::set<int> regions_seen;
  int plans = 0;
  for (int walk = 0; walk < 300; ++walk) {
    Walk w = random_walk(g);
    if (w.route.Stantions.size() < 2) continue;
    uint32_t seed = g();
    // Seeding right before planning makes the printed walk and seed enough to repeat a failing
    // plan.
    eng::random().seed(seed);
    Track_planner p(inputs(shipped(), w.route, w.tutorial));
    Track_plan plan;
    Generator_result r = p.plan(plan);
    std::string at = "walk " + std::to_string(walk) + " seed " + std::to_string(seed);
    ASSERT_TRUE(r.ok()) << at << ": phase " << r.error_id << ": " << r.reason;
    check_plan(plan, w, at);
    for (const auto& ch : plan.chunks) regions_seen.insert(ch.region_set);
    ++plans;
    // The same seed gives the same plan.
    if (walk % 25 == 0) {
      eng::random().seed(seed);
      Track_planner again(inputs(shipped(), w.route, w.tutorial));
      Track_plan second;
      ASSERT_TRUE(again.plan(second).ok());
      ASSERT_EQ(second.chunks.size(), plan.chunks.size()) << at;
      for (size_t i = 0; i < plan.chunks.size(); ++i)
        ASSERT_EQ(second.chunks[i].position, plan.chunks[i].position) << at;
    }
  }
  // Walks stuck at one station are skipped, so this count guards against a run that passes with
  // few plans checked.
  EXPECT_GT(plans, 200);
  EXPECT_EQ(regions_seen.size(), 8u) << "every region's set was laid";
  eng::log::set_min_level(eng::LogLevel::info);
}

TEST(TrackProperty, ABrokenSetGivesAFailureNeverAPlanWithHoles) {
  Track_content broken = shipped();
  auto& chunks = broken.Regions_bloks[0].chunks;
  // Only the copy loses its plain flat chunks. The planner must then report phase 3 and hand back
  // no chunks, not the part laid so far.
  std::erase_if(chunks, [](const Chunk_sprite& c) { return c.plain() && c.ascentAngle == 0; });
  Generator_settings r = make_route_settings(pack().Stantions, pack().Regions, {4, 10, 12}, false);
  Track_planner p(inputs(broken, r));
  Track_plan plan;
  Generator_result res = p.plan(plan);
  EXPECT_EQ(res.error_id, 3);
  EXPECT_TRUE(plan.chunks.empty());
}

TEST(TrackProperty, PlaceholderRouteHasItsLegsAndTheForestSteppeChange) {
  Generator_settings r = make_route_settings(pack().Stantions, pack().Regions, {4, 10, 12, 13}, false);
  ASSERT_EQ(r.Stantions.size(), 4u);
  EXPECT_NEAR(r.Stantions[1].dist, 1630, 40);
  EXPECT_NEAR(r.Stantions[2].dist, 1050, 40);
  EXPECT_NEAR(r.Stantions[3].dist, 1070, 40);
  ASSERT_EQ(r.Region_Containers.size(), 2u);
  EXPECT_EQ(r.Region_Containers[0].type, Region_type::Forest);
  EXPECT_EQ(r.Region_Containers[1].type, Region_type::Steppe);
  // Index 0 puts the change into the leg after the first station, which is why the switch is
  // expected before station_positions[1] below.
  EXPECT_EQ(r.Region_Containers[1].id_stantion_switch_region, 0);
  Track_plan plan;
  Track_planner p(inputs(shipped(), r));
  ASSERT_TRUE(p.plan(plan).ok());
  // The Forest -> Steppe tunnel lies in the first leg, its switch block leading into the steppe.
  int switches = 0;
  for (const auto& ch : plan.chunks)
    if (ch.next_region == 1 && ch.switcher_active) {
      ++switches;
      EXPECT_LT(ch.position.x, plan.station_positions[1]);
    }
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(plan.chunks.back().region_set, int(Region_type::Steppe));
}
