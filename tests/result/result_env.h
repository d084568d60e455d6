#pragma once
// The result screen as the run builds it, over the state tests' small game state: a commerce
// mission from station 0 to station 1 with a stored restart point, the rating window and the
// rewarded advert replaced by the test.
#include <functional>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/scenes/Gameplay_result.h"
#include "tests/state/state_env.h"

namespace result_test {

using state_test::StateTest;

class ResultTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    reviews = 0;
    reviewOk = true;
    pendingReward = nullptr;
    open_run();
    td().saveRestartData();
  }

  // The run's scene with the result screen (the game loaded from disk) and the mission.
  void open_run() {
    analytics.events.clear();
    open("Gameplay");
    dm().setTutorialState(false);
    eng::GameObject* canvas = world->create_object("Canvas");
    canvas->add_component<eng::Canvas>();
    screen = rh::scenes::build_result(*world->active_scene(), canvas, rh::Gameplay_settings{});
    limiter = world->create_object("SpeedLimiter")->add_component<rh::SpeedLimiter>();
    frames(1);
    screen->reviewWindow = [this] {
      ++reviews;
      return reviewOk;
    };
    screen->showRewardAd = [this](std::function<void()> reward) { pendingReward = std::move(reward); };
    screen->speedLimiter = limiter;
    // A commerce mission from station 0 to station 1 (both in region 0).
    rh::Mission_data_sm& m = td().Mission_Data;
    m.start = 0;
    m.finish = 1;
    m.employer = 1;
    m.comerce = true;
    m.reward_softmoney = 301;
    m.reward_hardmoney = 3;
    m.reward_blueprint = 2;
    m.reward_reputation = 40;
    m.progress_stantion = 10;
    m.progress_stantion2 = 20;
    m.progress_region_start = 6;
    m.progress_region_finish = 4;
    m.path.resize(3);
    td().generator_settings.Finish_stantion_id = "st_finish";
  }

  // `n` samples, `below` of them under the recommended 60 km/h, from x = 100 on (past the cut).
  void drive(int n, int below) {
    limiter->isInit = true;
    for (int i = 0; i < n; ++i) {
      float x = 100.0f + 10.0f * float(i);
      limiter->statTrain.push_back({x, i < below ? 50.0f : 70.0f});
      limiter->statRecomendation.push_back({x, 60.0f});
    }
    // The graph drops the samples within 50 of the end: pad past it.
    for (int i = 1; i <= 5; ++i) {
      float x = 100.0f + 10.0f * float(n - 1) + 10.0f * float(i);
      limiter->statTrain.push_back({x, 0.0f});
      limiter->statRecomendation.push_back({x, 60.0f});
    }
  }

  float silver() const { return float(rh::Data_manager::Instance->Player.safeSilver); }
  float gold() const { return float(rh::Data_manager::Instance->Player.safeGold); }
  int blueprints() const { return int32_t(rh::Data_manager::Instance->Player.safeBlueprint); }
  std::string text(const eng::Handle<eng::Text>& t) const { return t ? t->text : "<none>"; }
  bool shown(const eng::Handle<eng::GameObject>& o) const { return o && o->active_self(); }
  const eng::AnalyticsRecorder::Event* finish_event() const {
    for (const auto& e : analytics.events)
      if (e.name == "level_finish") return &e;
    return nullptr;
  }
  // The stored settings as the next start reads them.
  eng::Prefs disk() const { return eng::Prefs(prefs_path()); }

  rh::Mission_Complited_UI* screen = nullptr;
  rh::SpeedLimiter* limiter = nullptr;
  int reviews = 0;
  bool reviewOk = true;
  std::function<void()> pendingReward;
};

}  // namespace result_test
