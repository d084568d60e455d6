#pragma once
// Every sound of the driven train in the run: the engine loop (pitch and volume by throttle),
// the axles' knocks at each rail joint, the structure's screech (a loop by speed and random
// one-shots), the wheels' slide and brake squeal, the sand and water feed loops with their valve
// click, the gear click, the warning-lamp signal, the engine explosion, the horn and the steam
// puff.
//
// It finds the locomotive (Train_controller::Instance) by itself, tries every 0.1 s of real
// time, and listens to its events; a tow locomotive hands itself over through InitTrain and the
// player's locomotive is taken back the same way. With the player's sound volume at 0.05 or less
// the run stays silent. The loops fade out (in real time) while the game is paused and come back
// to their last values, without a valve click, when it runs again. Every volume but the steam
// puff's is scaled by the player's sound volume.
//
// Faults handled: a locomotive without axles (or no knock or screech clips) makes no knocks or
// screeches; a missing or damaged clip is logged once and its sound stays silent. After the
// engine has blown up, the screech loop stays silent for the rest of the run, a tow's InitTrain
// included.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/Sound/Train_sound_settings.h"

namespace rh {

class Train_controller;

class Train_sound_controller : public eng::Component {
 public:
  static Train_sound_controller* Instance;

  // General.
  bool isPlaying = true;
  bool isMute = false;
  float speedSmoothVolume = 6;
  eng::Handle<Train_controller> Train;
  // Rail joints.
  float DistBetweenRails = 50;
  bool wheelsFromTrain = true;
  std::vector<float> wheelsDelta;
  int32_t curWheel = 0;
  float curDist = 50;
  std::vector<eng::ClipRef> WheelKnocks;
  eng::Vec2 pitch{0.9f, 1.1f}, volumeWheelKnocks{0.2f, 0.3f};
  // Structure screech.
  std::vector<eng::ClipRef> ScrabConctuctions;
  eng::Vec2 ScrabTimer{3, 8};
  eng::ClipRef ScrabBackground;
  eng::Vec2 volumeScrab{0, 0.4f};
  // Wheel slide.
  eng::ClipRef Slide, brakeStop;
  eng::Vec2 volumeSlide{0, 0.6f}, volumeSlideStop{0, 0.6f};
  // Engine: the boosters multiply and divide these two ranges while they run.
  eng::ClipRef Power;
  eng::Vec2 volumePower{0.25f, 0.8f}, pitchPower{0.8f, 1.5f};
  float lastPower = 0;
  // Sand and water.
  eng::ClipRef Sand, water;
  eng::Vec2 volumeSand{0, 0.5f}, volumewater{0, 0.5f};
  float lastSand = 0, lastWater = 0;
  // One-shots.
  eng::ClipRef Transmition, Toggle, lampSignal, EngineBang;
  float volumeTransmition = 0.7f, volumeToggle = 0.6f, volumelampSignal = 0.5f, volumelampEngineBang = 1;
  // Horn and steam puff.
  eng::ClipRef BeepSound;
  float volumeBeepSound = 0.8f, volumeUpBeepSpeed = 12, volumeDownBeepSpeed = 4;
  eng::Vec2 pitchBeep{0.95f, 1.05f};
  eng::ClipRef ChoohSound;
  eng::Vec2 volumeChooh{0.1f, 0.45f}, pitchChooh{0.9f, 1.2f};

  // Takes the designers' values and loads their clips (each missing one logged once).
  void apply(const Train_sound_settings& s);

  // Listens to `train` (the player's locomotive, or a tow's) from now on.
  void InitTrain(Train_controller* train);
  void MuteSound(bool permoment);
  void playSound(bool permoment);
  // A one-shot: a new object that plays `clip` once at volume × the player's sound volume and is
  // removed after the clip's length. Nothing without a clip.
  eng::GameObject* CreateAndPlay(const eng::ClipRef& clip, float volume);

  // The listeners.
  void WheelsSlideListener(float slide, bool brakeStopped);
  void powerListener(float value);
  void sandListener(float pressure, bool click);
  void waterListener(float pressure, bool click);
  void transmtionListener();
  void lampSignalListener();
  void engineBangListener();
  void BeepListener(float value);
  void ChoohListener();

  // The clip at `path` below the content folder, loaded once for this controller; null (logged
  // once) when it is missing or damaged.
  eng::ClipRef clipAt(const std::string& path);

  // The player's sound volume 0..1 (1 without a game state).
  static float soundVolume();

  // For tests and the developer tools: the sources the controller owns now.
  eng::AudioSource* engineSource() const { return engine_.get(); }
  eng::AudioSource* slideSource() const { return slide_.get(); }
  eng::AudioSource* sandSource() const { return sand_.get(); }
  eng::AudioSource* waterSource() const { return water_.get(); }
  eng::AudioSource* screechSource() const { return screech_.get(); }
  eng::AudioSource* hornSource() const { return horn_.get(); }
  eng::AudioSource* choohSource() const { return chooh_.get(); }
  bool screechLoopEnded() const { return screechEnded_; }
  // Knocks played so far in this run (tests count them per joint).
  int knockCount() const { return knocks_; }
  // Screech one-shots played so far in this run.
  int screechShotCount() const { return screechShots_; }

  void start() override;
  void update() override;
  void fixed_update() override;
  void on_destroy() override;

 private:
  enum FadeSlot { kEngine, kSlide, kSand, kWater, kHorn, kFadeSlots };
  struct Fade {
    bool running = false;
    float target = 0;  // before the player's volume
    float rate = 0;
  };
  eng::Routine SearchTrain();
  eng::Routine ScrabOneShots();
  void knockStep();
  void screechLoopStep();
  void knock();
  eng::AudioSource* makeSource(const char* name, const eng::ClipRef& clip, bool loop);
  void startFade(FadeSlot slot, float target, float rate);
  void stepFade(FadeSlot slot);
  void stopFade(FadeSlot slot) { fades_[slot].running = false; }
  eng::AudioSource* fadeSource(FadeSlot slot) const;
  void feedListener(eng::Handle<eng::AudioSource>& source, const char* name, const eng::ClipRef& clip,
                    const eng::Vec2& range, FadeSlot slot, float pressure, bool click, float left);
  void destroyLater(eng::Handle<eng::AudioSource>& source);
  float currentSpeedKMH() const;

  eng::Handle<eng::AudioSource> engine_, slide_, sand_, water_, screech_, horn_, chooh_, bang_;
  std::array<Fade, kFadeSlots> fades_{};
  std::vector<eng::ScopedConnection> listeners_;
  eng::RoutineHandle search_, scrabShots_;
  bool knocking_ = false, screechLoopOn_ = false, screechEnded_ = false;
  int knocks_ = 0, screechShots_ = 0;
  std::map<std::string, eng::ClipRef> clips_;  // by path, null for one that would not load
};

}  // namespace rh
