#pragma once
// Audio clips: 16-bit samples in memory. Loaded from WAV or OGG (Vorbis) files below the content
// folder, or made in code (clicks, music loops) where no recording exists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  std::string name;
  int sample_rate = 22050;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  float length() const {
    return sample_rate > 0 && channels > 0 ? float(samples.size()) / float(channels) / float(sample_rate) : 0.0f;
  }
};
using ClipRef = std::shared_ptr<const AudioClip>;

// A WAV file (any format SDL reads), as 16-bit samples; null (logged) when it cannot be read.
ClipRef load_wav(const std::string& path);

// An OGG Vorbis file as 16-bit samples (more than two channels are mixed down to mono); null
// (logged) when it cannot be read.
ClipRef load_ogg(const std::string& path);
// load_ogg for ".ogg" files, else load_wav.
ClipRef load_sound(const std::string& path);

// Clips by name: "audio/<name>.wav", else "audio/<name>.ogg", below the content folder when one
// exists and reads, else one of the clips made in code ("click", "click_unavailable", "music_menu", "music_drive"); null (logged
// once) for an unknown name. Kept after the first request.
ClipRef clip(const std::string& name);

namespace synth {
ClipRef click();
ClipRef unavailable_click();
// A seamless music loop; variant 0 is calm, 1 is brisk.
ClipRef music_loop(int variant);
ClipRef tone(float frequency, float seconds, float amplitude = 0.3f);
}  // namespace synth

}  // namespace eng
