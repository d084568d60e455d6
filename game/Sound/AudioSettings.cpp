/*
 * Waits in a routine until the manager and the player's sound settings exist, then hands over
 * tracks and volumes before starting or stopping the music.
 */
#include "game/Sound/AudioSettings.h"

#include "game/Sound/AudioManager.h"
#include "game/UiKitHooks.h"

namespace rh {

void AudioSettings::start() { start_routine(setup()); }

eng::Routine AudioSettings::setup() {
  while (!AudioManager::Instance) co_await eng::wait_real_seconds(0.01f);
  while (!UiKitHooks::soundSettings || !UiKitHooks::soundSettings()) co_await eng::wait_real_seconds(0.01f);
  // Read again after the waits, since the manager can disappear while the second loop is
  // suspended.
  AudioManager* m = AudioManager::Instance;
  if (!m) co_return;
  audioManager = m;
  UiKitHooks::SoundSettings player = *UiKitHooks::soundSettings();
  m->setMusics(musics);
  m->setVolume(volume * player.MusicVolume);
  // The base is stored without the player's factor, so Settings can multiply it by a new slider
  // value.
  m->volumeSounds = volume;
  defaultPlay = player.MusicOn;
  if (defaultPlay) m->PlayMusic();
  else m->StopMusic();
}

}  // namespace rh
