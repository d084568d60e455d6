/*
 * Puts a station's records on its track piece and builds the trigger area that reacts to trains.
 * makeZone has to run before init, because init copies the records only into a zone that already
 * exists.
 */
#include "game/gameplay/Stantion/Stantion_gp_base.h"

#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Stantion/Stantion_gp_zone.h"

namespace rh {

void Stantion_gp_base::init(const Stantion_data& d, std::optional<Stantion_data> p, std::optional<Stantion_data> n) {
  data = d;
  prev_data = std::move(p);
  next_data = std::move(n);
  if (Stantion_gp_zone* z = zone.get()) {
    z->data = data;
    z->prev_data = prev_data;
    z->next_data = next_data;
  }
}

Stantion_gp_zone* Stantion_gp_base::makeZone(eng::Vec2 size) {
  // Written as a negated greater-than so that a NaN size is refused too.
  if (!(size.x > 0) || !(size.y > 0)) return nullptr;
  eng::GameObject* go = world().create_object("Stantion_gp_zone", &game_object());
  go->set_layer(kLayerTrigger);
  // Raising the box by half its height rests its lower edge on the rail: PlacePosition.y 1 and
  // height 6 put the centre at 4.
  go->set_local_position({PlacePosition.x, PlacePosition.y + size.y / 2, 0});
  eng::BoxColliderDef2D box;
  box.size = size;
  box.is_trigger = true;
  go->add_component<eng::BoxCollider2D>(box);
  Stantion_gp_zone* z = go->add_component<Stantion_gp_zone>();
  zone = eng::Handle<Stantion_gp_zone>(z);
  return z;
}

}  // namespace rh
