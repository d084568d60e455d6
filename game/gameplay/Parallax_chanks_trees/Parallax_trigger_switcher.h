#pragma once
// The region switch inside a tunnel: when the locomotive's body passes the switch block, the
// scenery, fog colours, weather temperature and weather follow the region it is heading into
// (the next region moving right, the previous one moving left).
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "game/gameplay/Gen_set_region_container.h"

namespace rh {

class Fog_stantion;
class Prlx_layer_gen;
class Wather_controller;

class Parallax_trigger_switcher : public eng::Component {
 public:
  std::optional<Gen_set_region_container> next_region, prev_region;
  std::vector<Prlx_layer_gen*> paralaxs;
  std::optional<Region_type> type;
  std::optional<Gen_set_region_container> region;
  Wather_controller* W = nullptr;
  Fog_stantion* fog = nullptr;
  float TempWather = 0;  // what the locomotive's filter was given last

  // A body tagged "Train_body" entering or leaving the area with horizontal velocity vx; a tow
  // locomotive changes nothing.
  void OnBodyPass(float vx, bool is_tow);
  void on_trigger_enter(eng::Collider2D& other) override { passed(other); }
  void on_trigger_exit(eng::Collider2D& other) override { passed(other); }

 private:
  void passed(eng::Collider2D& other);
};

}  // namespace rh
