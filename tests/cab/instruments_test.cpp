// Gauges, warning lamps and the speed limiter of the cab.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/ui/graphic.h"
#include "tests/cab/cab_stage.h"

namespace {

using cab_test::CabStage;

// Runs the cab's dials, lamps and speed limiter against a fake train: tests set fields on the
// train, step frames and read back what the widgets show. The gauge scales come from the train's
// values at init, so those are set first, while later values reach the widgets through the frames.
// The limiter has its own Init, which needs zones and a train with cars before it shows its panel.
// The last test saves a picture instead of checking values, and is skipped unless a folder is
// given.
TEST(Gauges, ThresholdPinAndTheThermometerZones) {
  CabStage s;
  s.train->maxTemp = 110;
  s.train->maxKmh = 130;
  s.init();
  rh::Arrow_indicator& t = *s.ui().termometr;
  t.setValue(70);
  ASSERT_EQ(t.Value, 70);
  t.setValue(71);
  EXPECT_EQ(t.Value, 70) << "0.71 % of the range is below the redraw threshold";
  // The step is measured from the value still shown, 70, not from the ignored 71: 1.5 of 140 is
  // 1.07 %, while 0.5 would again be too small.
  t.setValue(71.5f);
  EXPECT_EQ(t.Value, 71.5f);
  s.train->temp = 500;  // fed each physics step
  s.frames(120);
  EXPECT_NEAR(t.Arrow->local_rotation(), t.startAngle + t.MaxAngle, 1e-3) << "pinned at the end of the arc";

  // Blue 0..40, green 40..90, yellow 90..100, red 100..140 (the 1000 lowered to 140).
  const float perUnit = 270.0f / 360 / 140;
  // Fill amounts are shares of a full circle and the scale spans 270 degrees, so the four zones of
  // 40, 50, 10 and 40 units add up to 0.75.
  EXPECT_NEAR(t.blueZone->fill_amount, perUnit * 40, 1e-5);
  EXPECT_NEAR(t.greenZone->fill_amount, perUnit * 50, 1e-5);
  EXPECT_NEAR(t.yelowZone->fill_amount, perUnit * 10, 1e-5);
  EXPECT_NEAR(t.redZone->fill_amount, perUnit * 40, 1e-5);
  // The green picture is turned to begin at 40, where the blue one ends; a wrong turn would leave
  // the fills right but the zones overlapping.
  EXPECT_NEAR(t.greenZoneRT->local_rotation(), t.angleOf(40) - 180 + t.MaxAngle, 1e-3);
  // maxKmh is 130 here, past the end of the 120 scale, so no part of the red zone falls on the
  // dial.
  EXPECT_EQ(s.ui().speedometr->redZone->fill_amount, 0) << "a red zone above 120 is not drawn";
  EXPECT_EQ(s.ui().speedometr->MaxValue, 120);
  EXPECT_EQ(s.ui().water_Indicator->MaxValue, s.train->volWater);
}

TEST(Lamps, AHealthLampBlinksOnceAndSignalsOncePerPause) {
  CabStage s;
  s.init();
  rh::Lamp_indicator& l = *s.ui().Engine_heals_Indicator;
  s.train->lamps = 0;
  s.train->engine = 80;
  s.frames(3);
  EXPECT_EQ(l.Lamp->sprite, l.Norm);
  EXPECT_EQ(s.train->lamps, 0);
  // 80 leaves the lamp alone, 50 makes it blink and return to normal, and 20 further down ends on
  // the alarm picture.
  s.train->engine = 50;
  s.frames(2);
  EXPECT_TRUE(l.isBlink);
  s.frames(60);
  EXPECT_FALSE(l.isBlink);
  EXPECT_EQ(l.Lamp->sprite, l.Norm);
  EXPECT_EQ(s.train->lamps, 1) << "the blink ends on normal with a signal";
  s.train->engine = 20;
  s.frames(60);
  EXPECT_EQ(l.Lamp->sprite, l.Alarm);
  EXPECT_EQ(s.train->lamps, 1) << "a second signal within 10 s of real time is swallowed";
  // These frames outlast the signal pause, so the next change may count again.
  s.frames(600);
  s.train->engine = 55;
  s.frames(60);
  EXPECT_EQ(s.train->lamps, 2);

  // A lamp set up again while its signal pause runs is not left silent.
  s.train->engine = 20;
  s.frames(60);
  l.Init(100, s.train, 90);
  EXPECT_FALSE(l.pause);
}

TEST(Lamps, AnInactiveLampOnlySetsTheNormalPicture) {
  CabStage s;
  s.init();
  rh::Lamp_indicator& l = *s.ui().filter_Indicator;
  // Hiding the panel is what makes the lamp inactive; the lamp object itself is not touched.
  s.ui().InfoPanel->set_active(false);
  l.setValue(10);
  s.frames(60);
  EXPECT_FALSE(l.isBlink);
  EXPECT_EQ(l.Lamp->sprite, l.Norm);
  EXPECT_EQ(s.train->lamps, 0);
}

// The zones meet at 100 and 200 without gaps, and the limits of 62.5 and 63.5 are halves so that
// the rounding shows.
struct LimiterStage : CabStage {
  std::vector<rh::speed_zone> zones{{-1000, 100, 60, 0, ""}, {100, 200, 62.5f, 0, ""}, {200, 300, 63.5f, 0, ""}};
  rh::SpeedLimiter& lim() { return *cab.limiter; }
  std::string text(const eng::Handle<eng::Text>& t) { return t->text; }
  // Callers that cross a zone border pass 2 frames, so the new zone's texts are in place before
  // they are read.
  void at(float x, float kmh, int n = 1) {
    train->x = x;
    train->kmh = kmh;
    frames(n);
  }
  // Gives the first active sign in this order, or -1 when none is shown, so it relies on one sign
  // being lit at a time.
  int sign() {
    if (lim().upSpeed->active_self()) return 0;
    if (lim().okSpeed->active_self()) return 1;
    if (lim().downSpeed->active_self()) return 2;
    return -1;
  }
};

TEST(Limiter, SignsKeepToTheTolerance) {
  LimiterStage s;
  s.lim().Init(&s.zones, s.train);
  ASSERT_TRUE(s.lim().isInit);
  EXPECT_TRUE(s.lim().panel->active_self());
  struct Step {
    float kmh;
    int sign;
  };
  // 0 up, 1 fine, 2 slow down; recommended 60, tolerance 5.
  for (const Step& st : {Step{60, 1}, Step{64.9f, 1}, Step{65.1f, 2}, Step{60.5f, 2}, Step{59.9f, 1}, Step{54.9f, 0},
                         Step{59.0f, 0}, Step{60.1f, 1}}) {
    // The order of steps matters, as the sign depends on the one before: it leaves "fine" more
    // than 5 away from 60 but returns only after crossing 60 itself. So 60.5 after 65.1 still says
    // slow down, and 59.0 after 54.9 still says speed up.
    s.at(0, st.kmh);
    EXPECT_EQ(s.sign(), st.sign) << st.kmh;
  }
}

TEST(Limiter, ZonesTextsRoundingAndTheLastZone) {
  LimiterStage s;
  s.lim().Init(&s.zones, s.train);
  EXPECT_EQ(s.text(s.lim().TargetSpeed), "60");
  EXPECT_EQ(s.text(s.lim().NextSpeed), "62") << "62.5 rounds half to even";
  s.at(50, 30);
  EXPECT_EQ(s.text(s.lim().distNextSpeed), "50m");
  // The true distance is now 49.2, so a text refreshed here would no longer read 50.
  s.at(50.8f, 30);
  EXPECT_EQ(s.text(s.lim().distNextSpeed), "50m") << "a move of 1 unit or less keeps the text";
  s.at(150, 30, 2);
  EXPECT_EQ(s.lim().current_zone, 1);
  EXPECT_EQ(s.text(s.lim().TargetSpeed), "62");
  EXPECT_EQ(s.text(s.lim().NextSpeed), "64") << "63.5 rounds half to even";
  s.at(250, 30, 2);
  // The end of the last zone is 300, so the distance is 300 + 500 - 260 = 540.
  s.at(260, 30);
  EXPECT_EQ(s.lim().current_zone, 2);
  EXPECT_EQ(s.text(s.lim().distNextSpeed), "540m") << "the last zone counts to 500 beyond its end";
  EXPECT_EQ(s.text(s.lim().NextSpeed), "64") << "and repeats the current limit";
  s.at(150, -10, 2);  // reversing back
  EXPECT_EQ(s.lim().current_zone, 1);
  EXPECT_EQ(s.text(s.lim().TargetSpeed), "62");
  const size_t samples = s.lim().statTrain.size();
  EXPECT_EQ(samples, s.lim().statRecomendation.size());
  s.at(140, -10, 3);
  EXPECT_EQ(s.lim().statTrain.size(), samples) << "no samples rolling back";
}

TEST(Limiter, MissingArgumentsAndATrainWithoutCars) {
  LimiterStage s;
  eng::LogCapture log;
  std::vector<rh::speed_zone> none;
  s.lim().Init(&none, s.train);
  EXPECT_TRUE(log.contains("SpeedLimiter: поезд или зоны нулевые")) << "an empty list counts as missing";
  EXPECT_FALSE(s.lim().isInit);
  s.at(30, 40, 3);  // the idle limiter reads nothing

  s.train->cars = 0;
  // The missing cars keep the limiter idle here, not the null train: the later call with two nulls
  // succeeds once there are cars.
  s.lim().Init(&s.zones, static_cast<rh::Cab_train*>(nullptr));
  EXPECT_FALSE(s.lim().isInit);
  EXPECT_FALSE(s.lim().panel->active_self());
  s.at(60, 40, 3);
  EXPECT_TRUE(s.lim().statTrain.empty());
  s.train->cars = 2;  // cars coupled at a station
  // Null arguments do not wipe what the limiter was given before, so the zones from the failed
  // call above are used.
  s.lim().Init(nullptr, static_cast<rh::Cab_train*>(nullptr));
  EXPECT_TRUE(s.lim().isInit);
  EXPECT_TRUE(s.lim().panel->active_self());
  s.at(75, 40);
  // A single sample, at 75, shows that nothing was recorded at 30 or 60 while the limiter was
  // idle.
  ASSERT_EQ(s.lim().statTrain.size(), 1u);
  EXPECT_EQ(s.lim().statTrain[0].x, 75);
}

}  // namespace

namespace {

// With RAILHAUL_CAB_SHOTS=<folder>: the cab with a hot, fast, worn locomotive, for looking at.
TEST(CabPicture, FedCabForTheEye) {
  const char* dir = std::getenv("RAILHAUL_CAB_SHOTS");
  if (!dir) GTEST_SKIP() << "set RAILHAUL_CAB_SHOTS to save the picture";
  CabStage s;
  s.store.set_int("tutorial_done", 1);
  s.train->temp = 104;
  // 72 in a zone of 60 is beyond the tolerance of 5, so the picture includes the slow-down sign.
  s.train->kmh = 72;
  s.train->curWater = 20;
  s.train->curFuel = 450;
  s.train->engine = 20;
  s.train->maxKmh = 100;
  s.init();
  std::vector<rh::speed_zone> zones{{-1000, 300, 60, 0, ""}};
  s.cab.limiter->Init(&zones, s.train);
  s.lever().moveBy(-25);
  s.sand().tap();
  s.frames(120);
  s.world.step(cab_test::kFrame);
  s.systems.draw();
  EXPECT_TRUE(s.systems.save_png(std::string(dir) + "/cab_fed.png"));
}

}  // namespace
