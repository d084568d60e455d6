// Pictures of the weather and the chimney for the developer to look at (skipped unless
// RAILHAUL_WEATHER_SHOTS names a folder): rain, snow and dust at weather power 0 and 1, and a
// locomotive's smoke cold, hot and overheating.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../render/headless_stage.h"
#include "engine/core/paths.h"
#include "engine/render/sprite.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/scenes/Gameplay_weather.h"

namespace {

// Stages scenes without a window and saves them as PNG files to be judged by eye; the checks cover
// little more than setup and saving. The rect helper makes plain coloured sprites, and landscape
// combines them with a camera into a backdrop. Each picture gets its own scene, runs for a set
// stretch of game time and is drawn by shot. The fixture skips its tests when no folder is given.
void rect(eng::Scene& s, const char* name, eng::Vec2 at, eng::Vec2 size, eng::Color c, int layer) {
  eng::GameObject* o = s.create_object(name);
  o->set_position({at.x, at.y, 0});
  auto* r = o->add_component<eng::SpriteRenderer>();
  r->size = size;
  r->color = c;
  r->sorting_layer = layer;
}

// A landscape under a grey sky for the weather to fall over: far hills, the embankment, rails.
void landscape(eng::Scene& s, eng::Color sky) {
  eng::GameObject* cam = s.create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->set_position({0, 2, -10});
  auto* c = cam->add_component<eng::Camera>();
  c->orthographic_size = 9;
  c->background = sky;
  // Sorting layers climb from -20 for the far hills to -8 for the rail, so nearer strips cover the
  // farther ones where they overlap.
  rect(s, "far_hills", {-8, -2}, {30, 6}, {0.42f, 0.5f, 0.46f, 1}, -20);
  rect(s, "near_hills", {10, -3}, {26, 6}, {0.36f, 0.45f, 0.33f, 1}, -19);
  rect(s, "ground", {0, -6}, {60, 8}, {0.33f, 0.4f, 0.25f, 1}, -10);
  rect(s, "ballast", {0, -1.8f}, {60, 0.8f}, {0.48f, 0.44f, 0.4f, 1}, -9);
  rect(s, "rail", {0, -1.3f}, {60, 0.18f}, {0.35f, 0.37f, 0.4f, 1}, -8);
}

class WeatherPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip raised in SetUp keeps the test body from running, so out is set whenever shot is
    // called.
    const char* dir = std::getenv("RAILHAUL_WEATHER_SHOTS");
    if (!dir) GTEST_SKIP() << "set RAILHAUL_WEATHER_SHOTS to a folder to save the pictures";
    out = dir;
  }
  void shot(test::HeadlessStage& st, const std::string& name) {
    // Stepping the world and drawing are separate calls; this draws the state left by the last
    // step before it is saved.
    st.systems.draw();
    EXPECT_TRUE(st.systems.save_png(out + "/" + name + ".png"));
  }
  std::string out;
};

TEST_F(WeatherPictures, RainSnowAndDustAtPowerZeroAndOne) {
  struct Case {
    const char* name;
    rh::WeatherSwitcher kind;
    eng::Color sky;
  } cases[] = {{"rain", rh::WeatherSwitcher::Rain, {0.5f, 0.56f, 0.62f, 1}},
               {"snow", rh::WeatherSwitcher::Snow, {0.68f, 0.73f, 0.8f, 1}},
               {"dust", rh::WeatherSwitcher::DustStorm, {0.78f, 0.68f, 0.52f, 1}}};
  for (const Case& c : cases)
    for (float power : {0.0f, 1.0f}) {
      // A new stage for every kind and power keeps particles of one picture out of the next.
      test::HeadlessStage st(960, 540, false);
      rh::WeatherManager* manager = nullptr;
      st.world.register_scene("weather", [&](eng::Scene& s) {
        landscape(s, c.sky);
        manager = rh::scenes::build_weather(s, rh::Gameplay_settings::get().weather);
      });
      st.world.load_scene("weather");
      st.world.step(1.0 / 60);
      st.world.step(1.0 / 60);
      manager->weatherPower = power;
      manager->setWeather(c.kind);
      // 360 steps are 6 s of game time, which lets the effect develop before the picture. The
      // names come out as rain_power0, rain_power1 and so on, six in total.
      for (int i = 0; i < 60 * 6; ++i) st.world.step(1.0 / 60);
      shot(st, std::string(c.name) + (power > 0 ? "_power1" : "_power0"));
    }
}

TEST_F(WeatherPictures, SmokeColdHotAndOverheating) {
  rh::ContentPack pack;
  std::vector<std::string> problems;
  ASSERT_TRUE(rh::ContentPack::read(eng::paths::content_dir() / "content", pack, problems));
  // The offset is added to the overheat temperature and the sum is held at the engine's minimum or
  // above. Cold, at -1000, is meant to land on that minimum, hot sits 20 below overheating and the
  // last one 10 above it.
  struct Case {
    const char* name;
    float kmh, above;  // temperature from the overheat point
  } cases[] = {{"smoke_cold", 0, -1000}, {"smoke_hot", 70, -20}, {"smoke_overheating", 120, 10}};
  for (const Case& c : cases) {
    test::HeadlessStage st(960, 540, false);
    rh::Train_controller* t = nullptr;
    st.world.register_scene("smoke", [&](eng::Scene& s) {
      landscape(s, {0.62f, 0.78f, 0.92f, 1});
      // Index 2 needs a content pack with at least three trains.
      t = rh::build_locomotive(pack.Trains[2], {-4, -1.2f}, false);
    });
    st.world.load_scene("smoke");
    st.world.step(1.0 / 60);
    ASSERT_TRUE(t && t->smokeController);
    rh::TrainSmokeController* sc = t->smokeController.get();
    t->setColorSmoke(0.1f, 0.1f, 0.11f, 1);
    // Init has to come before the temperature is set below, because it takes overheatTemp from the
    // engine.
    sc->Init(t, false);
    sc->SmokeOn();
    t->engine.CurrentSpeedKMH = c.kmh;
    t->engine.CurrentTemperature = std::max(t->engine.MinimalTemperature, sc->overheatTemp + c.above);
    for (int i = 0; i < 60 * 4; ++i) st.world.step(1.0 / 60);
    shot(st, c.name);
  }
}

}  // namespace

namespace {

TEST_F(WeatherPictures, TheEffectSpritesLargeOnDarkAndLight) {
  const char* sprites[] = {"smoke_big", "smoke_small", "spark", "fire",
                           "snowflake", "dust_puff", "dust_grit", "wind_streak"};
  test::HeadlessStage st(960, 540, false);
  st.world.register_scene("sprites", [&](eng::Scene& s) {
    landscape(s, {0.2f, 0.22f, 0.26f, 1});
    rect(s, "light", {0, 6}, {40, 10}, {0.85f, 0.88f, 0.9f, 1}, -5);
    // Eight columns, one per entry in sprites, start at x = -14 and stand 3.5 apart, which leaves
    // 0.5 between sprites 3 wide. Row 0 is placed at y = -3 against the dark scene and row 1 at y
    // = 7 over the light panel, so every sprite is seen on both.
    for (int i = 0; i < 8; ++i)
      for (int row = 0; row < 2; ++row) {
        eng::GameObject* o = s.create_object(sprites[i]);
        o->set_position({-14 + i * 3.5f, row ? 7.0f : -3.0f, 0});
        auto* r = o->add_component<eng::SpriteRenderer>();
        r->sprite = std::string("sprites/fx/") + sprites[i] + ".svg";
        r->size = {3, 3};
        r->sorting_layer = 5;
      }
  });
  st.world.load_scene("sprites");
  // The sprites are still, so a few steps are enough here, unlike the seconds given to the
  // particle pictures.
  for (int i = 0; i < 3; ++i) st.world.step(1.0 / 60);
  shot(st, "fx_sprites");
}

}  // namespace
