// Music across scene loads and click sounds.
#include <gtest/gtest.h>

#include "engine/app/systems.h"
#include "engine/ui/selectable.h"
#include "game/Sound/AudioManager.h"
#include "game/Sound/AudioSettings.h"
#include "game/Sound/AudioShot.h"
#include "game/UiKitHooks.h"

namespace {

using namespace eng;
using rh::AudioManager;

// A world whose four scenes each bring their own AudioManager and a music list. The hooks are
// static and outlive a test, so they are reset on both ends, and default sound settings are
// installed before any scene loads.
struct Stage {
  World world;
  Systems systems{world};
  std::vector<ClipRef> tracks;  // per scene
  std::map<std::string, std::vector<ClipRef>> lists;
  Stage() {
    rh::UiKitHooks::reset();
    rh::UiKitHooks::soundSettings = [] { return std::optional(rh::UiKitHooks::SoundSettings{}); };
    ClipRef menu = clip("music_menu"), drive = clip("music_drive");
    lists = {{"Menu", {menu}}, {"Map", {menu}}, {"Gameplay", {drive}}, {"Silent", {}}};
    // `name` is copied into each builder, but `lists` is read through `this` when the scene is
    // built, so a Stage must stay at its address while its world is in use.
    for (auto& [name, list] : lists)
      world.register_scene(name, [this, name = name](Scene& s) {
        s.create_object("AudioManager")->add_component<AudioManager>();
        auto* st = s.create_object("AudioSettings")->add_component<rh::AudioSettings>();
        st->musics = lists[name];
      });
  }
  ~Stage() { rh::UiKitHooks::reset(); }
  void load(const char* scene) {
    world.load_scene(scene);
    seconds(0.1);
  }
  void seconds(double s) {
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) world.step(1.0 / 60);
  }
  // Null both when there is no manager and when the manager has made no music source.
  AudioSource* music() { return AudioManager::Instance ? AudioManager::Instance->CurrentMusic.get() : nullptr; }
};

TEST(GameSound, MusicKeepsPlayingAcrossSceneLoads) {
  Stage s;
  s.load("Menu");
  ASSERT_TRUE(AudioManager::Instance);
  AudioManager* first = AudioManager::Instance;
  AudioSource* m = s.music();
  ASSERT_TRUE(m);
  EXPECT_TRUE(m->is_playing());
  EXPECT_NEAR(m->volume, 0.3f, 1e-6);
  s.seconds(2.0);
  // About 2.1 s by now. The two loads below run 0.1 s each, so a restarted track would stand near
  // 0.2 s at most and fail the comparison with `t`.
  float t = m->time();
  s.load("Map");  // same track listed: goes on without a restart
  s.load("Map");
  EXPECT_EQ(AudioManager::Instance, first);  // later managers destroyed themselves
  EXPECT_EQ(s.music(), m);
  EXPECT_TRUE(m->is_playing());
  EXPECT_GT(m->time(), t);
  EXPECT_EQ(s.world.find_objects_of_type<AudioManager>().size(), 1u);

  s.load("Gameplay");  // not listed: a track of the new list
  // The same source is reused with its clip swapped, so `m` stays valid across the change.
  EXPECT_EQ(m->clip, clip("music_drive"));
  EXPECT_TRUE(m->is_playing());
}

TEST(GameSound, EmptyListAndMusicSwitch) {
  {
    // The inner block destroys this Stage and its world, so the check after it sees what the
    // manager's end leaves behind.
    Stage s;
    s.load("Silent");
    ASSERT_TRUE(AudioManager::Instance);
    // `isPlaying` follows the music switch, not the sound: it is true here although the empty list
    // leaves the source silent.
    EXPECT_TRUE(AudioManager::Instance->isPlaying);
    ASSERT_TRUE(s.music());
    EXPECT_FALSE(s.music()->is_playing());
  }
  EXPECT_FALSE(AudioManager::Instance);  // cleared with its object

  Stage t;
  // Set after the Stage is made, whose constructor installs the defaults, and before the load,
  // where the manager decides whether to make a music source at all.
  rh::UiKitHooks::soundSettings = [] {
    rh::UiKitHooks::SoundSettings p;
    p.MusicOn = false;
    return std::optional(p);
  };
  t.load("Menu");
  EXPECT_FALSE(AudioManager::Instance->isPlaying);
  EXPECT_FALSE(t.music());
}

TEST(GameSound, ClicksWithinDelayClickAreSuppressed) {
  Stage s;
  s.world.register_scene("ui", [](Scene&) {});
  s.load("ui");
  GameObject* o = s.world.create_object("button");
  auto* button = o->add_component<Button>();
  auto* shot = o->add_component<rh::AudioShot>();
  s.seconds(0.05);
  auto sounds = [&] { return s.world.find_objects_of_type<OneShotAudio>().size(); };
  auto clips = [&] {
    std::vector<ClipRef> out;
    for (auto* a : s.world.find_objects_of_type<OneShotAudio>()) out.push_back(a->get_component<AudioSource>()->clip);
    return out;
  };
  PointerEventData e;
  shot->on_pointer_down(e);
  s.seconds(0.3);
  // 0.3 s after the first press, so still within the delay.
  shot->on_pointer_down(e);
  EXPECT_EQ(sounds(), 0u);  // the first one has ended and removed itself; the second made none
  s.seconds(0.3);
  // Only 0.3 s after the suppressed press, yet it sounds: a suppressed press does not start the
  // delay again.
  shot->on_pointer_down(e);  // 0.6 s after the first
  EXPECT_EQ(sounds(), 1u);
  // Long enough for both the delay and the previous click to end, so `clips` below holds the new
  // sound alone.
  s.seconds(0.6);
  button->set_interactable(false);
  shot->on_pointer_down(e);
  EXPECT_EQ(clips(), std::vector<ClipRef>{clip("click_unavailable")});
  EXPECT_NEAR(s.world.find_objects_of_type<OneShotAudio>()[0]->get_component<AudioSource>()->volume, 1.0f, 1e-6);

  // Sound off: nothing; a sound volume scales the click.
  s.seconds(0.6);
  // The wait before this has already outlasted the delay and the 0.22 s clip, so the zero count
  // comes from the switch.
  rh::UiKitHooks::soundSettings = [] {
    rh::UiKitHooks::SoundSettings p;
    p.SoundOn = false;
    return std::optional(p);
  };
  shot->on_pointer_down(e);
  EXPECT_EQ(sounds(), 0u);
  rh::UiKitHooks::soundSettings = [] {
    rh::UiKitHooks::SoundSettings p;
    p.SoundVolume = 0.25f;
    return std::optional(p);
  };
  // No time has passed since the muted press, yet this one sounds: a press with sound off does not
  // start the delay.
  shot->on_pointer_down(e);
  ASSERT_EQ(sounds(), 1u);
  EXPECT_NEAR(s.world.find_objects_of_type<OneShotAudio>()[0]->get_component<AudioSource>()->volume, 0.25f, 1e-6);
}

}  // namespace
