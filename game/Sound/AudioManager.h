#pragma once
// Background music: one manager for the whole run (kept across scene loads). Each scene's
// AudioSettings hands it the scene's tracks; a track that the new scene also lists plays on
// without a restart.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace rh {

class AudioManager : public eng::Component {
 public:
  static AudioManager* Instance;

  float volumeSounds = 0;
  eng::Handle<eng::AudioSource> CurrentMusic;
  float volume = 1;
  std::vector<eng::ClipRef> Musics;
  bool isPlaying = false;
  bool isMute = false;
  bool isInit = false;

  void setMusics(std::vector<eng::ClipRef> list) { Musics = std::move(list); }
  void setVolume(float v);
  void nextMusic();
  void StopMusic();
  void PlayMusic();
  void PlaySound(eng::ClipRef clip, float volume);

  void awake() override;
  void start() override { isInit = true; }
  void on_destroy() override;
  ~AudioManager() override;
};

}  // namespace rh
