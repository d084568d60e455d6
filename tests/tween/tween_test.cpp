// Tweens on the world's clock: end values at their durations, game and real time, keys,
// sequences, loops, and their end with their targets and the scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/systems.h"
#include "engine/tween/tween.h"

namespace {

using namespace eng;

// Steps a World by hand in 1/60 s frames and checks the values that tweens have written to objects
// or to captured variables. Each test builds its own Stage, starts tweens through the free
// functions in the tween namespace, steps the world and compares. Results therefore depend on the
// number of steps: half a second is 30 of them, for real-time tweens as well, which differ only in
// ignoring time_scale. The systems object must exist before a tween starts, and its tween manager
// is read only for counts and keys.
constexpr double kFrame = 1.0 / 60.0;

// The systems hold a reference to the world, so the world is declared first and destroyed last.
struct Stage {
  World world;
  Systems systems{world};
  GameObject* obj = nullptr;
  Stage() {
    world.register_scene("a", [](Scene&) {});
    world.register_scene("b", [](Scene&) {});
    world.load_scene("a");
    // Takes up the pending load before the target is made, because a scene change ends the tweens
    // that are running.
    world.step(kFrame);
    obj = world.create_object("target");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  // Rounds instead of truncating, since a quotient just under a whole number would lose a frame;
  // 0.25 s gives 15 steps.
  void seconds(double s) { frames(int(std::lround(s / kFrame))); }
};

TEST(Tween, EachKindReachesItsEndValueAtItsDuration) {
  // One row per kind of tween: make starts it on the given object, check compares once it has
  // ended. The two punch rows expect the starting value again, not the vector passed in.
  struct Case {
    const char* name;
    std::function<TweenRef(GameObject*)> make;
    std::function<void(GameObject*)> check;
  };
  std::vector<Case> cases = {
      {"move", [](GameObject* o) { return tween::move(o, {4, 2, 0}, 0.5f); },
       [](GameObject* o) { EXPECT_EQ(o->position(), Vec3(4, 2, 0)); }},
      {"local_move", [](GameObject* o) { return tween::local_move(o, {-1, 3, 0}, 0.5f); },
       [](GameObject* o) { EXPECT_EQ(o->local_position(), Vec3(-1, 3, 0)); }},
      {"move_y", [](GameObject* o) { return tween::move_y(o, 7, 0.5f); },
       [](GameObject* o) { EXPECT_FLOAT_EQ(o->position().y, 7); }},
      {"scale", [](GameObject* o) { return tween::scale(o, {2, 2, 1}, 0.5f); },
       [](GameObject* o) { EXPECT_EQ(o->local_scale(), Vec3(2, 2, 1)); }},
      {"rotate", [](GameObject* o) { return tween::rotate(o, 90, 0.5f); },
       [](GameObject* o) { EXPECT_FLOAT_EQ(o->local_rotation(), 90); }},
      {"punch_scale", [](GameObject* o) { return tween::punch_scale(o, {0.3f, 0.3f, 0}, 0.5f, 6, 1); },
       [](GameObject* o) { EXPECT_EQ(o->local_scale(), Vec3(1, 1, 1)); }},
      {"punch_position", [](GameObject* o) { return tween::punch_position(o, {1, 0, 0}, 0.5f); },
       [](GameObject* o) { EXPECT_EQ(o->local_position(), Vec3(0, 0, 0)); }},
      {"path", [](GameObject* o) { return tween::path(o, {{1, 0, 0}, {1, 1, 0}, {5, 1, 0}}, 0.5f); },
       [](GameObject* o) { EXPECT_EQ(o->position(), Vec3(5, 1, 0)); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new stage for each row keeps the default position, scale and rotation as the start, which
    // the punch rows must return to.
    Stage s;
    bool done = false;
    TweenRef t = c.make(s.obj);
    t->set_on_complete([&] { done = true; });
    // 29 frames are about 0.483 s, so this is the last frame on which the callback must still be
    // waiting.
    s.frames(29);
    EXPECT_FALSE(done);
    s.frames(1);  // 30 frames = 0.5 s
    EXPECT_TRUE(done);
    c.check(s.obj);
    // The reference outlives the tween's run and can still be asked; without set_auto_kill(false)
    // a finished tween is no longer active.
    EXPECT_FALSE(t->active());
  }
}

TEST(Tween, PunchSwingsAwayAndBack) {
  Stage s;
  float peak = 1;
  // The callback samples the scale after each update. The peak starts at 1, so a punch that only
  // shrank would fail, and the 0.02 margin allows for frames that step over the very top.
  tween::punch_scale(s.obj, {0.5f, 0.5f, 0}, 1.0f, 0, 1)->set_on_update([&] { peak = std::max(peak, s.obj->local_scale().x); });
  s.seconds(1.0);
  EXPECT_NEAR(peak, 1.5f, 0.02f);
  EXPECT_EQ(s.obj->local_scale(), Vec3(1, 1, 1));
}

TEST(Tween, GameTimeStopsAtTimeScaleZeroRealTimeDoesNot) {
  Stage s;
  GameObject* other = s.world.create_object("real");
  tween::local_move(s.obj, {1, 0, 0}, 0.5f)->set_ease(Ease::linear);
  tween::local_move(other, {1, 0, 0}, 0.5f)->set_ease(Ease::linear)->set_real_time();
  // 15 frames are 0.25 s, half of both tweens, so linear easing puts x at 0.5.
  s.frames(15);
  EXPECT_NEAR(s.obj->local_position().x, 0.5f, 1e-4);
  s.world.time().time_scale = 0;
  s.frames(15);
  EXPECT_NEAR(s.obj->local_position().x, 0.5f, 1e-4);  // stopped
  EXPECT_FLOAT_EQ(other->local_position().x, 1.0f);    // done in real time
  s.world.time().time_scale = 1;
  // The stopped tween kept its first 15 frames, so 15 more complete its 30.
  s.frames(15);
  EXPECT_FLOAT_EQ(s.obj->local_position().x, 1.0f);
}

TEST(Tween, EasingCurvesOfTheButtons) {
  // 1 - (1 - 0.5)² = 0.75. The cubic below is symmetric about the middle: 0.0625 at a quarter and
  // 0.9375 at three quarters.
  EXPECT_FLOAT_EQ(apply_ease(Ease::out_quad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(apply_ease(Ease::in_out_cubic, 0.25f), 4 * 0.25f * 0.25f * 0.25f);
  EXPECT_FLOAT_EQ(apply_ease(Ease::in_out_cubic, 0.75f), 1 + 4 * std::pow(-0.25f, 3.0f));
  // Only the ends are compared, because curves such as out_back pass 1 on the way. A curve that
  // missed 1 at the end would leave its tween off the end value.
  for (Ease e : {Ease::linear, Ease::in_quad, Ease::out_quad, Ease::in_out_quad, Ease::in_cubic, Ease::out_cubic,
                 Ease::in_out_cubic, Ease::in_sine, Ease::out_sine, Ease::in_out_sine, Ease::out_back, Ease::out_elastic,
                 Ease::out_bounce}) {
    EXPECT_NEAR(apply_ease(e, 0), 0, 1e-5);
    EXPECT_NEAR(apply_ease(e, 1), 1, 1e-5);
  }
}

TEST(Tween, ReplacedKeyedTweenStopsWhereItStandsWithoutItsEndCallback) {
  Stage s;
  float a_value = -1, b_value = -1;
  bool a_end = false, b_end = false;
  tween::keyed("k", 0.0f, 10.0f, 1.0f, Ease::linear, [&](const float& v) { a_value = v; }, [&] { a_end = true; });
  s.seconds(0.5);
  EXPECT_NEAR(a_value, 5.0f, 0.01f);
  EXPECT_TRUE(s.systems.tweens().key_running("k"));
  // The same key replaces the first tween at 5. The next 1.0 s would be enough for the old one to
  // reach 10 if it still ran.
  tween::keyed("k", 100.0f, 200.0f, 0.5f, Ease::linear, [&](const float& v) { b_value = v; }, [&] { b_end = true; });
  s.seconds(1.0);
  EXPECT_NEAR(a_value, 5.0f, 0.01f);  // stayed where it stood
  EXPECT_FALSE(a_end);
  EXPECT_TRUE(b_end);
  EXPECT_FLOAT_EQ(b_value, 200.0f);
  // A different key does not touch it; keyed tweens run in real time.
  Vec3 v{};
  s.world.time().time_scale = 0;
  tween::keyed("other", Vec3{0, 0, 0}, Vec3{1, 1, 1}, 0.25f, Ease::out_quad, [&](const Vec3& x) { v = x; });
  s.seconds(0.25);
  EXPECT_EQ(v, Vec3(1, 1, 1));
}

TEST(Tween, TweensDieWithTheirTargetAndOnASceneChange) {
  Stage s;
  bool completed = false;
  tween::local_move(s.obj, {5, 0, 0}, 1.0f)->set_on_complete([&] { completed = true; });
  Color c{};
  // This tween writes to a variable, so the object passed last is what ties its life to the
  // target.
  tween::keyed("owned", Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, 1.0f, Ease::linear, [&](const Color& x) { c = x; }, {},
               s.obj);
  s.frames(10);
  EXPECT_EQ(s.systems.tweens().count(), 2u);
  s.world.destroy(s.obj);
  s.frames(1);
  EXPECT_EQ(s.systems.tweens().count(), 0u);
  // Longer than either tween had left, so a surviving one would have called back by now.
  s.seconds(1.0);
  EXPECT_FALSE(completed);

  // Scene change: everything running goes, kept objects' tweens too.
  GameObject* kept = s.world.create_object("kept");
  s.world.dont_destroy_on_load(kept);
  tween::scale(kept, {3, 3, 3}, 1.0f);
  // Has no target at all, so only the scene change can end it early.
  tween::to_float(0, 1, 1.0f, [](float) {});
  s.frames(2);
  EXPECT_EQ(s.systems.tweens().count(), 2u);
  s.world.load_scene("b");
  s.frames(1);
  EXPECT_EQ(s.systems.tweens().count(), 0u);
}

TEST(Tween, SequencesWithDelaysLoopsAndCallbacks) {
  Stage s;
  std::vector<std::string> log;
  // The cast is unchecked and relies on tween::sequence making a Sequence; the shared pointer
  // keeps ownership common with the manager.
  auto seq = std::static_pointer_cast<Sequence>(tween::sequence());
  seq->append(tween::local_move(s.obj, {1, 0, 0}, 0.25f)->set_ease(Ease::linear));
  seq->append_interval(0.25f);
  seq->append_callback([&] { log.push_back("mid"); });
  seq->append(tween::local_move(s.obj, {1, 1, 0}, 0.25f)->set_ease(Ease::linear));
  seq->join(tween::scale(s.obj, {2, 2, 2}, 0.25f));
  seq->set_on_complete([&] { log.push_back("end"); });
  // 0.25 move + 0.25 interval + 0.25 move. The callback takes no time and the joined scale runs
  // beside the last move.
  EXPECT_FLOAT_EQ(seq->duration(), 0.75f);
  s.seconds(0.25);
  EXPECT_NEAR(s.obj->local_position().x, 1.0f, 1e-4);
  s.seconds(0.25);
  EXPECT_NEAR(s.obj->local_position().y, 0.0f, 1e-4);
  EXPECT_EQ(log, std::vector<std::string>{"mid"});
  s.seconds(0.25);
  EXPECT_EQ(s.obj->local_position(), Vec3(1, 1, 0));
  EXPECT_EQ(s.obj->local_scale(), Vec3(2, 2, 2));
  EXPECT_EQ(log, (std::vector<std::string>{"mid", "end"}));

  // A delayed yoyo loop twice: there and back.
  Stage y;
  // The delay counts once, before the first loop: x is 0 at 0.5 s, 2 at 1.0 s, 1 at 1.25 s and 0
  // at 1.5 s.
  tween::local_move(y.obj, {2, 0, 0}, 0.5f)->set_ease(Ease::linear)->set_delay(0.5f)->set_loops(2, LoopType::yoyo);
  y.seconds(0.5);
  EXPECT_NEAR(y.obj->local_position().x, 0.0f, 1e-4);
  y.seconds(0.5);
  EXPECT_NEAR(y.obj->local_position().x, 2.0f, 1e-4);
  y.seconds(0.25);
  EXPECT_NEAR(y.obj->local_position().x, 1.0f, 1e-3);
  y.seconds(0.25);
  EXPECT_FLOAT_EQ(y.obj->local_position().x, 0.0f);
}

TEST(Tween, KillPauseRestartAndKeptTweens) {
  Stage s;
  bool done = false;
  TweenRef t = tween::local_move(s.obj, {1, 0, 0}, 0.5f)->set_ease(Ease::linear)->set_auto_kill(false);
  t->set_on_complete([&] { done = true; });
  s.frames(15);
  t->pause();
  // Twice the time it had left, so a tween that ignored the pause would be at 1.
  s.frames(30);
  EXPECT_NEAR(s.obj->local_position().x, 0.5f, 1e-4);
  t->play();
  s.frames(15);
  EXPECT_TRUE(done);
  EXPECT_TRUE(t->active());  // kept for reuse
  // With x back at 0, a restarted run must stand at 0.5 after 15 frames.
  s.obj->set_local_position({0, 0, 0});
  t->restart();
  s.frames(15);
  EXPECT_NEAR(s.obj->local_position().x, 0.5f, 1e-4);
  // A plain kill leaves the object halfway, where the 30 frames after it must not move it.
  t->kill();
  s.frames(30);
  EXPECT_NEAR(s.obj->local_position().x, 0.5f, 1e-4);

  // kill(true) finishes first.
  bool finished = false;
  TweenRef u = tween::local_move(s.obj, {9, 0, 0}, 1.0f)->set_on_complete([&] { finished = true; });
  s.frames(1);
  u->kill(true);
  EXPECT_TRUE(finished);
  EXPECT_FLOAT_EQ(s.obj->local_position().x, 9.0f);

  // A delayed call in real time runs while the game is paused.
  bool called = false;
  s.world.time().time_scale = 0;
  // The last argument selects real time. 0.2 s is 12 frames, within the 15 stepped below.
  tween::delayed_call(0.2f, [&] { called = true; }, true);
  s.seconds(0.25);
  EXPECT_TRUE(called);
}

}  // namespace
