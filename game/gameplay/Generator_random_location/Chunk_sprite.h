#pragma once
// The track's building blocks as plain records, read from data/track/chunks/<region>.json.
//
// Every chunk template names its kind: "Chunk_sprite" or "Chunk_shape" (plain chunks: flats and
// slopes), "Bridge" or "Tonnel" (the blocks of a bridge or a tunnel, with Type_block and
// variation). A chunk's road is a polyline in chunk-local units: the edge collider the wheels
// run on. Entry, exit and top points, width, height and slope are worked out from it when the
// template is read (derive()), so a designer only draws the road.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/saved_text.h"
#include "game/map/Map_enums.h"

namespace rh {

enum class Chunk_kind : int32_t { Chunk_sprite = 0, Chunk_shape = 1, Bridge = 2, Tonnel = 3 };

// Bridge::type and Tonnel::type.
enum class Block_type : int32_t { Start = 0, Block = 1, End = 2 };

// One trigger area of a slope (the start area left of the chunk's origin, the end area right of it).
struct SlowZone_area {
  float x = 0;                  // chunk-local x of the area's centre
  eng::Vec2 size{2, 6};         // box of the sensor
  float lineDrag = 1;           // damping for a body entering while moving right
  float k_Temperature = 1;      // heating factor while the locomotive moves right
  float lineDragLeft = 1;       // damping for a body entering while moving left (or standing)
  float k_TemperatureLeft = 1;  // heating factor while moving left
  eng::Vec2 velocity{0, 0};     // extra push while moving right
  eng::Vec2 velocityLeft{0, 0};

  RH_SAVED_FIELDS(x, size, lineDrag, k_Temperature, lineDragLeft, k_TemperatureLeft, velocity, velocityLeft)
  bool operator==(const SlowZone_area&) const = default;
};

// A tunnel mouth's trigger: smoke and lights by the direction of travel.
struct SmokeTrigger_area {
  float x = 0;
  eng::Vec2 size{2, 8};
  bool activeSmoke = true;
  bool activeLight = false;

  RH_SAVED_FIELDS(x, size, activeSmoke, activeLight)
  bool operator==(const SmokeTrigger_area&) const = default;
};

// The audio reverb zone a bridge or tunnel block carries.
struct Reverb_zone {
  bool present = false;
  float minDistance = 10;
  float maxDistance = 20;

  RH_SAVED_FIELDS(present, minDistance, maxDistance)
  bool operator==(const Reverb_zone&) const = default;
};

struct Chunk_sprite {
  // ---- from data ----
  std::string name;                   // shown in logs and the checker's messages
  std::string kind = "Chunk_shape";   // Chunk_sprite, Chunk_shape, Bridge, Tonnel
  float chance = 100;                 // weight in every weighted choice
  std::vector<eng::Vec2> road;        // road edge, chunk-local, left to right (at least 2 points)
  bool isAutoWidthPointSet = true;    // entry and exit x at -width/2 and width/2
  float PercentLayer = 0.995f;        // share of the sprite size taken as the chunk size (sprite chunks)
  std::string sprite;                 // the picture (sprite chunks, bridge and tunnel blocks)
  eng::Vec2 sprite_size{0, 0};        // drawn size in world units
  float sprite_y = 0;                 // chunk-local y of the picture's centre
  std::string ground;                 // fill tile of the ground body (shape chunks)
  float ground_depth = 30;            // how far the ground body reaches below the lowest road point
  float SpeedZoneStart = 0;           // margins added to the entry and exit x of the chunk's zone
  float SpeedZoneEnd = 0;
  int32_t priority = 0;
  std::vector<float> speedRange;      // km/h; negative: below the locomotive's top speed
  int32_t Type_block = 0;             // bridge and tunnel blocks: Start 0, Block 1, End 2
  int32_t variation = 0;              // middle and end blocks match their start block's
  bool trigger_Switcher = false;      // tunnel blocks: carries the region switcher
  Reverb_zone reverb;
  std::vector<SlowZone_area> slow_zones;
  std::vector<SmokeTrigger_area> smoke_triggers;

  RH_SAVED_FIELDS(name, kind, chance, road, isAutoWidthPointSet, PercentLayer, sprite, sprite_size, sprite_y, ground,
                  ground_depth, SpeedZoneStart, SpeedZoneEnd, priority, speedRange, Type_block, variation,
                  trigger_Switcher, reverb, slow_zones, smoke_triggers)

  // ---- derived when read (derive()) ----
  Chunk_kind chunk_kind = Chunk_kind::Chunk_shape;
  eng::Vec3 inputPoint;   // where the track comes in
  eng::Vec3 outputPoint;  // where the next chunk attaches
  eng::Vec3 UpPoint;      // top surface at the chunk's origin: stations, triggers, the tow spot
  eng::Vec3 DownPoint;
  float ascentAngle = 0;  // degrees: positive rising, negative falling, 0 flat
  float width = 0;        // added to the track length when placed
  float height = 0;       // rise from entry to exit
  float height_sprite = 0;

  // A plain chunk: a flat or a slope (bridge and tunnel blocks never are).
  bool plain() const { return chunk_kind == Chunk_kind::Chunk_sprite || chunk_kind == Chunk_kind::Chunk_shape; }
  Block_type block_type() const { return static_cast<Block_type>(Type_block); }

  // Works the derived members out from the data. Returns false when `kind` names no kind or the
  // road has fewer than two points (the derived members are then zero).
  bool derive();
  // Road height at chunk-local x (clamped to the road's ends).
  float road_y(float x) const;
};

// The slope of the vector from `from` to `to` as the templates measure it: degrees against the
// x axis, negative when falling, and 180 less when the signed result is above 12.
float ascent_angle(eng::Vec3 from, eng::Vec3 to);

// One region type's chunk set.
struct Chunks_region {
  std::vector<Chunk_sprite> chunks;
  Region_type type = Region_type::Forest;
  eng::Color top_color{0.36f, 0.54f, 0.24f, 1};      // the grass or sand along the ground's top
  eng::Color ballast_color{0.48f, 0.45f, 0.42f, 1};  // the bed the sleepers lie in

  RH_SAVED_FIELDS(chunks, type, top_color, ballast_color)
};

}  // namespace rh
