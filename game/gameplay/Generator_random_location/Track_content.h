#pragma once
// The track's designer content, data/track/:
//   generator.json          the generator's numbers and the scene defaults (Track_numbers)
//   props.json              station platforms, water and swamp tiles, the buffer stop and the
//                           tutorial trigger areas (Track_props)
//   chunks/<region>.json    one chunk set per region type (Chunks_region)
//   parallax.json           one scenery layer set per region type (Prlx_set)
//
// Read as strictly as the content pack (an unknown member or a value of the wrong kind is a
// problem naming the file and field). check_track_content() adds the rules a chunk set must keep
// to make a drivable line; docs/content.md explains them.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/content/ContentCheck.h"
#include "game/gameplay/Barrier_percent.h"
#include "game/gameplay/Generator_random_location/Chunk_sprite.h"

namespace rh {

struct Track_numbers {
  float AllBlockDeltaSpawn = -0.001f;  // gap between a chunk's entry and the previous exit (negative: overlap)
  float DeltaWater = 0;                // height of the water tiles above a bridge's end block
  eng::Vec2 MinMax_flat{40, 120};      // range of flat stretches
  eng::Vec2 max_bridge_dist{2, 5};     // range of a bridge's middle block count
  eng::Vec2 max_tonnel_dist{2, 6};     // range of a tunnel's middle block count
  float frontStantionDist = 200;
  float postStantionDist = 100;
  float minZoneLenght = 10;
  int32_t TutorialSeed = 101;
  float distToTutorialTrigger = 200;
  float max_angle = 12;
  // The scene's own hill bound and obstacle weights, kept when the route has no region.
  float max_height = 0;
  std::vector<Barrier_percent> Barrier_percents = std::vector<Barrier_percent>(3);

  RH_SAVED_FIELDS(AllBlockDeltaSpawn, DeltaWater, MinMax_flat, max_bridge_dist, max_tonnel_dist, frontStantionDist,
                  postStantionDist, minZoneLenght, TutorialSeed, distToTutorialTrigger, max_angle, max_height,
                  Barrier_percents)
};

// A picture placed on the track: a station platform, a water tile, the buffer stop.
struct Track_prop {
  std::string sprite;
  eng::Vec2 size{0, 0};           // world units
  eng::Vec2 PlacePosition{0, 0};  // local point that rests on the chunk's top point (platforms)
  eng::Vec2 zone{0, 0};           // stations: the station zone's trigger area, standing on the rail

  RH_SAVED_FIELDS(sprite, size, PlacePosition, zone)
};

// A tutorial trigger area. `id` is what the tutorial's slide table names it by.
struct Tutorial_trigger_template {
  std::string id;
  std::string sprite;
  eng::Vec2 size{4, 6};

  RH_SAVED_FIELDS(id, sprite, size)
};

struct Track_props {
  Track_prop Stantion_crane_template, Stantion_liquid_template, Stantion_manipulator_template,
      Stantion_non_craft_template;
  Track_prop Water_template;       // under bridges
  Track_prop WaterSwamp_template;  // under bridges in Swamp regions
  Track_prop SwampWaterTemplate;   // the swamp water of Swamp valleys
  Track_prop stopor;               // buffer stop at both ends
  Tutorial_trigger_template stantionTriggerTemplate, sandTriggerTemplate, addMissionTutorialTemplate,
      TowTutorialTemplate;

  RH_SAVED_FIELDS(Stantion_crane_template, Stantion_liquid_template, Stantion_manipulator_template,
                  Stantion_non_craft_template, Water_template, WaterSwamp_template, SwampWaterTemplate, stopor,
                  stantionTriggerTemplate, sandTriggerTemplate, addMissionTutorialTemplate, TowTutorialTemplate)
};

// One tree (or rock, house...) on a scenery piece.
struct Prlx_tree {
  std::string sprite;
  eng::Vec2 position{0, 0};  // piece-local
  eng::Vec2 size{1, 1};

  RH_SAVED_FIELDS(sprite, position, size)
};

// One scenery piece (Rnd_trees): a strip picture with trees on it.
struct Prlx_piece {
  std::string sprite;
  eng::Vec2 size{0, 0};  // world units; its width is the row's step
  float y = 0;           // local y in the layer
  float chance_active = 80;
  float chance_invert = 50;
  float chance_move = 30;
  std::vector<Prlx_tree> trees;

  RH_SAVED_FIELDS(sprite, size, y, chance_active, chance_invert, chance_move, trees)
};

// One layer (Parallax_chanks, or Parallax_bg for background layers).
struct Prlx_layer {
  float paralaxSpeed = 0.5f;
  float VerticalRatio = 0.5f;
  bool FillAllLength = false;
  int32_t countBlocks = 20;
  float y = 0;                // layer's local y in its set
  int32_t sorting_order = 0;  // drawing order (far layers lower)
  float max_depth_tree = 0;
  std::vector<Prlx_piece> pieces;

  RH_SAVED_FIELDS(paralaxSpeed, VerticalRatio, FillAllLength, countBlocks, y, sorting_order, max_depth_tree, pieces)
};

// One region type's scenery (Prlx_layer_gen) and its fog colours.
struct Prlx_set {
  Region_type region_Type = Region_type::Forest;
  float SpeedScaleY = 0.2f;
  int32_t CountLayers = 0;
  float DeltaYCamera = 0;
  float CutoffTreeDistance = 500;
  eng::Color FogColor{0.8f, 0.85f, 0.9f, 0.0f};       // "_FogColor"
  eng::Color AlphaAdditColor{0.0f, 0.0f, 0.0f, 0.0f};  // "_AlphaAdditColor"
  eng::Color sky_top{0.55f, 0.75f, 0.92f, 1};
  eng::Color sky_bottom{0.85f, 0.92f, 0.97f, 1};
  std::vector<Prlx_layer> layers;     // tree layers
  std::vector<Prlx_layer> layers_bg;  // background layers

  RH_SAVED_FIELDS(region_Type, SpeedScaleY, CountLayers, DeltaYCamera, CutoffTreeDistance, FogColor, AlphaAdditColor,
                  sky_top, sky_bottom, layers, layers_bg)
};

struct Track_content {
  Track_numbers numbers;
  Track_props props;
  std::vector<Chunks_region> Regions_bloks;  // in the order of chunk_file_names()
  std::vector<Prlx_set> parallax;

  // The chunk set files below data/track/chunks/, one per region type in Region_type order.
  static const std::vector<std::string>& chunk_file_names();

  // Reads data/track (`dir`). False with the problems (file "track/...", field) when a file is
  // missing, malformed or holds a member of the wrong name or kind; `out` is then unchanged.
  static bool read(const std::filesystem::path& dir, Track_content& out, std::vector<ContentProblem>& problems);

  // The content the game started with (nullptr until installed; tests install their own).
  static void install(const Track_content* content);
  static const Track_content* installed();
};

// The rules of a drivable track content (every one names the file and field it found broken).
// `root` is the content root (data/) against which sprite paths are resolved.
std::vector<ContentProblem> check_track_content(const Track_content& content, const std::filesystem::path& root);

// Reads data/track below `root` and checks it (check_content's one line).
std::vector<ContentProblem> check_track_root(const std::filesystem::path& root);

}  // namespace rh
