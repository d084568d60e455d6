// The rules the content pack must keep, and the designers' summaries.
#include "game/content/ContentCheck.h"
#include "game/Tutorial/Tutorial_table.h"
#include "game/Sound/Train_sound_settings.h"

#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Gameplay_stations.h"
#include "game/gameplay/Wather/Weather_check.h"
#include "game/scenes/Gameplay_result.h"
#include "game/menu/Garage_settings.h"
#include "game/map/Map_scene_values.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <sstream>
#include <fmt/format.h>
#include <map>
#include <set>

#include "engine/core/outside_file.h"
#include "engine/core/saved_text.h"
#include "engine/localization/localization.h"
#include "game/content/SvgCheck.h"
#include "game/gameplay/Generator_random_location/Track_content.h"
#include "game/gameplay/Train/Train_layout.h"

namespace rh {

namespace {

namespace fs = std::filesystem;

// Which cargo kinds a station's loading equipment handles.
bool station_loads(Stantion_type station, cagro_type cargo) {
  // A number outside the enum matches no case and reaches the final false, so such a station gets
  // a problem for each valid cargo it exports as well as for its type. A non_craft station can
  // load nothing, so it may only import.
  switch (station) {
    case Stantion_type::crane:
      return cargo == cagro_type::manipulator_door;
    case Stantion_type::manipulator:
      return cargo == cagro_type::manipulator;
    case Stantion_type::liquid:
      return cargo == cagro_type::liquid;
    case Stantion_type::bulk:
      return cargo == cagro_type::bulk || cargo == cagro_type::bulk_small;
    case Stantion_type::non_craft:
      return false;
  }
  return false;
}

// Gives the position part of a field name: idx(2) is "[2]", so a problem reads "[2].weight".
std::string idx(size_t i) { return "[" + std::to_string(i) + "]"; }

// Walks the whole pack and gathers problems in `out` instead of stopping at the first, so one run
// lists them together. The pack and the texts are held by reference and must outlive it. Since a
// failed check does not end the walk, later checks guard their own indexes against values that
// were already reported.
struct Checker {
  const ContentPack& p;
  const eng::Localization& texts;
  fs::path root;
  std::vector<ContentProblem> out;

  void bad(const std::string& file, const std::string& field, const std::string& message) {
    out.push_back({file, field, message});
  }

  void range(const std::string& file, const std::string& field, double v, double lo, double hi) {
    // Both ends are allowed, so a range of 0..0 accepts exactly 0. NaN compares false with
    // everything and would slip through the two comparisons, hence the isfinite test.
    if (!std::isfinite(v) || v < lo || v > hi) bad(file, field, fmt::format("{} is outside {}..{}", v, lo, hi));
  }
  void positive(const std::string& file, const std::string& field, double v) {
    if (!std::isfinite(v) || v <= 0) bad(file, field, fmt::format("{} must be above 0", v));
  }
  // Valid ids run from 0 to size - 1, so with an empty list every id is a problem. -1 is not taken
  // as "none" here; a caller that allows it must test for it first.
  template <class List>
  void id_in(const std::string& file, const std::string& field, int64_t id, const List& list, const char* what) {
    if (id < 0 || size_t(id) >= list.size())
      bad(file, field, fmt::format("{} {} does not exist (there are {})", what, id, list.size()));
  }
  void asset(const std::string& file, const std::string& field, const eng::AssetRef& ref, bool required) {
    // An empty path is a problem only for a required asset. After the first problem the function
    // returns, because the later tests need a usable path.
    if (ref.path.empty()) {
      if (required) bad(file, field, "no asset path");
      return;
    }
    fs::path rel(ref.path);
    // Any ".." in the text is refused, even inside a file name such as "a..b.png"; that is
    // stricter than resolving the path, but needs no file access.
    if (rel.is_absolute() || ref.path.find("..") != std::string::npos) {
      bad(file, field, "asset path \"" + ref.path + "\" must stay inside the content folder");
      return;
    }
    // With the error_code form, a failing lookup gives false and is reported as a missing file
    // instead of throwing and ending the whole check.
    std::error_code ec;
    if (!fs::is_regular_file(root / rel, ec)) {
      bad(file, field, "sprite file \"" + ref.path + "\" is missing");
      return;
    }
    // A template can be a picture or a JSON layout; only the layout has contents to check further.
    if (rel.extension() == ".json") layout(file, field, ref.path);
  }
  // A template's layout file (sprites/trains/*.json, sprites/cars/*.json): read strictly and
  // checked by its own rules (game/gameplay/Train/Train_layout.h).
  void layout(const std::string& /*file*/, const std::string& /*field*/, const std::string& path) {
    check_template_layout(root, path, out);
  }
  void color(const std::string& file, const std::string& field, const eng::Color& c) {
    // Returns at the first bad channel, so a colour gives at most one problem.
    for (float v : {c.r, c.g, c.b, c.a})
      if (!std::isfinite(v) || v < 0 || v > 1) {
        bad(file, field, "colour channels must be within 0..1");
        return;
      }
  }

  void run() {
    // The sections do not depend on each other's results; their order only sets the order of the
    // problems in the list.
    cargos();
    cars();
    employers();
    regions();
    stations();
    trains();
    table();
    crew();
    perks();
    player();
    routes();
    terms();
    check_map_content(p, root, out);
  }

  // ---- cargo and cars ----
  void cargos() {
    const std::string f = "content/cargos.json";
    if (p.Cargos.size() < 2) bad(f, "", "the game needs cargo to carry");
    for (size_t i = 0; i < p.Cargos.size(); ++i) {
      const auto& c = p.Cargos[i];
      std::string at = idx(i);
      // Other tables name a cargo by its position in this list, so an id that differs from the
      // position would point at two different entries. The other tables keep the same rule.
      if (c.id != int(i)) bad(f, at + ".id", fmt::format("id {} must equal the position {}", c.id, i));
      range(f, at + ".type", int(c.type), 0, 4);
      // A piece heavier than a car's load never fits: missions would carry nothing.
      if (!(c.weight > 0) || c.weight > p.Table.MaxWeightCargoInOneCar)
        bad(f, at + ".weight",
            fmt::format("{} must be above 0 and at most one car's load ({})", c.weight, p.Table.MaxWeightCargoInOneCar));
      range(f, at + ".k_silver", c.k_silver, 0, 10);
      range(f, at + ".k_gold", c.k_gold, 0, 10);
      range(f, at + ".k_reputation", c.k_reputation, 0, 10);
      // k_gold may be 0, unlike the other two. The negated comparisons also catch NaN.
      if (!(c.k_silver > 0) || !(c.k_reputation > 0)) bad(f, at, "pays nothing: k_silver and k_reputation must be above 0");
      range(f, at + ".timeToNormalLoad", c.timeToNormalLoad, 10, 600);
      asset(f, at + ".icon", c.icon, true);
      asset(f, at + ".iconTemplate", c.iconTemplate, false);
      asset(f, at + ".pieceTemplate", c.pieceTemplate, true);
      asset(f, at + ".pieceTemplate_without_physics", c.pieceTemplate_without_physics, true);
      // Compares the kind, not an id: one car of the right kind serves every cargo of that kind.
      bool car = std::any_of(p.TrainCars.begin(), p.TrainCars.end(), [&](auto& t) { return t.type == c.type; });
      if (!car) bad(f, at + ".type", "no car carries this kind of cargo");
      // Both directions are needed, though not from one station: a cargo that is sent by three
      // stations and taken by none is still reported.
      bool exported = false, imported = false;
      for (const auto& s : p.Stantions) {
        exported = exported || s.isExportCargo(int(i));
        imported = imported || s.isImportCargo(int(i));
      }
      if (!exported || !imported) bad(f, at, "no station sends it or none takes it: it is never carried");
    }
  }

  void cars() {
    const std::string f = "content/train_cars.json";
    for (size_t i = 0; i < p.TrainCars.size(); ++i) {
      const auto& c = p.TrainCars[i];
      std::string at = idx(i);
      if (c.id != int(i)) bad(f, at + ".id", fmt::format("id {} must equal the position {}", c.id, i));
      range(f, at + ".type", int(c.type), 0, 4);
      asset(f, at + ".carTemplate", c.carTemplate, true);
    }
    // Each kind from 0 to 4 needs a car, even one that no cargo in the pack uses at present.
    for (int t = 0; t <= 4; ++t)
      if (std::none_of(p.TrainCars.begin(), p.TrainCars.end(), [&](auto& c) { return int(c.type) == t; }))
        bad(f, "", fmt::format("no car of cargo kind {}", t));
  }

  // ---- employers ----
  void employers() {
    const std::string f = "content/employers.json";
    if (p.Employers.empty()) bad(f, "", "no employers");
    for (size_t i = 0; i < p.Employers.size(); ++i) {
      const auto& e = p.Employers[i];
      std::string at = idx(i);
      if (e.id != int(i)) bad(f, at + ".id", fmt::format("id {} must equal the position {}", e.id, i));
      for (size_t k = 0; k < e.cargos.size(); ++k) id_in(f, at + ".cargos" + idx(k), e.cargos[k], p.Cargos, "cargo");
      // The pack describes the start of a new game, so earned values such as reputation and
      // progress must be exactly 0.
      range(f, at + ".reputation", e.reputation, 0, 0);
      asset(f, at + ".icon", e.icon, false);
      // The board shows up to six missions and never two of one kind with the same text.
      struct Set {
        const char* name;
        // Refers to the employer's own list, so nothing is copied; the array lives only within
        // this turn of the loop.
        const std::vector<std::string>& texts;
        size_t min;
      } sets[] = {{"commerce_inRegion_texts", e.commerce_inRegion_texts, 6},
                  {"NonCommerce_inRegion_texts", e.NonCommerce_inRegion_texts, 6},
                  {"commerce_OutRegion_texts", e.commerce_OutRegion_texts, 6},
                  {"NonCommerce_OutRegion_texts", e.NonCommerce_OutRegion_texts, 6},
                  {"addMission_texts", e.addMission_texts, 2}};
      for (const auto& s : sets) {
        // Comparing the two sizes finds repeats: seven texts with one repeated give six distinct
        // ones, which meets a minimum of 6 but is still reported because 6 differs from 7.
        std::set<std::string> distinct(s.texts.begin(), s.texts.end());
        if (distinct.size() < s.min || distinct.size() != s.texts.size())
          bad(f, at + "." + s.name, fmt::format("needs at least {} distinct texts (has {} of {})", s.min, distinct.size(),
                                                s.texts.size()));
        for (size_t k = 0; k < s.texts.size(); ++k)
          if (s.texts[k].empty()) bad(f, at + "." + s.name + idx(k), "empty text");
      }
    }
  }

  // ---- regions ----
  void regions() {
    const std::string f = "content/regions.json";
    std::set<int> types;
    for (size_t i = 0; i < p.Regions.size(); ++i) {
      const auto& r = p.Regions[i];
      std::string at = idx(i);
      if (r.id != int(i)) bad(f, at + ".id", fmt::format("id {} must equal the position {}", r.id, i));
      range(f, at + ".type", int(r.type), 0, 7);
      // insert reports false in `second` when the kind is already in the set, so the later region
      // of the pair gets the problem.
      if (!types.insert(int(r.type)).second) bad(f, at + ".type", "two regions of the same kind");
      range(f, at + ".temereature", r.temereature, -40, 55);
      // -1 is let through unchecked; any other height must lie in the range.
      if (r.max_height != -1) range(f, at + ".max_height", r.max_height, 1, 200);
      range(f, at + ".progress", r.progress, 0, 0);
      if (r.isOpenNextRegion) bad(f, at + ".isOpenNextRegion", "a new game has opened nothing yet");
      // Tests both directions at once: region 0 marked closed is a problem, and so is region 3
      // marked open.
      if (r.isActive != (i == 0)) bad(f, at + ".isActive", "region 0 is open at the start and every other is closed");
      asset(f, at + ".icon", r.icon, false);
      // The percents act as weights, so they need not add up to 100: 50, 100 and 30 are fine. Only
      // a total of 0 is refused, since nothing could then be picked.
      double obstacles = 0;
      for (size_t k = 0; k < r.Barrier_percents.size(); ++k) {
        const auto& b = r.Barrier_percents[k];
        std::string bt = at + ".Barrier_percents" + idx(k);
        int t = int(b.type);
        if (t < int(BarrierType::UpHill) || t > int(BarrierType::Flat))
          bad(f, bt + ".type", "only UpHill (0), DownHill (1), Bridge (2) and Flat (3) place anything");
        range(f, bt + ".percent", b.percent, 0, 100);
        obstacles += b.percent;
      }
      if (!(obstacles > 0)) bad(f, at + ".Barrier_percents", "no obstacle has any weight");
      double weather = 0;
      // An empty list is reported here, and the total weight test after the loop leaves it out, so
      // the same cause does not appear twice.
      if (r.WeatherSettings.empty()) bad(f, at + ".WeatherSettings", "a region needs at least one weather");
      for (size_t k = 0; k < r.WeatherSettings.size(); ++k) {
        const auto& w = r.WeatherSettings[k];
        std::string wt = at + ".WeatherSettings" + idx(k);
        range(f, wt + ".type", int(w.type), 0, 3);
        range(f, wt + ".percent", w.percent, 0, 100);
        weather += w.percent;
        // Written with negations so that NaN in either end fails. Equal ends are allowed and give
        // a fixed time: x = y = 30 passes, x = 40 with y = 30 does not.
        if (!(w.MinMaxTimeActive.x > 0) || !(w.MinMaxTimeActive.x <= w.MinMaxTimeActive.y) || w.MinMaxTimeActive.y > 600)
          bad(f, wt + ".MinMaxTimeActive", "needs 0 < x <= y <= 600 seconds");
        if (!(w.MinMaxPower.x >= 0) || !(w.MinMaxPower.x <= w.MinMaxPower.y) || w.MinMaxPower.y > 1)
          bad(f, wt + ".MinMaxPower", "needs 0 <= x <= y <= 1");
        // Weather friction is added to the wheels' friction, which must stay above 0.
        range(f, wt + ".Friction", w.Friction, -0.4, 0.4);
      }
      if (!r.WeatherSettings.empty() && !(weather > 0)) bad(f, at + ".WeatherSettings", "no weather has any weight");
    }
    for (const auto& o : region_opening_order()) {
      // Taking the larger of the two covers both with one test. The order names region 6, so a
      // pack needs at least seven regions; with six, positions 0 to 5, each pair that names region
      // 6 is reported.
      if (size_t(std::max(o.region, o.after)) >= p.Regions.size())
        bad(f, "", fmt::format("the opening order needs region {} after region {}", o.region, o.after));
    }
    if (p.Regions.empty()) bad(f, "", "no regions");
  }

  // ---- stations ----
  void stations() {
    const std::string f = "content/stantions.json";
    std::map<std::string, size_t> ids;
    for (size_t i = 0; i < p.Stantions.size(); ++i) {
      const auto& s = p.Stantions[i];
      std::string at = idx(i);
      if (s.id_data != int(i)) bad(f, at + ".id_data", fmt::format("id_data {} must equal the position {}", s.id_data, i));
      if (s.id.empty()) bad(f, at + ".id", "empty station key");
      // emplace leaves an existing key alone, so `it` still leads to the first station with this
      // key and the message can name it.
      auto [it, fresh] = ids.emplace(s.id, i);
      if (!fresh) bad(f, at + ".id", fmt::format("key \"{}\" is also station {}", s.id, it->second));
      range(f, at + ".type", int(s.type), 0, 4);
      id_in(f, at + ".region", s.region, p.Regions, "region");
      id_in(f, at + ".employer", s.employer, p.Employers, "employer");
      range(f, at + ".progress", s.progress, 0, 0);
      asset(f, at + ".iconBuildBroken", s.iconBuildBroken, false);
      asset(f, at + ".iconBuildNormal", s.iconBuildNormal, false);
      // Serves both lists. Existence and repeats are checked for each; the equipment and employer
      // rules apply to exports only, because they concern what the station hands out.
      auto cargo_list = [&](const std::vector<int32_t>& list, const char* name, bool exports) {
        std::set<int32_t> seen;
        for (size_t k = 0; k < list.size(); ++k) {
          std::string ct = at + "." + name + idx(k);
          id_in(f, ct, list[k], p.Cargos, "cargo");
          if (!seen.insert(list[k]).second) bad(f, ct, "listed twice");
          // Besides leaving imports, this skips ids that id_in has just reported, which would
          // otherwise index past the end of Cargos below.
          if (!exports || list[k] < 0 || size_t(list[k]) >= p.Cargos.size()) continue;
          const auto& c = p.Cargos[size_t(list[k])];
          if (!station_loads(s.type, c.type))
            bad(f, ct, fmt::format("a station of type {} cannot load cargo kind {}", int(s.type), int(c.type)));
          // A wrong employer number has its own problem above, so the employer rule is simply
          // skipped for it.
          if (s.employer >= 0 && size_t(s.employer) < p.Employers.size()) {
            const auto& cargos = p.Employers[size_t(s.employer)].cargos;
            if (std::find(cargos.begin(), cargos.end(), list[k]) == cargos.end())
              bad(f, ct, fmt::format("not among the cargo of employer {}", s.employer));
          }
        }
      };
      cargo_list(s.id_cargo_import, "id_cargo_import", false);
      cargo_list(s.id_cargo_export, "id_cargo_export", true);
      if (s.id_cargo_import.empty() && s.id_cargo_export.empty()) bad(f, at, "neither sends nor takes any cargo");
      if (!std::isfinite(s.map_position.x) || !std::isfinite(s.map_position.y))
        bad(f, at + ".map_position", "not a position");
      std::set<int32_t> links;
      for (size_t k = 0; k < s.stantion_connected.size(); ++k) {
        std::string lt = at + ".stantion_connected" + idx(k);
        int32_t to = s.stantion_connected[k];
        // Roads are one-way entries, so a link from 2 to 5 says nothing about a way back. routes()
        // checks that later for the whole map.
        id_in(f, lt, to, p.Stantions, "station");
        if (to == int(i)) bad(f, lt, "a road to itself");
        if (!links.insert(to).second) bad(f, lt, "listed twice");
        if (to >= 0 && size_t(to) < p.Stantions.size()) {
          const auto& o = p.Stantions[size_t(to)];
          // Measured in map units. A NaN position makes the distance NaN, and the negated test
          // catches that too. A road to itself has distance 0, so it is reported here as well as
          // above.
          float d = (o.map_position - s.map_position).length();
          if (!(d > 0.2f)) bad(f, lt, "the two stations stand on the same spot: the leg would have no length");
        }
      }
      // Only outgoing roads count here; a station that others lead to but that leads nowhere is a
      // dead end.
      if (s.stantion_connected.empty()) bad(f, at + ".stantion_connected", "no road leaves this station");
    }
    if (p.Stantions.empty()) bad(f, "", "no stations");
  }

  // Stations reachable from `from` over roads into stations of the open regions.
  std::vector<bool> reach(size_t from, const std::set<int>& open, bool backwards) const {
    // Builds neighbour lists and searches outward from `from`, breadth first. With `backwards`
    // each road is turned round, so the result is the stations that can get to `from`. With a
    // single road from 0 to 5, the forward search from 0 finds 5 and the backward one does not.
    size_t n = p.Stantions.size();
    std::vector<std::vector<size_t>> adj(n);
    for (size_t i = 0; i < n; ++i)
      for (int32_t to : p.Stantions[i].stantion_connected) {
        // stations() reports broken links; here they are left out so that they cannot index
        // outside the lists.
        if (to < 0 || size_t(to) >= n) continue;
        if (backwards)
          adj[size_t(to)].push_back(i);
        else
          adj[i].push_back(size_t(to));
      }
    std::vector<bool> seen(n, false);
    std::deque<size_t> q{from};
    // The start is marked without looking at its region, so a result exists even when routes() has
    // reported it as lying outside region 0.
    seen[from] = true;
    while (!q.empty()) {
      size_t at = q.front();
      q.pop_front();
      // Marking a station when it is queued, not when it is taken out, puts it in the queue at
      // most once, so the search ends on maps with loops. A closed region blocks passing through
      // as well as arriving.
      for (size_t to : adj[at])
        if (!seen[to] && open.count(p.Stantions[to].region)) {
          seen[to] = true;
          q.push_back(to);
        }
    }
    return seen;
  }

  // Once a region opens, every open station can be reached from the first station and the
  // first station from it (no dead ends over one-way roads), through open regions only. The
  // regions outside the opening order must be connected once every region is open.
  void routes() {
    const std::string f = "content/stantions.json";
    // The searches start at station 0, so it must exist; empty tables have their own problems
    // elsewhere.
    if (p.Stantions.empty() || p.Regions.empty()) return;
    if (p.Stantions[0].region != 0) bad(f, "[0].region", "the first station (where a new game starts) must be in region 0");
    // Each stage is the set of regions open at one moment. It starts at {0}; opening region 2
    // gives {0, 2}, and opening region 6 later gives {0, 2, 6}. A pair that opens region 0 changes
    // nothing and adds no stage.
    std::vector<std::set<int>> stages{{0}};
    for (const auto& o : region_opening_order()) {
      std::set<int> next = stages.back();
      next.insert(o.region);
      if (next != stages.back()) stages.push_back(next);
    }
    std::set<int> all;
    for (size_t i = 0; i < p.Regions.size(); ++i) all.insert(int(i));
    // The final stage opens every region in the pack, which brings in those the opening order does
    // not mention.
    stages.push_back(all);
    // A station that is cut off stays in the later stages too; remembering it gives one problem,
    // at the earliest stage where it fails.
    std::set<size_t> reported;
    for (const auto& open : stages) {
      // Two searches from station 0 replace one from every station: whatever can both reach it and
      // be reached from it can also reach every other such station by way of it.
      auto fwd = reach(0, open, false);
      auto back = reach(0, open, true);
      for (size_t i = 0; i < p.Stantions.size(); ++i) {
        if (!open.count(p.Stantions[i].region) || reported.count(i)) continue;
        if (!fwd[i] || !back[i]) {
          // When both directions fail, the message names only the way in, so the way back may turn
          // up as a new problem once the first is mended.
          reported.insert(i);
          bad(f, idx(i), fmt::format("\"{}\" cannot be {} the first station once region {} is open", p.Stantions[i].id,
                                     !fwd[i] ? "reached from" : "left back to", p.Stantions[i].region));
        }
      }
    }
    // Every region that opens offers a delivery: a station that sends what another one takes.
    for (const auto& open : stages) {
      // One matching pair is enough for a stage. The test is about cargo only, since the roads
      // between open stations were checked above.
      bool any = false;
      for (const auto& s : p.Stantions) {
        if (!open.count(s.region)) continue;
        // -1 is treated as no match between what one station sends and what the other takes. A
        // station is never paired with itself, because a delivery needs two.
        for (const auto& t : p.Stantions)
          if (&s != &t && open.count(t.region) && t.returnCargoTransfer(s.id_cargo_export) != -1) any = true;
      }
      if (!any) bad(f, "", "a stage of the map offers no delivery at all");
    }
    for (const auto& o : region_opening_order()) {
      // Opening a region depends on the progress of the one before it, which comes from that
      // region's stations.
      bool has = std::any_of(p.Stantions.begin(), p.Stantions.end(), [&](auto& s) { return s.region == o.after; });
      if (!has) bad(f, "", fmt::format("region {} has no stations, so region {} can never open", o.after, o.region));
    }
  }

  // ---- locomotives ----
  void trains() {
    const std::string f = "content/trains.json";
    std::set<int> sorting;
    bool owned_road = false;
    for (size_t i = 0; i < p.Trains.size(); ++i) {
      const auto& t = p.Trains[i];
      std::string at = idx(i);
      if (t.id_data != int(i)) bad(f, at + ".id_data", fmt::format("id_data {} must equal the position {}", t.id_data, i));
      // Only uniqueness is asked for: places 10, 20 and 30 are as good as 0, 1 and 2.
      if (!sorting.insert(t.sorting_id).second) bad(f, at + ".sorting_id", "two locomotives share a place in the line-up");
      range(f, at + ".level", t.level, 0, 30);
      color(f, at + ".level_text_color", t.level_text_color);
      color(f, at + ".ColorBodyStandart", t.ColorBodyStandart);
      color(f, at + ".ColorSmokeStandart", t.ColorSmokeStandart);
      // The current colour is compared with the factory one for exact equality, so both must be
      // changed together in the content.
      if (!(t.ColorBodyStandart == t.ColorBody)) bad(f, at + ".ColorBody", "a new game starts with the factory colour");
      if (!(t.ColorSmokeStandart == t.ColorSmoke)) bad(f, at + ".ColorSmoke", "a new game starts with the factory colour");
      if (t.ColorBodyStandart.a <= 0) bad(f, at + ".ColorBodyStandart", "an invisible body");
      asset(f, at + ".icon", t.icon, true);
      asset(f, at + ".trainTemplate", t.trainTemplate, true);
      asset(f, at + ".engineSound", t.engineSound, false);
      asset(f, at + ".BeepSound", t.BeepSound, false);
      // The first element is spelled out as std::pair so that the list gets its type; the braced
      // ones after it are converted to that type. The values must share one type for this to
      // compile.
      for (auto [name, v] : {std::pair{"costTow", t.costTow}, {"costPaint", t.costPaint}, {"costBuster", t.costBuster}})
        range(f, at + "." + name, v, 1, 1000);
      if (t.isDonut && t.isOpen) bad(f, at + ".isOpen", "a store locomotive is only opened through the store");
      // One locomotive that is open and not from the store is enough for the whole pack; the
      // result is tested after the loop.
      if (t.isOpen && !t.isDonut) owned_road = true;

      // The engine's count is the measure for the other parts. If the engine has 3 levels and the
      // wheels 4, the engine is reported for having too few and the wheels for differing from it.
      size_t n = t.engine.size();
      struct Table {
        const char* name;
        size_t size;
        int level;
      } tables[] = {{"engine", t.engine.size(), t.engineLevel}, {"wheels", t.wheels.size(), t.wheelsLevel},
                    {"filter", t.filter.size(), t.filterLevel}, {"water", t.water.size(), t.waterLevel},
                    {"sand", t.sand.size(), t.sandLevel},       {"fuel", t.fuel.size(), t.fuelLevel}};
      for (const auto& tb : tables) {
        if (tb.size < 4 || tb.size > 6)
          bad(f, at + "." + tb.name, fmt::format("{} levels: a part has 4 to 6 upgrade levels", tb.size));
        else if (tb.size != n)
          bad(f, at + "." + tb.name, fmt::format("{} levels where the engine has {}: every part has the same number", tb.size, n));
        // An empty table is treated as having one level, so level 0 passes and only the missing
        // levels are reported. With 5 levels the allowed values are 0 to 4.
        if (tb.level < 0 || size_t(tb.level) >= std::max<size_t>(tb.size, 1))
          bad(f, at + "." + std::string(tb.name) + "Level", fmt::format("level {} is outside the table", tb.level));
      }
      if (t.Weight.size() != 2) bad(f, at + ".Weight", "needs two entries: no upgrade and fully upgraded");
      for (size_t k = 0; k < t.Weight.size(); ++k) {
        const auto& w = t.Weight[k];
        std::string wt = at + ".Weight" + idx(k);
        positive(f, wt + ".normal_weight", w.normal_weight);
        if (!(w.max_weight > w.normal_weight)) bad(f, wt + ".max_weight", "must be above normal_weight");
        range(f, wt + ".min_k_all_friction", w.min_k_all_friction, 0.05, 1);
        // One car must always be within reach: missions ask for at least one full car.
        double car = p.Table.MaxWeightCargoInOneCar + p.Table.WeightOneCar;
        if (w.max_weight < car) bad(f, wt + ".max_weight", fmt::format("below one loaded car ({})", car));
      }
      // Compares only when both entries exist; a wrong count was reported above. Equal limits are
      // allowed, so an upgrade may leave the weight unchanged.
      if (t.Weight.size() == 2 && (t.Weight[1].normal_weight < t.Weight[0].normal_weight ||
                                   t.Weight[1].max_weight < t.Weight[0].max_weight))
        bad(f, at + ".Weight", "upgrades must not lower the weight limits");

      for (size_t k = 0; k < t.engine.size(); ++k) {
        const auto& e = t.engine[k];
        std::string et = at + ".engine" + idx(k);
        // The highest value comes from slider_top, which gives one top per part for all
        // locomotives. An upgrade beyond it needs that function changed too.
        range(f, et + ".AccelerateForce", e.AccelerateForce, 0.5, slider_top(Detail_type::engine));
        positive(f, et + ".BreakForce", e.BreakForce);
        // Rolling without throttle may not slow the train more than the brake does, so the upper
        // end is this level's own BreakForce.
        range(f, et + ".NeutralBreakForce", e.NeutralBreakForce, 0, e.BreakForce);
        if (!(e.MinMaxFriction.x > 0) || !(e.MinMaxFriction.x <= e.MinMaxFriction.y) || e.MinMaxFriction.y > 5)
          bad(f, et + ".MinMaxFriction", "needs 0 < x <= y <= 5 (x: full throttle, y: no throttle)");
        range(f, et + ".MaxSpeedKMH", e.MaxSpeedKMH, 10, 200);
        range(f, et + ".MaxSpeedReversPercent", e.MaxSpeedReversPercent, 1, 100);
        // The engine's temperature is kept within 0..140; the two damage bands sit below the limit.
        range(f, et + ".maxTemperature", e.maxTemperature, 60, 140);
        range(f, et + ".TemperaturePerSec", e.TemperaturePerSec, 0.05, 10);
        // Compares with the level before, so the first has nothing to meet. Staying equal is
        // allowed: top speeds 60, 60, 70 pass, while 60, 58 fails at the second level.
        if (k > 0) {
          const auto& b = t.engine[k - 1];
          if (e.AccelerateForce < b.AccelerateForce || e.MaxSpeedKMH < b.MaxSpeedKMH)
            bad(f, et, "an upgrade must not lower the force or the top speed");
        }
      }
      for (size_t k = 0; k < t.wheels.size(); ++k) {
        const auto& w = t.wheels[k];
        std::string wt = at + ".wheels" + idx(k);
        range(f, wt + ".FrictionBreak", w.FrictionBreak, 0.005, slider_top(Detail_type::wheels));
        range(f, wt + ".DemagePerSec", w.DemagePerSec, 0, 50);
        // The two values improve in opposite directions: friction may only rise from level to
        // level, and wear may only fall.
        if (k > 0 && (w.FrictionBreak < t.wheels[k - 1].FrictionBreak || w.DemagePerSec > t.wheels[k - 1].DemagePerSec))
          bad(f, wt, "an upgrade must not brake worse or wear faster");
      }
      for (size_t k = 0; k < t.filter.size(); ++k) {
        const auto& x = t.filter[k];
        std::string xt = at + ".filter" + idx(k);
        range(f, xt + ".temperaturePerSec", x.temperaturePerSec, 0.05, slider_top(Detail_type::filter));
        range(f, xt + ".damagePerSec", x.damagePerSec, 0, 10);
        if (k > 0 && x.temperaturePerSec < t.filter[k - 1].temperaturePerSec) bad(f, xt, "an upgrade must not cool less");
      }
      for (size_t k = 0; k < t.water.size(); ++k) {
        const auto& x = t.water[k];
        std::string xt = at + ".water" + idx(k);
        range(f, xt + ".volume", x.volume, 10, slider_top(Detail_type::water));
        // Consumption has no upper limit here, only the rule that it must be above 0.
        positive(f, xt + ".waterPerSec", x.waterPerSec);
        range(f, xt + ".k_Temperature", x.k_Temperature, 0, 20);
        range(f, xt + ".massaPerUnit", x.massaPerUnit, 0, 0.05);
        range(f, xt + ".tempDamagWater", x.tempDamagWater, 0, 140);
        range(f, xt + ".damagePerSec", x.damagePerSec, 0, 50);
        if (k > 0 && x.volume < t.water[k - 1].volume) bad(f, xt, "an upgrade must not shrink the tank");
      }
      for (size_t k = 0; k < t.sand.size(); ++k) {
        const auto& x = t.sand[k];
        std::string xt = at + ".sand" + idx(k);
        range(f, xt + ".volume", x.volume, 10, slider_top(Detail_type::sand));
        positive(f, xt + ".sandPerSec", x.sandPerSec);
        range(f, xt + ".k_Friction", x.k_Friction, 0, 3);
        range(f, xt + ".massaPerUnit", x.massaPerUnit, 0, 0.05);
        if (k > 0 && x.volume < t.sand[k - 1].volume) bad(f, xt, "an upgrade must not shrink the box");
      }
      for (size_t k = 0; k < t.fuel.size(); ++k) {
        const auto& x = t.fuel[k];
        std::string xt = at + ".fuel" + idx(k);
        range(f, xt + ".volume", x.volume, 10, slider_top(Detail_type::fuel));
        // A zero or negative consumption is reported here and kept out of the division that
        // follows. A volume of 480 at 2 per second lasts 240 s and just passes; 470 lasts 235 s
        // and is reported.
        positive(f, xt + ".fuelPerSec", x.fuelPerSec);
        range(f, xt + ".massaPerUnit", x.massaPerUnit, 0, 0.05);
        // A full tank must carry a first mission: four minutes at full throttle.
        if (x.fuelPerSec > 0 && x.volume / x.fuelPerSec < 240)
          bad(f, xt, fmt::format("a full tank lasts {:.0f} s at full throttle (at least 240 s)", x.volume / x.fuelPerSec));
        if (k > 0 && x.volume < t.fuel[k - 1].volume) bad(f, xt, "an upgrade must not shrink the tank");
      }
    }
    if (p.Trains.empty()) bad(f, "", "no locomotives");
    // Asked only when there are locomotives, so an empty list gives one problem and not two.
    if (!p.Trains.empty() && !owned_road) bad(f, "", "a new player must own a locomotive that is not from the store");
  }

  // ---- the economy table ----
  int max_overall_level() const {
    // A locomotive's overall level is its own level plus the upgrades taken: level 3 with parts of
    // 6 levels reaches 3 + 6 - 1 = 8. Returns 0 when there are no locomotives.
    int top = 0;
    for (const auto& t : p.Trains) {
      // The longest part table decides, so the result stays high enough even when the parts differ
      // in length. The 1 at the end keeps a locomotive without any tables from lowering its own
      // level by one.
      size_t parts = std::max({t.engine.size(), t.wheels.size(), t.filter.size(), t.water.size(), t.sand.size(),
                               t.fuel.size(), size_t(1)});
      top = std::max(top, t.level + int(parts) - 1);
    }
    return top;
  }

  void table() {
    const std::string f = "content/table.json";
    const auto& t = p.Table;
    positive(f, "MaxWeightCargoInOneCar", t.MaxWeightCargoInOneCar);
    positive(f, "WeightOneCar", t.WeightOneCar);
    positive(f, "CargoCostSilver", t.CargoCostSilver);
    positive(f, "CargoCostGold", t.CargoCostGold);
    positive(f, "CargoCostRep", t.CargoCostRep);
    positive(f, "AddMissionCostK", t.AddMissionCostK);
    range(f, "CountBlueprintForKM", t.CountBlueprintForKM, 1, 1000);
    for (auto [name, v] : {std::pair{"minMaxRegionalSilver", t.minMaxRegionalSilver},
                           {"minMaxRegionalGold", t.minMaxRegionalGold},
                           {"minMaxRegionalReputation", t.minMaxRegionalReputation},
                           {"minMaxKReputation", t.minMaxKReputation}})
      if (!(v.x > 0) || !(v.x <= v.y) || v.y > 10) bad(f, name, "needs 0 < x <= y <= 10");
    // At level 0 the station progress divides 0 by k2: it must not be 0.
    if (!(t.k2 > 0)) bad(f, "k2", "must be above 0 (the station progress at level 0 is k1 x 0 / k2)");
    range(f, "StantionProgressForOneCar", t.StantionProgressForOneCar, 0.1, 1000);
    range(f, "percentRepairDonuts", t.percentRepairDonuts, 0, 1);
    // maxRegionProgress must be above 0 before the 0.6 share after this loop is tested. For a
    // value of 100 the share is 60, so stations capped at 50 are reported and stations capped at
    // 70 are not.
    for (auto [name, v] : {std::pair{"EngineRepair", t.EngineRepair}, {"WheelsRepair", t.WheelsRepair},
                           {"FilterRepair", t.FilterRepair}, {"SandRepair", t.SandRepair},
                           {"WaterRepair", t.WaterRepair}, {"FuelRepair", t.FuelRepair},
                           {"EngineUpgrade", t.EngineUpgrade}, {"WheelsUpgrade", t.WheelsUpgrade},
                           {"FilterUpgrade", t.FilterUpgrade}, {"SandUpgrade", t.SandUpgrade},
                           {"WaterUpgrade", t.WaterUpgrade}, {"FuelUpgrade", t.FuelUpgrade},
                           {"maxStantionProgress", t.maxStantionProgress}, {"maxRegionProgress", t.maxRegionProgress},
                           {"maxReputation", t.maxReputation}, {"kProgressDriver", t.kProgressDriver},
                           {"kProgressMechanic", t.kProgressMechanic}})
      positive(f, name, v);
    // A region's progress is the mean of its stations' progress, so the share that opens the
    // next region must lie within what stations can reach.
    if (t.maxRegionProgress > 0 && 0.6 * t.maxRegionProgress >= t.maxStantionProgress)
      bad(f, "maxRegionProgress",
          fmt::format("0.6 x {} can never be passed by stations capped at {}", t.maxRegionProgress, t.maxStantionProgress));
    // Levels count from 0, so a highest level of 8 needs 9 entries. The price lists are indexed by
    // overall level.
    int need = max_overall_level() + 1;
    for (auto [name, list] : {std::pair{"repairTrainKlevel", &t.repairTrainKlevel},
                              {"upgradeTrainKlevel", &t.upgradeTrainKlevel}}) {
      if (int(list->size()) < need)
        bad(f, name, fmt::format("{} entries; the highest overall level ({}) needs {}", list->size(), need - 1, need));
      for (size_t k = 0; k < list->size(); ++k) {
        range(f, std::string(name) + idx(k), (*list)[k], 0.01, 1000);
        // The comparison starts at entry 2, so entry 1 may be lower than entry 0; from there on
        // each price must be at least the one before.
        if (k > 1 && (*list)[k] < (*list)[k - 1]) bad(f, std::string(name) + idx(k), "prices must not fall with the level");
      }
    }
    // Evaluates the real formula at every level a locomotive can reach, so a bad mix of constants
    // shows even when each one passes its own test.
    for (int level = 0; level < need; ++level) {
      float s = t.calcRepairStantion(level);
      if (!std::isfinite(s) || s <= 0)
        bad(f, "k1", fmt::format("station progress per car at level {} is {}", level, s));
    }
  }

  // ---- crew and perks ----
  void crew() {
    const std::string f = "content/crew.json";
    // The driver and the mechanic follow the same rules; only the name in the field path and the
    // expected type differ.
    auto member = [&](const Crew_person_data_sm& m, const char* name, Crew_type type) {
      std::string at = name;
      if (m.Type != type) bad(f, at + ".Type", "wrong crew type");
      range(f, at + ".Progress", m.Progress, 0, 0);
      range(f, at + ".EventProgressId", m.EventProgressId, 0, 0);
      if (m.Skins.empty()) bad(f, at + ".Skins", "needs at least one skin");
      // As with the part levels, an empty list still accepts selection 0, so only the missing
      // skins are reported.
      if (m.SelectSkin < 0 || size_t(m.SelectSkin) >= std::max<size_t>(m.Skins.size(), 1))
        bad(f, at + ".SelectSkin", "outside the skins");
      for (size_t k = 0; k < m.Skins.size(); ++k) {
        const auto& s = m.Skins[k];
        std::string st = at + ".Skins" + idx(k);
        // Only the first skin, and its first clothes below, must be open; the rest may start
        // either way.
        if (k == 0 && !s.isOpen) bad(f, st + ".isOpen", "the first skin is open at the start");
        if (s.Wears.empty()) bad(f, st + ".Wears", "needs at least one set of clothes");
        if (s.SelectClothes < 0 || size_t(s.SelectClothes) >= std::max<size_t>(s.Wears.size(), 1))
          bad(f, st + ".SelectClothes", "outside the clothes");
        for (size_t w = 0; w < s.Wears.size(); ++w) {
          std::string wt = st + ".Wears" + idx(w);
          if (k == 0 && w == 0 && !s.Wears[w].isOpen) bad(f, wt + ".isOpen", "the first clothes are open at the start");
          range(f, wt + ".CostGold", s.Wears[w].CostGold, 0, 10000);
          asset(f, wt + ".icon", s.Wears[w].icon, false);
        }
      }
    };
    member(p.Crew.Driver, "Driver", Crew_type::Driver);
    member(p.Crew.Mechanic, "Mechanic", Crew_type::Mechanic);
  }

  void perks() {
    const std::string f = "content/perks.json";
    std::set<int> seen;
    for (size_t i = 0; i < p.Perks.perks.size(); ++i) {
      const auto& k = p.Perks.perks[i];
      std::string at = "perks" + idx(i);
      range(f, at + ".Type", int(k.Type), 0, 9);
      range(f, at + ".Crew_Type", int(k.Crew_Type), 0, 1);
      // Together with the loop at the end this demands exactly ten perks, one for each type from 0
      // to 9. A repeated type leaves another one missing when the list has ten entries, and both
      // are reported.
      if (!seen.insert(int(k.Type)).second) bad(f, at + ".Type", "a second perk of this type is never used");
      range(f, at + ".openLevel", k.openLevel, 0, 100);
      range(f, at + ".Percent", k.Percent, 0, 100);
      range(f, at + ".Timer", k.Timer, 0, 600);
      range(f, at + ".Value", k.Value, 0, 100);
      asset(f, at + ".icon", k.icon, false);
    }
    for (int t = 0; t <= 9; ++t)
      if (!seen.count(t)) bad(f, "perks", fmt::format("no perk of type {}", t));
  }

  void player() {
    const std::string f = "content/player.json";
    const auto& pl = p.Player;
    range(f, "silver", pl.silver, 0, 1e6);
    range(f, "gold", pl.gold, 0, 1e6);
    range(f, "blueprint", pl.blueprint, 0, 1e6);
    // -1 is allowed and skipped; any other value must be a position in the locomotive list.
    if (pl.id_data != -1) id_in(f, "id_data", pl.id_data, p.Trains, "locomotive");
    // The bad values are the negative ones except -29: -29 and 0 pass, and -1 is reported.
    for (auto [name, v] : {std::pair{"SandBusterCount", pl.SandBusterCount}, {"WaterBusterCount", pl.WaterBusterCount},
                           {"EngineBusterCount", pl.EngineBusterCount}})
      if (v != -29 && v < 0) bad(f, name, "a stock is -29 (never set) or 0 and more");
  }

  // ---- texts ----
  void terms() {
    auto codes = texts.language_codes();
    // Leaves early because the comparison of the languages below starts from codes[0].
    if (codes.empty()) {
      bad("localization", "", "no text tables");
      return;
    }
    for (const auto& code : codes) {
      // The keys come from the pack and not from the tables, so a text missing in all languages is
      // found here, which comparing the tables with each other cannot do.
      for (const auto& key : content_term_keys(p)) {
        auto t = texts.lookup(code, key);
        if (!t.found()) bad("localization", key, fmt::format("no text in \"{}\"", code));
      }
    }
    // Every language carries the same keys.
    const auto* first = texts.language_by_code(codes[0]);
    // Comparing each language with the first is enough: if B and C both hold the same keys as A,
    // they also match each other. A key missing from A is reported once for each language that has
    // it.
    for (size_t c = 1; c < codes.size(); ++c) {
      const auto* other = texts.language_by_code(codes[c]);
      // Each pair is walked in both directions, since one direction finds only the keys that the
      // second table lacks.
      for (const auto& [k, v] : first->terms)
        if (!other->terms.count(k)) bad("localization", k, fmt::format("in \"{}\" but not in \"{}\"", codes[0], codes[c]));
      for (const auto& [k, v] : other->terms)
        if (!first->terms.count(k)) bad("localization", k, fmt::format("in \"{}\" but not in \"{}\"", codes[c], codes[0]));
    }
  }
};

}  // namespace

const std::vector<RegionOpening>& region_opening_order() {
  // Built on the first call and kept, so the returned reference stays valid. This one list drives
  // the region count test and the stages in routes(), so a change to it moves both.
  static const std::vector<RegionOpening> order = {{2, 0}, {0, 2}, {6, 0}, {3, 6}};
  return order;
}

// Gives the highest value the checks allow for a part's main figure: force for the engine,
// friction for the wheels, cooling for the filter and volume for the three tanks. A type outside
// the enum gets 1.
float slider_top(Detail_type type) {
  switch (type) {
    case Detail_type::engine:
      return 25;
    case Detail_type::wheels:
      return 0.12f;
    case Detail_type::filter:
      return 3;
    case Detail_type::water:
      return 2200;
    case Detail_type::sand:
      return 2000;
    case Detail_type::fuel:
      return 1500;
  }
  return 1;
}

// Builds keys from positions, never from names or ids: the second cargo needs "Cargo_1_name".
// Inserting an entry in the middle of a list therefore shifts the keys of all later entries, and
// their texts must move with them.
std::vector<std::string> content_term_keys(const ContentPack& p) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < p.Cargos.size(); ++i) keys.push_back(fmt::format("Cargo_{}_name", i));
  for (size_t i = 0; i < p.Employers.size(); ++i) {
    const auto& e = p.Employers[i];
    keys.push_back(fmt::format("Emplayer_{}_name", i));
    // Only the number of texts matters here, not their content: three in-region commerce texts of
    // employer 0 give "Emplayer_0_CR_0" to "Emplayer_0_CR_2".
    auto set = [&](const std::vector<std::string>& texts, const char* code) {
      for (size_t n = 0; n < texts.size(); ++n) keys.push_back(fmt::format("Emplayer_{}{}{}", i, code, n));
    };
    set(e.commerce_inRegion_texts, "_CR_");
    set(e.commerce_OutRegion_texts, "_COR_");
    set(e.NonCommerce_inRegion_texts, "_NCR_");
    set(e.NonCommerce_OutRegion_texts, "_NCOR_");
    set(e.addMission_texts, "_ADD_");
  }
  for (size_t i = 0; i < p.Regions.size(); ++i) keys.push_back(fmt::format("Regions_{}_name", i));
  for (size_t i = 0; i < p.Stantions.size(); ++i)
    for (const char* s : {"_name", "_description", "_fabric", "_resource"})
      keys.push_back(fmt::format("Stantion_{}{}", i, s));
  for (size_t i = 0; i < p.Trains.size(); ++i) {
    keys.push_back(fmt::format("Train_{}_name", i));
    keys.push_back(fmt::format("Train_{}_level_text", i));
  }
  for (size_t i = 0; i < p.TrainCars.size(); ++i) keys.push_back(fmt::format("TrainCars_{}_name", i));
  return keys;
}

void check_terms_in_every_language(const eng::Localization& texts, const std::string& prefix,
                                   const std::vector<std::string>& extra, std::vector<ContentProblem>& out) {
  // Starts from the keys the caller insists on, so one that no language has is still looked up.
  // The set removes those that the tables supply again.
  std::set<std::string> keys(extra.begin(), extra.end());
  const auto codes = texts.language_codes();
  // Adds each key that starts with the prefix in any language; rfind from position 0 tests only
  // the start of the key. A key found in one language is thereby demanded from all.
  for (const auto& c : codes)
    if (const auto* lang = texts.language_by_code(c))
      for (const auto& [k, v] : lang->terms)
        if (k.rfind(prefix, 0) == 0) keys.insert(k);
  for (const auto& k : keys)
    for (const auto& c : codes)
      if (!texts.lookup(c, k).found()) out.push_back({"localization", k, "no text in " + c});
}

std::vector<ContentProblem> check_content(const ContentPack& pack, const eng::Localization& texts, const fs::path& root) {
  // The checker's list becomes the common list: the functions below either append to it directly
  // or return a list that is moved onto its end. run() goes first, so problems in the tables come
  // before those in the scene files.
  Checker c{pack, texts, root, {}};
  c.run();
  scenes::check_gameplay_content(texts, root, c.out);
  scenes::check_stations_content(texts, root, c.out);
  check_train_sound_content(root, c.out);  // scenes/gameplay.json's train_sound and its clips
  check_weather_content(texts, root, c.out);  // the run's weather and smoke
  scenes::check_result_content(texts, root, c.out);
  for (auto& p : check_track_root(root)) c.out.push_back(std::move(p));  // data/track
  for (ContentProblem& p : check_garage(pack, texts, root)) c.out.push_back(std::move(p));
  check_car_layouts_against_pack(root, pack, c.out);
  check_cargo_yard_content(pack, root, c.out);  // data/scenes/cargo_manipulator.json
  check_loader_content(pack, root, c.out);      // its "loaders" and "pieces"
  check_tutorial_content(texts, root, c.out);  // data/tutorial/slides.json
  // A member of a local object is not moved on return by itself, so without std::move the whole
  // list would be copied.
  return std::move(c.out);
}

std::vector<ContentProblem> check_content_root(const fs::path& root) {
  std::vector<ContentProblem> problems;
  ContentPack pack;
  // When the tables cannot be read, only the reading problems go back; checking a partly filled
  // pack would bury them under problems that follow from them.
  if (!read_content(root / "content", pack, problems)) return problems;
  eng::Localization texts;
  std::error_code ec;
  // The directory is tested first, so loading is not tried on a missing one. An existing directory
  // that yields no tables counts as the same problem.
  if (!fs::is_directory(root / "localization", ec) || texts.load_directory(root / "localization") == 0) {
    problems.push_back({"localization", "", "no text tables in " + (root / "localization").string()});
    return problems;
  }
  problems = check_content(pack, texts, root);
  // Has to follow the assignment above, which replaces the list; problems added earlier would be
  // lost.
  check_svg_files(root, problems);
  return problems;
}

std::string terms_summary(const eng::Localization& texts) {
  auto codes = texts.language_codes();
  // Collects the keys of all languages, so a key that only one of them has still gets a row. The
  // set also sorts the rows, which keeps the output stable between runs.
  std::set<std::string> keys;
  for (const auto& c : codes)
    for (const auto& [k, v] : texts.language_by_code(c)->terms) keys.insert(k);
  std::string out = "key";
  for (const auto& c : codes) out += "\t" + c;
  out += "\n";
  for (const auto& k : keys) {
    out += k;
    for (const auto& c : codes) {
      auto t = texts.lookup(c, k);
      // Each language adds one cell even without a text, so the columns stay in line with the
      // header.
      out += "\t" + (t.found() ? t.text : std::string("(missing)"));
    }
    out += "\n";
  }
  return out;
}

std::string economy_summary(const ContentPack& p) {
  const auto& t = p.Table;
  std::string out;
  out += fmt::format("cargo per car {} (x10 t), empty car {}, silver {}/car/km, gold {}/car/km, reputation {}/car\n",
                     t.MaxWeightCargoInOneCar, t.WeightOneCar, t.CargoCostSilver, t.CargoCostGold, t.CargoCostRep);
  out += fmt::format("caps: station {}, region {} (next region at {}), reputation {}; crew per station {} / {}\n\n",
                     t.maxStantionProgress, t.maxRegionProgress, 0.6 * t.maxRegionProgress, t.maxReputation,
                     t.kProgressDriver, t.kProgressMechanic);
  out += "level  repair_k  upgrade_k  up_engine  up_wheels  up_filter  up_water  up_sand  up_fuel  "
         "repair_all  station/car\n";
  size_t n = std::max(t.repairTrainKlevel.size(), t.upgradeTrainKlevel.size());
  // Past the end of a list this gives NAN instead of reading outside it. The longer list sets the
  // number of rows, so the shorter one shows nan in its column and in the prices made from it.
  auto at = [](const std::vector<float>& v, size_t i) { return i < v.size() ? v[i] : NAN; };
  for (size_t i = 0; i < n; ++i) {
    float rk = at(t.repairTrainKlevel, i), uk = at(t.upgradeTrainKlevel, i);
    // Rounds up after multiplying: a base of 15 at factor 1.25 is 18.75 and shows as 19.
    auto up = [&](float base) { return std::ceil(base * uk); };
    // Rounds each part before adding, as separate repairs would cost: six parts at 10 x 1.25 are
    // 13 each, 78 in all, where rounding the sum would give 75.
    float repair = std::ceil(t.EngineRepair * rk) + std::ceil(t.WheelsRepair * rk) + std::ceil(t.FilterRepair * rk) +
                   std::ceil(t.WaterRepair * rk) + std::ceil(t.SandRepair * rk) + std::ceil(t.FuelRepair * rk);
    out += fmt::format("{:>5}  {:>8.2f}  {:>9.2f}  {:>9}  {:>9}  {:>9}  {:>8}  {:>7}  {:>7}  {:>10}  {:>11}\n", i, rk, uk,
                       up(t.EngineUpgrade), up(t.WheelsUpgrade), up(t.FilterUpgrade), up(t.WaterUpgrade),
                       up(t.SandUpgrade), up(t.FuelUpgrade), repair, t.calcRepairStantion(int(i)));
  }
  out += "\nlocomotive  level  parts x levels  full upgrade (silver + blueprints)\n";
  for (const auto& tr : p.Trains) {
    // The upgrades are played through on a copy, because the cost depends on the current level and
    // the pack is read-only here. All levels start from 0, so the total does not depend on what a
    // new game already has.
    Train_data_sm copy = tr;
    copy.engineLevel = copy.wheelsLevel = copy.filterLevel = copy.waterLevel = copy.sandLevel = copy.fuelLevel = 0;
    long silver = 0;
    int blueprints = 0;
    for (int type = 0; type < 6; ++type)
      while (copy.isUpgradeAvaible(Detail_type(type))) {
        // The price is read before the upgrade is applied; the other way round it would be the
        // price of the following level.
        silver += t.getCostsUpgrade(Detail_type(type), copy);
        ++blueprints;
        copy.detail_upgrade(Detail_type(type));
      }
    // The engine's level count stands for all six parts, which holds for a pack that passed
    // trains().
    out += fmt::format("{:>2} {:<14} {:>3}  6 x {}  {} + {}{}\n", tr.id_data, tr.name, tr.level, tr.engine.size(), silver,
                       blueprints, tr.isDonut ? "  (store)" : "");
  }
  return out;
}

}  // namespace rh
