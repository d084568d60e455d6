// The loading timer (zones, rewards, the count and its text, the dial in seconds) and the
// joystick (a far drag, one axis, release, angles, no arms, a circle of no size, the keys).
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/Cargo_loading/Loader/JStick_controller.h"
#include "game/Cargo_loading/Timer/CargoLoadTimer.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "tests/cargo/cargo_stage.h"

namespace cargo_test {
namespace {

// Covers the loading timer and the joystick, each on its own small stage. The timer stage wires
// the timer to a text, a dial and a reward-text maker that counts its calls; Init works out the
// rewards and the dial's scale, and stepping the stage then runs the count from which the zone
// follows. The stick stage records what the joystick reports, so a test reads the last entry after
// a drag, key or release.
struct TimerStage : CargoStage {
  rh::CargoLoadTimer* timer;
  rh::Arrow_indicator* dial;
  eng::Image* green;
  int made = 0;
  TimerStage() {
    eng::GameObject* o = object("CargoLoadTimer");
    timer = o->add_component<rh::CargoLoadTimer>();
    // A zone is its span in shares of the time T given to Init, then its silver share and its gold
    // share of the bases. Zone 0 pays only gold, zone 1 only silver and zone 2 nothing; its end
    // sets the dial's maximum at 1.5 T.
    timer->zones[0] = {{0, 0.5f}, 0, 0.5f};
    timer->zones[1] = {{0.5f, 1.0f}, 0.25f, 0};
    timer->zones[2] = {{1.0f, 1.5f}, 0, 0};
    // These limits bound the amounts worked out by Init. A zone with a share of 0 still pays 0 of
    // that currency, not the minimum.
    timer->minSilver = 10;
    timer->maxSilver = 400;
    timer->minGold = 1;
    timer->maxGold = 6;
    timer->TimerText = object("time")->add_component<eng::Text>();
    eng::GameObject* d = object("dial");
    dial = d->add_component<rh::Arrow_indicator>();
    dial->Arrow = object("needle", {}, d);
    green = object("green", {}, d)->add_component<eng::Image>();
    dial->greenZone = green;
    timer->ArrowTimer = dial;
    // Both currencies use this one maker, so made counts reward texts of either kind.
    auto text = [this](eng::GameObject* parent) {
      ++made;
      eng::GameObject* t = object("reward", {}, parent);
      t->add_component<eng::Text>();
      return t;
    };
    timer->silverRewardText = text;
    timer->goldRewardText = text;
  }
};

TEST(LoadTimer, ZonesEdgesRewardsAndTheEndOfTheCount) {
  TimerStage s;
  s.timer->Init(60, 800, 4);  // gold 0.5 × 4 = 2, silver 0.25 × 800 = 200
  EXPECT_EQ(s.timer->gold, 2);
  EXPECT_EQ(s.timer->silver, 200);
  // The dial's scale is seconds: maximum 1.5 T, zones in seconds (the second zone 30..60 s).
  EXPECT_FLOAT_EQ(s.dial->MaxValue, 90.0f);
  // The second zone's 30 s on a 90 s scale give a fill of 0.75 / 90 × 30 = 0.25; the whole scale
  // would take 0.75.
  EXPECT_NEAR(s.green->fill_amount, 0.75f / 90.0f * 30.0f, 1e-5f);
  EXPECT_EQ(s.timer->TimerText->text, "00:00");
  struct Edge {
    double at;  // seconds of game time after Init
    int zone, silver, gold;
  };
  double now = 0;
  // The zone goes by whole seconds and an edge belongs to the earlier zone: 30 is still zone 0 and
  // 31 is zone 1, 60 is zone 1 and 61 is zone 2. The extra 0.01 s puts each reading just after the
  // tick.
  for (const Edge& e : {Edge{30.01, 0, 0, 2}, Edge{31.01, 1, 200, 0}, Edge{60.01, 1, 200, 0}, Edge{61.01, 2, 0, 0}}) {
    // The times are counted from Init, so only the difference is stepped: 30.01, then 1, 29 and 1
    // seconds.
    s.seconds(e.at - now);
    now = e.at;
    EXPECT_EQ(s.timer->getZone(), e.zone) << e.at;
    EXPECT_EQ(s.timer->getTimeZoneRewardSilver(), e.silver) << e.at;
    EXPECT_EQ(s.timer->getTimeZoneRewardGold(), e.gold) << e.at;
  }
  EXPECT_EQ(s.timer->TimerText->text, "01:01");
  s.timer->spawnRewardText();  // zone 2: no text
  EXPECT_EQ(s.made, 0);
  // This takes the stage to about 101 s, yet the count stays at 91, the first whole second past
  // 1.5 × 60 = 90.
  s.seconds(40);  // the count ends past 1.5 T
  EXPECT_EQ(s.timer->secondsLeft, 91);
  EXPECT_EQ(s.timer->getZone(), 2);
  EXPECT_EQ(s.timer->TimerText->text, "01:31");
}

TEST(LoadTimer, MinimumRewardsTheTextAndAFreshStart) {
  TimerStage s;
  s.timer->Init(20, 0, 0);  // bases of 0 still pay the minimum
  EXPECT_EQ(s.timer->gold, 1);
  EXPECT_EQ(s.timer->silver, 10);
  // The shares alone would give 0.5 × 1000 = 500 gold and 0.25 × 100000 = 25000 silver, so both
  // are cut to their maximum.
  s.timer->Init(20, 100000, 1000);
  EXPECT_EQ(s.timer->gold, 6);
  EXPECT_EQ(s.timer->silver, 400);
  // Three seconds of 20 is inside zone 0, which ends at 10, so the text shows the gold reward.
  s.seconds(3.01);
  s.timer->spawnRewardText();
  EXPECT_EQ(s.made, 1);
  ASSERT_TRUE(s.timer->go);
  EXPECT_EQ(s.timer->go->get_component<eng::Text>()->text, "+6");
  // Stopping freezes the count at its value; only the next Init sets it back to 0.
  s.timer->stop();
  s.seconds(3);
  EXPECT_EQ(s.timer->secondsLeft, 3);
  s.timer->Init(20, 1, 1);
  EXPECT_EQ(s.timer->secondsLeft, 0);
  EXPECT_EQ(s.timer->TimerText->text, "00:00");
}

TEST(LoadTimer, MinutesAndSeconds) {
  EXPECT_EQ(rh::CargoLoadTimer::mmss(59), "00:59");
  EXPECT_EQ(rh::CargoLoadTimer::mmss(60), "01:00");
  EXPECT_EQ(rh::CargoLoadTimer::mmss(65), "01:05");
  EXPECT_EQ(rh::CargoLoadTimer::mmss(3599), "59:59");
  EXPECT_EQ(rh::CargoLoadTimer::clampReward(5, 1, 5), 5);
  EXPECT_EQ(rh::CargoLoadTimer::clampReward(0, 1, 5), 1);
  TimerStage s;
  // With T at 100 the count runs to 150 s, so it is still going when the text changes from seconds
  // to a full minute.
  s.timer->Init(100, 0, 0);
  s.seconds(59.01);
  EXPECT_EQ(s.timer->TimerText->text, "00:59");
  s.seconds(1.0);
  EXPECT_EQ(s.timer->TimerText->text, "01:00");
}

// A joystick with a radius of 100 and a chosen number of arms, which may be 0. The handlers point
// back to this stage, so it must outlive any report from the stick.
struct StickStage : CargoStage {
  rh::JStick_controller* stick;
  eng::RectTransform* knob;
  std::vector<eng::Vec2> moves;
  std::vector<float> abs;
  int ups = 0;
  explicit StickStage(int arms = 2) {
    eng::GameObject* o = object("JStick");
    o->add_component<eng::RectTransform>();
    stick = o->add_component<rh::JStick_controller>();
    stick->maxRadius = 100;
    eng::GameObject* k = object("knob", {}, o);
    knob = k->add_component<eng::RectTransform>();
    stick->button = knob;
    for (int i = 0; i < arms; ++i)
      stick->Arms.emplace_back(object("arm" + std::to_string(i), {}, o)->add_component<eng::RectTransform>());
    stick->OnMoveVector2.connect([this](eng::Vec2 v) { moves.push_back(v); });
    stick->OnMoveDeltaAbs.connect([this](float a) { abs.push_back(a); });
    stick->OnPointUp.connect([this] { ++ups; });
  }
};

TEST(Joystick, DragsAxesReleaseAndAngles) {
  StickStage s;
  s.stick->PointDown({0, 0});
  s.stick->Drag({300, 0});  // far right: on the circle, (1, 0), 1
  EXPECT_FLOAT_EQ(s.moves.back().x, 1.0f);
  EXPECT_FLOAT_EQ(s.moves.back().y, 0.0f);
  EXPECT_FLOAT_EQ(s.abs.back(), 1.0f);
  EXPECT_FLOAT_EQ(s.knob->anchored_position().x, 100.0f);
  // The arms trail the knob by halves: with the knob at 100 they stand at 100 / 2 = 50 and 100 / 4
  // = 25.
  EXPECT_FLOAT_EQ(s.stick->Arms[0]->anchored_position().x, 50.0f);
  EXPECT_FLOAT_EQ(s.stick->Arms[1]->anchored_position().x, 25.0f);
  // Angles are measured from straight up and grow to the left: right is -90, left is 90 and up is
  // 0.
  EXPECT_NEAR(s.stick->angle, -90.0f, 1e-4f);
  s.stick->Drag({-50, 0});  // measured from the knob: straight left, half way
  EXPECT_NEAR(s.stick->angle, 90.0f, 1e-4f);
  EXPECT_NEAR(s.moves.back().x, -0.5f, 1e-5f);
  s.stick->Drag({0, 40});
  EXPECT_NEAR(s.stick->angle, 0.0f, 1e-4f);
  // Release has to report a zero move, since a loader keeps the last velocity it was given.
  s.stick->PointUp();
  EXPECT_EQ(s.moves.back(), (eng::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(s.abs.back(), 0.0f);
  EXPECT_EQ(s.knob->anchored_position(), (eng::Vec2{0, 0}));
  EXPECT_EQ(s.stick->Arms[1]->anchored_position(), (eng::Vec2{0, 0}));
  EXPECT_EQ(s.ups, 1);

  struct Case {
    rh::JStick_controller::JStickType type;
    eng::Vec2 want;
  };
  // The drag of (60, -40) lies inside the circle and reads as (0.6, -0.4); each type keeps its own
  // axis and reports 0 for the other.
  for (const Case& c : {Case{rh::JStick_controller::JStickType::Horizontal, {0.6f, 0}},
                        Case{rh::JStick_controller::JStickType::vertical, {0, -0.4f}}}) {
    StickStage t;
    t.stick->type = c.type;
    t.stick->PointDown({0, 0});
    t.stick->Drag({60, -40});
    EXPECT_NEAR(t.moves.back().x, c.want.x, 1e-5f);
    EXPECT_NEAR(t.moves.back().y, c.want.y, 1e-5f);
  }
}

TEST(Joystick, NoArmsAndACircleOfNoSizeAreSafe) {
  StickStage s(0);
  s.stick->PointDown({0, 0});
  s.stick->Drag({30, 40});
  EXPECT_NEAR(s.moves.back().x, 0.3f, 1e-5f);
  EXPECT_NEAR(s.moves.back().y, 0.4f, 1e-5f);
  s.stick->maxRadius = 0;  // would read as (-1, -1) and drive the loader away
  s.stick->Drag({30, 40});
  EXPECT_EQ(s.moves.back(), (eng::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(s.abs.back(), 0.0f);
  EXPECT_EQ(s.knob->anchored_position(), (eng::Vec2{0, 0}));
}

TEST(Joystick, KeysReportTheirOwnAxes) {
  StickStage s;
  // The pair (1, -1) is about 1.41 long. The report keeps both axes in full, while the amount is
  // held at 1 and the knob is drawn no farther out than the radius.
  s.stick->keyInput({1, -1});
  EXPECT_EQ(s.moves.back(), (eng::Vec2{1, -1}));
  EXPECT_FLOAT_EQ(s.abs.back(), 1.0f);
  EXPECT_NEAR(s.knob->anchored_position().length(), 100.0f, 1e-3f);  // shown on the circle
  s.stick->keyInput({0, 0});
  EXPECT_EQ(s.moves.back(), (eng::Vec2{0, 0}));
  EXPECT_EQ(s.knob->anchored_position(), (eng::Vec2{0, 0}));
  // Driving a loader: the joystick's report is its move.
  rh::Manipulator* m = s.loader({0, 0});
  m->MoveSpeed = 3;
  s.stick->OnMoveVector2.connect([m](eng::Vec2 v) { m->move(v.x, v.y); });
  s.stick->keyInput({-1, 0});
  EXPECT_FLOAT_EQ(m->vector.x, -3.0f);
}

}  // namespace
}  // namespace cargo_test
