// The drawn sponsored break over the advert stand-in: what it draws, the close button that
// comes with the end of the countdown, the callbacks a press produces, and the paused game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/sponsored_break_view.h"
#include "tests/views/views_env.h"

namespace rh::test {
namespace {

class BreakViewTest : public ViewsStage {
 protected:
  BreakViewTest() {
    sdk.settings().load_delay = 0;
    sdk.settings().break_seconds = 3;
    auto record = [this](const char* what) { return [this, what](const eng::AdInfo&) { calls.push_back(what); }; };
    for (bool rewarded : {true, false}) {
      auto& cb = rewarded ? sdk.rewarded : sdk.interstitial;
      const std::string kind = rewarded ? "" : "inter_";
      conns.emplace_back(cb.displayed.connect([this, kind](const eng::AdInfo&) { calls.push_back(kind + "displayed"); }));
      conns.emplace_back(cb.hidden.connect([this, kind](const eng::AdInfo&) { calls.push_back(kind + "hidden"); }));
      conns.emplace_back(cb.clicked.connect([this, kind](const eng::AdInfo&) { calls.push_back(kind + "clicked"); }));
    }
    conns.emplace_back(sdk.rewarded.reward_received.connect(record("reward")));
    sdk.set_view(&view);
  }
  // The stand-in's clock runs once a frame, as the ads wrapper drives it.
  void each_frame() override { sdk.advance(world.time().unscaled_delta_time); }

  void show(bool rewarded) {
    if (rewarded) sdk.load_rewarded("unit");
    else sdk.load_interstitial("unit");
    frames(2);
    if (rewarded) sdk.show_rewarded("unit", "repair_all");
    else sdk.show_interstitial("unit", "start_mission");
    frames(2);
  }

  eng::StandInAdSdk sdk;
  eng::DrawnSponsoredBreakView view{sdk};
  std::vector<std::string> calls;
  std::vector<eng::ScopedConnection> conns;
};

TEST_F(BreakViewTest, CoversTheGameAndOffersCloseOnlyAfterTheCountdown) {
  EXPECT_FALSE(sdk.settings().auto_close);  // a drawn break waits for its button
  world.time().time_scale = 0.5f;
  const eng::FrameImage before = frame();
  ASSERT_TRUE(game_visible(before, 20, 340));
  show(true);
  ASSERT_TRUE(sdk.break_showing());
  EXPECT_EQ(world.time().time_scale, 0.0f);
  ASSERT_NE(world.find("SponsoredBreak"), nullptr);

  shot("break_countdown");
  const eng::FrameImage f = frame();
  // The overlay darkens the whole frame, corners included.
  for (auto [x, y] : {std::pair{5, 5}, {634, 5}, {5, 354}, {634, 354}}) {
    EXPECT_FALSE(game_visible(f, x, y)) << x << "," << y;
    EXPECT_LT(f.at(x, y).g, 0.15f);
  }
  // The title's white letters along the top, the poster's warm sky in the middle.
  EXPECT_GT(stats(f, rect_of("SponsoredBreak_Title")).bright_share, 0.05f);
  const RegionStats art = stats(f, rect_of("SponsoredBreak_Art"));
  EXPECT_GT(art.mean.r, 0.45f);
  EXPECT_GT(art.mean.r, art.mean.b);
  EXPECT_EQ(world.find("SponsoredBreak_Close"), nullptr);  // not before the countdown ends

  run(2.0);
  EXPECT_FALSE(click("SponsoredBreak_Close"));
  EXPECT_TRUE(sdk.break_showing());
  run(1.2);
  ASSERT_NE(world.find("SponsoredBreak_Close"), nullptr);
  EXPECT_TRUE(sdk.break_showing());  // waits for the player, however long
  run(10.0);
  EXPECT_TRUE(sdk.break_showing());
  EXPECT_EQ(world.time().time_scale, 0.0f);
  shot("break_done");
  const RegionStats close_region = stats(frame(), rect_of("SponsoredBreak_Close"));
  EXPECT_GT(close_region.mean.r, 0.6f);  // the orange button is drawn

  ASSERT_TRUE(click("SponsoredBreak_Close"));
  frames(2);
  EXPECT_FALSE(sdk.break_showing());
  EXPECT_EQ(world.time().time_scale, 0.5f);  // the scale the game had
  EXPECT_EQ(world.find("SponsoredBreak"), nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"displayed", "reward", "hidden"}));
  EXPECT_TRUE(game_visible(frame(), 20, 340));
}

TEST_F(BreakViewTest, PressingThePosterIsAClickAndAFullScreenBreakPaysNothing) {
  show(false);
  ASSERT_TRUE(click("SponsoredBreak_Art"));
  run(3.2);
  ASSERT_TRUE(click("SponsoredBreak_Close"));
  frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"inter_displayed", "inter_clicked", "inter_hidden"}));
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(BreakViewTest, TheBreakStaysAcrossASceneChangeAndComesBackIfItsWindowIsRemoved) {
  show(false);
  world.load_scene("next");
  frames(2);
  ASSERT_NE(world.find("SponsoredBreak"), nullptr);
  world.destroy(world.find("SponsoredBreak"));
  frames(2);
  // Never a paused game behind nothing: the window is drawn again.
  ASSERT_NE(world.find("SponsoredBreak"), nullptr);
  run(3.2);
  ASSERT_TRUE(click("SponsoredBreak_Close"));
  frames(2);
  EXPECT_FALSE(sdk.break_showing());
  EXPECT_EQ(world.time().time_scale, 1.0f);
}

TEST_F(BreakViewTest, CountdownTextFollowsTheSeconds) {
  sdk.settings().break_seconds = 5;
  show(true);
  auto text = [&] {
    eng::GameObject* o = world.find("SponsoredBreak_Countdown");
    auto* t = o ? o->get_component<eng::Text>() : nullptr;
    return t ? t->text : std::string();
  };
  EXPECT_NE(text().find('5'), std::string::npos) << text();
  run(2.0);
  EXPECT_NE(text().find('3'), std::string::npos) << text();
  run(3.1);
  EXPECT_EQ(text().find("close this in"), std::string::npos) << text();
}

}  // namespace
}  // namespace rh::test
