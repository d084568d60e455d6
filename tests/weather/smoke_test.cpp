// The chimney: sizes by speed, colours by temperature (8-bit, truncated), sparks and fire once
// above the overheat temperature, white smoke while the water floods the engine.
#include <gtest/gtest.h>

#include "../train/train_env.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/VFX/TrainSmokeController.h"

namespace {

// Drives the smoke controller straight from the engine and water fields of a test locomotive. The
// fixture hangs a chimney on the train and initialises both; a test then writes speed, temperature
// or water, calls Step and reads the particle systems. Step works out the result afresh from those
// fields, apart from the remembered overheat state that keeps a burning fire from restarting.
class SmokeTest : public train_test::TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    // With the overheat temperature at 80, a minimum of 40 gives the colour blend a span of 40
    // degrees. The smoke is attached before init so that the locomotive can pass itself to it.
    train->engine.MinimalTemperature = 40;
    smoke = rh::build_smoke(world->create_object("Smoke", obj), rh::Gameplay_settings::get().weather.smoke);
    train->smokeController = smoke;
    init();  // the locomotive's InitParams calls the smoke's Init
    smoke->SmokeOn();
  }
  rh::TrainSmokeController* smoke = nullptr;
};

TEST_F(SmokeTest, InitTakesTheOverheatTemperatureFromTheEngine) {
  EXPECT_TRUE(smoke->isInit);
  EXPECT_EQ(smoke->train(), train);
  EXPECT_FLOAT_EQ(smoke->overheatTemp, 80);  // maxTemperature 100 - 20
  EXPECT_EQ(smoke->minMaxTempForColorFire, eng::Vec2(80, 100));
  // Without a locomotive, or asked to, the smoke is off.
  auto* loose = rh::build_smoke(world->create_object("Loose"), rh::Gameplay_settings::get().weather.smoke);
  loose->Init(nullptr, false);
  EXPECT_FALSE(loose->smokeBig->emission_enabled);
  // The second argument switches emission off even with a valid locomotive, and SmokeOn brings it
  // back without another Init.
  smoke->Init(train, true);
  EXPECT_FALSE(smoke->smokeSmall->emission_enabled);
  smoke->SmokeOn();
  EXPECT_TRUE(smoke->smokeSmall->emission_enabled && smoke->smokeBig->emission_enabled);
}

TEST_F(SmokeTest, SizesFollowTheSpeedUpTo140) {
  smoke->MIN_minMaxSizeParticle = {1, 2};
  smoke->MAX_minMaxSizeParticle = {3, 5};
  smoke->MIN_minMaxSizeParticleFire = {0.2f, 0.4f};
  smoke->MAX_minMaxSizeParticleFire = {0.6f, 1.0f};
  // Speed over 140 gives the blend, held to 0..1. Each end of the size range moves within its own
  // pair: at 70 the low end is halfway from 1 to 2, so 1.5, and the high end halfway from 3 to 5,
  // so 4. Speeds of 300 and -20 give the values of 140 and 0.
  struct Case {
    float kmh, lo, hi, fireLo;
  } cases[] = {{0, 1, 3, 0.2f}, {70, 1.5f, 4, 0.3f}, {140, 2, 5, 0.4f}, {300, 2, 5, 0.4f}, {-20, 1, 3, 0.2f}};
  for (const Case& c : cases) {
    train->engine.CurrentSpeedKMH = c.kmh;
    smoke->Step();
    EXPECT_FLOAT_EQ(smoke->smokeBig->start_size.min, c.lo) << c.kmh;
    EXPECT_FLOAT_EQ(smoke->smokeBig->start_size.max, c.hi) << c.kmh;
    EXPECT_FLOAT_EQ(smoke->Fire->start_size.min, c.fireLo) << c.kmh;
  }
}

TEST_F(SmokeTest, ColourBlendsWhiteToThePaintByTemperatureTruncated) {
  smoke->whiteSmokeColor = {255, 255, 255, 255};
  smoke->blackSmokeColor = {0, 0, 0, 255};
  struct Case {
    float temp;
    uint8_t channel;
  } cases[] = {{40, 255}, {60, 127}, {20, 255}, {80, 0}, {120, 0}};  // 255 - 127.5 truncates to 127
  for (const Case& c : cases) {
    train->engine.CurrentTemperature = c.temp;
    smoke->Step();
    EXPECT_NEAR(smoke->smokeBig->start_color.r, c.channel / 255.0f, 1e-6f) << c.temp;
  }
  // Each channel, alpha included, drops its fraction: 127.5 becomes 127 and 10.5 becomes 10,
  // whether the channel rises or falls.
  EXPECT_EQ(eng::Color32::lerp({0, 10, 200, 255}, {255, 11, 0, 0}, 0.5f), (eng::Color32{127, 10, 100, 127}));
}

TEST_F(SmokeTest, FireAndSparksStartOnceAboveOverheatAndNotAtIt) {
  train->engine.CurrentTemperature = 80;  // exactly overheatTemp
  smoke->Step();  // starts with overheat set: the first step below switches them off
  EXPECT_FALSE(smoke->overheat);
  EXPECT_FALSE(smoke->Fire->emission_enabled);
  EXPECT_FALSE(smoke->overheatSparks->emission_enabled);

  train->engine.CurrentTemperature = 81;
  smoke->Step();
  EXPECT_TRUE(smoke->overheat);
  EXPECT_TRUE(smoke->Fire->emission_enabled && smoke->Fire->is_playing());
  EXPECT_TRUE(smoke->overheatSparks->emission_enabled);
  // Moves the fire into its cycle so that a restart in the next Step would show as a changed cycle
  // time.
  smoke->Fire->simulate(0.5f);
  const float cycle = smoke->Fire->cycle_time();
  smoke->Step();  // still hot: nothing restarts
  EXPECT_EQ(smoke->Fire->cycle_time(), cycle);

  train->engine.CurrentTemperature = 70;
  smoke->Step();
  EXPECT_FALSE(smoke->overheat);
  EXPECT_FALSE(smoke->Fire->emission_enabled);
}

TEST_F(SmokeTest, FloodedEngineOverheatingShowsNoFireAndWhiteSmoke) {
  // 95 is above the overheat point of 80, so it is the flooding, pressure together with water in
  // the tank, that holds the fire back.
  train->engine.CurrentTemperature = 95;
  train->water.pressure = 0.5f;
  train->water.currentWater = 10;
  smoke->Step();
  EXPECT_TRUE(smoke->engineFlood);
  EXPECT_FALSE(smoke->overheat);
  EXPECT_FALSE(smoke->Fire->emission_enabled);
  EXPECT_EQ(smoke->smokeBig->start_color, smoke->whiteSmokeColor.to_color());
  EXPECT_EQ(smoke->smokeSmall->start_color, smoke->whiteSmallSmokeColor.to_color());
  // An empty tank does not flood: the fire starts.
  train->water.currentWater = 0;
  smoke->Step();
  EXPECT_FALSE(smoke->engineFlood);
  EXPECT_TRUE(smoke->Fire->emission_enabled);
}

TEST_F(SmokeTest, TheTunnelSwitchesTheWholeChimney) {
  // The particle systems are tested through their place in the hierarchy: switching the chimney's
  // object off takes them with it.
  smoke->active(false);
  EXPECT_FALSE(smoke->active());
  EXPECT_FALSE(smoke->smokeBig->game_object().active_in_hierarchy());
  smoke->active(true);
  EXPECT_TRUE(smoke->smokeBig->game_object().active_in_hierarchy());
}

}  // namespace
