// The mission result on the real screen (as the run builds it) over a small game state: the
// rating and pay, the regions and their report, the offers, the doubled reward, the leave
// buttons, a failing rating window, and what reaches the disk.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "tests/result/result_env.h"

namespace result_test {
namespace {

// Each row compares balances before and after ShowMenu, so the starting amounts do not matter. The
// kind of mission decides which panel is shown, not what is paid: the reputation row still earns
// 301 + 31 = 332 silver.
TEST_F(ResultTest, RatesAndPaysEveryKindWhateverThePanelsShow) {
  struct Case {
    const char* name;
    bool commerce;
    int samples, below;  // the drive
    bool addOnLoaded;
    float expectSilver;  // paid silver
    float expectRep;     // the employer's reputation gain
    float quality;
    const char* status;
  };
  const Case cases[] = {
      // 301 + ceil(301 * 0.2) = 362; reputation 40 + ceil(8) = 48.
      {"commerce, quality 100", true, 10, 10, false, 362, 48, 100, "Result_quality_excellent"},
      {"commerce, add-on loaded", true, 10, 10, true, 362 + 55, 48, 100, "Result_quality_excellent"},
      // Quality 50: ceil(301 * 0.2 * 0.5) = ceil(30.1) = 31; ceil(4) = 4.
      {"reputation mission, quality 50", false, 10, 5, false, 332, 44, 50, "Result_quality_fair"},
      // No samples (no limiter): quality 0, no bonus, the last row at or above 0.
      {"no samples", true, 0, 0, false, 301, 40, 0, "Result_quality_poor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp once, so every row tears that state down and builds a
    // new one; the last one is left for the framework to close. Without this the second row would
    // meet a result that is already paid. The screen and limiter pointers are replaced too, so
    // none may be kept from one row to the next.
    TearDown();
    SetUp();
    td().Mission_Data.comerce = c.commerce;
    // The add-on reward is 55 in every row, and isLoaded alone decides whether it is paid.
    // silverRewardAdd is therefore 55 even where the add-on line stays hidden.
    td().AddMission_Data.reward_softmoney = 55;
    td().AddMission_Data.isLoaded = c.addOnLoaded;
    td().AddMission_Data.active = true;
    // Without samples the limiter is left untouched, so its isInit flag is not set by this row.
    if (c.samples > 0) drive(c.samples, c.below);
    const float silver0 = silver(), gold0 = gold();
    const int bp0 = blueprints();
    const float rep0 = dm().Employers[1].reputation;
    eng::LogCapture log;
    screen->ShowMenu();
    EXPECT_FLOAT_EQ(screen->QualityRace, c.quality);
    EXPECT_EQ(text(screen->QualityRace_text), c.status);
    EXPECT_FLOAT_EQ(silver() - silver0, c.expectSilver);
    EXPECT_FLOAT_EQ(gold() - gold0, 3);
    EXPECT_EQ(blueprints() - bp0, 2);
    EXPECT_FLOAT_EQ(dm().Employers[1].reputation - rep0, c.expectRep);
    EXPECT_EQ(shown(screen->silver_panel), c.commerce);
    EXPECT_EQ(shown(screen->rep_panel), !c.commerce);
    EXPECT_EQ(text(c.commerce ? screen->silver_general : screen->rep_general), c.commerce ? "+301" : "+40");
    EXPECT_EQ(shown(eng::Handle<eng::GameObject>(&screen->silver_add->game_object())), c.addOnLoaded);
    EXPECT_EQ(log.contains("Доп миссия засчитана"), c.addOnLoaded);
    EXPECT_EQ(screen->silverRewardAdd, 55);
  }
}

TEST_F(ResultTest, RegionsAndTheirReportKeys) {
  struct Case {
    const char* name;
    int finish;  // stations 0..2 lie in region 0, 3..5 in region 1
    float rf;
    bool secondShown;
    std::vector<std::pair<std::string, float>> keys;
  };
  // The start share is 6 in all rows. When both stations lie in region 0, the finish share joins
  // it under one key, 6 + 4 = 10. A finish share of 0 hides the second region on the screen, yet
  // its key is still reported.
  const Case cases[] = {
      {"one region: the shares add up", 1, 4, false, {{"region_0_progress", 10}}},
      {"two regions", 3, 4, true, {{"region_0_progress", 6}, {"region_1_progress", 4}}},
      {"two regions, finish share 0: hidden, key sent", 3, 0, false, {{"region_0_progress", 6}, {"region_1_progress", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // These must come after SetUp, because open_run fills in the mission with finish 1 and a share
    // of 4.
    td().Mission_Data.finish = c.finish;
    td().Mission_Data.progress_region_finish = c.rf;
    ASSERT_EQ(dm().Stantions[size_t(c.finish)].region, c.finish / 3);
    screen->ShowMenu();
    EXPECT_EQ(shown(screen->Region2_go), c.secondShown);
    const auto* e = finish_event();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flushed);
    std::vector<std::string> order;
    // The keys are collected in the order the parameters hold them. The expected list is not
    // alphabetical, so the check fails if the event stops keeping insertion order.
    for (auto it = e->params.begin(); it != e->params.end(); ++it) order.push_back(it.key());
    std::vector<std::string> expected{"level_count", "time"};
    for (const auto& [k, v] : c.keys) {
      expected.push_back(k);
      EXPECT_FLOAT_EQ(e->params[k].get<float>(), v) << k;
    }
    for (const char* k : {"addMission_avaible", "addMission_accepted", "mission_commerce", "result"})
      expected.push_back(k);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(e->params["result"], "win");
    // The share reported for region 0 must also be what its stored progress holds.
    EXPECT_FLOAT_EQ(dm().Regions[0].progress, c.keys[0].second);
  }
}

TEST_F(ResultTest, SetsTheOffersAndThePlayerLandsInTheGarage) {
  const int offers0 = dm().Player.Offer_blueprint;
  screen->ShowMenu();
  EXPECT_TRUE(dm().Player.AvaibleFreeUpgrade);
  EXPECT_TRUE(dm().Player.AvaibleFreeStore);
  EXPECT_EQ(dm().Player.Offer_blueprint, offers0 + 1);
  EXPECT_EQ(td().scene, "Menu");
  EXPECT_EQ(dm().Player.scene, "Menu");
  EXPECT_EQ(td().current_station_id, "st_finish");
  EXPECT_FALSE(td().isDefault);
  // open_run switched the tutorial off, so the rating window is asked for, and only once.
  EXPECT_EQ(reviews, 1);
}

TEST_F(ResultTest, PaidOnceAndSavedWithTheRestartPointGoneInOneWrite) {
  ASSERT_TRUE(disk().has("RestartData"));
  drive(10, 10);
  const float silver0 = silver();
  screen->ShowMenu();
  // On disk at once: the payment and no restart point.
  {
    // This reads the settings file afresh, so it sees what was written and not what the running
    // game holds in memory. The test itself does not save, so the write must come from ShowMenu.
    eng::Prefs d = disk();
    EXPECT_FALSE(d.has("RestartData"));
    // The full drive earns 301 + 61 = 362. The balance is looked up as text, and the saved number
    // ends in .0, hence the cast to int with that ending added.
    EXPECT_NE(d.get_string("Save").find("\"silver\":" + std::to_string(int(silver0 + 362)) + ".0"), std::string::npos);
  }
  // A second finish in the same run (two colliders, a repeated stop) pays nothing.
  const float paid = silver();
  const int offers = dm().Player.Offer_blueprint;
  eng::LogCapture log;
  screen->ShowMenu();
  // The same screen is finished again without a rebuild; neither the balance nor the offer counter
  // may move.
  EXPECT_FLOAT_EQ(silver(), paid);
  EXPECT_EQ(dm().Player.Offer_blueprint, offers);
  EXPECT_TRUE(log.contains("уже выплачен"));
}

TEST_F(ResultTest, DoublingRepeatsSilverAndBlueprintsOnceAndSavesAtOnce) {
  drive(10, 10);
  td().AddMission_Data.reward_softmoney = 55;
  td().AddMission_Data.isLoaded = true;
  screen->ShowMenu();
  const float silver1 = silver(), gold1 = gold();
  const int bp1 = blueprints();
  // reward_2x only asks for the advert. The payment happens in the callback, which the fixture
  // keeps in pendingReward until the test calls it.
  screen->reward_2x();
  ASSERT_TRUE(pendingReward);
  pendingReward();
  pendingReward();  // a second grant of the same advert
  screen->reward_2x();
  // Calling the stored function does not clear it, so this runs either the first callback again or
  // a newly stored one. Neither may pay a second time.
  if (pendingReward) pendingReward();
  // The bonus is ceil(301 * 0.2) = ceil(60.2) = 61, so the doubling adds 301 + 55 + 61 = 417.
  EXPECT_FLOAT_EQ(silver() - silver1, 301 + 55 + 61);
  EXPECT_EQ(blueprints() - bp1, 2);
  EXPECT_FLOAT_EQ(gold(), gold1);
  // After the doubling the general line shows the whole sum, 2 * 417 = 834, while the add-on and
  // bonus lines show their own doubled parts. Gold is not doubled.
  EXPECT_EQ(text(screen->silver_general), "+834");
  EXPECT_EQ(text(screen->blueprint_general), "+4");
  EXPECT_EQ(text(screen->silver_add), "+110");
  EXPECT_EQ(text(screen->silver_bonus), "+122");
  EXPECT_FALSE(screen->Reward_2x_button->interactable());
  EXPECT_FALSE(screen->Reward_2x_button->enabled());
  EXPECT_NE(disk().get_string("Save").find("\"silver\":" + std::to_string(int(silver())) + ".0"), std::string::npos);
}

TEST_F(ResultTest, DoublingBeforeTheResultPaysNothing) {
  screen->reward_2x();
  // The advert can be requested before the result is shown, so the refusal to pay has to lie in
  // the callback and not in the request.
  ASSERT_TRUE(pendingReward);
  const float silver0 = silver();
  pendingReward();
  EXPECT_FLOAT_EQ(silver(), silver0);
}

TEST_F(ResultTest, LeaveButtons) {
  struct Case {
    const char* button;
    std::string scene;
    int activeMenu;
  };
  // ShowMenu has already set the scene to Menu, so the garage and workshop rows differ only in
  // activeMenu, and the map row is the one where the button must change the scene.
  const Case cases[] = {{"Result_Garage", "Menu", 2}, {"Result_Workshop", "Menu", 1}, {"Result_Map", "Map", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TearDown();
    SetUp();
    screen->ShowMenu();
    eng::GameObject* b = world->find(c.button);
    ASSERT_NE(b, nullptr);
    b->get_component<eng::Button>()->press();
    EXPECT_TRUE(td().isMissionComplited());
    EXPECT_EQ(td().scene, c.scene);
    EXPECT_EQ(td().activeMenu, c.activeMenu);
    EXPECT_EQ(dm().Player.scene, c.scene);
    EXPECT_EQ(td().current_station_id, "st_finish");
  }
}

TEST_F(ResultTest, AFailingRatingWindowStillPays) {
  reviewOk = false;
  const float silver0 = silver();
  eng::LogCapture log;
  screen->ShowMenu();
  EXPECT_TRUE(log.contains("Reviwe: ошибка в конце миссии"));
  // No drive was recorded, so the pay is the plain 301 without a quality bonus.
  EXPECT_FLOAT_EQ(silver() - silver0, 301);
  EXPECT_FALSE(disk().has("RestartData"));
}

TEST_F(ResultTest, TheTutorialOpensNoRatingWindowAndTheCrewGainsNothing) {
  // The tutorial is switched on after SetUp, since open_run turns it off.
  dm().setTutorialState(true);
  const auto crew0 = eng::saved::to_json(dm().Crew);
  screen->ShowMenu();
  EXPECT_EQ(reviews, 0);
  // The crew is compared as saved data, so a change in any saved field fails the test, not just
  // one in experience.
  EXPECT_EQ(eng::saved::to_json(dm().Crew), crew0);
}

TEST_F(ResultTest, BadIndicesAndUnequalSpeedListsAreSkippedAndLogged) {
  td().Mission_Data.start = -1;
  td().Mission_Data.finish = 99;
  td().Mission_Data.employer = 7;
  limiter->isInit = true;
  // Six train samples face two recommended speeds, so only the first two have a partner to be
  // compared with.
  limiter->statTrain = {{100, 50}, {110, 50}, {120, 70}, {130, 70}, {140, 70}, {200, 0}};
  limiter->statRecomendation = {{100, 60}, {110, 60}};
  const float silver0 = silver();
  eng::LogCapture log;
  screen->ShowMenu();
  EXPECT_TRUE(log.contains("станция старта -1 вне списка"));
  EXPECT_TRUE(log.contains("станция финиша 99 вне списка"));
  EXPECT_TRUE(log.contains("работодатель 7 вне списка"));
  EXPECT_TRUE(log.contains("лишние пропущены"));
  // A quality worked out over too few pairs must not turn into NaN, because the pay is computed
  // from it.
  EXPECT_TRUE(std::isfinite(screen->QualityRace));
  EXPECT_GT(silver(), silver0);  // the mission's silver is still paid
}

TEST_F(ResultTest, TheAdvertButtonReportsWhenNoAdvertIsReady) {
  screen->ShowMenu();
  eng::Button* b = screen->Reward_2x_button.get();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->interactable());  // no ads wrapper: no advert ready
  // ShowMenu has already sent its own events; clearing them makes the count below cover the button
  // alone.
  analytics.events.clear();
  // The handler is called directly because the button is not interactable here.
  screen->UpPointADSbuttonRewsrd2x(b);
  ASSERT_EQ(analytics.events.size(), 1u);
  const auto& e = analytics.events[0];
  EXPECT_EQ(e.name, "video_ads_available");
  EXPECT_EQ(e.params["placement"], "reward_2x");
  EXPECT_EQ(e.params["result"], "not_available");
  EXPECT_EQ(e.params["error_code"], 0);
  // Unlike level_finish, this event is not flushed at once.
  EXPECT_FALSE(e.flushed);
}

}  // namespace
}  // namespace result_test
