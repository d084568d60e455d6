// The run's weather logic: the weighted draw, the timed hold in game time, region restarts,
// the wheels' weather friction, the visual switcher and its sound, and settings from a save or
// restart point that the content checker never saw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../train/train_env.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/saved_text.h"
#include "engine/render/camera.h"
#include "engine/core/world.h"
#include "game/gameplay/Gen_set_region_container.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/VFX/Weather.h"

namespace {

using rh::WeatherSetting;
using rh::WeatherSwitcher;

// Exercises the weather controller, which draws a setting by weight, holds it for a drawn time and
// passes its kind to the manager and its friction to the train's wheels. The fixture joins a test
// train, a manager with four counting effects and a controller in one world. Tests replace
// WeatherSettings, call Init to draw at once, then step the world to let holds run out. Log lines
// serve as the record of how often a weather was set.
WeatherSetting setting(WeatherSwitcher type, float percent, eng::Vec2 time = {10, 60}, float friction = 0) {
  WeatherSetting w;
  w.type = type;
  w.percent = percent;
  w.MinMaxTimeActive = time;
  w.Friction = friction;
  return w;
}

// An effect that counts its starts and stops.
struct CountingWeather : rh::Weather {
  int starts = 0, stops = 0;
  void SmoothStart() override { ++starts; }
  void SmoothStop() override { ++stops; }
};

// The raw pointers refer to components made in the fixture's world and are not freed here. The
// effects are children of the manager, kept in the order Rain, Snow, DustStorm, Sunny, and the
// tests index them by that order.
class WeatherTest : public train_test::TrainTest {
 protected:
  void SetUp() override {
    TrainTest::SetUp();
    init();
    eng::GameObject* m = world->create_object("WeatherManager");
    manager = m->add_component<rh::WeatherManager>();
    // The sounds cover three cases: a named clip, no sound, and a clip name with nothing behind
    // it.
    for (auto [name, kind, sound] : {std::tuple{"Rain", WeatherSwitcher::Rain, "click"},
                                     std::tuple{"Snow", WeatherSwitcher::Snow, ""},
                                     std::tuple{"DustStorm", WeatherSwitcher::DustStorm, "no_such_weather_clip"},
                                     std::tuple{"Sunny", WeatherSwitcher::Sunny, ""}}) {
      auto* w = world->create_object(name, m)->add_component<CountingWeather>();
      w->weatherType = kind;
      w->Sound = sound;
      effects.push_back(w);
    }
    controller = world->create_object("Weather")->add_component<rh::Wather_controller>();
    controller->weatherManager = manager;
    world->step(1.0 / 60);  // the manager collects its effects
  }
  void seconds(float s) {
    // Rounding to whole steps keeps float error from losing one: 4.9 s becomes 294 steps and 0.2 s
    // becomes 12.
    for (int i = 0, n = int(std::lround(s * 60)); i < n; ++i) world->step(1.0 / 60);
  }

  rh::WeatherManager* manager = nullptr;
  rh::Wather_controller* controller = nullptr;
  std::vector<CountingWeather*> effects;
};

TEST(WeatherPick, DrawnAtMostTheRunningSumPicks) {
  const std::vector<WeatherSetting> list{setting(WeatherSwitcher::Rain, 30), setting(WeatherSwitcher::Snow, 0),
                                         setting(WeatherSwitcher::Sunny, 70)};
  const std::vector<WeatherSetting> zeroFirst{setting(WeatherSwitcher::Rain, 0), setting(WeatherSwitcher::Sunny, 100)};
  const std::vector<WeatherSetting> oneZero{setting(WeatherSwitcher::Snow, 0)};
  // The first entry whose running sum reaches the drawn value wins. In list the sums are 30, 30
  // and 100, so 30 still picks entry 0 while 30.001 passes over the zero weight to entry 2. A zero
  // weight can win when the draw is exactly 0 and it comes first; a draw above the total gives -1.
  struct Case {
    const std::vector<WeatherSetting>* list;
    float drawn;
    int picked;
  } cases[] = {{&list, 0, 0},       {&list, 30, 0},        {&list, 30.001f, 2}, {&list, 100, 2},
               {&zeroFirst, 0, 0},  {&zeroFirst, 1e-4f, 1}, {&oneZero, 0, 0},    {&oneZero, 0.5f, -1}};
  for (const Case& c : cases) EXPECT_EQ(rh::weather_pick(*c.list, c.drawn), c.picked) << "drawn " << c.drawn;
  EXPECT_EQ(rh::weather_pick({}, 0), -1);
}

TEST_F(WeatherTest, ThirtyZeroSeventyNeverPicksTheZeroAndOneZeroWeightIsAlwaysPicked) {
  controller->WeatherSettings = {setting(WeatherSwitcher::Rain, 30), setting(WeatherSwitcher::Snow, 0),
                                 setting(WeatherSwitcher::Sunny, 70)};
  int counts[3] = {0, 0, 0};
  // Rain should come up about 600 times in 2000. The allowed 0.05 is 100 either way, nearly five
  // standard deviations, so an unlucky run is very unlikely to fail.
  for (int i = 0; i < 2000; ++i) {
    controller->Init(nullptr);
    counts[controller->Current_weather]++;
  }
  EXPECT_EQ(counts[1], 0);
  EXPECT_NEAR(counts[0] / 2000.0, 0.3, 0.05);
  EXPECT_EQ(controller->AllChance, 100);

  controller->WeatherSettings = {setting(WeatherSwitcher::Snow, 0)};
  // An index outside the list, so the 0 expected below has to come from Init.
  controller->Current_weather = 5;
  controller->Init(nullptr);
  EXPECT_EQ(controller->winner, 0);
  EXPECT_EQ(controller->Current_weather, 0);
  EXPECT_EQ(manager->weatherSwitcher, WeatherSwitcher::Snow);
}

TEST_F(WeatherTest, AnEmptyListStartsNothingAndKeepsTheWeatherAndFriction) {
  controller->WeatherSettings = {setting(WeatherSwitcher::Snow, 100, {10, 10}, -0.1f)};
  controller->Init(train);
  ASSERT_EQ(manager->weatherSwitcher, WeatherSwitcher::Snow);
  // Capturing starts after the first draw, so a line found here would mean that something was set
  // after the list was emptied.
  eng::LogCapture log;
  controller->WeatherSettings.clear();
  controller->Init(nullptr);
  // Three times the old 10 s hold: had its timer survived Init, it would have run out by now.
  seconds(30);
  EXPECT_EQ(manager->weatherSwitcher, WeatherSwitcher::Snow);
  EXPECT_FLOAT_EQ(train->wheels.FrictionWeather, -0.1f);
  EXPECT_FALSE(log.contains("Установлена погода"));
}

TEST_F(WeatherTest, TheHoldRunsInGameTimeAndPausingHoldsIt) {
  // Equal ends fix the hold at 10 s, which makes the moment of the next draw predictable.
  controller->WeatherSettings = {setting(WeatherSwitcher::Rain, 100, {10, 10})};
  eng::LogCapture log;
  controller->Init(train);
  EXPECT_EQ(log.count("Установлена погода Rain на 10 c"), 1);
  seconds(5);
  world->time().time_scale = 0;
  seconds(100);
  EXPECT_EQ(log.count("Установлена погода"), 1);
  world->time().time_scale = 1;
  // Game time reaches 5 + 4.9 = 9.9 s, just short of the hold, and the next 0.2 s crosses it. The
  // 100 s spent at scale 0 add nothing.
  seconds(4.9f);
  EXPECT_EQ(log.count("Установлена погода"), 1);
  seconds(0.2f);
  EXPECT_EQ(log.count("Установлена погода"), 2);  // the same setting drawn again
}

TEST_F(WeatherTest, DurationsFallInTheRangeAndARegionChangeRestartsAtOnce) {
  controller->WeatherSettings = {setting(WeatherSwitcher::Rain, 100, {10, 60})};
  // Each Init draws a new duration, so no time has to pass; both ends of the range are allowed.
  for (int i = 0; i < 200; ++i) {
    controller->Init(nullptr);
    ASSERT_GE(controller->WTimer, 10);
    ASSERT_LE(controller->WTimer, 60);
  }
  controller->WeatherSettings = {setting(WeatherSwitcher::Rain, 100, {20, 20})};
  controller->Init(train);
  // This leaves 5 s of the first hold. The 10 s below run past that but stay inside the new 30 s
  // hold, so a second log line could come only from the old timer.
  seconds(15);
  eng::LogCapture log;
  controller->WeatherSettings = {setting(WeatherSwitcher::DustStorm, 100, {30, 30})};
  controller->Init(nullptr);  // the region changed
  EXPECT_EQ(manager->weatherSwitcher, WeatherSwitcher::DustStorm);
  seconds(10);  // the old hold would have ended here: it was stopped
  EXPECT_EQ(log.count("Установлена погода"), 1);
  EXPECT_EQ(controller->Train.get(), train);  // kept from the first Init
}

TEST_F(WeatherTest, FrictionGoesToTheWheelsThroughTheSandWithoutSound) {
  int sandSounds = 0;
  // Counts the event a sanding would raise. The weather must change the friction without setting
  // it off.
  auto c = train->SandEvent.connect([&](float, bool) { ++sandSounds; });
  const float before = fakes[0].friction;
  controller->WeatherSettings = {setting(WeatherSwitcher::Rain, 100, {10, 60}, -0.15f)};
  controller->Init(train);
  EXPECT_FLOAT_EQ(train->wheels.FrictionWeather, -0.15f);
  EXPECT_NEAR(fakes[0].friction - before, -0.15f, 1e-5f);
  EXPECT_EQ(sandSounds, 0);

  // Without a locomotive only the visuals change.
  rh::Wather_controller* bare = world->create_object("Bare")->add_component<rh::Wather_controller>();
  // It shares the manager but is never given a train, so Snow shows while the wheels keep the
  // -0.15 from the first controller.
  bare->weatherManager = manager;
  bare->WeatherSettings = {setting(WeatherSwitcher::Snow, 100, {10, 60}, 0.3f)};
  eng::LogCapture log;
  bare->Init(nullptr);
  EXPECT_TRUE(log.contains("null Train???"));
  EXPECT_EQ(manager->weatherSwitcher, WeatherSwitcher::Snow);
  EXPECT_FLOAT_EQ(train->wheels.FrictionWeather, -0.15f);
}

TEST_F(WeatherTest, TheSwitcherStartsTheKindStopsTheRestAndPlaysItsSound) {
  manager->setWeather(WeatherSwitcher::Rain);
  EXPECT_EQ(effects[0]->starts, 1);
  // A switch calls SmoothStop on the other effects even though none of them was started.
  for (size_t i = 1; i < effects.size(); ++i) EXPECT_EQ(effects[i]->stops, 1);
  EXPECT_EQ(manager->playing(), effects[0]);
  ASSERT_TRUE(manager->source);
  EXPECT_EQ(manager->source->game_object().name(), "WeaterSound");

  manager->setWeather(WeatherSwitcher::Sunny);  // soundless: silence
  EXPECT_EQ(manager->playing(), nullptr);

  eng::LogCapture log;  // a missing clip stays silent, logged once
  // Both switches to this name happen inside the capture, so a count of 1 shows that the second
  // attempt adds no line.
  effects[2]->Sound = "no_such_weather_clip_here";
  manager->setWeather(WeatherSwitcher::DustStorm);
  manager->setWeather(WeatherSwitcher::DustStorm);
  EXPECT_EQ(manager->playing(), nullptr);
  EXPECT_EQ(log.count("no_such_weather_clip_here"), 1);

  // 7 matches none of the four effects, so the sound falls back to effects[0].
  manager->setWeather(WeatherSwitcher(7));  // no effect of that kind: the first one's sound
  EXPECT_EQ(manager->playing(), effects[0]);
}

TEST_F(WeatherTest, AManagerWithoutEffectsLogsAtStartAndAtEverySwitch) {
  eng::LogCapture log;
  // No child effects are added, which is the condition both messages report. The requested kind is
  // still recorded.
  auto* lonely = world->create_object("Lonely")->add_component<rh::WeatherManager>();
  world->step(1.0 / 60);
  lonely->setWeather(WeatherSwitcher::Rain);
  EXPECT_TRUE(log.contains("Отсутствуют объекты с погодой в Lonely"));
  EXPECT_TRUE(log.contains("Отсутствуют ссылки на объекты с погодой в объекте Lonely"));
  EXPECT_EQ(lonely->weatherSwitcher, WeatherSwitcher::Rain);
}

TEST_F(WeatherTest, FollowsTheCameraEachStepPublishesThePowerAndTheTriggerSwitchesVisualsOnly) {
  eng::GameObject* cam = world->create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<eng::Camera>();
  cam->set_position({40, 5, -10});
  // The camera was created after the manager had gathered its references in SetUp, so they have to
  // be gathered again for it to be followed.
  manager->CollectReferences();
  manager->cameraOffset = {12, 3};
  manager->weatherPower = 0.4f;
  manager->game_object().set_position({0, 0, 2});
  world->step(1.0 / 60);
  world->step(1.0 / 60);
  // x is 40 + 12 and y is 5 + 3. z remains the manager's own 2 instead of taking the camera's -10.
  EXPECT_EQ(manager->game_object().position(), eng::Vec3(52, 8, 2));
  EXPECT_FLOAT_EQ(rh::Weather::_weatherP, 0.4f);

  controller->WeatherSettings = {setting(WeatherSwitcher::Rain, 100, {30, 30}, -0.2f)};
  controller->Init(train);
  auto* trigger = world->create_object("Trigger")->add_component<rh::WeatherSetTrigger>();
  trigger->Weather = WeatherSwitcher::Snow;
  // Called directly in place of a collision. It changes the manager's kind and leaves the
  // controller's friction and current index as they were.
  trigger->entered();
  EXPECT_EQ(manager->weatherSwitcher, WeatherSwitcher::Snow);
  EXPECT_FLOAT_EQ(train->wheels.FrictionWeather, -0.2f);
  EXPECT_EQ(controller->Current_weather, 0);

  // setRain acts as a toggle on the manager's whole object: the first call switches it off and the
  // second on again.
  controller->setRain();
  EXPECT_FALSE(manager->game_object().active_self());
  controller->setRain();
  EXPECT_TRUE(manager->game_object().active_self());
}

// A restart point's region section written by hand: the checker never saw these values.
TEST_F(WeatherTest, BadValuesFromARestartPointAreMendedAndLogged) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  // A bad field is replaced on its own and the others are kept. A negative or NaN weight becomes
  // 0; a friction that is infinite, NaN or 7 becomes 0; a time range that is zero, negative,
  // reversed or NaN becomes 10..60. The last row is valid and must come through unchanged.
  struct Case {
    WeatherSetting in;
    float percent, friction;
    eng::Vec2 time;
  } cases[] = {
      {setting(WeatherSwitcher::Rain, -50), 0, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, nan), 0, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {10, 60}, inf), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {10, 60}, nan), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {10, 60}, 7), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {0, 0}), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {-5, 10}), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {60, 10}), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {nan, 10}), 40, 0, {10, 60}},
      {setting(WeatherSwitcher::Rain, 40, {15, 20}, -0.3f), 40, -0.3f, {15, 20}},
  };
  for (const Case& c : cases) {
    eng::LogCapture log;
    // The second setting keeps the total weight above zero when the first is mended to 0. Its hold
    // is 10..60 too, so the check on WTimer stands whichever of them is drawn.
    controller->WeatherSettings = {c.in, setting(WeatherSwitcher::Sunny, 10)};
    controller->Init(train);
    const WeatherSetting& w = controller->WeatherSettings[0];
    EXPECT_EQ(w.percent, c.percent);
    EXPECT_EQ(w.Friction, c.friction);
    EXPECT_EQ(w.MinMaxTimeActive, c.time);
    EXPECT_TRUE(std::isfinite(train->wheels.FrictionWeather));
    EXPECT_GE(controller->WTimer, 10);
    // -0.3 belongs to the one valid row, so this comparison tells the mended rows from the
    // untouched one.
    EXPECT_EQ(log.count("не годится") > 0, c.friction != -0.3f);
    controller->Init(train);  // mended once: no second line
    EXPECT_EQ(log.count("не годится"), c.friction != -0.3f ? 1 : 0);
  }

  // The same through the saved text: weight -50 and friction 1e39.
  rh::Gen_set_region_container section;
  // 1e39 is beyond the largest float, about 3.4e38. Reading the text is still expected to succeed,
  // since the mending belongs to the controller's Init and not to the loader.
  const std::string text =
      R"({"WeatherSettings":[{"type":0,"percent":-50,"MinMaxTimeActive":{"x":0,"y":0},"Friction":1e39},)"
      R"({"type":3,"percent":20,"MinMaxTimeActive":{"x":10,"y":60},"Friction":0}]})";
  ASSERT_TRUE(eng::saved::from_text(text, section));
  {
    controller->WeatherSettings = section.WeatherSettings;
    eng::LogCapture log;
    controller->Init(train);
    EXPECT_EQ(controller->Current_weather, 1);  // the mended weight 0 is passed over
    EXPECT_EQ(train->wheels.FrictionWeather, 0);
    // Weight, time range and friction are all bad in the first entry; the check asks for at least
    // two lines.
    EXPECT_GE(log.count("не годится"), 2);
  }
}

}  // namespace
