#pragma once
// The track generator of a run: Init plans the whole line from the route (Track_planner) and
// builds it in the world under Location_object: chunk objects with their ground, road and
// pictures, station platforms, water, buffer stops and tutorial triggers; then it bakes the
// culling, hands the zones to the speed limiter and the stations to the route bar and the
// station menu, and switches the first region's scenery and fog on.
//
//   Generator_result r = Random_location_generator::Instance->Init(*TransferData::Instance);
//   if (!r.ok()) Scene_manager::load_scene("Map");   // the caller leaves for the map
//
// A failure reports "generator_error" {"error_id": phase}, removes whatever was built and
// leaves the route untouched; only a success writes back the regions' Active flags and the
// current station. Init runs once: a second call is refused.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/gameplay/Generator_random_location/Track_planner.h"

namespace rh {

class Fog_stantion;
class Map_track_slider;
class OcclusionCulling;
class Prlx_layer_gen;
class SpeedLimiter;
class Stantion_ui;
class Train_controller;
class Wather_controller;
struct TransferData_record;

class Random_location_generator : public eng::Component {
 public:
  static Random_location_generator* Instance;

  // Settings set by the scene builder (found in the scene when left empty).
  const Track_content* content = nullptr;  // the installed content when empty
  eng::GameObject* Location_object = nullptr;
  SpeedLimiter* speedLimiter = nullptr;
  Map_track_slider* map_Track_Slider = nullptr;
  Fog_stantion* fog_Stantion = nullptr;
  Stantion_ui* stantion_Ui = nullptr;
  Wather_controller* WeatherController = nullptr;
  OcclusionCulling* occlusion = nullptr;  // on the main camera
  float MaxSpeedKMH = 80;                 // the locomotive's top speed (its engine's, once it exists)
  Train_controller* Train = nullptr;

  Generator_result Init(TransferData_record& tdata);

  // Queries over the built line (world coordinates).
  std::optional<eng::Vec2> getPositionFlat(float minPosX) const;
  eng::GameObject* FindBlockPosition(float x_pos) const;

  const Track_plan& plan() const { return plan_; }
  const std::vector<eng::GameObject*>& LastsChunks() const { return chunks_; }
  const std::vector<eng::GameObject*>& OcclusionObjects() const { return occlusion_objects_; }
  const std::vector<Prlx_layer_gen*>& parallaxe_instanses() const { return parallax_; }
  bool built() const { return built_; }

  void awake() override;
  void on_destroy() override;

 private:
  Generator_result fail(int phase, const std::string& reason);
  void build(const Track_content& c);
  void clear_built();

  Track_plan plan_;
  std::vector<eng::GameObject*> chunks_;
  std::vector<eng::GameObject*> occlusion_objects_;
  std::vector<eng::GameObject*> built_objects_;  // roots made by the build, for a clean failure
  std::vector<Prlx_layer_gen*> parallax_;
  const Track_content* used_ = nullptr;
  bool initialised_ = false;
  bool built_ = false;
};

// The fog and scenery choice of phases 5 and 6: activates the set of `type` (or the first set
// when `type` is empty) and hands its material to the fog.
void activate_scenery(const std::vector<Prlx_layer_gen*>& sets, std::optional<Region_type> type, Fog_stantion* fog);

}  // namespace rh
