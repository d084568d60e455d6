/*
 * Keeps the map scene's values in one shared object and checks the map's content. load reads the
 * file into a temporary and installs it only when reading succeeded; get hands out the shared
 * object. check_map_content works apart from that object: it reads the file again, tests the
 * result against the content pack and the picture files, and appends what it finds to the caller's
 * list. It carries on after a broken rule, so one run can report many.
 */
#include "game/map/Map_scene_values.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <fmt/format.h>

namespace rh {

namespace {
// Built on first use, so get() has the defaults before any load. install assigns into this same
// object, so a reference taken earlier from get() shows the new values.
Map_scene_values& installed() {
  static Map_scene_values v;
  return v;
}
}  // namespace

const Map_scene_values& Map_scene_values::get() { return installed(); }
void Map_scene_values::install(const Map_scene_values& v) { installed() = v; }

bool Map_scene_values::load(const std::filesystem::path& root, std::vector<ContentProblem>& problems) {
  Map_scene_values v;
  if (!read_map_scene(root / "scenes" / "map.json", v, problems)) return false;
  install(v);
  return true;
}

std::string Map_scene_values::terrainTile(int row, int col) {
  return fmt::format("sprites/map/terrain/tile_{}_{}.svg", row, col);
}
std::string Map_scene_values::fogMask(int step) { return fmt::format("sprites/map/fog/fog_step_{}.svg", step); }
std::string Map_scene_values::regionOverlay(int region) { return fmt::format("sprites/map/regions/region_{}.svg", region); }

void check_map_content(const ContentPack& p, const std::filesystem::path& root, std::vector<ContentProblem>& out) {
  const std::string f = "scenes/map.json";
  Map_scene_values v;
  // The reader has already put its problems into out; testing a scene that was not read would add
  // misleading ones.
  if (!read_map_scene(root / "scenes" / "map.json", v, out)) return;
  auto bad = [&](const std::string& field, const std::string& msg) { out.push_back({f, field, msg}); };
  auto range = [&](const std::string& field, double x, double lo, double hi) {
    // NaN would pass both comparisons, so finiteness is tested on its own. The limits themselves
    // are allowed.
    if (!std::isfinite(x) || x < lo || x > hi) bad(field, fmt::format("{} is outside {}..{}", x, lo, hi));
  };
  const size_t n = p.Stantions.size();
  range("k_distance_stantion", v.k_distance_stantion, 1, 10000);
  range("multiple_distance_stantion_without_cargo", v.multiple_distance_stantion_without_cargo, 0.01, 1);
  range("maxJumpStart", v.maxJumpStart, 0, 10);
  range("maxJumpEnd", v.maxJumpEnd, 1, 10);
  range("FireMissionMultiple", v.FireMissionMultiple, 1, 5);
  range("FastTravelCost", v.FastTravelCost, 0, 1000000);
  range("Mouse_scroll_sensitive", v.Mouse_scroll_sensitive, 0.01, 10);
  range("MinMaxOrtographicSize.x", v.MinMaxOrtographicSize.x, 0.5, 100);
  // Written as a negation so that a NaN limit is reported too.
  if (!(v.MinMaxOrtographicSize.y > v.MinMaxOrtographicSize.x)) bad("MinMaxOrtographicSize", "y must be above x");
  range("start_size", v.start_size, v.MinMaxOrtographicSize.x, v.MinMaxOrtographicSize.y);
  range("pathRenderTexture.x", v.pathRenderTexture.x, 16, 4096);
  range("pathRenderTexture.y", v.pathRenderTexture.y, 16, 4096);
  range("tile_columns", v.tile_columns, 1, 8);
  range("tile_rows", v.tile_rows, 1, 8);

  // The fog's order opens every region once.
  std::vector<int32_t> order = v.fog_order;
  // Once sorted, a complete list reads 0, 1, 2 and so on. With three regions, {0, 2, 2} fails at
  // index 1, where it has 2. Sorting a copy leaves the first entry of fog_order in place for the
  // test below.
  std::sort(order.begin(), order.end());
  bool permutation = order.size() == p.Regions.size();
  for (size_t i = 0; permutation && i < order.size(); ++i) permutation = order[i] == int32_t(i);
  if (!permutation) bad("fog_order", fmt::format("must list every region (0..{}) once", int(p.Regions.size()) - 1));
  else if (!v.fog_order.empty() && v.fog_order.front() != 0) bad("fog_order[0]", "the first region of the fog must be region 0, open at the start");

  // The picture covers every station.
  const eng::Vec2 o = v.picture_origin, s = v.picture_size;
  for (size_t i = 0; i < n; ++i) {
    const eng::Vec2 q = p.Stantions[i].map_position;
    // Half a unit of margin on each side: origin -1.5, -7 and size 22, 23 allow x from -1 to 20
    // and y from -6.5 to 15.5.
    if (q.x < o.x + 0.5f || q.x > o.x + s.x - 0.5f || q.y < o.y + 0.5f || q.y > o.y + s.y - 0.5f)
      bad("picture_size", fmt::format("station {} at {},{} lies outside the map picture (or on its edge)", i, q.x, q.y));
  }

  // Roads: one per linked pair, joining linked stations (a road without its ends is no road).
  auto linked = [&](int a, int b) {
    // Links are one-way, so this looks in a's list alone. It indexes with a unchecked; the callers
    // rule out bad numbers first.
    const auto& l = p.Stantions[size_t(a)].stantion_connected;
    return std::find(l.begin(), l.end(), b) != l.end();
  };
  std::set<std::pair<int, int>> roads;
  for (size_t i = 0; i < v.roads.size(); ++i) {
    const Map_road& r = v.roads[i];
    const std::string at = fmt::format("roads[{}]", i);
    if (r.from < 0 || size_t(r.from) >= n || r.to < 0 || size_t(r.to) >= n || r.from == r.to) {
      bad(at, fmt::format("joins no two stations ({} → {})", r.from, r.to));
      // The checks below index the station table with these numbers, so a bad pair must not reach
      // them.
      continue;
    }
    if (!linked(r.from, r.to) && !linked(r.to, r.from)) bad(at, fmt::format("stations {} and {} are not linked", r.from, r.to));
    // The smaller number goes first, so 3 → 5 and 5 → 3 both give the key {3, 5} and the second
    // insert fails.
    if (!roads.insert({std::min(r.from, r.to), std::max(r.from, r.to)}).second) bad(at, "a second road for the same stations");
  }
  // The reverse test: a link needs a road, whichever way round the road was written. Link numbers
  // out of range are passed over here.
  for (size_t a = 0; a < n; ++a)
    for (int32_t b : p.Stantions[a].stantion_connected)
      if (b >= 0 && size_t(b) < n && !roads.count({std::min(int(a), b), std::max(int(a), b)}))
        bad("roads", fmt::format("the link {} → {} has no road on the map", a, b));

  // Tutorial missions run over the map.
  if (v.tutorial_missions.empty()) bad("tutorial_missions", "the tutorial needs a mission");
  for (size_t i = 0; i < v.tutorial_missions.size(); ++i) {
    const Mission_data_sm& m = v.tutorial_missions[i];
    const std::string at = fmt::format("tutorial_missions[{}]", i);
    if (m.start < 0 || size_t(m.start) >= n) bad(at + ".start", fmt::format("station {} does not exist", m.start));
    if (m.finish < 0 || size_t(m.finish) >= n) bad(at + ".finish", fmt::format("station {} does not exist", m.finish));
    if (m.employer < 0 || size_t(m.employer) >= p.Employers.size()) bad(at + ".employer", "no such employer");
    if (m.id_cargo < 0 || size_t(m.id_cargo) >= p.Cargos.size()) bad(at + ".id_cargo", "no such cargo");
    std::vector<int> ids;
    for (size_t k = 0; k < m.path.size(); ++k) {
      const std::string& ref = m.path[k].path;
      int id = -1;
      for (size_t j = 0; j < n; ++j)
        if (ref == "stations/" + p.Stantions[j].id) id = int(j);
      if (id < 0) bad(fmt::format("{}.path[{}]", at, k), "\"" + ref + "\" names no station (stations/<id>)");
      // A name that was not found goes in as -1, which keeps ids in step with m.path; the link
      // test skips pairs that hold it.
      ids.push_back(id);
    }
    if (ids.size() < 2) bad(at + ".path", "a route needs at least two stations");
    // Here the direction counts: the link must lead from the earlier station to the later one.
    for (size_t k = 1; k < ids.size(); ++k)
      if (ids[k - 1] >= 0 && ids[k] >= 0 && !linked(ids[k - 1], ids[k]))
        bad(fmt::format("{}.path[{}]", at, k), fmt::format("no link from station {} to {}", ids[k - 1], ids[k]));
    if (!ids.empty() && (ids.front() != m.start || ids.back() != m.finish)) bad(at + ".path", "must run from start to finish");
  }

  // Pictures.
  std::vector<std::string> sprites;
  for (int r = 0; r < v.tile_rows; ++r)
    for (int c = 0; c < v.tile_columns; ++c) sprites.push_back(Map_scene_values::terrainTile(r, c));
  // One mask for each step of the opening order, numbered by position and not by region.
  for (size_t i = 0; i < v.fog_order.size(); ++i) sprites.push_back(Map_scene_values::fogMask(int(i)));
  for (size_t i = 0; i < p.Regions.size(); ++i) sprites.push_back(Map_scene_values::regionOverlay(int(i)));
  for (const char* k : {"crane", "manipulator", "liquid", "bulk", "non_craft"})
    sprites.push_back(fmt::format("sprites/map/stations/marker_{}.svg", k));
  for (const char* s2 : {"info/normal", "info/commerce", "info/noncommerce", "markers/selector", "markers/cursor", "markers/lock"})
    sprites.push_back(fmt::format("sprites/map/{}.svg", s2));
  for (const std::string& sp : sprites) {
    std::error_code ec;
    // With the error code overload, a failed lookup counts as a missing file and does not throw.
    if (!std::filesystem::is_regular_file(root / sp, ec)) out.push_back({sp, "", "missing (named by the map)"});
  }
}

}  // namespace rh
