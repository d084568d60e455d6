// The train's sound on the test line, on the silent audio backend: the player's volume at the
// silent edge, the pause fade and the quiet resume, knocks per rail joint, the screech's limits
// and its end after an explosion, the sand box running empty, the horn's restart, the engine's
// pitch with the lever, and clips that are missing or damaged.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Sound/Train_sound_controller.h"
#include "game/gameplay/Gameplay_settings.h"
#include "tests/run/run_stage.h"
#include "tests/support/temp_dir.h"

namespace {

using rh::Train_sound_controller;

// The run stage with sound: the controller as the scene builds it, the player's volume set
// before it finds the locomotive.
struct SoundRun {
  RunStage stage;
  // Built from the stage's world, so it has to stay declared after `stage`: members are
  // constructed in this order and destroyed in reverse, which takes the audio down before the
  // world it refers to.
  eng::Audio audio{*stage.world, false};
  rh::Train_sound_controller* sound = nullptr;
  rh::Train_controller* train = nullptr;

  explicit SoundRun(float volume, int id_train = 0, const rh::Train_sound_settings* settings = nullptr) {
    stage.dm->Player.SoundVolume = volume;
    stage.td->id_train = id_train;
    sound = stage.world->create_object("Train_sound_controller")->add_component<Train_sound_controller>();
    // The settings are applied before the locomotive is built, so a test's altered copy is already
    // in force when the search finds the train.
    sound->apply(settings ? *settings : rh::Gameplay_settings::get().train_sound);
    train = stage.build();
    frames(10);  // the search finds the locomotive
  }
  // Each step is 1/60 s, so frames(60) is one second; the frame counts in the tests are fade and
  // timer lengths.
  void frames(int n) {
    for (int i = 0; i < n; ++i) stage.world->step(1.0 / 60);
  }
  // Full throttle, forward, until `done` or the time runs out.
  template <class F>
  void drive(float throttle, int max_frames, F&& done) {
    // Until this is set the model stands still, which the screech test relies on to dictate the
    // speed itself.
    train->isInit = true;
    // `done` is asked before each step: a condition that already holds runs no frame, and a
    // predicate that counts is called once per step.
    for (int i = 0; i < max_frames && !done(); ++i) {
      train->setState(rh::Train_controller::state_type::Drive);
      train->setTargetSpeed(throttle);
      train->Accelerate();
      frames(1);
    }
  }
  int oneShots() const {
    int n = 0;
    // The comparison adds 0 or 1, so the result is the number of one-shots still attached to the
    // controller, not the number ever started.
    for (eng::GameObject* c : sound->game_object().children()) n += c->name() == "One shot audio";
    return n;
  }
};

TEST(TrainSound, ThePlayersVolumeDecidesAndScalesEverySoundButThePuff) {
  {
    SoundRun r(0.05f);
    ASSERT_NE(r.train, nullptr);
    EXPECT_EQ(r.sound->Train.get(), r.train) << "the locomotive is found";
    r.train->PowerEvent.raise(1);
    r.train->TransmitionEvent.raise();
    r.train->BeepEvent.raise(1);
    r.frames(5);
    EXPECT_EQ(r.sound->engineSource(), nullptr) << "0.05: silent for the whole run";
    EXPECT_EQ(r.sound->hornSource(), nullptr);
    EXPECT_EQ(r.oneShots(), 0);
    EXPECT_TRUE(r.audio.playing_sources().empty());
  }
  // 0.06 is just above the silent edge, since 0.05 was mute above; 0.5 shows that the volume
  // scales rather than merely switches.
  for (float volume : {0.06f, 0.5f}) {
    SCOPED_TRACE(volume);
    SoundRun r(volume);
    ASSERT_NE(r.sound->engineSource(), nullptr) << "the engine idles from the start";
    r.train->PowerEvent.raise(1);
    r.frames(120);
    EXPECT_NEAR(r.sound->engineSource()->volume, r.sound->volumePower.y * volume, 0.002f)
        << "full throttle settles at volumePower.y x the player's volume";
    EXPECT_TRUE(r.sound->engineSource()->is_playing());
    r.train->TransmitionEvent.raise();
    // No frame runs between the event and this check, so the handler itself has to start the
    // one-shot.
    ASSERT_EQ(r.oneShots(), 1);
    EXPECT_FLOAT_EQ(r.sound->game_object().find("One shot audio")->get_component<eng::AudioSource>()->volume,
                    r.sound->volumeTransmition * volume);
    r.train->Chooh.raise();
    ASSERT_NE(r.sound->choohSource(), nullptr);
    EXPECT_FLOAT_EQ(r.sound->choohSource()->volume, r.sound->volumeChooh.x) << "the puff is not scaled (standing train)";
  }
}

TEST(TrainSound, PausingFadesTheLoopsAndResumingBringsThemBackWithoutAClick) {
  SoundRun r(1.0f);
  r.train->PowerEvent.raise(0.5f);
  r.train->SandEvent.raise(0.8f, true);
  r.train->WaterEvent.raise(0.6f, true);
  r.train->WheelsSlideEvent.raise(1.0f, false);
  r.frames(60);
  // Both levels are kept to compare with after the resume: the loops must return to what they
  // were, not to a default.
  const float engine = r.sound->engineSource()->volume, sand = r.sound->sandSource()->volume;
  EXPECT_NEAR(sand, r.sound->volumeSand.y * 0.8f, 0.002f);
  EXPECT_GT(r.sound->waterSource()->volume, 0.1f);
  r.frames(60);  // the valve clicks have ended
  ASSERT_EQ(r.oneShots(), 0);

  // The world is still stepped at time scale zero, so the next 90 frames are 1.5 s of real time in
  // which game time stands still. A fade driven by game time would never move here.
  r.stage.world->time().time_scale = 0;
  r.frames(90);
  EXPECT_FALSE(r.sound->isPlaying);
  // The sources are read without a null check, so all four loops must outlive the pause and only
  // go quiet.
  for (eng::AudioSource* s : {r.sound->engineSource(), r.sound->sandSource(), r.sound->waterSource(), r.sound->slideSource()})
    EXPECT_NEAR(s->volume, 0, 0.002f) << s->game_object().name() << " fades out while paused (in real time)";

  r.stage.world->time().time_scale = 1;
  r.frames(90);
  EXPECT_TRUE(r.sound->isPlaying);
  EXPECT_NEAR(r.sound->engineSource()->volume, engine, 0.002f);
  EXPECT_NEAR(r.sound->sandSource()->volume, sand, 0.002f);
  EXPECT_EQ(r.oneShots(), 0) << "no valve click on resume";
  EXPECT_NEAR(r.sound->slideSource()->volume, 0, 0.002f) << "the slide waits for its next event";
}

TEST(TrainSound, EachAxleKnocksOncePerRailJoint) {
  SoundRun r(1.0f, 1);  // Kestrel: four axles
  ASSERT_NE(r.train, nullptr);
  ASSERT_EQ(r.sound->wheelsDelta.size(), 4u);
  // The order matters below: with ascending offsets back() is the front axle and front() the rear
  // one.
  EXPECT_TRUE(std::is_sorted(r.sound->wheelsDelta.begin(), r.sound->wheelsDelta.end()));
  r.frames(120);
  EXPECT_EQ(r.sound->knockCount(), 0) << "a standing train makes no knocks";

  // A joint just ahead of the front axle.
  const float x0 = r.train->Train_rb->position().x;
  // With x0 = 0 and offsets from -5 to 5 the joint lies at 6. The drive then ends once the rear
  // axle is past 7, that is with the body beyond 12.
  const float joint = x0 + r.sound->wheelsDelta.back() + 1;
  // Moves the controller's next joint to a known place, so the knocks counted belong to this one
  // joint.
  r.sound->curDist = joint;
  r.drive(1, 60 * 20, [&] { return r.train->Train_rb->position().x + r.sound->wheelsDelta.front() > joint + 1; });
  // The drive also ends after its 20 s limit. This check tells a train that never got there from
  // one that passed without knocking.
  ASSERT_GT(r.train->Train_rb->position().x + r.sound->wheelsDelta.front(), joint) << "the whole locomotive passed";
  EXPECT_EQ(r.sound->knockCount(), 4) << "four axles, four knocks";
  EXPECT_GT(r.sound->curDist, r.train->Train_rb->position().x + 40) << "the next joint lies a rail length ahead";
}

TEST(TrainSound, NoAxlesOrNoClipsMakeNoKnocksAndNoScreech) {
  rh::Train_sound_settings s = rh::Gameplay_settings::get().train_sound;
  // Both lines are needed for a train without axles: the list is emptied and the controller is
  // told not to take it from the locomotive.
  s.wheelsFromTrain = false;
  s.wheelsDelta.clear();
  s.ScrabConctuctions.clear();
  // Equal limits leave nothing to chance, and 0.05 s is short enough that six seconds of driving
  // would give many screeches if there were clips to play.
  s.ScrabTimer = {0.05f, 0.05f};
  SoundRun r(1.0f, 0, &s);
  r.sound->curDist = r.train->Train_rb->position().x + 1;
  r.drive(1, 60 * 6, [] { return false; });
  // Above 10 km/h the one-shots are due, so the zero counts below come from the empty lists and
  // not from a slow train.
  EXPECT_GT(r.train->engine.CurrentSpeedKMH, 10);
  EXPECT_EQ(r.sound->knockCount(), 0);
  EXPECT_EQ(r.sound->screechShotCount(), 0);
}

TEST(TrainSound, ScreechFollowsTheSpeedAndEndsForGoodWithTheEngine) {
  rh::Train_sound_settings s = rh::Gameplay_settings::get().train_sound;
  s.ScrabTimer = {0.1f, 0.1f};
  SoundRun r(0.5f, 0, &s);
  ASSERT_FALSE(r.train->isInit);  // the model stands still: the speed is what the test sets
  struct Case {
    float kmh, loop;
  };
  // The loop's share grows as speed / 140 and stops at 1: 70 gives 0.5, while 140 and 200 both
  // give 1. With the player's volume at 0.5, the case of 70 km/h expects a quarter of
  // volumeScrab.y.
  for (Case c : {Case{0, 0}, Case{70, 0.5f}, Case{140, 1}, Case{200, 1}}) {
    r.train->engine.CurrentSpeedKMH = c.kmh;
    r.frames(2);
    ASSERT_NE(r.sound->screechSource(), nullptr);
    EXPECT_NEAR(r.sound->screechSource()->volume, r.sound->volumeScrab.y * c.loop * 0.5f, 1e-4f) << c.kmh << " km/h";
  }
  r.train->engine.CurrentSpeedKMH = 9.5f;
  // The counter runs on through the whole test, so each stage compares it with a value taken at
  // its own start.
  const int before = r.sound->screechShotCount();
  r.frames(120);
  EXPECT_EQ(r.sound->screechShotCount(), before) << "no one-shots below 10 km/h";
  r.train->engine.CurrentSpeedKMH = 60;
  r.frames(120);
  // Two seconds at 0.1 s apart would be 20 shots; 15 leaves room for the timer being rounded up to
  // whole frames.
  EXPECT_GE(r.sound->screechShotCount() - before, 15) << "one every 0.1 s above 10 km/h";

  r.train->EngineBangEvent.raise();
  r.frames(5);
  EXPECT_EQ(r.sound->screechSource(), nullptr);
  EXPECT_EQ(r.sound->engineSource(), nullptr);
  r.sound->InitTrain(r.train);  // as a tow hands the train back
  r.frames(30);
  EXPECT_EQ(r.sound->screechSource(), nullptr) << "after the explosion the loop never plays again";
  ASSERT_NE(r.sound->engineSource(), nullptr) << "a later engine value makes a new engine loop";

  // A tow's InitTrain replaces the one-shot routine instead of adding one.
  const int at = r.sound->screechShotCount();
  // One routine gives about ten shots in this second. A second routine left running after
  // InitTrain would give about twenty, well over the one extra shot allowed below.
  r.frames(60);
  const int one = r.sound->screechShotCount() - at;
  r.sound->InitTrain(r.train);
  const int at2 = r.sound->screechShotCount();
  r.frames(60);
  EXPECT_LE(r.sound->screechShotCount() - at2, one + 1);
}

TEST(TrainSound, AnEmptySandBoxStopsTheSandLoop) {
  SoundRun r(1.0f);
  r.train->sand.currentSand = 5;
  r.train->SandEvent.raise(1, true);
  r.frames(2);
  ASSERT_NE(r.sound->sandSource(), nullptr);
  EXPECT_TRUE(r.sound->sandSource()->is_playing());
  r.train->sand.currentSand = 0;
  r.train->SandEvent.raise(1, false);
  // Checked before any frame runs, so the event handler itself must stop the loop; the 30 frames
  // after it show that the update doesn't start it again.
  EXPECT_FALSE(r.sound->sandSource()->is_playing()) << "stopped even with the valve open";
  r.frames(30);
  EXPECT_FALSE(r.sound->sandSource()->is_playing());
}

TEST(TrainSound, TheHornRestartsWithANewPitchWhenPressedAgain) {
  SoundRun r(1.0f);
  r.train->BeepEvent.raise(0);
  EXPECT_EQ(r.sound->hornSource(), nullptr) << "a release before the first press does nothing";
  r.train->BeepEvent.raise(1);
  ASSERT_NE(r.sound->hornSource(), nullptr);
  // This pointer is used across the second press, so the horn must restart the same source instead
  // of replacing it.
  eng::AudioSource* horn = r.sound->hornSource();
  EXPECT_TRUE(horn->is_playing());
  EXPECT_FLOAT_EQ(horn->pitch, 1) << "the first press plays at the clip's own pitch";
  r.frames(30);
  EXPECT_NEAR(horn->volume, r.sound->volumeBeepSound, 0.01f);
  const float into = horn->time();
  // Half a second has been played by now; 0.3 leaves a margin and still makes the jump back to the
  // start visible.
  EXPECT_GT(into, 0.3f);
  // A fixed seed makes the random pitch the same in each run, so the check that it differs from 1
  // can't fail by chance.
  eng::Random::InitState(3);
  r.train->BeepEvent.raise(1);
  EXPECT_LT(horn->time(), into) << "from the start again";
  EXPECT_GE(horn->pitch, r.sound->pitchBeep.x);
  EXPECT_LE(horn->pitch, r.sound->pitchBeep.y);
  EXPECT_NE(horn->pitch, 1);
  r.train->BeepEvent.raise(0);
  r.frames(120);
  EXPECT_NEAR(horn->volume, 0, 0.002f) << "released: it fades out";
}

TEST(TrainSound, TheEnginePitchRisesAsTheLeverTakesTheTrainFaster) {
  SoundRun r(1.0f, 5);  // Titan
  ASSERT_NE(r.train, nullptr);
  std::vector<std::pair<float, float>> samples;  // km/h, pitch
  for (float lever : {0.2f, 0.6f, 1.0f}) {
    int n = 0;
    // The predicate would first hold on its 241st call, which the limit of 240 frames never
    // reaches, so each lever position is held for the full four seconds.
    r.drive(lever, 60 * 4, [&] { return ++n > 60 * 4; });
    samples.push_back({r.train->engine.CurrentSpeedKMH, r.sound->engineSource()->pitch});
  }
  for (size_t i = 1; i < samples.size(); ++i) {
    EXPECT_GT(samples[i].first, samples[i - 1].first) << "faster";
    EXPECT_GT(samples[i].second, samples[i - 1].second) << "a higher engine note";
  }
  EXPECT_NEAR(samples.back().second, r.sound->pitchPower.y, 1e-4f);
  EXPECT_TRUE(r.sound->engineSource()->is_playing());
  EXPECT_EQ(r.sound->engineSource()->clip->name, "engine_titan") << "the locomotive's own engine";
}

TEST(TrainSound, AMissingOrDamagedClipIsLoggedOnceAndStaysSilent) {
  rh_test::TempDir dir("sound");
  const auto damaged = dir.path / "damaged.ogg";
  // The text begins with the Ogg page marker but holds no valid stream. The unnamed stream closes
  // at the end of the statement, so the file is complete before a clip is loaded from it.
  std::ofstream(damaged) << "OggS but not really";
  rh::Train_sound_settings s = rh::Gameplay_settings::get().train_sound;
  s.Toggle = "audio/no_such_valve.ogg";
  s.Transmition = damaged.string();
  // Capturing starts before the run is built, so a message logged while the clips are loaded is
  // counted as well.
  eng::LogCapture log;
  SoundRun r(1.0f, 0, &s);
  for (int i = 0; i < 3; ++i) {
    r.train->SandEvent.raise(0.5f, true);
    r.train->TransmitionEvent.raise();
    r.frames(2);
  }
  EXPECT_EQ(log.count("Train sound: the clip audio/no_such_valve.ogg is missing or damaged"), 1);
  // One line for each of the two bad clips; a message per attempt would make six over the three
  // rounds.
  EXPECT_EQ(log.count("is missing or damaged; that sound stays silent"), 2);
  EXPECT_EQ(r.oneShots(), 0) << "neither click plays";
  ASSERT_NE(r.sound->sandSource(), nullptr);
  EXPECT_TRUE(r.sound->sandSource()->is_playing()) << "the run and its other sounds go on";
}

}  // namespace
