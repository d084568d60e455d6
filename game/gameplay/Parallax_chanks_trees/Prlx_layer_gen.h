#pragma once
// One region type's scenery: its tree layers and background layers (children tagged
// "prlx_trees_layer" and "prlx_bg_layer"), the material whose colours the fog takes, and the
// request to the follow rig to update once the layers have moved each frame.
//
//   Prlx_layer_gen* set = make_layer_set(world, content.parallax[i]);   // from data/track
//   set->init();                                                        // after the track is built
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "game/gameplay/Generator_random_location/Track_content.h"

namespace eng {
class FollowCamera;
class World;
}  // namespace eng

namespace rh {

class Map_track_slider;
class Parallax_chanks;
class Parallax_bg;

class Prlx_layer_gen : public eng::Component {
 public:
  Region_type region_Type = Region_type::Forest;
  float SpeedScaleY = 0.2f;
  int CountLayers = 0;
  float DeltaYCamera = 0;
  Map_track_slider* map_slider = nullptr;
  float CutoffTreeDistance = 500;
  std::vector<Parallax_chanks*> layers;
  std::vector<Parallax_bg*> layers_bg;
  eng::FollowCamera* CMBrain = nullptr;
  eng::GameObject* cameraTr = nullptr;
  std::shared_ptr<eng::Material> material;  // the region's fog colours, on the first tree layer's pieces

  // False when the layers cannot be laid out (no tree layer to copy, a layer without pieces or
  // with pieces of no width).
  bool init();
  const eng::Material* GetMaterial() const;
  void update() override;
};

// Makes the object tree of one scenery set from its data (inactive until the generator picks it).
Prlx_layer_gen* make_layer_set(eng::World& world, const Prlx_set& data);

}  // namespace rh
