// The pause menu (pause, restart from the restart point, leave to the map), the follow
// camera's point and the cab's keys.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "tests/cab/cab_stage.h"
#include "tests/flow/flow_env.h"

namespace {

// Checks what stops, restarts or steers a run. The fixture opens the gameplay scene, adds a pause
// menu and a fake locomotive, and registers that locomotive with the cab; tests then call the menu
// and look at the time scale, the recorded analytics event, the stored restart point and the
// active scene. The other two tests need no scene flow: one moves the camera's point by direct
// follow calls with a fixed time step, the other injects keys and reads the cab controls and the
// fake train.
class PauseTest : public flow_test::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    open(rh::Scene_names::scene_gameplay);
    frames(2);
    pause = world->create_object("Pause")->add_component<rh::gameplay_pause>();
    train = world->create_object("Train")->add_component<cab_test::FakeCab>();
    train->init = true;
    // The fraction is there to show that the report carries whole seconds: 62.5 is expected as 62.
    train->drive = 62.5f;
    rh::set_cab_locomotive(train);
    frames(1);
  }
  void TearDown() override {
    // The registration is made outside the fixture's world, so it is cleared before the base class
    // tears down and no later test meets a dead locomotive.
    rh::set_cab_locomotive(nullptr);
    world->time().time_scale = 1;
    FlowTest::TearDown();
  }
  // Returns the first matching event, or null if none was recorded. The pointer leads into the
  // recorder's own list, so read it before more events are added.
  const eng::AnalyticsRecorder::Event* finish() {
    for (const auto& e : analytics.events)
      if (e.name == "level_finish") return &e;
    return nullptr;
  }
  rh::gameplay_pause* pause = nullptr;
  cab_test::FakeCab* train = nullptr;
};

TEST_F(PauseTest, SwitchPauseTogglesWithAnyOtherValue) {
  pause->switchPause(2);
  EXPECT_EQ(world->time().time_scale, 0);
  pause->switchPause(2);
  EXPECT_EQ(world->time().time_scale, 1);
  pause->Pause();
  EXPECT_TRUE(pause->paused());
  pause->Resume();
  EXPECT_FALSE(pause->paused());
}

TEST_F(PauseTest, RestartWithoutARestartPointKeepsDriving) {
  eng::LogCapture log;
  pause->Pause();
  pause->restart();
  EXPECT_TRUE(log.contains("Не чего перезагружать"));
  EXPECT_TRUE(train->init) << "the locomotive is stopped only once a restart point was found";
  EXPECT_EQ(finish(), nullptr);
  // A scene change takes effect in later frames, so the check waits for a few before stating that
  // none came.
  frames(3);
  EXPECT_EQ(active(), rh::Scene_names::scene_gameplay);
}

TEST_F(PauseTest, RestartReportsAndReloadsTheStoredScene) {
  prefs->set_int("level_start_count", 7);
  td().scene = rh::Scene_names::scene_gameplay;
  td().Mission_Data.comerce = true;
  td().saveRestartData();
  // Changed after the save on purpose: the report must still say true, which proves that the
  // stored mission is restored before the event is built.
  td().Mission_Data.comerce = false;
  pause->Pause();
  pause->restart();
  EXPECT_FALSE(train->init);
  const auto* e = finish();
  ASSERT_NE(e, nullptr);
  // Comparing the dumped text fixes the order of the keys and the number format as well as the
  // values.
  EXPECT_EQ(e->params.dump(),
            R"({"level_count":7,"time":62,"addMission_avaible":false,"addMission_accepted":false,"mission_commerce":true,"result":"restart"})");
  EXPECT_TRUE(e->flushed);
  EXPECT_TRUE(td().isMissionRestart());
  frames(2);
  EXPECT_EQ(active(), rh::Scene_names::scene_loading);
}

TEST_F(PauseTest, LeaveGivesTheMissionUpAndDeletesTheRestartPoint) {
  td().saveRestartData();
  td().TrainCars.resize(2);
  td().train_save = true;
  rh::set_cab_locomotive(nullptr);  // a run without a locomotive reports no time
  pause->goMap();
  const auto* e = finish();
  ASSERT_NE(e, nullptr);
  EXPECT_FALSE(e->params.contains("time"));
  EXPECT_EQ(e->params["result"], "leave");
  EXPECT_FALSE(prefs->has("RestartData"));
  EXPECT_TRUE(td().TrainCars.empty());
  EXPECT_FALSE(td().train_save);
  EXPECT_EQ(td().scene, rh::Scene_names::scene_map);
}

TEST(FollowPoint, LerpSpeedAndSmoothDamp) {
  eng::World w;
  auto* cam = w.create_object("TargetCam")->add_component<rh::TargetCam>();
  auto* target = w.create_object("target");
  target->set_position({10, 4, 0});
  cam->target = target;
  cam->speed = 0;
  cam->follow(1.0f / 60);
  EXPECT_EQ(cam->game_object().position().x, 0) << "speed 0 leaves the point still";
  cam->speed = 60;
  cam->follow(1.0f / 60);
  EXPECT_EQ(cam->game_object().position().x, 10) << "speed × dt of 1 jumps onto the target";
  cam->useLerp = false;
  target->set_position({20, 4, 0});
  // 300 steps of 1/60 are 5 seconds, enough for the damped motion to settle within the tolerance.
  for (int i = 0; i < 300; ++i) cam->follow(1.0f / 60);
  EXPECT_NEAR(cam->game_object().position().x, 20, 0.05f);
  cam->target = nullptr;
  cam->follow(1.0f / 60);  // no target: the frame is skipped
  cam->useSmoothDump = false;
  cam->target = target;
  // Starting exactly at 20 makes the next step readable: the target is 0.5 away, yet the point
  // moves 0.01.
  cam->game_object().set_position({20, 4, 0});
  target->set_position({20.5f, 4, 0});
  cam->follow(1.0f / 60);
  EXPECT_FLOAT_EQ(cam->game_object().position().x, 20.01f) << "without smoothing: 0.01 units a frame";
  // The point stands at 20.01, so 0.005 is left; that is less than one step, and it must land on
  // the target instead of passing it.
  target->set_position({20.015f, 4, 0});
  cam->follow(1.0f / 60);
  EXPECT_FLOAT_EQ(cam->game_object().position().x, 20.015f) << "and onto the target from 0.01 away";
}

TEST(CabKeys, KeysActThroughTheControls) {
  cab_test::CabStage s;
  s.store.set_int("tutorial_done", 1);
  s.init();
  auto* keys = s.world.create_object("Keys")->add_component<rh::Cab_keys>();
  keys->ui = &s.ui();
  keys->pause = s.cab.pause;
  int left = 0;
  keys->leftCamera = [&] { ++left; };
  auto& in = eng::input();
  in.inject_key(SDL_SCANCODE_W, true);
  // The lever moves while the key is held, so it takes several frames to get past 0.4.
  s.frames(15);
  EXPECT_EQ(s.train->state, cab_test::FakeCab::S::Drive);
  EXPECT_GT(s.lever().currentValue, 0.4f);
  in.inject_key(SDL_SCANCODE_W, false);
  s.frames(1);
  EXPECT_EQ(s.lever().currentValue, 0) << "a released key releases the lever";
  EXPECT_EQ(s.train->state, cab_test::FakeCab::S::Neutral);
  for (auto [key, trans] : {std::pair{SDL_SCANCODE_Q, 1}, std::pair{SDL_SCANCODE_Q, 0}, std::pair{SDL_SCANCODE_E, 1}}) {
    // A frame with the key down and one with it up make separate presses. Q pressed twice goes to
    // 1 and back to 0, so E then starts from 0.
    in.inject_key(key, true);
    s.frames(1);
    in.inject_key(key, false);
    s.frames(1);
    EXPECT_EQ(s.gear().currentTrans, trans);
  }
  in.inject_key(SDL_SCANCODE_Z, true);
  s.frames(1);
  in.inject_key(SDL_SCANCODE_Z, false);
  s.frames(1);
  EXPECT_EQ(s.train->sand, 1);
  // The horn follows the key, on while it is held and off on release, unlike the sand, which stays
  // on after a tap.
  in.inject_key(SDL_SCANCODE_H, true);
  s.frames(1);
  EXPECT_EQ(s.train->lastBeep, 1);
  in.inject_key(SDL_SCANCODE_H, false);
  s.frames(1);
  EXPECT_EQ(s.train->lastBeep, 0);
  in.inject_key(SDL_SCANCODE_C, true);
  s.frames(1);
  in.inject_key(SDL_SCANCODE_C, false);
  EXPECT_EQ(left, 1);
  in.inject_key(SDL_SCANCODE_ESCAPE, true);
  s.frames(1);
  in.inject_key(SDL_SCANCODE_ESCAPE, false);
  s.frames(1);
  EXPECT_TRUE(s.cab.pause->paused());
  EXPECT_TRUE(s.cab.pause->PauseWindow->active_self());
  // The input state is shared by the whole process, so it is reset to keep injected keys out of
  // later tests.
  in.reset();
}

}  // namespace
