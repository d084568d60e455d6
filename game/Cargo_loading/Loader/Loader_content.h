#pragma once
// The loaders' designer values: the "loaders" section of data/scenes/cargo_manipulator.json
// (the three forms with their pictures and colliders, the gantry and trolley, speeds, sounds'
// ranges, the area the loader may reach, the liquid streams) and its "pieces" section (the
// picture, size and outline of every cargo's physical piece). Read strictly at start-up and
// checked by railhaul-content-check. `build_loader` makes the loader from them, `make_yard_piece`
// a piece.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "engine/core/world.h"
#include "game/content/ContentCheck.h"

namespace rh {

class ContentPack;
struct Cargo_data_sm;
class Cargo_loading_driver;
class Manipulator;

struct Loader_box {
  eng::Vec2 center;
  eng::Vec2 size{1, 1};
  RH_SAVED_FIELDS(center, size)
};

struct Loader_picture {
  eng::AssetRef sprite;
  eng::Vec2 center;
  eng::Vec2 size{1, 1};
  int32_t order = 0;  // drawing order among the loader's pictures
  RH_SAVED_FIELDS(sprite, center, size, order)
};

// One form of the loader: "gripper", "bucket" or "hose", placed relative to the loader's body.
struct Loader_form {
  std::string form;
  std::vector<Loader_picture> pictures;
  std::vector<Loader_box> colliders;
  RH_SAVED_FIELDS(form, pictures, colliders)
};

struct Loader_liquid {
  int32_t id_cargo = -1;
  eng::Color color{0.2f, 0.2f, 0.2f, 1};
  RH_SAVED_FIELDS(id_cargo, color)
};

struct Yard_loader_settings {
  float MoveSpeed = 3;        // the gripper's speed (and the joystick's factor)
  float MoveSpeedBulk = 4;
  float MoveSpeedLiquid = 4;
  float wheels_radius = 0.3f;
  float speedAnim = 3;
  eng::Vec2 VolumeMoveSound{0.15f, 0.6f};
  eng::Vec2 PitchMoveSound{0.8f, 1.25f};
  Loader_box move_area{{0, 8}, {80, 10}};  // where the loader's body may go
  float rail_y = 15;                       // the trolley's height on the gantry
  Loader_picture gantry;                   // the overhead beam, along the yard (its centre x is the yard's)
  Loader_picture trolley;                  // rides the beam above the loader (centre relative to the trolley)
  Loader_picture wheel;                    // the trolley's wheels (centre unused)
  std::vector<eng::Vec2> wheels;           // wheel centres on the trolley
  Loader_picture cable;                    // stretched from the trolley down to the loader (its width used)
  std::vector<Loader_form> forms;          // gripper, bucket, hose
  Loader_picture chute;                    // the bucket's picture for small bulk
  Loader_box cargo_zone;                   // the gripper's cargo zone, relative to the loader
  eng::Vec2 pour_point;                    // where a liquid stream leaves the hose
  eng::Vec2 chute_point;                   // where the small-bulk stream leaves the chute
  eng::AssetRef stream_sprite;             // a liquid stream's drop (tinted per liquid)
  std::vector<Loader_liquid> liquids;      // one stream colour per liquid cargo
  eng::Color small_bulk_tint = eng::Color::white();
  RH_SAVED_FIELDS(MoveSpeed, MoveSpeedBulk, MoveSpeedLiquid, wheels_radius, speedAnim, VolumeMoveSound, PitchMoveSound,
                  move_area, rail_y, gantry, trolley, wheel, wheels, cable, forms, chute, cargo_zone, pour_point,
                  chute_point, stream_sprite, liquids, small_bulk_tint)

  const Loader_form* form(const std::string& name) const;
};

// One cargo's physical piece: its picture and size, and its outline in the piece's own units
// (empty: a box a little inside the picture).
struct Piece_shape {
  int32_t id_cargo = 0;
  eng::AssetRef sprite;
  eng::Vec2 size{1.5f, 1.5f};
  std::vector<eng::Vec2> outline;
  RH_SAVED_FIELDS(id_cargo, sprite, size, outline)
};

struct Loader_content {
  Yard_loader_settings loaders;
  std::vector<Piece_shape> pieces;

  const Piece_shape* piece(int32_t id_cargo) const;
  // The values in use (built-in ones until install).
  static const Loader_content& get();
  static void install(const Loader_content* content);
  static const Loader_content& fallback();
};

// Reads "loaders" and "pieces" of `root`/scenes/cargo_manipulator.json strictly and checks them
// (against `pack` when given); false with the problems when they cannot be used.
bool read_loader_content(const std::filesystem::path& root, const ContentPack* pack, Loader_content& out,
                         std::vector<ContentProblem>& problems);
std::vector<ContentProblem> loader_content_problems(const Loader_content& c, const ContentPack* pack,
                                                    const std::filesystem::path& root);
// railhaul-content-check's part.
void check_loader_content(const ContentPack& pack, const std::filesystem::path& root, std::vector<ContentProblem>& out);

// The loader at `at`: a kinematic body with its three forms, the trolley on the gantry, the
// cable, the streams, its sounds and its cargo zone; the gripper form shown.
Manipulator* build_loader(eng::World& world, const Yard_loader_settings& s, eng::Vec3 at, Cargo_loading_driver* driver);
// A physical piece of `cargo` (record `id_cargo`) at a local pose under `parent`, tagged
// "Cargo", with the shape of its "pieces" entry (a plain box when it has none).
eng::GameObject* make_yard_piece(eng::World& world, const Loader_content& c, const Cargo_data_sm& cargo,
                                 int32_t id_cargo, eng::Vec3 position, float rotation, eng::GameObject* parent);

}  // namespace rh
