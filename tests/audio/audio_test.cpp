// The silent backend keeps what plays observable: playing state, clip length, one-shots.
#include <gtest/gtest.h>

#include "engine/app/systems.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace {

using namespace eng;

// An engine without the game: one empty scene and one frame run before the test body. `systems`
// takes `world`, so it is declared after it and destroyed before it.
struct Stage {
  World world;
  Systems systems{world};
  Stage() {
    world.register_scene("a", [](Scene&) {});
    world.load_scene("a");
    world.step(1.0 / 60);
  }
  // Adding 0.5 rounds to the nearest frame, so a product landing just under a whole number loses
  // none: 0.05 s gives 3 steps, 0.25 s gives 15.
  void seconds(double s) {
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) world.step(1.0 / 60);
  }
};

TEST(Audio, MadeClipsHaveTheirLengths) {
  EXPECT_NEAR(clip("click")->length(), 0.05f, 1e-3);
  EXPECT_NEAR(clip("click_unavailable")->length(), 0.22f, 1e-3);
  ClipRef m = clip("music_menu");
  ASSERT_TRUE(m);
  // Works out at 10 s.
  EXPECT_NEAR(m->length(), 16 * 60.0f / 96.0f, 0.01f);
  EXPECT_EQ(clip("music_menu"), m);  // kept
  LogCapture log;
  EXPECT_EQ(clip("no_such_sound"), nullptr);
  EXPECT_EQ(clip("no_such_sound"), nullptr);
  // Two failed lookups leave one log line, so a missing sound asked for repeatedly does not flood
  // the log.
  EXPECT_EQ(log.count("no_such_sound"), 1);
}

TEST(Audio, SourcePlaysForItsClipLengthUnlessLooping) {
  Stage s;
  EXPECT_TRUE(s.systems.audio().silent());
  auto* src = s.world.create_object("src")->add_component<AudioSource>();
  src->clip = synth::tone(440, 0.5f);
  src->play();
  EXPECT_TRUE(src->is_playing());
  s.seconds(0.25);
  EXPECT_NEAR(src->time(), 0.25f, 0.02f);
  src->pause();
  s.seconds(1.0);
  EXPECT_FALSE(src->is_playing());
  src->unpause();
  // The pause came 0.25 s into a 0.5 s clip, so 0.3 s more runs past its end.
  s.seconds(0.3);
  EXPECT_FALSE(src->is_playing());  // the clip ended

  src->loop = true;
  src->play();
  // Four times the clip's length, so only looping can keep it playing.
  s.seconds(2.0);
  EXPECT_TRUE(src->is_playing());
  // Audio runs in real time: a paused game still plays.
  s.world.time().time_scale = 0;
  // Clearing `loop` lets the current round run out; with time scale 0 it ends only if audio
  // ignores game time.
  src->loop = false;
  s.seconds(1.0);
  EXPECT_FALSE(src->is_playing());
  src->play();
  src->stop();
  EXPECT_FALSE(src->is_playing());
}

TEST(Audio, OneShotsRemoveThemselvesAfterTheirClip) {
  Stage s;
  GameObject* o = AudioSource::play_clip_at_point(clip("click"), {1, 2, 0}, 0.5f);
  ASSERT_TRUE(o);
  // A handle, since the object is destroyed during the steps below and a raw pointer would dangle.
  Handle<GameObject> h(o);
  EXPECT_EQ(s.systems.audio().playing_sources().size(), 1u);
  s.seconds(0.2);
  EXPECT_FALSE(h);
  EXPECT_TRUE(s.systems.audio().playing_sources().empty());
}

TEST(Audio, ReverbZonesReachSourcesThatDoNotBypassThem) {
  Stage s;
  auto* zone = s.world.create_object("zone")->add_component<AudioReverbZone>();
  zone->max_distance = 5;
  // Both sources stay where the zone is, so the bypass flag alone tells them apart; the far one is
  // 20 units off, beyond the reach of 5.
  auto* near_src = s.world.create_object("near")->add_component<AudioSource>();
  auto* bypass = s.world.create_object("bypass")->add_component<AudioSource>();
  bypass->bypass_reverb_zones = true;
  GameObject* far = s.world.create_object("far");
  far->set_position({20, 0, 0});
  auto* far_src = far->add_component<AudioSource>();
  s.seconds(0.05);
  EXPECT_TRUE(near_src->in_reverb());
  EXPECT_FALSE(bypass->in_reverb());
  EXPECT_FALSE(far_src->in_reverb());
  zone->set_enabled(false);
  s.seconds(0.05);
  EXPECT_FALSE(near_src->in_reverb());
}

TEST(Audio, DisablingASourceStopsIt) {
  Stage s;
  auto* src = s.world.create_object("src")->add_component<AudioSource>();
  src->clip = synth::tone(440, 5);
  src->play();
  // No frame runs between this and the check, so the stop has to be immediate; the 5 s clip cannot
  // have ended by itself.
  src->game_object().set_active(false);
  EXPECT_FALSE(src->is_playing());
}

}  // namespace
