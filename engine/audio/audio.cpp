/*
 * Makes AudioSource components sound through one of two interchangeable backends, which hand out
 * voices as integer handles. A source takes its voice from the current Audio in awake(), or later
 * in play(), and remembers that Audio as its owner. On every late update the Audio pushes the
 * clip, level, pitch, loop and reverb state of the sources it owns, then advances the backend's
 * clock. Sources and zones enrol themselves in process-wide lists, so loops over them have to
 * filter by owner or world.
 */
#include "engine/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {

Audio* g_audio = nullptr;

// Holds raw pointers: awake() adds a source and on_destroy() must take it out again, or the loops
// in Audio would follow a dead pointer.
std::vector<AudioSource*>& sources() {
  static std::vector<AudioSource*> list;
  return list;
}
std::vector<AudioReverbZone*>& zones() {
  static std::vector<AudioReverbZone*> list;
  return list;
}

// --- silent backend ---

class SilentAudio : public AudioBackend {
 public:
  bool silent() const override { return true; }
  // The handle is the index in voices_. A destroyed slot stays empty instead of being reused, so
  // an old handle finds nothing in get() rather than another source's voice.
  int create_voice() override {
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return int(voices_.size() - 1);
  }
  void destroy_voice(int v) override {
    if (Voice* x = get(v)) *x = Voice{};
  }
  void set_clip(int v, ClipRef clip) override {
    if (Voice* x = get(v)) {
      x->clip = std::move(clip);
      x->playing = x->paused = false;
      x->time = 0;
    }
  }
  void set_params(int v, float, float pitch, bool loop) override {
    if (Voice* x = get(v)) {
      x->pitch = pitch;
      x->loop = loop;
    }
  }
  void set_reverb(int, bool) override {}
  void play(int v) override {
    Voice* x = get(v);
    if (!x || !x->clip) return;
    // Only a paused voice keeps its position; any other play, even of a voice already playing,
    // goes back to 0.
    if (!x->paused) x->time = 0;
    x->paused = false;
    x->playing = true;
  }
  void stop(int v) override {
    if (Voice* x = get(v)) {
      x->playing = x->paused = false;
      x->time = 0;
    }
  }
  void pause(int v) override {
    if (Voice* x = get(v); x && x->playing) {
      x->playing = false;
      x->paused = true;
    }
  }
  bool playing(int v) const override {
    const Voice* x = get(v);
    return x && x->playing;
  }
  float time(int v) const override {
    const Voice* x = get(v);
    return x ? float(x->time) : 0.0f;
  }
  void update(float dt) override {
    for (auto& x : voices_) {
      if (!x.used || !x.playing || !x.clip) continue;
      double len = x.clip->length();
      // A negative pitch counts as 0, so the voice stands still instead of running backwards.
      x.time += double(dt) * std::max(0.0f, x.pitch);
      if (x.time >= len) {
        if (x.loop && len > 0) {
          // Keeps the overshoot so loops stay in time: in a 2 s clip, 1.9 s plus a step of 0.3 s
          // becomes 0.2 s. The len > 0 test keeps an empty clip away from fmod by zero; it simply
          // ends, even when looping.
          x.time = std::fmod(x.time, len);
        } else {
          x.playing = false;
          x.time = 0;
        }
      }
    }
  }

 private:
  struct Voice {
    bool used = false;
    ClipRef clip;
    bool playing = false, paused = false, loop = false;
    float pitch = 1.0f;
    double time = 0;
  };
  Voice* get(int v) { return v >= 0 && v < int(voices_.size()) && voices_[v].used ? &voices_[v] : nullptr; }
  const Voice* get(int v) const { return v >= 0 && v < int(voices_.size()) && voices_[v].used ? &voices_[v] : nullptr; }
  std::vector<Voice> voices_;
};

// --- OpenAL Soft backend ---

class OpenAlAudio : public AudioBackend {
 public:
  // On failure the members keep what was obtained so far; make_openal_audio then drops the object
  // and the destructor releases it.
  bool open() {
    device_ = alcOpenDevice(nullptr);
    if (!device_) return false;
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) return false;
    // Turns off attenuation by distance, so loudness comes from the gain set in set_params alone.
    alDistanceModel(AL_NONE);
    // Has to follow alcMakeContextCurrent, because setup_reverb makes AL calls that need a current
    // context.
    if (alcIsExtensionPresent(device_, "ALC_EXT_EFX")) setup_reverb();
    log_info("Audio: OpenAL Soft on \"{}\"{}", alcGetString(device_, ALC_DEVICE_SPECIFIER),
             slot_ ? ", reverb through EFX" : "");
    return true;
  }
  // The order matters: OpenAL refuses to delete a buffer that a source still uses, and the delete
  // calls need the context current, so sources go first, then buffers, with context and device
  // last.
  ~OpenAlAudio() override {
    for (auto& [id, src] : voices_) alDeleteSources(1, &src);
    for (auto& [clip, buf] : buffers_) alDeleteBuffers(1, &buf.second);
    if (slot_ && alDeleteAuxiliaryEffectSlots_) alDeleteAuxiliaryEffectSlots_(1, &slot_);
    if (effect_ && alDeleteEffects_) alDeleteEffects_(1, &effect_);
    if (context_) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
  }
  bool silent() const override { return false; }
  bool has_reverb() const override { return slot_ != 0; }
  int create_voice() override {
    ALuint s = 0;
    alGenSources(1, &s);
    // With -1 the source keeps a negative voice_, so its next voice() call tries again.
    if (alGetError() != AL_NO_ERROR) return -1;
    // Position zero relative to the listener puts the voice right at the listener, so where the
    // object stands does not pan it.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    int id = next_++;
    voices_[id] = s;
    return id;
  }
  void destroy_voice(int v) override {
    auto it = voices_.find(v);
    if (it == voices_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    voices_.erase(it);
  }
  void set_clip(int v, ClipRef clip) override {
    ALuint s = src(v);
    if (!s) return;
    // OpenAL rejects a new buffer on a playing or paused source, so the stop must come first.
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    if (!clip) return;
    alSourcei(s, AL_BUFFER, ALint(buffer(clip)));
  }
  void set_params(int v, float volume, float pitch, bool loop) override {
    ALuint s = src(v);
    if (!s) return;
    alSourcef(s, AL_GAIN, std::max(0.0f, volume));
    // OpenAL accepts only a pitch above zero; 0 or less plays at 0.01.
    alSourcef(s, AL_PITCH, std::clamp(pitch, 0.01f, 4.0f));
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
  void set_reverb(int v, bool on) override {
    ALuint s = src(v);
    if (!s || !slot_) return;
    alSource3i(s, AL_AUXILIARY_SEND_FILTER, on ? ALint(slot_) : AL_EFFECTSLOT_NULL, 0, AL_FILTER_NULL);
  }
  void play(int v) override {
    if (ALuint s = src(v)) alSourcePlay(s);
  }
  void stop(int v) override {
    if (ALuint s = src(v)) alSourceStop(s);
  }
  void pause(int v) override {
    if (ALuint s = src(v)) alSourcePause(s);
  }
  bool playing(int v) const override {
    ALuint s = src(v);
    if (!s) return false;
    ALint st = 0;
    alGetSourcei(s, AL_SOURCE_STATE, &st);
    return st == AL_PLAYING;
  }
  float time(int v) const override {
    ALuint s = src(v);
    if (!s) return 0;
    ALfloat t = 0;
    alGetSourcef(s, AL_SEC_OFFSET, &t);
    return t;
  }
  void update(float) override {}

 private:
  // Returns 0 for an unknown handle. OpenAL gives no source that name, so callers use it to mean
  // there is nothing to do.
  ALuint src(int v) const {
    auto it = voices_.find(v);
    return it == voices_.end() ? 0 : it->second;
  }
  // Uploads a clip once and shares the buffer among its voices. The map entry also holds a
  // ClipRef, which keeps the clip alive so that its address, the key, cannot pass to another clip.
  // Buffers stay until the backend is destroyed.
  ALuint buffer(const ClipRef& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip->samples.data(),
                 ALsizei(clip->samples.size() * 2), clip->sample_rate);
    buffers_[clip.get()] = {clip, b};
    return b;
  }
  void setup_reverb() {
    auto gen_effects = reinterpret_cast<LPALGENEFFECTS>(alGetProcAddress("alGenEffects"));
    alDeleteEffects_ = reinterpret_cast<LPALDELETEEFFECTS>(alGetProcAddress("alDeleteEffects"));
    auto effecti = reinterpret_cast<LPALEFFECTI>(alGetProcAddress("alEffecti"));
    auto gen_slots = reinterpret_cast<LPALGENAUXILIARYEFFECTSLOTS>(alGetProcAddress("alGenAuxiliaryEffectSlots"));
    alDeleteAuxiliaryEffectSlots_ =
        reinterpret_cast<LPALDELETEAUXILIARYEFFECTSLOTS>(alGetProcAddress("alDeleteAuxiliaryEffectSlots"));
    auto sloti = reinterpret_cast<LPALAUXILIARYEFFECTSLOTI>(alGetProcAddress("alAuxiliaryEffectSloti"));
    // Leaves slot_ at 0, which makes has_reverb() false and set_reverb() do nothing. The two
    // delete functions are not required here because the destructor checks them itself.
    if (!gen_effects || !effecti || !gen_slots || !sloti) return;
    gen_effects(1, &effect_);
    effecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    gen_slots(1, &slot_);
    sloti(slot_, AL_EFFECTSLOT_EFFECT, ALint(effect_));
    if (alGetError() != AL_NO_ERROR) slot_ = 0;
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::map<int, ALuint> voices_;
  std::map<const AudioClip*, std::pair<ClipRef, ALuint>> buffers_;
  int next_ = 1;
  ALuint effect_ = 0, slot_ = 0;
  LPALDELETEEFFECTS alDeleteEffects_ = nullptr;
  LPALDELETEAUXILIARYEFFECTSLOTS alDeleteAuxiliaryEffectSlots_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioBackend> make_silent_audio() { return std::make_unique<SilentAudio>(); }

std::unique_ptr<AudioBackend> make_openal_audio() {
  auto a = std::make_unique<OpenAlAudio>();
  if (!a->open()) {
    log_warning("No audio device could be opened; sounds are silent");
    return nullptr;
  }
  return a;
}

// --- Audio ---

Audio* Audio::current() { return g_audio; }

Audio::Audio(World& world, bool device) : world_(world) {
  if (device) backend_ = make_openal_audio();
  if (!backend_) backend_ = make_silent_audio();
  previous_ = g_audio;
  g_audio = this;
  late_ = world.on_late_update.connect([this] { update(world_.time().unscaled_delta_time); });
}

// Sources can outlive this Audio, so they are cut loose: without an owner, their stop() and
// on_destroy() do not reach for the freed backend.
Audio::~Audio() {
  for (AudioSource* s : sources())
    if (s->owner_ == this) {
      s->voice_ = -1;
      s->owner_ = nullptr;
    }
  if (g_audio == this) g_audio = previous_;
}

void Audio::update(float real_dt) {
  for (AudioSource* s : sources()) {
    if (s->owner_ != this || s->voice_ < 0 || &s->world() != &world_) continue;
    // set_clip stops the voice, so assigning another clip during playback silences the source
    // until play() is called again.
    if (s->clip != s->loaded_) {
      backend_->set_clip(s->voice_, s->clip);
      s->loaded_ = s->clip;
    }
    // Pushed every frame, so plain writes to the fields take effect without setters. Volume 0.5
    // under a master of 0.8 gives 0.4. A muted source goes on playing at level 0 and keeps its
    // place in the clip.
    backend_->set_params(s->voice_, s->mute ? 0.0f : std::max(0.0f, s->volume) * master_volume, s->pitch, s->loop);
    bool reverb = false;
    // One zone within reach is enough, and a source exactly at max_distance is inside. The backend
    // is told only when membership changes.
    if (!s->bypass_reverb_zones)
      for (AudioReverbZone* z : zones())
        if (&z->world() == &world_ &&
            Vec3::distance(z->game_object().position(), s->game_object().position()) <= z->max_distance)
          reverb = true;
    if (reverb != s->in_reverb_) {
      s->in_reverb_ = reverb;
      backend_->set_reverb(s->voice_, reverb);
    }
  }
  // Comes after the loop so that this step already uses the new pitch and loop settings.
  backend_->update(real_dt);
}

std::vector<AudioSource*> Audio::playing_sources() const {
  std::vector<AudioSource*> out;
  for (AudioSource* s : sources())
    if (s->owner_ == this && s->is_playing()) out.push_back(s);
  return out;
}

// --- AudioSource ---

const std::vector<AudioSource*>& AudioSource::all() { return sources(); }

// The owner is settled when the voice is made, and later calls return that voice even if another
// Audio has become current. Without any Audio the result is -1 and nothing is stored, so a later
// call can still succeed.
int AudioSource::voice() {
  if (voice_ >= 0) return voice_;
  Audio* a = Audio::current();
  if (!a) return -1;
  owner_ = a;
  voice_ = a->backend().create_voice();
  return voice_;
}

void AudioSource::awake() {
  sources().push_back(this);
  voice();
}

void AudioSource::start() {
  if (play_on_awake) play();
}

// Starts from the beginning even after a pause: both set_clip and stop drop the paused state,
// which the backend's play would otherwise resume from.
void AudioSource::play() {
  if (voice() < 0 || !clip) return;
  AudioBackend& b = owner_->backend();
  if (clip != loaded_) {
    b.set_clip(voice_, clip);
    loaded_ = clip;
  } else {
    b.stop(voice_);  // play() starts over
  }
  // Set now rather than at the next Audio::update, so the sound does not begin with the voice's
  // old level or pitch.
  b.set_params(voice_, mute ? 0.0f : std::max(0.0f, volume) * owner_->master_volume, pitch, loop);
  b.play(voice_);
}

void AudioSource::stop() {
  if (voice_ >= 0 && owner_) owner_->backend().stop(voice_);
}

void AudioSource::pause() {
  if (voice_ >= 0 && owner_) owner_->backend().pause(voice_);
}

void AudioSource::unpause() {
  if (voice_ >= 0 && owner_ && clip) owner_->backend().play(voice_);
}

bool AudioSource::is_playing() const { return voice_ >= 0 && owner_ && owner_->backend().playing(voice_); }

float AudioSource::time() const { return voice_ >= 0 && owner_ ? owner_->backend().time(voice_) : 0.0f; }

// A stop, not a pause: the position is lost, and enabling the component again does not by itself
// resume the sound.
void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() {
  std::erase(sources(), this);
  if (voice_ >= 0 && owner_) owner_->backend().destroy_voice(voice_);
  voice_ = -1;
}

// Returns null without a current World or a clip. The caller need not destroy the object, since
// OneShotAudio does that.
GameObject* AudioSource::play_clip_at_point(ClipRef clip, Vec3 position, float volume) {
  World* w = World::current();
  if (!w || !clip) return nullptr;
  GameObject* o = w->create_object("One shot audio");
  o->set_position(position);
  auto* s = o->add_component<AudioSource>();
  s->clip = std::move(clip);
  s->volume = volume;
  o->add_component<OneShotAudio>();
  s->play();
  return o;
}

// Waits until playback has been seen once, so a source that has a clip but has not started is
// kept. After that, not playing means finished, and a pause counts too. A looping source keeps its
// object until it is stopped. Without a source, or with no clip and nothing ever played, the
// object goes at once.
void OneShotAudio::update() {
  auto* s = get_component<AudioSource>();
  bool playing = s && s->is_playing();
  if (playing) seen_playing_ = true;
  if (!s || (seen_playing_ && !playing) || (!seen_playing_ && !s->clip)) world().destroy(&game_object());
}

// --- AudioReverbZone ---

const std::vector<AudioReverbZone*>& AudioReverbZone::all() { return zones(); }
// The list holds enabled zones only, so disabling one ends its reverb at the next Audio::update.
void AudioReverbZone::on_enable() { zones().push_back(this); }
void AudioReverbZone::on_disable() { std::erase(zones(), this); }

}  // namespace eng
