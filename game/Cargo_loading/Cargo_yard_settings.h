#pragma once
// The designer values of the cargo-loading scene (data/scenes/cargo_manipulator.json): the
// yard's table (one row per cargo), the car track, the yard's points, the ground area, the
// loading timer's zones and reward bounds, and the scene's pictures. Read strictly at start-up
// (a misspelt member or a wrong kind stops the start, naming the file and the field) and checked
// by railhaul-content-check. The loaders' own sections ("loaders", "pieces") are read by the
// loader's reader from the same file.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/Cargo_loading/cagro_type.h"
#include "game/content/ContentCheck.h"

namespace rh {

class ContentPack;

// One row of the yard's table: how one cargo is loaded and into which car.
struct Yard_row {
  std::string name = "НАЗВАНИЕ ГРУЗА ДЛЯ УДОБСТВА";  // for the designers only
  cagro_type CargoType = cagro_type::bulk;
  int32_t id_data_cargo = 0;          // cargo record
  int32_t id_data_car = 0;            // car record of the cars used for it
  std::vector<eng::Vec2> group;       // gripper kinds: the pieces of one group, offsets from the group's point
  eng::AssetRef LoadedImage;          // picture of the cargo on a loaded car (empty: none)

  RH_SAVED_FIELDS(name, CargoType, id_data_cargo, id_data_car, group, LoadedImage)
};

// An axis-aligned area of the world: its centre and size.
struct Yard_area {
  eng::Vec2 center;
  eng::Vec2 size{1, 1};
  RH_SAVED_FIELDS(center, size)
};

struct Yard_points {
  std::vector<eng::Vec3> TrainCar_placement;  // 0 where a car appears, 1 the loading place, then onwards
  eng::Vec3 spawnPlace_start;                 // where a gripper group appears
  eng::Vec3 spawnPlace_finish;                // the x it slides to
  eng::Vec3 bulk_spawn;                       // drop point of loose pieces, under the loader's bucket
  eng::Vec3 loader_start;                     // where the loader stands when the scene opens
  Yard_area ground_area;                      // the ground outside the car where dropped pieces are cleared
  Yard_area dock;                             // the gripper yard's platform the groups rest on
  float rail_height = 0;                      // top of the rail the cars roll on
  RH_SAVED_FIELDS(TrainCar_placement, spawnPlace_start, spawnPlace_finish, bulk_spawn, loader_start, ground_area, dock,
                  rail_height)
};

// One reward zone of the loading timer: (start, end) as shares of a car's loading time.
struct Yard_timer_zone {
  eng::Vec2 zone;
  float silverRewardPercent = 0;
  float GoldRewardPercent = 0;
  RH_SAVED_FIELDS(zone, silverRewardPercent, GoldRewardPercent)
};

struct Yard_timer {
  std::vector<Yard_timer_zone> zones;  // gold, silver, none
  int32_t minSilver = 0, minGold = 0, maxSilver = 0, maxGold = 0;
  RH_SAVED_FIELDS(zones, minSilver, minGold, maxSilver, maxGold)
};

struct Yard_sprites {
  eng::AssetRef background, rail, ground, dock;
  RH_SAVED_FIELDS(background, rail, ground, dock)
};

struct Cargo_yard_settings {
  std::vector<Yard_row> rows;
  Yard_points points;
  Yard_timer timer;
  Yard_sprites sprites;
  RH_SAVED_FIELDS(rows, points, timer, sprites)

  // The values in use (the defaults until install).
  static const Cargo_yard_settings& get();
  static void install(const Cargo_yard_settings* settings);
  // Built-in values that load row 0 when nothing was read (tests, a scene without the file).
  static const Cargo_yard_settings& fallback();
};

// The top-level members of the file: this reader's and the loader's.
inline constexpr const char* kYardSections[] = {"_comment", "rows", "points", "timer", "sprites", "loaders", "pieces"};

// A gripper piece let go this close to a place in the car snaps into it.
inline constexpr float kYardSnapClearance = 10.1f;

// Reads the yard's sections of `root`/scenes/cargo_manipulator.json strictly and checks them
// against `pack` (none: the kinds only); false with the problems when the file cannot be used.
bool read_cargo_yard_settings(const std::filesystem::path& root, const ContentPack* pack, Cargo_yard_settings& out,
                              std::vector<ContentProblem>& problems);
// What the values must satisfy beyond their kinds (rows for every cargo, places, zones, bounds,
// pictures below `root`).
std::vector<ContentProblem> cargo_yard_problems(const Cargo_yard_settings& s, const ContentPack* pack,
                                                const std::filesystem::path& root);
// railhaul-content-check's part: the file read and checked against the pack.
void check_cargo_yard_content(const ContentPack& pack, const std::filesystem::path& root,
                              std::vector<ContentProblem>& out);

}  // namespace rh
