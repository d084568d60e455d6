/*
 * Raises the event on every entry of a collider whose own object has the tag.
 */
#include "game/gameplay/Trigger_sender.h"

#include "engine/physics/collider2d.h"

namespace rh {

void Trigger_sender::on_trigger_enter(eng::Collider2D& other) {
  if (other.game_object().compare_tag(TagTriggerred)) SendTriggerEnterEvent.raise();
}

}  // namespace rh
