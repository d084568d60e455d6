/*
 * Turns train events and motion into sound. A routine finds the train, InitTrain connects the
 * listeners, and these create looping sources on demand and set fade targets for them. Each frame
 * moves the fades and follows the stopping of game time; each physics step checks the wheel knocks
 * and the screech loop, while another routine adds random screech shots. The last power, sand and
 * water values are remembered so that playSound can bring the loops back after a mute.
 */
#include "game/Sound/Train_sound_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Wheel_physics.h"

namespace rh {

Train_sound_controller* Train_sound_controller::Instance = nullptr;

namespace {
float remap_range(float lo, float hi, const eng::Vec2& to, float value) { return Utils::remap(lo, hi, to.x, to.y, value); }
float draw(const eng::Vec2& r) { return eng::Random::Range(r.x, r.y); }
}  // namespace

float Train_sound_controller::soundVolume() {
  // Without a data manager the sounds play at full volume.
  return Data_manager::Instance ? Data_manager::Instance->Player.SoundVolume : 1.0f;
}

eng::ClipRef Train_sound_controller::clipAt(const std::string& path) {
  if (path.empty()) return nullptr;
  auto it = clips_.find(path);
  if (it != clips_.end()) return it->second;
  eng::ClipRef c = eng::load_sound(path);
  if (!c) eng::log_error("Train sound: the clip {} is missing or damaged; that sound stays silent", path);
  // A failed load is stored as null too, so a bad path is reported once and not tried again.
  clips_.emplace(path, c);
  return c;
}

// Copies the settings and resolves their paths to clips through the cache. InitTrain may
// afterwards replace the engine and horn clips and the axle offsets with the train's own, so
// applying settings later overwrites those.
void Train_sound_controller::apply(const Train_sound_settings& s) {
  speedSmoothVolume = s.speedSmoothVolume;
  DistBetweenRails = s.DistBetweenRails;
  wheelsFromTrain = s.wheelsFromTrain;
  wheelsDelta = s.wheelsDelta;
  WheelKnocks.clear();
  for (const auto& p : s.WheelKnocks) WheelKnocks.push_back(clipAt(p));
  pitch = s.pitch;
  volumeWheelKnocks = s.volumeWheelKnocks;
  ScrabConctuctions.clear();
  for (const auto& p : s.ScrabConctuctions) ScrabConctuctions.push_back(clipAt(p));
  ScrabTimer = s.ScrabTimer;
  ScrabBackground = clipAt(s.ScrabBackground);
  volumeScrab = s.volumeScrab;
  Slide = clipAt(s.Slide);
  brakeStop = clipAt(s.brakeStop);
  volumeSlide = s.volumeSlide;
  volumeSlideStop = s.volumeSlideStop;
  Power = clipAt(s.Power);
  volumePower = s.volumePower;
  pitchPower = s.pitchPower;
  Sand = clipAt(s.Sand);
  water = clipAt(s.water);
  volumeSand = s.volumeSand;
  volumewater = s.volumewater;
  Transmition = clipAt(s.Transmition);
  Toggle = clipAt(s.Toggle);
  lampSignal = clipAt(s.lampSignal);
  EngineBang = clipAt(s.EngineBang);
  volumeTransmition = s.volumeTransmition;
  volumeToggle = s.volumeToggle;
  volumelampSignal = s.volumelampSignal;
  volumelampEngineBang = s.volumelampEngineBang;
  BeepSound = clipAt(s.BeepSound);
  volumeBeepSound = s.volumeBeepSound;
  volumeUpBeepSpeed = s.volumeUpBeepSpeed;
  volumeDownBeepSpeed = s.volumeDownBeepSpeed;
  pitchBeep = s.pitchBeep;
  ChoohSound = clipAt(s.ChoohSound);
  volumeChooh = s.volumeChooh;
  pitchChooh = s.pitchChooh;
}

// --- lifecycle ---

void Train_sound_controller::start() {
  Instance = this;
  // Puts the first rail joint one rail length beyond the starting value.
  curDist += DistBetweenRails;
  search_ = start_routine(SearchTrain());
}

void Train_sound_controller::on_destroy() {
  // The handlers capture this component, so they are disconnected before it goes.
  listeners_.clear();
  if (Instance == this) Instance = nullptr;
}

// Polls every tenth of a second of real time, which also works while game time is stopped.
eng::Routine Train_sound_controller::SearchTrain() {
  for (;;) {
    if (Train_controller* t = Train_controller::Instance) {
      Train = t;
      // At a volume of 0.05 or less the train is only remembered, and no listeners are connected
      // from here.
      if (soundVolume() > 0.05f) InitTrain(t);
      co_return;
    }
    co_await eng::wait_real_seconds(0.1f);
  }
}

void Train_sound_controller::InitTrain(Train_controller* train) {
  isMute = soundVolume() < 0.001f;
  // Dropping the old connections first lets this be called again without doubling each sound, and
  // with null it simply detaches.
  listeners_.clear();
  Train = train;
  if (!train) return;
  if (Data_manager* dm = Data_manager::Instance) {
    // A towed train takes its sounds from record 0; an empty path in the record keeps the clip
    // from the settings.
    if (const Train_data_sm* record = dm->GetTrain(train->isTow ? 0 : train->id_data)) {
      if (!record->engineSound.path.empty()) Power = clipAt(record->engineSound.path);
      if (!record->BeepSound.path.empty()) BeepSound = clipAt(record->BeepSound.path);
    }
  }
  // A source left from an earlier train would go on with the old clip; powerListener(0) below
  // starts it again with the new one.
  if (engine_ && engine_->clip != Power) {
    engine_->stop();
    engine_->clip = Power;
  }
  if (horn_) horn_->clip = BeepSound;
  // The axles where the locomotive has them (each wheel's x from the body's).
  if (wheelsFromTrain && train->Train_rb) {
    std::vector<float> axles;
    const float x = train->Train_rb->position().x;
    // Offsets are relative to the body: a wheel at x 12 under a body at x 10 gives 2.
    for (const auto& w : train->wheelBodies)
      if (w && w->body) axles.push_back(w->body->position().x - x);
    // With no wheel bodies found, the offsets from the settings stay in use.
    if (!axles.empty()) wheelsDelta = std::move(axles);
  }
  // Ascending order puts the foremost axle last. knockStep relies on it: forward travel starts at
  // the last index and counts down.
  std::sort(wheelsDelta.begin(), wheelsDelta.end());
  curWheel = int32_t(wheelsDelta.size()) - 1;

  listeners_.emplace_back(train->WheelsSlideEvent.connect([this](float s, bool b) { WheelsSlideListener(s, b); }));
  listeners_.emplace_back(train->PowerEvent.connect([this](float v) { powerListener(v); }));
  listeners_.emplace_back(train->SandEvent.connect([this](float p, bool c) { sandListener(p, c); }));
  listeners_.emplace_back(train->WaterEvent.connect([this](float p, bool c) { waterListener(p, c); }));
  listeners_.emplace_back(train->TransmitionEvent.connect([this] { transmtionListener(); }));
  listeners_.emplace_back(train->LampSignalEvent.connect([this] { lampSignalListener(); }));
  listeners_.emplace_back(train->EngineBangEvent.connect([this] { engineBangListener(); }));
  listeners_.emplace_back(train->BeepEvent.connect([this](float v) { BeepListener(v); }));
  listeners_.emplace_back(train->Chooh.connect([this] { ChoohListener(); }));

  // One knock routine and one of each screech routine, whoever asked before. The screech loop
  // stays silent for good once the engine has blown up.
  knocking_ = true;
  screechLoopOn_ = !screechEnded_;
  // Without this stop, a second call would leave two shot routines running.
  if (scrabShots_) stop_routine(scrabShots_);
  scrabShots_ = start_routine(ScrabOneShots());

  // Starts the engine at its zero-power volume and pitch; while muted the call returns at once.
  powerListener(0);
  if (isMute) MuteSound(true);
}

// Fades the continuous sounds to silence. With permoment the mute lasts until playSound(true);
// without it only isPlaying drops, and update lifts the silence when time runs again.
void Train_sound_controller::MuteSound(bool permoment) {
  if (permoment) isMute = true;
  // The horn is not among these slots, so a horn fade already under way finishes by itself.
  for (FadeSlot s : {kEngine, kSand, kSlide, kWater}) {
    stopFade(s);
    if (fadeSource(s)) startFade(s, 0, speedSmoothVolume);
  }
  isPlaying = false;
}

void Train_sound_controller::playSound(bool permoment) {
  // An ordinary resume must not break a lasting mute.
  if (permoment) isMute = false;
  else if (isMute) return;
  for (FadeSlot s : {kEngine, kSand, kSlide, kWater}) stopFade(s);
  // The remembered values are replayed with click false, so the loops return without a switch
  // sound.
  sandListener(lastSand, false);
  waterListener(lastWater, false);
  powerListener(lastPower);
  isPlaying = true;
}

void Train_sound_controller::update() {
  for (int s = 0; s < kFadeSlots; ++s)
    if (fades_[s].running) stepFade(FadeSlot(s));
  const float scale = world().time().time_scale;
  // Compares the time scale with isPlaying, so each stop or start of time is acted on when it
  // changes and not on every frame. Under a lasting mute playSound(false) returns at once.
  if (scale != 0 && !isPlaying) playSound(false);
  else if (scale == 0 && isPlaying) MuteSound(false);
}

void Train_sound_controller::fixed_update() {
  knockStep();
  screechLoopStep();
}

// --- sources and fades ---

eng::AudioSource* Train_sound_controller::makeSource(const char* name, const eng::ClipRef& clip, bool loop) {
  // The source is a child of this object. It starts at volume 0, and the caller or a fade raises
  // it.
  eng::GameObject* o = world().create_object(name, &game_object());
  auto* s = o->add_component<eng::AudioSource>();
  s->clip = clip;
  s->loop = loop;
  s->volume = 0;
  return s;
}

eng::GameObject* Train_sound_controller::CreateAndPlay(const eng::ClipRef& clip, float volume) {
  // A null clip gives no object, so callers that count or adjust a sound must test the result.
  if (!clip) return nullptr;
  eng::GameObject* o = world().create_object("One shot audio", &game_object());
  auto* s = o->add_component<eng::AudioSource>();
  s->clip = clip;
  s->loop = false;
  s->volume = volume * soundVolume();
  s->bypass_reverb_zones = true;
  s->play();
  // The object lasts as long as its clip and then removes itself, so nobody has to keep the
  // pointer.
  world().destroy(o, clip->length());
  return o;
}

void Train_sound_controller::destroyLater(eng::Handle<eng::AudioSource>& source) {
  if (eng::AudioSource* s = source.get()) {
    // Silenced now but destroyed slightly later; the handle is cleared at once, so a replacement
    // can be made in the meantime.
    s->stop();
    world().destroy(&s->game_object(), 0.01f);
  }
  source = nullptr;
}

eng::AudioSource* Train_sound_controller::fadeSource(FadeSlot slot) const {
  switch (slot) {
    case kEngine: return engine_.get();
    case kSlide: return slide_.get();
    case kSand: return sand_.get();
    case kWater: return water_.get();
    case kHorn: return horn_.get();
    default: return nullptr;
  }
}

void Train_sound_controller::startFade(FadeSlot slot, float target, float rate) {
  fades_[slot] = Fade{true, target, rate};
  // The first step is taken immediately. Listeners start a source only when its volume is above 0,
  // and a new one begins at 0, so without this step it would not start in the same call.
  stepFade(slot);
}

void Train_sound_controller::stepFade(FadeSlot slot) {
  Fade& f = fades_[slot];
  eng::AudioSource* s = fadeSource(slot);
  // The source may have been destroyed during the fade; the slot then simply ends.
  if (!s) {
    f.running = false;
    return;
  }
  // The player's volume is applied at each step, so a change during the fade is followed.
  const float target = f.target * soundVolume();
  if (std::fabs(s->volume - target) > 0.001f) {
    // Covers a fixed share of the remaining distance: a step of 0.02 and a rate of 5 give a tenth
    // each time. The clamp stops a high rate from overshooting.
    const float k = std::clamp(world().time().fixed_delta_time * f.rate, 0.0f, 1.0f);
    s->volume += (target - s->volume) * k;
  }
  // Shrinking steps never quite arrive, so a gap of 0.001 or less is closed and the fade ended.
  if (std::fabs(s->volume - target) <= 0.001f) {
    s->volume = target;
    f.running = false;
  }
}

// --- listeners ---

void Train_sound_controller::powerListener(float value) {
  if (!Power || isMute) return;
  // Stored only when not muted, so the value from before the mute survives for playSound.
  lastPower = value;
  // A negative value means no engine sound at all, unlike 0, which plays the low end of the
  // ranges.
  if (value < 0) {
    if (engine_) engine_->stop();
    return;
  }
  if (!engine_) engine_ = makeSource("EnginePower", Power, true);
  eng::AudioSource* s = engine_.get();
  startFade(kEngine, remap_range(0, 1, volumePower, value), speedSmoothVolume);
  s->pitch = remap_range(0, 1, pitchPower, value);
  if (!s->is_playing() && s->volume > 0) s->play();
}

void Train_sound_controller::WheelsSlideListener(float slideValue, bool brakeStopped) {
  if (isMute) return;
  const eng::ClipRef& clip = brakeStopped ? brakeStop : Slide;
  if (!clip) return;
  // One source serves both sliding sounds; when the wanted clip differs, it is replaced by a new
  // one that fades in from 0.
  if (!slide_ || slide_->clip != clip) {
    if (slide_) world().destroy(&slide_->game_object());
    slide_ = makeSource("Slide", clip, false);
  }
  startFade(kSlide, remap_range(0, 1, brakeStopped ? volumeSlideStop : volumeSlide, slideValue), speedSmoothVolume);
  eng::AudioSource* s = slide_.get();
  if (!s->is_playing() && s->volume > 0) s->play();
}

void Train_sound_controller::feedListener(eng::Handle<eng::AudioSource>& source, const char* name, const eng::ClipRef& clip,
                                          const eng::Vec2& range, FadeSlot slot, float pressure, bool click,
                                          float left) {
  // The switch sound comes before the clip test, so it is heard even when the flow sound has no
  // clip.
  if (click) CreateAndPlay(Toggle, volumeToggle);
  if (!clip) return;
  if (!source) source = makeSource(name, clip, true);
  startFade(slot, remap_range(0, 1, range, pressure), speedSmoothVolume);
  eng::AudioSource* s = source.get();
  // An empty supply stops the loop whatever the pressure; the fade above only sets its volume.
  if (left <= 0) s->stop();
  else if (!s->is_playing() && s->volume > 0) s->play();
}

void Train_sound_controller::sandListener(float pressure, bool click) {
  if (isMute) return;
  lastSand = pressure;
  // Without a train the supply counts as 0, which silences the loop.
  feedListener(sand_, "Sand", Sand, volumeSand, kSand, pressure, click, Train ? Train->sand.currentSand : 0);
}

void Train_sound_controller::waterListener(float pressure, bool click) {
  if (isMute) return;
  lastWater = pressure;
  feedListener(water_, "Water", water, volumewater, kWater, pressure, click, Train ? Train->water.currentWater : 0);
}

void Train_sound_controller::transmtionListener() {
  if (isMute) return;
  CreateAndPlay(Transmition, volumeTransmition);
}

void Train_sound_controller::lampSignalListener() {
  if (isMute) return;
  eng::log_info("LampSignal");
  CreateAndPlay(lampSignal, volumelampSignal);
}

void Train_sound_controller::engineBangListener() {
  if (isMute) return;
  // A bang still sounding is cut off, so two never overlap.
  destroyLater(bang_);
  if (EngineBang) {
    auto* s = makeSource("EngineBang", EngineBang, false);
    s->volume = volumelampEngineBang * soundVolume();
    s->play();
    world().destroy(&s->game_object(), EngineBang->length());
    bang_ = s;
  }
  // The structure's screech is over for this run; the engine loop comes back with the next
  // engine value of 0 or more.
  screechLoopOn_ = false;
  // Remembered separately because InitTrain switches the screech loop from it and would otherwise
  // turn it on again.
  screechEnded_ = true;
  destroyLater(screech_);
  stopFade(kEngine);
  destroyLater(engine_);
}

void Train_sound_controller::BeepListener(float value) {
  if (isMute || !BeepSound) return;
  const bool pressed = value > 0;
  if (pressed) {
    // On the first press the source is only created here and starts at the end, once the fade has
    // raised it above 0. Later presses restart the clip from its beginning at a newly drawn pitch.
    if (!horn_) {
      horn_ = makeSource("Beep", BeepSound, false);
    } else {
      horn_->stop();
      horn_->clip = BeepSound;
      horn_->pitch = draw(pitchBeep);
      horn_->play();
    }
  } else if (!horn_) {
    return;  // a release before the first press
  }
  eng::AudioSource* s = horn_.get();
  stopFade(kHorn);
  // A horn that has run out keeps its last volume, so it is reset to swell from silence.
  if (!s->is_playing()) s->volume = 0;
  // Press and release differ only in target and rate; a release fades to 0 at the down speed and
  // does not stop the source.
  startFade(kHorn, pressed ? volumeBeepSound : 0, pressed ? volumeUpBeepSpeed : volumeDownBeepSpeed);
  if (!s->is_playing() && s->volume > 0) s->play();
}

void Train_sound_controller::ChoohListener() {
  if (isMute || !ChoohSound || !Train) return;
  if (!chooh_) chooh_ = makeSource("Chooh", ChoohSound, false);
  eng::AudioSource* s = chooh_.get();
  // The sign is turned so that a negative reading maps upwards through the range from 0 to
  // MaxSpeed.
  const float r = -Train->wheels.getRPM();
  const float top = Train->engine.MaxSpeed;
  s->volume = remap_range(0, top, volumeChooh, r);
  s->pitch = remap_range(0, top, pitchChooh, r);
  s->play();
}

// --- routines ---

float Train_sound_controller::currentSpeedKMH() const { return Train ? Train->engine.CurrentSpeedKMH : 0.0f; }

void Train_sound_controller::knock() {
  if (isMute || WheelKnocks.empty()) return;
  // Any clip but the last, as the designers set the list up.
  const int n = int(WheelKnocks.size());
  // Four clips allow indexes 0 to 2. A single clip is taken directly, because the range would be
  // empty.
  const eng::ClipRef& clip = WheelKnocks[size_t(n == 1 ? 0 : eng::Random::Range(0, n - 1))];
  const float p = draw(pitch);
  // Speed adds up to 0.5 at 140 km/h on top of the random draw; 70 km/h adds 0.25.
  const float v = Utils::remap(0, 140, 0, 0.5f, currentSpeedKMH()) + draw(volumeWheelKnocks);
  if (eng::GameObject* o = CreateAndPlay(clip, v)) {
    o->get_component<eng::AudioSource>()->pitch = p;
    ++knocks_;
  }
}

// Tracks one rail joint, curDist, and the axle due to cross it next. Each crossing knocks and
// moves on to the following axle; after the last one the joint is set a rail length further in the
// direction of travel. Speeds between -2 and 2 make no knock.
void Train_sound_controller::knockStep() {
  if (!knocking_ || wheelsDelta.empty()) return;
  Train_controller* t = Train.get();
  eng::Rigidbody2D* rb = t ? t->Train_rb.get() : nullptr;
  if (!rb) return;
  const int32_t last = int32_t(wheelsDelta.size()) - 1;
  // The offsets can be replaced by a shorter list between steps, so the index is brought back into
  // range.
  curWheel = std::clamp(curWheel, 0, last);
  const float x = rb->position().x, v = rb->velocity().x;
  // Forward: with the joint at 25, the body at 20 and an offset of 6, the axle is at 26 and has
  // passed it. One axle at most is handled per step.
  if (curDist < x + wheelsDelta[size_t(curWheel)] && v > 2) {
    knock();
    if (--curWheel < 0) {
      curWheel = last;
      curDist = x + DistBetweenRails;
    }
  }
  // Backward is the mirror image: the axle must be behind the joint, the index counts up and the
  // next joint lies at a lower x.
  if (curDist > x + wheelsDelta[size_t(curWheel)] && v < -2) {
    knock();
    if (++curWheel > last) {
      curWheel = 0;
      curDist = x - DistBetweenRails;
    }
  }
}

void Train_sound_controller::screechLoopStep() {
  if (!screechLoopOn_ || isMute || !isPlaying) return;
  // Created on first need, and again if the source has gone; without a clip the loop stays silent.
  if (!screech_) {
    if (!ScrabBackground) return;
    screech_ = makeSource("ScrabBackground", ScrabBackground, true);
    screech_->play();
  }
  // Set directly in each physics step instead of by a fade, so the volume follows speed and the
  // player's setting at once.
  screech_->volume = remap_range(0, 140, volumeScrab, currentSpeedKMH()) * soundVolume();
}

eng::Routine Train_sound_controller::ScrabOneShots() {
  for (;;) {
    // At least one physics step between draws, whatever the designers set.
    co_await eng::wait_seconds(std::max(draw(ScrabTimer), 0.02f));
    // The wait comes first in each round, so skipping here cannot spin without pause.
    if (isMute || !isPlaying || ScrabConctuctions.empty()) continue;
    const float kmh = currentSpeedKMH();
    // The volume range below begins at the same 10 km/h; 75 km/h is halfway to 140 and gives the
    // middle of volumeScrab.
    if (kmh <= 10) continue;
    const auto& clip = ScrabConctuctions[size_t(eng::Random::Range(0, int(ScrabConctuctions.size())))];
    // Only a shot that really got a sound object is counted.
    if (CreateAndPlay(clip, remap_range(10, 140, volumeScrab, kmh))) ++screechShots_;
  }
}

}  // namespace rh
