/*
 * Picks a region by the direction in which the train body crosses the trigger and hands its
 * settings to the scenery, the locomotive's filter and the weather. Entering and leaving both come
 * through passed into OnBodyPass, so a train that turns back inside ends with the region on the
 * side it leaves by.
 */
#include "game/gameplay/Parallax_chanks_trees/Parallax_trigger_switcher.h"

#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Parallax_chanks_trees/Prlx_layer_gen.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Wather/Wather_controller.h"

namespace rh {

void Parallax_trigger_switcher::passed(eng::Collider2D& other) {
  if (!other.game_object().compare_tag("Train_body")) return;
  eng::Rigidbody2D* body = other.attached_rigidbody();
  // Tow locomotives are told apart once the locomotive's controller is on the line.
  OnBodyPass(body ? body->velocity().x : 0, false);
}

void Parallax_trigger_switcher::OnBodyPass(float vx, bool is_tow) {
  if (is_tow) return;
  if (!W) W = world().find_object_of_type<Wather_controller>(true);
  if (!fog) fog = world().find_object_of_type<Fog_stantion>(true);
  // A standing body (vx of 0) counts as moving right. When that side has no region, everything
  // stays as it was.
  const std::optional<Gen_set_region_container>& chosen = vx < 0 ? prev_region : next_region;
  if (!chosen) return;
  region = chosen;
  type = chosen->type;
  activate_scenery(paralaxs, type, fog);
  TempWather = chosen->Tempereture;
  if (Train_controller* t = Train_controller::Instance) t->filter.TempWather = TempWather;
  if (W) {
    W->WeatherSettings = chosen->WeatherSettings;
    W->Init(nullptr);
  }
}

}  // namespace rh
