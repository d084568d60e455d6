/*
 * Reads, checks and hands out the cargo yard's settings. The reader parses the scene's JSON into a
 * temporary, runs the rule checks on it and writes the result out only when they pass. The rest of
 * the program gets the settings through one process-wide pointer, with a built-in set standing in
 * while nothing is installed. The content check runs the same read and keeps only the reported
 * problems.
 */
#include "game/Cargo_loading/Cargo_yard_settings.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/paths.h"
#include "game/content/ContentPack.h"
#include "game/content/StrictRead.h"
#include "game/gameplay/Train/Train_layout.h"

namespace rh {

namespace {

const std::string kFile = "scenes/cargo_manipulator.json";
const Cargo_yard_settings* g_installed = nullptr;

// Distance from a point to a rectangle (0 inside).
float distance_to(eng::Vec2 p, float x0, float y0, float x1, float y1) {
  // Inside the span both differences are at most 0, so 0 wins. With x0 = 2, x1 = 6 and p.x = 9 the
  // result is max(-7, 0, 3) = 3.
  const float dx = std::max({x0 - p.x, 0.0f, p.x - x1});
  const float dy = std::max({y0 - p.y, 0.0f, p.y - y1});
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

const Cargo_yard_settings& Cargo_yard_settings::fallback() {
  // Built on the first call and kept for the life of the process, so references to it stay valid.
  static const Cargo_yard_settings s = [] {
    Cargo_yard_settings f;
    Yard_row row;
    row.name = "Уголь";
    f.rows.push_back(row);
    // Keeps the left-to-right rule checked below: -44 < -6 < 34 < 70. Index 1 is the loading
    // place.
    f.points.TrainCar_placement = {{-44, 0.02f, 0}, {-6, 0.02f, 0}, {34, 0.02f, 0}, {70, 0.02f, 0}};
    f.points.spawnPlace_start = {34, 1, 0};
    f.points.spawnPlace_finish = {19, 1, 0};
    f.points.bulk_spawn = {0, -1.6f, 0};
    f.points.loader_start = {0, 9, 0};
    f.points.ground_area = {{10, 0}, {160, 1.2f}};
    f.points.dock = {{21, 0.5f}, {12, 1}};
    f.timer.zones = {{{0, 0.5f}, 0, 0.25f}, {{0.5f, 1.0f}, 0.1f, 0}, {{1.0f, 1.5f}, 0, 0}};
    f.timer.minSilver = 5;
    f.timer.maxSilver = 60;
    f.timer.minGold = 1;
    f.timer.maxGold = 3;
    return f;
  }();
  return s;
}

const Cargo_yard_settings& Cargo_yard_settings::get() { return g_installed ? *g_installed : fallback(); }
// Only the address is kept, so the installed object must outlive its use through get; null brings
// back the fallback.
void Cargo_yard_settings::install(const Cargo_yard_settings* settings) { g_installed = settings; }

bool read_cargo_yard_settings(const std::filesystem::path& root, const ContentPack* pack, Cargo_yard_settings& out,
                              std::vector<ContentProblem>& problems) {
  auto j = strict::load_object(root / "scenes" / "cargo_manipulator.json", kFile, problems);
  if (!j) return false;
  // The list may arrive with problems from other content, so only those added from here on count
  // as a failure.
  const size_t before = problems.size();
  const std::set<std::string> known(std::begin(kYardSections), std::end(kYardSections));
  // Holds just the sections this struct reads; "_comment", "loaders" and "pieces" are accepted as
  // known names but kept out of it.
  eng::Json mine = eng::Json::object();
  for (auto it = j->begin(); it != j->end(); ++it) {
    if (!known.count(it.key()))
      problems.push_back({kFile, it.key(), "unknown member"});
    else if (it.key() != "_comment" && it.key() != "loaders" && it.key() != "pieces")
      mine[it.key()] = it.value();
  }
  for (const char* need : {"rows", "points", "timer", "sprites"})
    if (!mine.contains(need)) problems.push_back({kFile, need, "missing"});
  // Stops only after both loops, so unknown and missing members are reported together.
  if (problems.size() != before) return false;
  // A temporary, so a failed read or a broken rule leaves the caller's settings as they were.
  Cargo_yard_settings read;
  if (!strict::read_one(mine, kFile, read, problems)) return false;
  if (!strict::no_rule_broken(cargo_yard_problems(read, pack, root), problems)) return false;
  out = std::move(read);
  return true;
}

// Collects every broken rule instead of stopping at the first. Without a pack the checks stop
// before the rows, which can only be judged against its cargo and car records.
std::vector<ContentProblem> cargo_yard_problems(const Cargo_yard_settings& s, const ContentPack* pack,
                                                const std::filesystem::path& root) {
  std::vector<ContentProblem> out;
  auto need = [&](bool ok, const std::string& field, const std::string& message) {
    if (!ok) out.push_back({kFile, field, message});
  };
  const auto& pts = s.points;
  need(!s.rows.empty(), "rows", "the yard needs one row at least (row 0 loads a cargo without a row)");
  need(pts.TrainCar_placement.size() >= 3, "points.TrainCar_placement",
       "three places at least: where a car appears, the loading place, where a finished car goes");
  // Compares each place with its left neighbour; equal x values are reported too.
  for (size_t i = 1; i < pts.TrainCar_placement.size(); ++i)
    need(pts.TrainCar_placement[i].x > pts.TrainCar_placement[i - 1].x,
         "points.TrainCar_placement[" + std::to_string(i) + "]", "the places run left to right");
  need(pts.ground_area.size.x > 0 && pts.ground_area.size.y > 0, "points.ground_area.size", "above 0");
  need(pts.dock.size.x > 0 && pts.dock.size.y > 0, "points.dock.size", "above 0");
  need(pts.spawnPlace_start.x != pts.spawnPlace_finish.x, "points.spawnPlace_finish",
       "a gripper group slides in: start and finish need different x");

  const auto& t = s.timer;
  need(t.zones.size() == 3, "timer.zones", "three zones: gold, silver, none");
  // need only records a problem and does not return, so the count is tested again before indexing
  // three zones.
  if (t.zones.size() == 3) {
    for (size_t i = 0; i < 3; ++i) {
      const std::string f = "timer.zones[" + std::to_string(i) + "]";
      need(t.zones[i].zone.x >= 0 && t.zones[i].zone.x < t.zones[i].zone.y, f + ".zone", "start below end, from 0");
      // Gaps are allowed and overlaps are not: after an end of 0.5, a start of 0.5 or 0.7 passes
      // and 0.4 is reported. The small tolerance absorbs float rounding.
      if (i > 0) need(t.zones[i - 1].zone.y <= t.zones[i].zone.x + 1e-4f, f + ".zone", "zones follow each other");
      need(t.zones[i].silverRewardPercent >= 0 && t.zones[i].silverRewardPercent <= 1 &&
               t.zones[i].GoldRewardPercent >= 0 && t.zones[i].GoldRewardPercent <= 1,
           f, "reward shares from 0 to 1 (a small share of a mission's pay)");
    }
  }
  need(t.minSilver >= 0 && t.minSilver <= t.maxSilver, "timer.minSilver", "from 0, at most maxSilver");
  need(t.minGold >= 0 && t.minGold <= t.maxGold, "timer.minGold", "from 0, at most maxGold");

  for (const auto& [field, a] : {std::pair<const char*, const eng::AssetRef*>{"sprites.background", &s.sprites.background},
                                  {"sprites.rail", &s.sprites.rail},
                                  {"sprites.ground", &s.sprites.ground},
                                  {"sprites.dock", &s.sprites.dock}}) {
    // With an error code, exists returns false instead of throwing when the path cannot be
    // examined.
    std::error_code ec;
    need(!a->path.empty() && std::filesystem::exists(root / a->path, ec), field, "no such picture");
  }
  if (!pack) return out;
  const float MaxWeightCargoInOneCar = pack->Table.MaxWeightCargoInOneCar;
  // One flag per cargo record, raised as rows name it; the last loop reports those still false.
  std::vector<bool> has_row(pack->Cargos.size(), false);
  for (size_t i = 0; i < s.rows.size(); ++i) {
    const Yard_row& r = s.rows[i];
    const std::string f = "rows[" + std::to_string(i) + "]";
    const bool cargo_ok = r.id_data_cargo >= 0 && size_t(r.id_data_cargo) < pack->Cargos.size();
    need(cargo_ok, f + ".id_data_cargo", "no such cargo record");
    const bool car_ok = r.id_data_car >= 0 && size_t(r.id_data_car) < pack->TrainCars.size();
    need(car_ok, f + ".id_data_car", "no such car record");
    // The rest indexes Cargos with this id, so a bad one ends the row's checks. A bad car id skips
    // only the checks that need the car.
    if (!cargo_ok) continue;
    // Marked before the other checks, so a row with another mistake is not also reported as
    // missing.
    has_row[size_t(r.id_data_cargo)] = true;
    const Cargo_data_sm& c = pack->Cargos[size_t(r.id_data_cargo)];
    need(c.type == r.CargoType, f + ".CargoType", "differs from the cargo record's kind");
    if (car_ok) need(pack->TrainCars[size_t(r.id_data_car)].type == r.CargoType, f + ".id_data_car",
                     "the car record carries another kind of cargo");
    const bool gripper = r.CargoType == cagro_type::manipulator || r.CargoType == cagro_type::manipulator_door;
    if (gripper)
      need(r.group.size() >= 2 && r.group.size() <= 4, f + ".group", "a gripper group holds 2 to 4 pieces");
    else
      need(r.group.empty(), f + ".group", "only gripper cargos come in groups");
    if (r.CargoType == cagro_type::bulk && MaxWeightCargoInOneCar > 0 && c.weight > 0) {
      // The number of pieces that fill a car, which must be whole to within 0.001: a load of 10
      // with pieces of 2.5 gives 4 and passes, while pieces of 3 give 3.333 and are reported.
      const float n = MaxWeightCargoInOneCar / c.weight;
      need(std::fabs(n - std::round(n)) < 1e-3f, f + ".id_data_cargo",
           "a loose piece's weight must divide a car's load (" + std::to_string(MaxWeightCargoInOneCar) + ")");
    }
    // The loaded picture is optional: an empty path passes, a named file must exist.
    if (!r.LoadedImage.path.empty()) {
      std::error_code ec;
      need(std::filesystem::exists(root / r.LoadedImage.path, ec), f + ".LoadedImage",
           "no such picture");
    }
    // The gripper yard lies beyond the snap distance of every place in the standing car.
    if (gripper && car_ok && pts.TrainCar_placement.size() >= 2) {
      Car_layout layout;
      // A layout that cannot be read skips the distance check, and its problems are not added to
      // this report.
      std::vector<ContentProblem> ignored;
      const auto& rel = pack->TrainCars[size_t(r.id_data_car)].carTemplate.path;
      if (!rel.empty() && read_car_layout(root, rel, layout, ignored)) {
        const eng::Vec3 at = pts.TrainCar_placement[1];
        // The cargo area is relative to the car, so the loading place shifts it: a place at x -6
        // and an area starting at -5 put the left edge at -11.
        const float x0 = at.x + layout.cargo_area.x, y0 = at.y + layout.cargo_area.y;
        for (size_t k = 0; k < r.group.size(); ++k) {
          // Group entries are offsets from where the group stops: a finish at x 19 and an offset
          // of -2 give a spot at 17.
          eng::Vec2 spot{pts.spawnPlace_finish.x + r.group[k].x, pts.spawnPlace_finish.y + r.group[k].y};
          need(distance_to(spot, x0, y0, x0 + layout.cargo_area.w, y0 + layout.cargo_area.h) > kYardSnapClearance,
               f + ".group[" + std::to_string(k) + "]",
               "a yard spot must lie over 10.1 units from every place in the car (it would snap in at once)");
        }
      }
    }
  }
  // Several rows may name the same cargo; only a cargo with none is reported.
  for (size_t i = 0; i < has_row.size(); ++i)
    need(has_row[i], "rows", "no row for cargo " + std::to_string(i) + " (it would load as row 0)");
  return out;
}

void check_cargo_yard_content(const ContentPack& pack, const std::filesystem::path& root,
                              std::vector<ContentProblem>& out) {
  Cargo_yard_settings unused;
  read_cargo_yard_settings(root, &pack, unused, out);
}

}  // namespace rh
