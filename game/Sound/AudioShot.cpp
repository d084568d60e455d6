/*
 * Plays a sound on pointer down, scaled by the player's volume, choosing the clip by the button's
 * state. Default settings apply while the hook gives none.
 */
#include "game/Sound/AudioShot.h"

#include "engine/core/world.h"
#include "game/UiKitHooks.h"

namespace rh {

void AudioShot::start() {
  if (!button) button = get_component<eng::Button>();
}

void AudioShot::on_pointer_down(eng::PointerEventData&) {
  UiKitHooks::SoundSettings player;
  if (UiKitHooks::soundSettings)
    if (auto s = UiKitHooks::soundSettings()) player = *s;
  if (!player.SoundOn) return;
  float now = float(world().time().unscaled_time);
  // The first press passes because lastClick starts at minus infinity.
  if (now - lastClick <= delayClick) return;
  eng::Button* b = button.get();
  const SoundTemplate& t = (!b || b->interactable()) ? clickSound : unavailableSound;
  eng::AudioSource::play_clip_at_point(t.clip, game_object().position(), t.volume * player.SoundVolume);
  // Refused presses do not reach this, so they cannot prolong the delay.
  lastClick = now;
}

}  // namespace rh
