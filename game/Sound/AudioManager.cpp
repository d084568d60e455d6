/*
 * Keeps one music source alive across scenes and chooses what it plays. A scene replaces the track
 * list first and then calls PlayMusic, which creates the source on first use and changes the clip
 * only if the new list lacks it.
 */
#include "game/Sound/AudioManager.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/world.h"

namespace rh {

AudioManager* AudioManager::Instance = nullptr;

void AudioManager::awake() {
  if (Instance && Instance != this) {
    // A second manager removes itself and leaves Instance pointing at the first.
    world().destroy(&game_object(), 0.00001f);
    return;
  }
  Instance = this;
  world().dont_destroy_on_load(&game_object());
}

void AudioManager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

AudioManager::~AudioManager() {
  // Repeats the check for an object destroyed without on_destroy, so Instance cannot dangle.
  if (Instance == this) Instance = nullptr;
}

void AudioManager::setVolume(float v) {
  // Kept even without a source, because PlayMusic gives it to the one it creates.
  volume = v;
  if (auto* s = CurrentMusic.get()) s->volume = v;
}

void AudioManager::nextMusic() {
  auto* s = CurrentMusic.get();
  if (!s) return;
  // The upper bound is exclusive: three tracks give an index from 0 to 2.
  s->clip = Musics.empty() ? nullptr : Musics[size_t(eng::Random::Range(0, int(Musics.size())))];
}

void AudioManager::StopMusic() {
  if (auto* s = CurrentMusic.get()) s->pause();
  isPlaying = false;
}

void AudioManager::PlayMusic() {
  // While muted, neither the source nor isPlaying changes.
  if (isMute) return;
  auto* s = CurrentMusic.get();
  if (!s) {
    eng::GameObject* o = world().create_object("MusicAudioSource");
    world().dont_destroy_on_load(o);
    s = o->add_component<eng::AudioSource>();
    s->play_on_awake = false;
    s->loop = true;
    s->volume = volume;
    s->bypass_reverb_zones = s->bypass_effects = s->bypass_listener_effects = true;
    CurrentMusic = s;
    nextMusic();
  } else if (std::find(Musics.begin(), Musics.end(), s->clip) == Musics.end()) {
    StopMusic();
    nextMusic();
  }
  if (s->clip && !s->is_playing()) s->play();
  isPlaying = true;
}

void AudioManager::PlaySound(eng::ClipRef clip, float v) { eng::AudioSource::play_clip_at_point(std::move(clip), {0, 0, 0}, v); }

}  // namespace rh
