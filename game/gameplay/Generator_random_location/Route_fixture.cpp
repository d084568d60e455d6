/*
 * Makes a route record in one walk along `path`, adding a station for each valid index. The last
 * accepted station is remembered, and both the leg length and the region change are measured
 * against it.
 */
#include "game/gameplay/Generator_random_location/Route_fixture.h"

#include <cmath>

namespace rh {

namespace {

constexpr float kDistanceStantion = 500;  // map units to track units
constexpr float kTutorialShare = 0.01f;

Gen_set_region_container section(const Region_data_sm& r, int num) {
  Gen_set_region_container c;
  c.id_stantion_switch_region = num;
  c.name_region = r.NameRegion;
  c.type = r.type;
  c.Tempereture = r.temereature;
  c.max_height = r.max_height;
  c.WeatherSettings = r.WeatherSettings;
  c.Barrier_percents = r.Barrier_percents;
  return c;
}

}  // namespace

Generator_settings make_route_settings(const std::vector<Stantion_data_sm>& stations,
                                       const std::vector<Region_data_sm>& regions, const std::vector<int>& path,
                                       bool tutorial) {
  Generator_settings g;
  auto region_of = [&](const Stantion_data_sm& s) -> const Region_data_sm* {
    return s.region >= 0 && size_t(s.region) < regions.size() ? &regions[size_t(s.region)] : nullptr;
  };
  const Stantion_data_sm* prev_station = nullptr;
  for (size_t i = 0; i < path.size(); ++i) {
    // A bad index is skipped without leaving a gap, because num counts the stations kept and not
    // the places in `path`.
    if (path[i] < 0 || size_t(path[i]) >= stations.size()) continue;
    const Stantion_data_sm& st = stations[size_t(path[i])];
    Stantion_data d;
    d.name = st.name;
    d.description = st.description;
    d.FabricName = st.FabricName;
    d.id = st.id;
    d.id_data = st.id_data;
    d.num = int(g.Stantions.size());
    d.type = st.type;
    if (prev_station) {
      const Stantion_data_sm& prev = *prev_station;
      eng::Vec2 delta = st.map_position - prev.map_position;
      // Map points 3 apart in x and 4 in y are 5 apart, which gives 2500, or 25 in the tutorial.
      d.dist = std::sqrt(delta.x * delta.x + delta.y * delta.y) * kDistanceStantion;
      if (tutorial) d.dist *= kTutorialShare;
      const Region_data_sm* a = region_of(prev);
      const Region_data_sm* b = region_of(st);
      // Types are compared, not region indices, so passing between two regions of one type adds no
      // section. The section carries the number of the station before the change.
      if (a && b && a->type != b->type) g.Region_Containers.push_back(section(*b, d.num - 1));
    } else if (const Region_data_sm* r = region_of(st)) {
      g.Region_Containers.push_back(section(*r, 0));
    }
    g.Stantions.push_back(d);
    prev_station = &st;
  }
  if (!g.Stantions.empty()) g.Finish_stantion_id = g.Stantions.back().id;
  return g;
}

}  // namespace rh
