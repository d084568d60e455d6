// The weather effects as the run builds them from data/scenes/gameplay.json: the power maths,
// the rain's noised ranges, the live drops at full power, the cap, the pause, and the game's
// seeded random sequence left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/VFX/Weather.h"
#include "game/scenes/Gameplay_weather.h"

namespace {

using rh::Weather;

// Builds the weather from the gameplay settings in a bare world and checks the arithmetic and the
// particles it yields. Stage loads a scene whose builder hands back the manager, then steps time
// at 60 steps a second; the tests set power and kind on that manager and count live particles
// under its named children. Weather power is a static shared by the whole program, so tests that
// write it directly put it back to 0.
struct Stage {
  eng::World world;
  rh::WeatherManager* manager = nullptr;
  // The scene builder writes manager through the captured this, so a Stage has to stay at the
  // address where it was constructed.
  Stage() {
    world.register_scene("weather", [this](eng::Scene& s) {
      manager = rh::scenes::build_weather(s, rh::Gameplay_settings::get().weather);
    });
    world.load_scene("weather");
    world.step(1.0 / 60);
    world.step(1.0 / 60);
  }
  template <class T>
  T* effect(const char* name) {
    eng::GameObject* o = manager->game_object().find(name);
    return o ? o->get_component<T>() : nullptr;
  }
  // The named child is used without a null check, so the name must exist under the manager.
  int live(const char* name) {
    int n = 0;
    for (auto* ps : manager->game_object().find(name)->get_components_in_children<eng::ParticleSystem>(true))
      n += ps->particle_count();
    return n;
  }
  void seconds(float s) {
    for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world.step(1.0 / 60);
  }
};

TEST(WeatherMaths, PowerScalesBetweenTheLowAndHighEnds) {
  // Power is held to 0..1: 3 gives the results of 1, while -1 and NaN give those of 0. At 0.5 the
  // rotation is 10 + 20 * 0.5 = 20, the speed factor is halfway from 0.5 to 2, so 1.25, and the
  // count is 100 * 1.25 = 125.
  struct Case {
    float power, rot, speedMin, speedMax, count;
  } cases[] = {
      {0, 10, 0.5f * 4, 0.5f * 8, 50},     {1, 30, 2 * 4, 2 * 8, 200},  {0.5f, 20, 1.25f * 4, 1.25f * 8, 125},
      {3, 30, 2 * 4, 2 * 8, 200},          {-1, 10, 0.5f * 4, 0.5f * 8, 50}, {NAN, 10, 0.5f * 4, 0.5f * 8, 50},
  };
  for (const Case& c : cases) {
    Weather::_weatherP = c.power;
    EXPECT_FLOAT_EQ(Weather::GetAdditiveRot(10, 30), c.rot) << c.power;
    const eng::ParticleRange s = Weather::GetParticlesSpeed({4, 8}, 0.5f, 2);
    EXPECT_FLOAT_EQ(s.min, c.speedMin) << c.power;
    EXPECT_FLOAT_EQ(s.max, c.speedMax) << c.power;
    EXPECT_FLOAT_EQ(Weather::GetParticlesCount(100, 0.5f, 2), c.count) << c.power;
  }
  eng::World world;
  eng::GameObject* o = world.create_object("Rain");
  Weather::_weatherP = 0.5f;
  // The extra angle is subtracted from the base: 180 - 20 = 160. It also stays in tempAdditiveRot,
  // which GetParticlesRotation then returns in radians, so GetRotation has to run first.
  Weather::GetRotation(*o, 180, 10, 30);
  EXPECT_FLOAT_EQ(Weather::tempAdditiveRot, 20);
  EXPECT_NEAR(o->rotation(), 160, 1e-4f);
  EXPECT_FLOAT_EQ(Weather::GetParticlesRotation(), 20 * eng::kDeg2Rad);
  Weather::_weatherP = 0;
}

TEST(RainEffect, ValueScaleZeroKeepsHalfTheRangesAndPowerMovesToTheHighEnds) {
  Stage st;
  auto* rain = st.effect<rh::RainController>("Rain");
  ASSERT_TRUE(rain);
  // A copy taken before valueScale is changed, so the expected values come from the preset as
  // loaded.
  const rh::RainVFXPreset set = rain->rainVfxPreset;
  rain->rainVfxPreset.valueScale = 0;
  Weather::_weatherP = 0;
  rain->Step(3.7f);
  EXPECT_EQ(rain->noisedValues.dropsAngleGlobal, set.dropsAngleGlobal * 0.5f);
  EXPECT_EQ(rain->noisedValues.dropsCountGlobal, set.dropsCountGlobal * 0.5f);
  const float rate0 = rain->particleSystems[0]->rate_over_time;
  // The low end of the range, x, applies at power 0 and the high end, y, at power 1. Both are
  // halved here and multiply the system's default rate.
  EXPECT_FLOAT_EQ(rate0, rain->defaultEmissionRate[0] * set.dropsCountGlobal.x * 0.5f);
  EXPECT_NEAR(rain->game_object().rotation(), 180 - set.dropsAngleGlobal.x * 0.5f, 1e-3f);
  Weather::_weatherP = 1;
  rain->Step(3.7f);
  EXPECT_FLOAT_EQ(rain->particleSystems[0]->rate_over_time, rain->defaultEmissionRate[0] * set.dropsCountGlobal.y * 0.5f);
  EXPECT_NEAR(rain->game_object().rotation(), 180 - set.dropsAngleGlobal.y * 0.5f, 1e-3f);
  Weather::_weatherP = 0;
}

TEST(RainEffect, FullPowerRainsAThousandDropsCappedPausedAndLeavesTheSeededSequence) {
  Stage st;
  // Both generators start from the same seed, and the reference is left untouched until the final
  // comparison.
  eng::random().seed(4242);
  eng::RandomSource reference(4242);
  st.manager->weatherPower = 1;
  st.manager->setWeather(rh::WeatherSwitcher::Rain);
  st.seconds(3);
  EXPECT_GE(st.live("Rain"), 1000);
  EXPECT_EQ(st.live("Snow"), 0);
  for (auto* ps : st.manager->game_object().get_components_in_children<eng::ParticleSystem>(true))
    EXPECT_LE(ps->particle_count(), ps->max_particles);

  // Paused: nothing moves, ages or is emitted.
  const int held = st.live("Rain");
  auto* drops = st.effect<rh::RainController>("Rain")->particleSystems[0].get();
  const eng::Vec2 first = drops->particles()[0].position;
  st.world.time().time_scale = 0;
  st.seconds(2);
  EXPECT_EQ(st.live("Rain"), held);
  EXPECT_EQ(drops->particles()[0].position, first);
  st.world.time().time_scale = 1;

  // Snow and dust too, with the sway on, past 10,000 particles emitted.
  st.manager->setWeather(rh::WeatherSwitcher::Snow);
  st.seconds(2);
  st.manager->setWeather(rh::WeatherSwitcher::DustStorm);
  st.seconds(2);
  int emitted = 0;
  for (auto* ps : st.manager->game_object().get_components_in_children<eng::ParticleSystem>(true)) {
    const int before = ps->particle_count();
    // Asking for a full load adds just what still fits under the cap, so the gain is measured as
    // the difference in count rather than taken from the request.
    ps->emit(ps->max_particles);
    emitted += ps->particle_count() - before;
  }
  st.seconds(1);
  EXPECT_GE(emitted + held, 10000);
  // One draw taken from the shared generator by a particle would shift the sequence and break this
  // match.
  for (int i = 0; i < 16; ++i) ASSERT_EQ(eng::random().next_u32(), reference.next_u32()) << "draw " << i;
}

TEST(RainEffect, OnlyTheRunningKindEmitsAndStoppedDropsRunOut) {
  Stage st;
  st.manager->weatherPower = 1;
  st.manager->setWeather(rh::WeatherSwitcher::Snow);
  st.seconds(1);
  EXPECT_GT(st.live("Snow"), 0);
  EXPECT_EQ(st.live("Rain") + st.live("DustStorm"), 0);
  // Switching to Sunny ends the snow's emission but leaves flakes already in the air to live out
  // their time, hence the long wait before expecting zero.
  st.manager->setWeather(rh::WeatherSwitcher::Sunny);
  st.seconds(12);  // a flake's whole life
  EXPECT_EQ(st.live("Snow"), 0);
}

}  // namespace
