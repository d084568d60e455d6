// The cab's controls on the scene's own cab: the force lever, the gear lever, the valves and
// how the cab turns them into the locomotive's driving operations and mode.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/cab/cab_stage.h"

namespace {

using cab_test::CabStage;
using cab_test::FakeCab;
using S = FakeCab::S;

TEST(ForceLever, ReleaseSnapsToRestOnlyInsideTheMagnet) {
  struct Case {
    bool springBack;
    float offset;
    float expectOffset;
    float expectValue;
  };
  const Case cases[] = {{false, 2.9f, 0, 0}, {false, -2.9f, 0, 0}, {false, 3.0f, 3.0f, -3.0f / 40}, {true, 30, 0, 0}};
  for (const auto& c : cases) {
    CabStage s;
    s.init();
    s.lever().returnZeroPosition = c.springBack;
    s.lever().moveBy(c.offset);
    std::vector<float> raised;
    auto conn = s.lever().ChangeForce.connect([&](float v) { raised.push_back(v); });
    s.lever().release();
    EXPECT_NEAR(s.lever().offset(), c.expectOffset, 1e-4) << c.offset;
    EXPECT_NEAR(s.lever().currentValue, c.expectValue, 1e-5) << c.offset;
    if (c.expectValue == 0) EXPECT_FALSE(raised.empty()) << "a snap to rest raises 0";
    else EXPECT_TRUE(raised.empty()) << "a lever left standing raises nothing";
  }
}

TEST(ForceLever, ARestAngleNearZeroTravelsBothWays) {
  // Normalising the angle to 0..360 before clamping would throw a lever resting at 2 degrees to
  // an end of its travel on the first small move toward traction.
  for (float rest : {2.0f, 358.0f, 180.0f}) {
    CabStage s;
    s.lever().Arrow->set_local_rotation(rest);
    s.init();
    ASSERT_NEAR(s.lever().StartAngle, rest, 1e-4);
    s.lever().moveBy(-10);
    EXPECT_NEAR(s.lever().offset(), -10, 1e-3) << rest;
    EXPECT_NEAR(s.lever().currentValue, 0.25f, 1e-5) << rest;
    s.lever().moveBy(-100);
    EXPECT_NEAR(s.lever().currentValue, 1, 1e-6) << rest;
    s.lever().moveBy(200);
    EXPECT_NEAR(s.lever().currentValue, -1, 1e-6) << rest;
    EXPECT_NEAR(s.lever().offset(), 40, 1e-3) << rest;
    s.lever().setForce1();
    EXPECT_NEAR(s.lever().offset(), -40, 1e-3) << "full force drawn at full traction";
  }
}

TEST(ForceLever, ADragUpPullsTractionByTheDesignedSensitivity) {
  CabStage s;
  s.init();
  CabStage::press(s.lever(), 300);
  CabStage::drag(s.lever(), 250);  // 50 pixels up
  CabStage::drag(s.lever(), 200);  // and 50 more: each event moves by its own increment
  const float expected = -300.0f * 100 * 0.001f / s.scale();
  EXPECT_NEAR(s.lever().offset(), std::max(expected, -40.0f), 1e-3);
  EXPECT_GT(s.lever().currentValue, 0.2f) << "a 100-pixel drag must give real traction";
}

TEST(CabModes, LeverAndGearDriveTheLocomotive) {
  CabStage s;
  s.init();  // a new player: gear in neutral
  FakeCab& t = *s.train;
  ASSERT_EQ(t.state, S::BreakStop);
  t.calls.clear();
  s.lever().moveBy(-20);
  EXPECT_EQ(t.state, S::BreakStop) << "in neutral the lever only sets the target speed";
  EXPECT_NEAR(t.target, 0.5f, 1e-5);
  EXPECT_TRUE(t.calls.empty());
  s.gear().setTransmission(2);
  EXPECT_EQ(t.state, S::Drive) << "shifting to forward applies the lever at once";
  EXPECT_EQ(t.calls.back(), "Accelerate");
  s.lever().moveBy(40);  // pulled back to half brake
  EXPECT_EQ(t.state, S::Break);
  EXPECT_EQ(t.calls.back(), "Break 0.50") << "the locomotive alone, the cars unbraked";
  EXPECT_EQ(t.target, 0);
  s.lever().release();
  EXPECT_EQ(t.state, S::Neutral);
  EXPECT_EQ(t.calls.back(), "Neutral");
  s.gear().setTransmission(0);
  s.lever().moveBy(-40);
  EXPECT_EQ(t.state, S::Reverse);
  EXPECT_EQ(t.calls.back(), "ReverseAccelerate");
}

TEST(CabModes, TheStartGearFollowsTheTutorial) {
  struct Case {
    int slide, done, gear;
    S state;
  };
  for (const Case& c : {Case{0, 0, 1, S::BreakStop}, Case{9, 0, 1, S::BreakStop}, Case{10, 0, 2, S::Neutral},
                        Case{0, 1, 2, S::Neutral}}) {
    CabStage s;
    s.store.set_int("tutorial_slide", c.slide);
    s.store.set_int("tutorial_done", c.done);
    s.init();
    EXPECT_EQ(s.gear().currentTrans, c.gear) << c.slide << "/" << c.done;
    EXPECT_EQ(s.train->state, c.state) << c.slide << "/" << c.done;
    EXPECT_EQ(s.train->target, 0);
    EXPECT_TRUE(s.train->init) << "the model runs once the cab is set up";
    EXPECT_EQ(s.sand().shownValue(), 0);
    EXPECT_EQ(s.train->ui, &s.ui());
  }
}

TEST(CabModes, RepeatedInitsKeepOneSubscriptionPerControl) {
  CabStage s;
  s.init();
  s.init();
  s.init();
  s.gear().setTransmission(2);
  FakeCab& t = *s.train;
  t.calls.clear();
  t.clicks = 0;
  s.lever().moveBy(10);
  EXPECT_EQ(t.calls, std::vector<std::string>{"Break 0.25"});
  t.waterFail.raise();
  EXPECT_EQ(t.clicks, 1) << "the water failure puts the gear forward once";
  s.water().tap();
  EXPECT_EQ(std::count(t.calls.begin(), t.calls.end(), "water"), 1);
}

TEST(GearLever, DragsShiftOnePositionAPressAndRefuseAgainstTheMotion) {
  CabStage s;
  s.init();
  auto& g = s.gear();
  s.train->clicks = 0;
  CabStage::press(g, 500);
  CabStage::drag(g, 451);  // 49 pixels up: d = 4.9
  EXPECT_EQ(g.currentTrans, 1);
  CabStage::drag(g, 300);
  CabStage::drag(g, 100);  // one press, a long drag
  EXPECT_EQ(g.currentTrans, 2);
  EXPECT_EQ(s.train->clicks, 1);

  // Rolling forward: from neutral down into reverse is refused, letter 2 greyed.
  g.setTransmission(1);
  s.train->clicks = 0;
  s.train->vx = 0.5f;
  s.frames(2);
  CabStage::press(g, 100);
  CabStage::drag(g, 400);
  EXPECT_EQ(g.currentTrans, 1);
  EXPECT_FALSE(g.stepDown());
  EXPECT_EQ(s.train->clicks, 0);
  EXPECT_EQ(g.Trans_Chars[2]->color, g.OffColor);
  EXPECT_EQ(g.Trans_Chars[0]->color, g.OnColor);
  // Rolling back: the shift up into forward is refused, letter 0 greyed.
  s.train->vx = -0.5f;
  s.frames(2);
  EXPECT_FALSE(g.stepUp());
  EXPECT_EQ(g.Trans_Chars[0]->color, g.OffColor);
  // Standing: a downward shift plays one gear click.
  s.train->vx = 0;
  s.frames(2);
  EXPECT_TRUE(g.stepDown());
  EXPECT_EQ(g.currentTrans, 0);
  EXPECT_EQ(s.train->clicks, 1);
  EXPECT_FALSE(g.stepDown()) << "no position below reverse";
}

TEST(Valves, TapsAlternateAndAnEmptyTankShowsClosedWithoutASecondEvent) {
  CabStage s;
  s.init();
  auto& v = s.sand();
  FakeCab& t = *s.train;
  std::vector<float> seen;
  for (int i = 0; i < 3; ++i) {
    v.tap();
    seen.push_back(t.sand);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 0, 1}));
  v.setPosition(0.5f);
  EXPECT_FALSE(v.isToggle);
  v.setPosition(0.51f);
  EXPECT_TRUE(v.isToggle);

  v.setPosition(1);
  t.calls.clear();
  t.sand = 0;  // the locomotive closed the valve itself
  s.frames(2);
  EXPECT_EQ(v.shownValue(), 0);
  EXPECT_FALSE(v.isToggle);
  EXPECT_TRUE(t.calls.empty()) << "the part already raised its event";
  EXPECT_LT(v.Arm->local_scale().y, -0.99f);
}

}  // namespace
