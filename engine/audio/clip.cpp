/*
 * Turns names and files into 16-bit clips of one or two channels. clip() is the cached way in: it
 * tries a WAV, then an OGG in the content folder's audio directory, then a sound computed by the
 * synth functions. load_wav leaves conversion to SDL, while load_ogg decodes block by block and
 * mixes more than two channels down itself. Failed loads and unknown names come back as a null
 * ClipRef.
 */
#include "engine/audio/clip.h"

#include <SDL2/SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/paths.h"

namespace eng {

namespace {
// Used by the computed sounds only; loaded files keep their own rate.
constexpr int kRate = 22050;

// Clamping first keeps loud values from wrapping round: 1.2 becomes 32767, not a negative sample.
int16_t to_s16(float v) { return int16_t(clampf(v, -1.0f, 1.0f) * 32767.0f); }

std::shared_ptr<AudioClip> make(const std::string& name, float seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sample_rate = kRate;
  c->channels = 1;
  // The fraction is cut off: 0.05 s gives 1102 samples, not 1102.5.
  c->samples.resize(size_t(seconds * kRate));
  return c;
}
}  // namespace

ClipRef load_wav(const std::string& path) {
  std::filesystem::path full(path);
  if (!full.is_absolute()) full = paths::content_dir() / full;
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(full.string().c_str(), &spec, &buf, &len)) {
    log_error("Sound {} could not be read: {}", full.string(), SDL_GetError());
    return nullptr;
  }
  // Anything above two channels is folded to stereo by SDL. The rate is passed unchanged on both
  // sides below, so only sample format and channel count are converted.
  int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, Uint8(channels), spec.freq) < 0) {
    log_error("Sound {} has a format that cannot be converted: {}", full.string(), SDL_GetError());
    SDL_FreeWAV(buf);
    return nullptr;
  }
  // SDL converts in place and the data can grow on the way, so the buffer needs len_mult times the
  // input. For example, 1000 bytes of 8-bit mono become 2000 bytes.
  std::vector<Uint8> data(size_t(len) * size_t(std::max(1, cvt.len_mult)));
  std::memcpy(data.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = data.data();
  cvt.len = int(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
    log_error("Sound {} could not be converted: {}", full.string(), SDL_GetError());
    return nullptr;
  }
  // len_cvt is the length after conversion; it is filled in only when a conversion ran.
  size_t bytes = cvt.needed ? size_t(cvt.len_cvt) : size_t(len);
  auto c = std::make_shared<AudioClip>();
  c->name = full.stem().string();
  c->sample_rate = spec.freq;
  c->channels = channels;
  c->samples.resize(bytes / 2);
  std::memcpy(c->samples.data(), data.data(), c->samples.size() * 2);
  return c;
}

ClipRef load_ogg(const std::string& path) {
  std::filesystem::path full(path);
  if (!full.is_absolute()) full = paths::content_dir() / full;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    log_error("Sound {} could not be read: no such file", full.string());
    return nullptr;
  }
  OggVorbis_File vf;
  int err = ov_fopen(full.string().c_str(), &vf);
  if (err != 0) {
    const char* why = err == OV_ENOTVORBIS ? "not an OGG Vorbis file"
                      : err == OV_EBADHEADER ? "damaged Vorbis headers"
                      : err == OV_EVERSION   ? "unsupported Vorbis version"
                      : err == OV_EREAD      ? "read error"
                                             : "unreadable";
    log_error("Sound {} could not be read: {} ({})", full.string(), why, err);
    return nullptr;
  }
  // The decoder now holds the open file, so every way out from here has to call ov_clear.
  vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels <= 0 || info->rate <= 0) {
    log_error("Sound {} has no usable Vorbis stream", full.string());
    ov_clear(&vf);
    return nullptr;
  }
  // The header's rate is any 32-bit number to the decoder; no recording has more than this.
  constexpr long kMaxRate = 384000;
  if (info->rate > kMaxRate) {
    log_error("Sound {} is damaged: a sample rate of {} Hz", full.string(), info->rate);
    ov_clear(&vf);
    return nullptr;
  }
  // Copied because info belongs to the decoder, and a later section of the file can have a
  // different format.
  const int in_channels = info->channels;
  const long rate = info->rate;
  const int channels = in_channels == 2 ? 2 : 1;
  // Ten minutes at most: a damaged length field must not exhaust memory.
  const size_t limit = size_t(rate) * 600u * size_t(channels);
  auto c = std::make_shared<AudioClip>();
  c->name = full.stem().string();
  c->sample_rate = int(rate);
  c->channels = channels;
  // Negative when the length cannot be told; then nothing is reserved and the vector just grows.
  // For 44100 Hz stereo at most 5,292,000 samples are reserved here, against a limit of
  // 52,920,000.
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  // The length comes from the last page's position, which a damaged file can set to anything:
  // room for up to a minute is made at once, the rest as it decodes.
  if (total > 0)
    c->samples.reserve(std::min({limit, size_t(rate) * 60u * size_t(channels), size_t(total) * size_t(channels)}));
  std::vector<int16_t> buf(4096 * size_t(in_channels));
  int section = 0, first_section = -1;
  bool damaged = false;
  for (;;) {
    // Asks for signed 16-bit samples in the machine's own byte order. The result is in bytes and
    // often less than the buffer holds.
    long got = ov_read(&vf, reinterpret_cast<char*>(buf.data()), int(buf.size() * 2), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2,
                       1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) continue;  // a gap in the data: play on
    if (got < 0) {
      damaged = true;
      break;
    }
    if (first_section < 0) first_section = section;
    // An OGG file can be several streams in a row. Those that match the first are appended; the
    // first that differs ends the decoding, before its block is read with the wrong channel count.
    if (section != first_section) {
      vorbis_info* now = ov_info(&vf, section);
      if (!now || now->channels != in_channels || now->rate != rate) {
        log_warning("Sound {}: a later part has another format; it is left out", full.string());
        break;
      }
    }
    // Bytes to frames: 8192 bytes of stereo are 2048 frames.
    size_t frames = size_t(got) / 2 / size_t(in_channels);
    for (size_t f = 0; f < frames; ++f) {
      const int16_t* frame = buf.data() + f * size_t(in_channels);
      if (in_channels <= 2) {
        for (int ch = 0; ch < in_channels; ++ch) c->samples.push_back(frame[ch]);
      } else {
        // Summed as int because 16 bits would overflow: six channels at 30000 add up to 180000,
        // and the average is 30000 again.
        int sum = 0;
        for (int ch = 0; ch < in_channels; ++ch) sum += frame[ch];
        c->samples.push_back(int16_t(sum / in_channels));
      }
    }
    // Tested after a whole block, so the clip can overshoot and is cut back. The limit is a
    // multiple of the channel count, so no frame is split.
    if (c->samples.size() >= limit) {
      log_warning("Sound {} is longer than ten minutes; the rest is left out", full.string());
      c->samples.resize(limit);
      break;
    }
  }
  ov_clear(&vf);
  if (damaged) {
    if (c->samples.empty()) {
      log_error("Sound {} is damaged: nothing could be decoded", full.string());
      return nullptr;
    }
    log_warning("Sound {} is damaged: kept the first {:.2f} s", full.string(), c->length());
  }
  if (c->samples.empty()) {
    log_error("Sound {} holds no samples", full.string());
    return nullptr;
  }
  return c;
}

ClipRef load_sound(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The cast is needed because tolower is undefined for negative char values. Any extension other
  // than .ogg, or none, goes to the WAV loader.
  for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  return ext == ".ogg" ? load_ogg(path) : load_wav(path);
}

namespace synth {

ClipRef click() {
  auto c = make("click", 0.05f);
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = float(i) / kRate;
    // Falls to about 0.001 by the end of the 0.05 s, so the sound does not break off audibly.
    float env = std::exp(-t * 140.0f);
    float v = std::sin(2 * kPi * 1800.0f * t) * 0.6f + std::sin(2 * kPi * 3100.0f * t) * 0.25f;
    c->samples[i] = to_s16(v * env * 0.7f);
  }
  return c;
}

ClipRef unavailable_click() {
  auto c = make("click_unavailable", 0.22f);
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = float(i) / kRate;
    // Two low blips, a little off-key.
    float local = t < 0.1f ? t : t - 0.11f;
    // Each blip starts at full level, since local restarts at 0.11 s. The gap between them is
    // forced to silence; local is negative there and exp would rise above 1.
    float env = (t < 0.1f || t > 0.11f) ? std::exp(-local * 30.0f) : 0.0f;
    float f = t < 0.1f ? 220.0f : 185.0f;
    // A sawtooth from -1 to 1: a phase of 0.25 gives 0.5, and 0.75 gives -0.5.
    float saw = 2.0f * (f * t - std::floor(f * t + 0.5f));
    c->samples[i] = to_s16((saw * 0.35f + std::sin(2 * kPi * f * t) * 0.3f) * env);
  }
  return c;
}

ClipRef music_loop(int variant) {
  // Four bars of chords with an arpeggio and a bass; a whole number of beats, so it loops.
  const float bpm = variant == 1 ? 128.0f : 96.0f;
  // 0.625 s at 96 bpm and 0.46875 s at 128, so the 16 beats last 10 s and 7.5 s.
  const float beat = 60.0f / bpm;
  const int beats = 16;
  auto c = make(variant == 1 ? "music_drive" : "music_menu", beat * beats);
  // Chord roots (Hz): I, vi, IV, V of C major, or of A minor for the brisk one.
  const float calm[4][3] = {{261.6f, 329.6f, 392.0f}, {220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}};
  const float brisk[4][3] = {{220.0f, 261.6f, 329.6f}, {174.6f, 220.0f, 261.6f}, {196.0f, 246.9f, 293.7f}, {164.8f, 207.7f, 246.9f}};
  const auto& chords = variant == 1 ? brisk : calm;
  const int steps_per_beat = variant == 1 ? 4 : 2;
  for (size_t i = 0; i < c->samples.size(); ++i) {
    float t = float(i) / kRate;
    int b = int(t / beat);
    // Four beats to a bar, so beat 9 is in bar 2. The modulo keeps the chord index in range even
    // if rounding yields beat 16.
    int bar = (b / 4) % 4;
    float step_len = beat / steps_per_beat;
    int step = int(t / step_len);
    float ts = t - step * step_len;
    // Goes up the three chord notes, then the same three an octave higher, and repeats every six
    // steps. Step 4 of the calm loop is 329.6 doubled, 659.2 Hz.
    float note = chords[bar][step % 3] * (step % 6 >= 3 ? 2.0f : 1.0f);
    float arp = std::sin(2 * kPi * note * t) * std::exp(-ts * 9.0f);
    float tb = t - b * beat;
    // The root an octave down, with some of its second harmonic; the decay restarts on each beat.
    float bass_f = chords[bar][0] * 0.5f;
    float bass = (std::sin(2 * kPi * bass_f * t) + 0.3f * std::sin(4 * kPi * bass_f * t)) * std::exp(-tb * 2.5f);
    float pad = 0;
    for (int k = 0; k < 3; ++k) pad += std::sin(2 * kPi * chords[bar][k] * 0.5f * t);
    // Fade the edges of each bar's pad a little so chord changes do not click.
    float bar_t = std::fmod(t, beat * 4) / (beat * 4);
    // Ramps over the first and last fortieth of a bar, 0.0625 s of a 2.5 s bar.
    float pad_env = std::min(1.0f, std::min(bar_t, 1.0f - bar_t) * 40.0f);
    // The parts add up to at most 0.626, so to_s16 has nothing to clamp.
    c->samples[i] = to_s16(arp * 0.22f + bass * 0.22f + pad * 0.04f * pad_env);
  }
  return c;
}

// There is no fade at either end, and an amplitude above 1 flattens the peaks.
ClipRef tone(float frequency, float seconds, float amplitude) {
  auto c = make("tone", seconds);
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = to_s16(std::sin(2 * kPi * frequency * float(i) / kRate) * amplitude);
  return c;
}

}  // namespace synth

// Repeated calls with one name share one clip, which also lets the OpenAL backend reuse its
// buffer. The static containers have no lock, so concurrent calls need outside synchronisation.
ClipRef clip(const std::string& name) {
  static std::map<std::string, ClipRef> cache;
  static std::set<std::string> unknown;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  ClipRef c;
  std::error_code ec;
  std::filesystem::path file = paths::content_dir() / "audio" / (name + ".wav");
  if (std::filesystem::exists(file, ec)) c = load_wav(file.string());
  std::filesystem::path ogg = paths::content_dir() / "audio" / (name + ".ogg");
  // Also reached when the WAV exists but could not be loaded.
  if (!c && std::filesystem::exists(ogg, ec)) c = load_ogg(ogg.string());
  if (!c) {
    // Comes last, so a file with one of these names replaces the computed sound.
    if (name == "click") c = synth::click();
    else if (name == "click_unavailable") c = synth::unavailable_click();
    else if (name == "music_menu") c = synth::music_loop(0);
    else if (name == "music_drive") c = synth::music_loop(1);
  }
  if (!c) {
    // Logs each unknown name once. The miss is not put in the cache, so the files are looked for
    // again on the next call.
    if (unknown.insert(name).second)
      log_error("No sound named \"{}\" (no file {} or {} and none made in code)", name, file.string(), ogg.string());
    return nullptr;
  }
  cache.emplace(name, c);
  return c;
}

}  // namespace eng
