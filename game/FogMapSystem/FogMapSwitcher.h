#pragma once
// The fog over the map. Its mask follows the last open region of its order: every region up to
// that one is opened (stations shown), every later one locked. The open regions of the map
// thus always form a prefix of the order; the saved records are not changed by it.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace rh {

class Region;

class FogMapSwitcher : public eng::Component {
 public:
  // The fog pictures; every one shows the mask in use. A mask is a list of pictures (its tiles),
  // one per fog picture.
  std::vector<eng::Handle<eng::SpriteRenderer>> materials;
  std::vector<std::vector<std::string>> masks;  // one per region step
  std::vector<eng::Handle<Region>> regions;     // in the order in which regions open
  int currentMaskId = 0;

  void Init();
  void setMaskId(int id);
  void nextMask();
};

// The same component keeps the map's text keys across scene loads (Map_settings).
class Map_settings : public eng::Component {
 public:
  std::string current_station_id;
  std::string mission_station_id;
  void awake() override;
};

}  // namespace rh
