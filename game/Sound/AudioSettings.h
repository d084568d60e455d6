#pragma once
// A scene's music: its tracks and base volume, handed to the AudioManager once both it and the
// game state exist; plays or stops by the player's music switch.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"

namespace rh {

class AudioManager;

class AudioSettings : public eng::Component {
 public:
  std::vector<eng::ClipRef> musics;
  float volume = 0.3f;
  bool defaultPlay = true;
  AudioManager* audioManager = nullptr;

  void start() override;

 private:
  eng::Routine setup();
};

}  // namespace rh
