#pragma once
// Audio: sources on objects play clips through a backend. The OpenAL Soft backend plays them;
// the silent backend (headless, or no audio device) keeps the same observable state — what
// plays, where in its clip, when it ends — by the frame clock, so tests can see what sounds.
// Audio runs in real time (a paused game still plays its sounds).
//
// Reverb zones: sources within a zone's reach get the reverb (OpenAL EFX where the device has
// it; elsewhere the zone only records who is in it).
#include <memory>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {

class World;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool silent() const = 0;
  virtual bool has_reverb() const { return false; }
  virtual int create_voice() = 0;
  virtual void destroy_voice(int v) = 0;
  virtual void set_clip(int v, ClipRef clip) = 0;
  virtual void set_params(int v, float volume, float pitch, bool loop) = 0;
  virtual void set_reverb(int v, bool on) = 0;
  virtual void play(int v) = 0;   // from the start, or on from a pause
  virtual void stop(int v) = 0;
  virtual void pause(int v) = 0;
  virtual bool playing(int v) const = 0;
  virtual float time(int v) const = 0;  // seconds into the clip
  virtual void update(float real_dt) = 0;
};

std::unique_ptr<AudioBackend> make_silent_audio();
// Null (logged) when no device opens.
std::unique_ptr<AudioBackend> make_openal_audio();

class AudioSource;
class AudioReverbZone;

class Audio {
 public:
  // `device`: try OpenAL Soft first (else the silent backend).
  Audio(World& world, bool device);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  static Audio* current();
  AudioBackend& backend() { return *backend_; }
  bool silent() const { return backend_->silent(); }

  float master_volume = 1.0f;

  // Pushes source settings, reverb membership and the backend clock (runs each frame).
  void update(float real_dt);
  // Sources playing now (tests).
  std::vector<AudioSource*> playing_sources() const;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  ScopedConnection late_;
  Audio* previous_ = nullptr;
};

class AudioSource : public Component {
 public:
  ClipRef clip;
  bool loop = false;
  bool play_on_awake = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;
  bool bypass_effects = false;
  bool bypass_listener_effects = false;
  bool bypass_reverb_zones = false;

  void play();
  void stop();
  void pause();
  void unpause();
  bool is_playing() const;
  float time() const;
  bool in_reverb() const { return in_reverb_; }

  // A new object at `position` that plays `clip` once and removes itself when it ends.
  static GameObject* play_clip_at_point(ClipRef clip, Vec3 position, float volume = 1.0f);

  void awake() override;
  void start() override;
  void on_disable() override;
  void on_destroy() override;

  static const std::vector<AudioSource*>& all();

 private:
  friend class Audio;
  int voice();
  int voice_ = -1;
  Audio* owner_ = nullptr;
  ClipRef loaded_;
  bool in_reverb_ = false;
};

// Removes its object once the object's audio source has played and stopped.
class OneShotAudio : public Component {
 public:
  void update() override;

 private:
  bool seen_playing_ = false;
};

class AudioReverbZone : public Component {
 public:
  float min_distance = 10.0f;
  float max_distance = 15.0f;
  void on_enable() override;
  void on_disable() override;
  static const std::vector<AudioReverbZone*>& all();
};

}  // namespace eng
