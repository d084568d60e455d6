// The rules between the car layouts and the pack: masses, slots per cargo, zones and pictures.
#include <cmath>
#include <fmt/format.h>
#include <set>

#include "game/gameplay/Train/Train_layout.h"

namespace rh {

namespace {

// Compares each car's .json layout with the content pack and appends a problem for every broken
// rule, carrying on so that one pass reports them all. The cargo kind decides which rules apply:
// every kind but bulk needs slots, while liquid and bulk_small need load zones, hatches and a load
// picture as well. Slots are checked both ways, from the pack's cargos to the layout and back.
bool slot_kind(cagro_type t) { return t != cagro_type::bulk; }
bool poured_kind(cagro_type t) { return t == cagro_type::liquid || t == cagro_type::bulk_small; }

}  // namespace

// Rounds up, so a last, partly used slot counts: 60 / 25 = 2.4 gives 3. The small subtraction
// keeps float error from adding a slot, as 3.00001 would otherwise give 4. Zero, negative or
// non-finite input gives 0, which also avoids dividing by zero.
int slot_count(float maxWeight, float weight) {
  if (!std::isfinite(maxWeight) || !std::isfinite(weight) || weight <= 0 || maxWeight <= 0) return 0;
  return static_cast<int>(std::ceil(maxWeight / weight - 1e-4f));
}

void check_car_layouts_against_pack(const std::filesystem::path& root, const ContentPack& pack,
                                    std::vector<ContentProblem>& problems) {
  std::set<std::string> seen;
  for (const TrainCar_data_sm& car : pack.TrainCars) {
    const std::string& rel = car.carTemplate.path;
    // Car records may share a layout; it is checked once, against the first car that names it.
    // Paths that are not .json are passed over.
    if (!rel.ends_with(".json") || !seen.insert(rel).second) continue;
    Car_layout l;
    std::vector<ContentProblem> ignored;  // reading problems are reported by the layout's own check
    if (!read_car_layout(root, rel, l, ignored)) continue;
    // Both masses are floats, so they are compared with a small tolerance instead of for equality.
    if (std::fabs(l.empty_mass - pack.Table.WeightOneCar) > 1e-4f)
      problems.push_back({rel, "empty_mass",
                          fmt::format("{} must equal the table's WeightOneCar {}: the loading yard and the run weigh "
                                      "the empty car alike",
                                      l.empty_mass, pack.Table.WeightOneCar)});
    // Every slot cargo of the car's kind has its full car of poses; no other cargo has slots.
    for (size_t c = 0; c < pack.Cargos.size(); ++c) {
      const Cargo_data_sm& cargo = pack.Cargos[c];
      if (cargo.type != car.type || !slot_kind(cargo.type)) continue;
      const int want = slot_count(pack.Table.MaxWeightCargoInOneCar, cargo.weight);
      const Layout_slots* set = nullptr;
      // The scan does not stop at a match, so if two sets name the same cargo the last one is
      // measured.
      for (const auto& s : l.slots)
        if (s.cargo == static_cast<int32_t>(c)) set = &s;
      if (!set) {
        problems.push_back({rel, "slots", fmt::format("no slots for cargo {} (\"{}\"), which this car kind carries",
                                                      c, cargo.name)});
      } else if (static_cast<int>(set->poses.size()) != want) {
        problems.push_back({rel, fmt::format("slots[cargo {}].poses", c),
                            fmt::format("{} poses, a full car of \"{}\" holds {} (ceil({} / {}))", set->poses.size(),
                                        cargo.name, want, pack.Table.MaxWeightCargoInOneCar, cargo.weight)});
      }
    }
    // The reverse check catches slot sets for a cargo the pack lacks or another car kind carries.
    // The id's range is tested first because it then indexes Cargos.
    for (size_t i = 0; i < l.slots.size(); ++i) {
      const int32_t id = l.slots[i].cargo;
      if (id < 0 || static_cast<size_t>(id) >= pack.Cargos.size() ||
          pack.Cargos[static_cast<size_t>(id)].type != car.type || !slot_kind(car.type))
        problems.push_back({rel, fmt::format("slots[{}].cargo", i),
                            fmt::format("cargo {} is not a slot cargo of this car kind", id)});
    }
    const size_t zones = l.load_zones.size();
    if (poured_kind(car.type)) {
      if (zones < 3 || zones > 4)
        problems.push_back({rel, "load_zones", fmt::format("{} zones: a poured-cargo car has 3..4", zones)});
      if (l.loaded.sprite.path.empty())
        problems.push_back({rel, "loaded.sprite", "a poured-cargo car shows its load in one picture"});
      if (l.doors.empty()) problems.push_back({rel, "doors", "a poured-cargo car opens hatches over its zones"});
    } else if (zones != 0) {
      problems.push_back({rel, "load_zones", "only liquid and small-bulk cars have load zones"});
    }
    // Among the kinds without load zones, manipulator_door must have doors, while bulk and
    // manipulator must have none.
    if (car.type == cagro_type::manipulator_door && l.doors.empty())
      problems.push_back({rel, "doors", "a door-loaded car has sliding doors"});
    if ((car.type == cagro_type::bulk || car.type == cagro_type::manipulator) && !l.doors.empty())
      problems.push_back({rel, "doors", "an open car has no doors"});
  }
}

}  // namespace rh
