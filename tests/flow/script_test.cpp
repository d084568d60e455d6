// Scripted input: the parser's grammar and messages, and the runner driving a small UI stage.
#include <gtest/gtest.h>

#include "engine/app/script.h"
#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using namespace eng;

// The tests step in units of one sixtieth of a second, so script seconds turn into frame counts by
// multiplying by 60: a wait of 0.5 s is about 30 frames.
constexpr double kFrame = 1.0 / 60.0;

TEST(ScriptParse, StepsOfEveryKind) {
  ScriptParse p = parse_script(
      "# a comment line\n"
      "wait 1.5\n"
      "wait 2 real   # trailing comment\n"
      "\n"
      "click Canvas/Panel/Go_Map within 4\n"
      "click 100,200\n"
      "hold \"Big Button\" 0.5\n"
      "drag Slider by 120,-10 0.5\n"
      "drag 10,10 to Target\n"
      "key Space\nkey_down W\nkey_up W\nkey_hold Left 1.25\n"
      "expect_scene Menu within 20\n"
      "expect_object GDPRWindow\n"
      "screenshot shots/a.png\n"
      "quit 4\n",
      "t.script");
  ASSERT_EQ(p.error, "");
  const auto& s = p.script.steps;
  // Fifteen of the seventeen lines become steps; the full-line comment and the blank line make
  // none. This has to be an ASSERT, because the checks below index as far as s[14].
  ASSERT_EQ(s.size(), 15u);
  EXPECT_EQ(s[0].op, ScriptOp::wait);
  EXPECT_DOUBLE_EQ(s[0].seconds, 1.5);
  EXPECT_FALSE(s[0].real_time);
  EXPECT_EQ(s[0].line, 2);
  EXPECT_TRUE(s[1].real_time);
  // The kept source text loses the trailing comment and the blanks before it. The runner quotes
  // this text in its failure messages.
  EXPECT_EQ(s[1].source, "wait 2 real");
  EXPECT_EQ(s[2].target.object, "Canvas/Panel/Go_Map");
  EXPECT_DOUBLE_EQ(s[2].timeout, 4);
  EXPECT_EQ(s[2].line, 5);
  ASSERT_TRUE(s[3].target.point);
  EXPECT_FLOAT_EQ(s[3].target.point->y, 200);
  EXPECT_DOUBLE_EQ(s[3].timeout, 10);  // the default
  EXPECT_EQ(s[4].target.object, "Big Button");
  EXPECT_EQ(s[4].op, ScriptOp::hold);
  ASSERT_TRUE(s[5].by);
  EXPECT_FLOAT_EQ(s[5].by->y, -10);
  EXPECT_EQ(s[6].to.object, "Target");
  // The second drag gives no duration, so it takes the default of 0.25 s, unlike the first one,
  // which states 0.5.
  EXPECT_DOUBLE_EQ(s[6].seconds, 0.25);
  EXPECT_EQ(s[7].key, SDL_SCANCODE_SPACE);
  EXPECT_EQ(s[8].op, ScriptOp::key_down);
  EXPECT_EQ(s[9].op, ScriptOp::key_up);
  EXPECT_EQ(s[10].key, SDL_SCANCODE_LEFT);
  EXPECT_EQ(s[11].name, "Menu");
  EXPECT_DOUBLE_EQ(s[11].timeout, 20);
  EXPECT_EQ(s[12].op, ScriptOp::expect_object);
  EXPECT_EQ(s[13].name, "shots/a.png");
  EXPECT_EQ(s[14].exit_code, 4);
}

TEST(ScriptParse, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"fly away", "t:1: unknown step \"fly\""},
      {"wait\n", "t:1: usage: wait SECONDS [real]"},
      {"\nwait -1", "t:2: wait needs a number of seconds from 0 to 3600, not \"-1\""},
      // Waits and time-outs are bounded: a script cannot hold the game for ever.
      {"wait 1e300", "t:1: wait needs a number of seconds from 0 to 3600"},
      {"click A within 3601", "t:1: within needs a number of seconds from 0 to 3600"},
      {"key_hold A 1e9", "t:1: key_hold needs a number of seconds from 0 to 3600"},
      {"wait 1 later", "t:1: wait takes \"real\" or \"game\""},
      {"wait nan", "t:1: wait needs a number"},
      {"click", "t:1: usage: click TARGET"},
      {"click A within", "t:1: \"within\" needs a number of seconds"},
      {"click A soon 3", "t:1: unexpected \"soon\""},
      {"drag A over 1,2", "t:1: drag needs \"to TARGET\" or \"by DX,DY\""},
      {"drag A by 1 2", "t:1: drag by needs an offset DX,DY"},
      {"key Hyperdrive", "t:1: unknown key \"Hyperdrive\""},
      {"screenshot shot.jpg", "t:1: screenshot needs a file name ending in .png"},
      {"screenshot ../../etc/x.png", "t:1: screenshot file names may not climb out"},
      {"quit 300", "t:1: quit needs an exit status from 0 to 255"},
      {"click \"Unclosed", "t:1: a quoted name is not closed"},
      {"expect_object 1,2", "t:1: expect_object needs an object name"},
  };
  // Each text is parsed on its own, and only the start of the error is compared: rfind with
  // position 0 succeeds just for a prefix. A table entry can therefore stop before the part of the
  // message it does not care about.
  for (const auto& c : cases) {
    ScriptParse p = parse_script(c.text, "t");
    EXPECT_EQ(p.error.rfind(c.message, 0), 0u) << c.text << " gave: " << p.error;
  }
  // A script that cannot be read is reported through the same error field as a syntax error.
  EXPECT_NE(load_script("/nonexistent/dir/x.script").error.find("cannot read"), std::string::npos);

  // Words from the file are quoted readably: control bytes escaped, a huge word cut.
  ScriptParse bell = parse_script("fl\x1b[2Jy", "t");
  EXPECT_EQ(bell.error, "t:1: unknown step \"fl\\x1b[2Jy\"");
  // Bytes that are not UTF-8 are escaped too; well-formed characters stay.
  ScriptParse bytes = parse_script("\xd0\xb6\xff\xc3(\xed\xa0\x80", "t");
  // The first two bytes form a valid character and stay. 0xff can never occur in UTF-8, 0xc3 lacks
  // its continuation byte because "(" follows, and ed a0 80 would encode a surrogate, which UTF-8
  // forbids.
  EXPECT_EQ(bytes.error, "t:1: unknown step \"\xd0\xb6\\xff\\xc3(\\xed\\xa0\\x80\"");
  ScriptParse huge = parse_script(std::string(100000, 'z'), "t");
  EXPECT_EQ(huge.error.rfind("t:1: unknown step \"zzz", 0), 0u);
  EXPECT_LT(huge.error.size(), 500u);
}

// A UI stage with a button, a press recorder and a drag recorder.
struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
  int begins = 0, ends = 0;
  Vec2 last;
  void on_begin_drag(PointerEventData&) override { ++begins; }
  void on_drag(PointerEventData& e) override { last = e.position; }
  // The release position overwrites the last move, so after a finished drag `last` tells where the
  // pointer was let go.
  void on_end_drag(PointerEventData& e) override {
    ++ends;
    last = e.position;
  }
};

std::filesystem::path shot_dir() { return std::filesystem::temp_directory_path() / "railhaul_script_test"; }

// Builds a scene with three controls and records what a script does to them. The callbacks capture
// `this`, so a Stage must stay in place and outlive its runners. input() is shared by all stages:
// constructing another one resets it, so a test finishes with one stage before making the next.
struct Stage {
  World world;
  // Systems takes a reference to the world, so `world` has to be declared first; it is then also
  // destroyed last. The fixed 1280 by 720 frame puts the centre at x = 640, which the drag test
  // relies on.
  Systems systems{world, [] {
                    SystemsOptions o;
                    o.width = 1280;
                    o.height = 720;
                    return o;
                  }()};
  int clicks = 0;
  // Scripts can only quit with 0 to 255, so -1 means that the quit hook has not run.
  int quit_code = -1;
  std::vector<std::filesystem::path> shots;
  GameObject* panel = nullptr;
  PointerHooks* hold_hooks = nullptr;
  DragRecorder* drag = nullptr;
  std::vector<std::pair<double, bool>> hold_events;  // (game time, down)

  Stage() {
    input().reset();
    world.register_scene("A", [](Scene&) {});
    world.register_scene("B", [](Scene&) {});
    world.load_scene("A");
    // This frame runs before any object is created, so the canvas and its children are built with
    // scene A already loaded.
    world.step(kFrame);
    GameObject* canvas = world.create_object("Canvas");
    canvas->add_component<Canvas>();
    panel = element("Panel", canvas, {800, 600}, {0, 0});
    // The controls must not overlap, or a click could land on the wrong one. Go and Holder are 200
    // wide with centres 400 apart, and Dragger lies 250 below them.
    GameObject* b = element("Go", panel, {200, 80}, {-200, 100});
    b->add_component<Image>();
    b->add_component<Button>()->on_click.connect([this] { ++clicks; });
    GameObject* h = element("Holder", panel, {200, 80}, {200, 100});
    h->add_component<Image>();
    hold_hooks = h->add_component<PointerHooks>();
    hold_hooks->down = [this](PointerEventData&) { hold_events.push_back({world.time().time, true}); };
    hold_hooks->up = [this](PointerEventData&) { hold_events.push_back({world.time().time, false}); };
    GameObject* d = element("Dragger", panel, {300, 100}, {0, -150});
    d->add_component<Image>();
    drag = d->add_component<DragRecorder>();
  }
  ~Stage() { input().reset(); }
  GameObject* element(const char* name, GameObject* parent, Vec2 size, Vec2 pos) {
    GameObject* o = world.create_object(name, parent);
    auto* rt = o->add_component<RectTransform>();
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
  }
  ScriptRunner runner(const char* text) {
    ScriptParse p = parse_script(text, "s");
    // gtest's ASSERT macros need a function returning void, so a bad script is reported here
    // without stopping the test.
    EXPECT_EQ(p.error, "");
    ScriptHooks hooks;
    hooks.quit = [this](int c) { quit_code = c; };
    // No image is written. The path is recorded, and the file name "fails.png" alone makes the
    // hook report failure, which lets a test provoke that case.
    hooks.screenshot = [this](const std::filesystem::path& f) {
      shots.push_back(f);
      return f.filename() != "fails.png";
    };
    hooks.screenshot_dir = shot_dir();
    return ScriptRunner(std::move(p.script), world, input(), std::move(hooks));
  }
  // Frames until the script ends (at most `limit`); returns the frames run.
  int run(ScriptRunner& r, int limit = 2000) {
    // The world steps before the script ticks, so input injected by a tick is seen by the
    // following frame; that is why one more step comes after the loop. That extra frame is not
    // counted. A result equal to `limit` usually means the script was still running.
    int n = 0;
    while (!r.finished() && n < limit) {
      world.step(kFrame);
      r.tick();
      ++n;
    }
    world.step(kFrame);  // the UI takes the last injected input
    return n;
  }
};

TEST(ScriptRunner, ClicksByNameAndPathAndWaitsInGameOrRealTime) {
  Stage st;
  auto r = st.runner("click Go\nclick Canvas/Panel/Go\nwait 1\nwait 0.5 real\nquit 7\nclick Go\n");
  st.run(r);
  // The script holds three clicks, but the last stands after quit and must not run.
  EXPECT_EQ(st.clicks, 2);
  EXPECT_EQ(st.quit_code, 7);
  EXPECT_FALSE(r.failed());

  // With the game paused, a game-time wait holds and a real-time one goes on.
  Stage paused;
  // A zero scale freezes game time while real time goes on. The 120 frames are 2 s of real time,
  // four times the wait, yet the first script stays unfinished; the real-time wait ends after
  // about 0.5 * 60 = 30 frames.
  paused.world.time().time_scale = 0;
  auto g = paused.runner("wait 0.5\n");
  EXPECT_EQ(paused.run(g, 120), 120);
  EXPECT_FALSE(g.finished());
  auto rt = paused.runner("wait 0.5 real\n");
  EXPECT_NEAR(paused.run(rt), 30, 1);
}

TEST(ScriptRunner, MissingTargetFailsWithLineAndExit3) {
  Stage st;
  LogCapture logs;
  auto r = st.runner("wait 0.1\nclick Nowhere within 0.5\nclick Go\n");
  int frames = st.run(r);
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(st.quit_code, ScriptRunner::kFailureExitCode);
  EXPECT_EQ(r.failure(), "script s:2: step 2 \"click Nowhere within 0.5\" failed: \"Nowhere\" is not on screen after 0.5 s");
  // The wait takes 0.1 * 60 = 6 frames. The time-out takes 30 more and one to notice it has
  // passed, with two frames of tolerance for rounding.
  EXPECT_NEAR(frames, 6 + 31, 2);
  // The failure ends the script, so the click on Go in the third line is never made.
  EXPECT_EQ(st.clicks, 0);
  EXPECT_TRUE(logs.contains("click Nowhere"));

  // A target that shows up before the time-out is clicked then.
  Stage late;
  GameObject* go = late.world.find("Go");
  // The pointer is fetched before this call because find does not return inactive objects.
  go->set_active(false);
  auto r2 = late.runner("click Go within 2\n");
  // Thirty frames are 0.5 s, well inside the 2 s limit, so the step must still be waiting rather
  // than failed.
  for (int i = 0; i < 30; ++i) {
    late.world.step(kFrame);
    r2.tick();
  }
  EXPECT_FALSE(r2.finished());
  go->set_active(true);
  late.run(r2);
  EXPECT_EQ(late.clicks, 1);
  EXPECT_FALSE(r2.failed());
}

TEST(ScriptRunner, HoldDragAndKeys) {
  Stage st;
  auto r = st.runner("hold Holder 0.5\ndrag Dragger by 200,0 0.25\n");
  st.run(r);
  ASSERT_EQ(st.hold_events.size(), 2u);
  EXPECT_TRUE(st.hold_events[0].second);
  // Press and release both fall on frame boundaries, hence the allowance of two frames.
  EXPECT_NEAR(st.hold_events[1].first - st.hold_events[0].first, 0.5, 2 * kFrame);
  EXPECT_EQ(st.drag->begins, 1);
  EXPECT_EQ(st.drag->ends, 1);
  // The dragger is centred across the frame; the offset is in frame pixels.
  EXPECT_NEAR(st.drag->last.x, 640 + 200, 1.0f);

  // key: held for exactly one frame; key_hold for its game seconds.
  Stage k;
  auto kr = k.runner("key Space\nkey_hold W 0.5\n");
  // These are declared before the connection so that they outlive the handler that refers to them.
  // Counting held frames and press edges separately shows that Space was both pressed once and
  // released after one frame.
  int space_frames = 0, w_frames = 0, space_downs = 0;
  // What the game's updates see.
  ScopedConnection seen(k.world.on_update.connect([&] {
    if (input().key(SDL_SCANCODE_SPACE)) ++space_frames;
    if (input().key_down(SDL_SCANCODE_SPACE)) ++space_downs;
    if (input().key(SDL_SCANCODE_W)) ++w_frames;
  }));
  k.run(kr);
  EXPECT_EQ(space_frames, 1);
  EXPECT_EQ(space_downs, 1);
  EXPECT_NEAR(w_frames, 30, 1);
}

TEST(ScriptRunner, ExpectationsAndScreenshots) {
  Stage st;
  auto r = st.runner("expect_object Holder\nexpect_scene B within 1\nscreenshot a/one.png\nscreenshot /tmp/abs.png\n");
  for (int i = 0; i < 10; ++i) {
    st.world.step(kFrame);
    r.tick();
  }
  // current_step counts from 0, whereas failure messages count from 1. The ten frames above last
  // about 0.17 s, so the 1 s limit has not run out.
  EXPECT_EQ(r.current_step(), 1u);  // waiting for scene B
  st.world.load_scene("B");
  st.run(r);
  EXPECT_FALSE(r.failed());
  ASSERT_EQ(st.shots.size(), 2u);
  // A relative name is placed under the screenshot directory; an absolute one is kept as it is.
  EXPECT_EQ(st.shots[0], shot_dir() / "a/one.png");
  EXPECT_EQ(st.shots[1], std::filesystem::path("/tmp/abs.png"));

  Stage late;
  auto f = late.runner("wait 0.1\nexpect_scene B within 0.5\n");
  late.run(f);
  EXPECT_EQ(f.failure(), "script s:2: step 2 \"expect_scene B within 0.5\" failed: the active scene is \"A\" after 0.5 s, expected \"B\"");
  EXPECT_EQ(late.quit_code, 3);

  Stage shot;
  auto s = shot.runner("screenshot fails.png\nquit\n");
  shot.run(s);
  EXPECT_TRUE(s.failed());
  EXPECT_NE(s.failure().find("could not be written"), std::string::npos);
  // The failed screenshot supplies the exit status, and the quit step after it does not replace
  // it.
  EXPECT_EQ(shot.quit_code, 3);
  std::filesystem::remove_all(shot_dir());
}

}  // namespace
