#pragma once
// The designers' values of the "Map" scene (data/scenes/map.json), read strictly at start-up:
// a misspelt member or a value of the wrong kind stops the game, naming the file and field.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Mission_data_sm.h"
#include "game/content/ContentCheck.h"

namespace rh {

// One road of the map between two stations (their id_data), with optional bend points.
struct Map_road {
  int32_t from = 0;
  int32_t to = 0;
  std::vector<eng::Vec2> bend;
  RH_SAVED_FIELDS(from, to, bend)
};

struct Map_scene_values {
  // The map controller.
  float k_distance_stantion = 500;
  float multiple_distance_stantion_without_cargo = 0.5f;
  eng::Color StantionFillSlider0{0.82f, 0.33f, 0.22f, 1};
  eng::Color StantionFillSlider100{0.35f, 0.72f, 0.3f, 1};
  // The mission board.
  int32_t maxJumpStart = 2;
  int32_t maxJumpEnd = 3;
  float FireMissionMultiple = 1.5f;
  int32_t FastTravelCost = 1000;
  eng::Color ComerceColor{0.95f, 0.72f, 0.18f, 1};
  eng::Color NonComerceColor{0.3f, 0.62f, 0.92f, 1};
  std::vector<Mission_data_sm> tutorial_missions;
  // The camera: limits of the lens size, the view at start, the route picture's size.
  float Mouse_scroll_sensitive = 1;
  eng::Vec2 MinMaxOrtographicSize{2.5f, 11.5f};
  float start_size = 5;
  eng::Vec2 pathRenderTexture{640, 360};
  // Regions: the progress overlay's tint at 0 % and 100 %; the fog's opening order.
  eng::Color progress0{0.85f, 0.35f, 0.25f, 0.22f};
  eng::Color progress100{0.35f, 0.85f, 0.4f, 0.22f};
  std::vector<int32_t> fog_order{0, 2, 6, 3, 1, 4, 5, 7};
  // The map picture: its rectangle in map units (left, bottom, width, height) and tiles.
  eng::Vec2 picture_origin{-1.5f, -7};
  eng::Vec2 picture_size{22, 23};
  int32_t tile_columns = 4;
  int32_t tile_rows = 4;
  std::vector<Map_road> roads;

  RH_SAVED_FIELDS(k_distance_stantion, multiple_distance_stantion_without_cargo, StantionFillSlider0,
                  StantionFillSlider100, maxJumpStart, maxJumpEnd, FireMissionMultiple, FastTravelCost, ComerceColor,
                  NonComerceColor, tutorial_missions, Mouse_scroll_sensitive, MinMaxOrtographicSize, start_size,
                  pathRenderTexture, progress0, progress100, fog_order, picture_origin, picture_size, tile_columns,
                  tile_rows, roads)

  // The values in use (defaults until load() succeeded).
  static const Map_scene_values& get();
  // Reads `root`/scenes/map.json; false with the problems when it is missing or malformed.
  static bool load(const std::filesystem::path& root, std::vector<ContentProblem>& problems);
  static void install(const Map_scene_values& v);

  // Sprite paths of the map picture, the fog and the region overlays.
  static std::string terrainTile(int row, int col);
  static std::string fogMask(int step);
  static std::string regionOverlay(int region);
};

// The strict reader (shared with the content pack's).
bool read_map_scene(const std::filesystem::path& file, Map_scene_values& out, std::vector<ContentProblem>& problems);

// The map's content rules: roads join linked stations and every link has its road, the tutorial
// missions run over the map, values in range, every picture present.
void check_map_content(const ContentPack& pack, const std::filesystem::path& root, std::vector<ContentProblem>& out);

}  // namespace rh
