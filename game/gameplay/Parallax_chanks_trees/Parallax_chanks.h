#pragma once
// One scenery layer: a row of pieces (Rnd_trees) that follows a share of the camera's movement.
// Pieces that fall a piece width behind the camera go to the other end of the row and are
// redressed, so a short row covers the whole run. Parallax_bg is the same for background layers.
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace rh {

class Map_track_slider;
class Rnd_trees;

class Parallax_chanks : public eng::Component {
 public:
  float paralaxSpeed = 0.5f;
  float VerticalRatio = 0.5f;
  bool FillAllLength = false;
  int countBlocks = 20;
  float backgroundSize = 0;
  eng::GameObject* cameraTransform = nullptr;
  std::vector<Rnd_trees*> Chunks;
  float viewZone = 10;
  Rnd_trees* middleChunk = nullptr;
  float lastCameraX = 0, lastCameraY = 0;
  float max_depth_tree = 0;
  bool isActive = false;
  eng::GameObject* cam = nullptr;
  float OffTreePos = 0, OnTreePos = 0;
  float LenghtTrack = 0;
  float PixelPerUnit = 100;
  eng::Vec3 DeltaPos;
  int countReqursion = 100;

  // max_depth has no effect; `slider` gives the station positions for the tree-free windows.
  void init(float max_depth, eng::GameObject* camera, float Lenght, Map_track_slider* slider, float distToOff);
  // Lays the row out; false when it cannot be (no pieces, a width of 0 or less).
  bool RePosition(Map_track_slider* slider, float distToOff);
  void sort();
  void UpdateChanck();
  void checkForOffset();
  const eng::Material* GetMaterial() const;

 private:
  float camera_x() const;
  float camera_y() const;
};

class Parallax_bg : public Parallax_chanks {};

}  // namespace rh
