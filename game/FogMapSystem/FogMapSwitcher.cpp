/*
 * Picks the fog mask from the open regions and applies it to the fog pictures and to the regions
 * themselves. Init derives currentMaskId and nextMask advances it; both then pass it to setMaskId.
 * Map_settings separately keeps a single copy of itself.
 */
#include "game/FogMapSystem/FogMapSwitcher.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/map/Stantion.h"

namespace rh {

void FogMapSwitcher::Init() {
  // Scans from the end: with regions open, locked, open the result is 2, and region 1 gets opened
  // as well. With none open, currentMaskId keeps its value.
  for (int i = int(regions.size()) - 1; i >= 0; --i)
    if (Region* r = regions[size_t(i)].get(); r && r->isActive) {
      currentMaskId = i;
      break;
    }
  setMaskId(currentMaskId);
}

void FogMapSwitcher::setMaskId(int id) {
  if (id < 0 || size_t(id) >= masks.size()) {
    eng::log_warning("Туман: маски {} нет", id);
  } else {
    const auto& tiles = masks[size_t(id)];
    for (size_t i = 0; i < materials.size(); ++i)
      if (auto* m = materials[i].get()) {
        m->sprite = i < tiles.size() ? tiles[i] : std::string();
        // A picture without a tile in this mask is hidden.
        m->game_object().set_active(i < tiles.size() && !tiles[i].empty());
      }
  }
  for (size_t i = 0; i < regions.size(); ++i)
    if (Region* r = regions[i].get()) r->setActive(int(i) <= currentMaskId);
}

void FogMapSwitcher::nextMask() {
  ++currentMaskId;
  if (currentMaskId >= int(masks.size())) currentMaskId = 0;
  setMaskId(currentMaskId);
}

void Map_settings::awake() {
  int count = 0;
  for (Map_settings* m : world().find_objects_of_type<Map_settings>(true)) {
    (void)m;
    ++count;
  }
  // The count includes this object, so a lone copy sees 1 and stays.
  if (count > 1) world().destroy(&game_object());
  else world().dont_destroy_on_load(&game_object());
}

}  // namespace rh
