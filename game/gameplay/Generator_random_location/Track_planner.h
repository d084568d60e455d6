#pragma once
// The headless half of the track generator: from the route, the station records and the chunk
// templates it lays the whole line of a run (chunks, stations, water, swamp water, tunnel
// switchers, tutorial triggers, buffer stops) and prepares the speed zones, without a world.
// The world half (Random_location_generator) turns the plan into objects.
//
//   Track_inputs in{route, station_types, &content, max_speed_kmh, is_tutorial, mission_start, add_start};
//   Track_planner planner(in);
//   Track_plan plan;
//   Generator_result r = planner.plan(plan);   // r.ok(), or r.error_id and r.reason
//
// Every draw uses the global random source (eng::random()); the tutorial seeds it.
// The operations keep the generator's names (Generate_level, PlaceNextBlock, RandChunk ...).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/gameplay/Generator_random_location/Track_content.h"
#include "game/gameplay/Generator_settings.h"

namespace rh {

// Random_location_generator::speed_zone
struct speed_zone {
  float start = 0;
  float end = 0;
  float speed = 0;  // km/h; negative: the top speed less that amount, until prepared
  int32_t priority = 0;
  std::string type;
  bool operator==(const speed_zone&) const = default;
};

// Init's answer: success, or the phase that failed (the "error_id" of "generator_error") and why.
struct Generator_result {
  int error_id = -1;  // -1: success
  std::string reason;
  bool ok() const { return error_id < 0; }
  static Generator_result failure(int phase, std::string why) { return {phase, std::move(why)}; }
};

struct Placed_chunk {
  int region_set = 0;  // index into Regions_bloks
  int template_index = 0;
  eng::Vec2 position;  // of the chunk's origin, track coordinates (before the shift)
  bool reverb_on = true;
  float reverb_min = 0, reverb_max = 0;  // set where a bridge or tunnel keeps its reverb zone
  // Tunnel blocks with a switcher: -1 deactivated (or none), else the container indices.
  bool switcher_active = true;
  int next_region = -1, prev_region = -1;
};

enum class Placed_kind { Stantion, Water, SwampWater, SwampSplash, Stopor, TutorialTrigger };

// Anything placed beside the chunks. Positions are track coordinates.
struct Placed_object {
  Placed_kind kind = Placed_kind::Water;
  eng::Vec2 position;
  int chunk = -1;         // the chunk it is a child of (-1: Location_object)
  int station = -1;       // Stantion: index in the plan's station list
  std::string trigger_id;  // TutorialTrigger: the template's id
  const Track_prop* prop = nullptr;  // Stantion: the platform template chosen by the station's type
  float width = 0;        // SwampSplash: the splash box width; Water/SwampWater: the tile width
};

struct Track_plan {
  std::vector<Placed_chunk> chunks;          // LastsChunks, in placing order
  std::vector<Placed_object> objects;        // stations and water first... in placing order
  std::vector<Stantion_data> stations;       // the stations built (the route's or the debug list)
  std::vector<int> station_objects;          // index into objects of each station's platform
  std::vector<float> station_positions;      // route bar positions (delta_start_pos, then buildings)
  std::vector<eng::Vec2> legs;               // each leg's track length at its start and where it ended
  std::vector<speed_zone> speed_Zones;       // prepared
  std::vector<Gen_set_region_container> Switchs_region;  // with their Active flags after building
  std::vector<Region_type> parallax_types;   // the layer sets made, in creation order
  float delta_start_pos = 0;                 // the shift left of the whole line
  float length = 0;                          // CurrentDistance at the end
  int FirstRegion = -1;
  int first_region_set = 0;                  // cur_region when the track began
  float first_temperature = 0;               // the filter's weather temperature at the start
  std::vector<WeatherSetting> first_weather;
  std::string current_station_id;
  bool debug_route = false;
};

struct Track_inputs {
  Generator_settings route;                     // copied: the planner never writes the caller's
  std::vector<Stantion_type> station_types;     // type of each Data_manager::Stantions record
  const Track_content* content = nullptr;
  float MaxSpeedKMH = 80;
  bool isTutorial = false;
  int32_t mission_start = -1;      // TransferData::Mission_Data.start
  int32_t add_mission_start = -1;  // TransferData::AddMission_Data.start
};

class Track_planner {
 public:
  explicit Track_planner(Track_inputs in);

  // Phases 0, 1, 2 (which layer sets), 3 and the zone preparation of phase 4.
  Generator_result plan(Track_plan& out);

  // ---- the generator's operations (public for tests) ----
  int FindFirstRegion(int id_data_stantion);
  int FindChunkAngle(float angle);
  int getRandShapeBlock(bool upHill, float angle);
  int FindBridgeBloks(int type, int variation);
  int FindTonnelBloks(int type, int variation);
  void RandChunk();
  void PlaceHill(BarrierType typeChunk);
  bool PlaceBrigde(bool garantPlace);
  bool isBridgeAvaible() const;
  void SpawnSwampWater(float DistFlat);
  void PlaceTonnelBlock(int sw_region, int prev_region);
  void Generate_level();
  const Chunk_sprite* PlaceNextBlock(int id_block);
  void PlaceFlatChunksDistance(float Dist);
  float PlaceStantion(int i, bool frontPostFlat);
  float PlaceStantionBlock(const Track_prop& templ, int id);
  void PlaceRegion(float target_dist);
  const Chunk_sprite* getLastSpriteBlock() const;
  int FindBlockPosition(float x_pos) const;  // index into the placed chunks, -1 for none
  void prepareSpeedZone(float delta);
  float speed_draw(const Chunk_sprite& c);

  // Working state, as the generator keeps it.
  std::vector<speed_zone> speed_Zones;
  std::vector<Barrier_percent> Barrier_percents;
  float max_height = 0;
  int cur_region = 0;
  int cur_SWregion = 0;
  int lastStantionId = 0;
  BarrierType last_type_chunks = BarrierType::none;
  float offsetX = 0, offsetY = 0;
  float CurrentDistance = 0;
  float delta_start_pos = 0;
  bool stopor_start = false, stopor_finish = false;
  std::vector<Stantion_data> Stantions;
  std::vector<Gen_set_region_container> Switchs_region;
  int FirstRegion = -1;

  bool failed() const { return failed_; }
  const std::string& failure() const { return reason_; }
  const Track_plan& placed() const { return plan_; }
  const Chunk_sprite& template_of(const Placed_chunk& c) const;

 private:
  void fail(std::string why);
  const Chunks_region& set() const;
  template <class Test>
  int choose(Test test);
  void zone(const char* type, const Placed_chunk& first, const Placed_chunk& last);
  void tutorial_slope_triggers(int chunk_index);
  void add_trigger(const Tutorial_trigger_template& t, int chunk, eng::Vec2 local);
  void enter_region(int sw);
  void debug_route();

  Track_inputs in_;
  const Track_numbers& n_;
  const Track_props& props_;
  Track_plan plan_;
  bool failed_ = false;
  std::string reason_;
  bool zones_converted_ = false;
};

// The tow locomotive's spot: walking the placed chunks beyond minPosX (world x, after the shift),
// the second of the first three flat chunks in a row, at its top point. None without such a run
// (the tow then refuses before anything is paid).
std::optional<eng::Vec2> getPositionFlat(const Track_plan& plan, const Track_content& content, float minPosX);

// The kind name of a region type, for logs ("Forest", "Steppe" ...).
const char* region_type_name(Region_type t);

}  // namespace rh
