// The run's extras on the test line, built by the run scene's own builders (cab, train, boosters,
// tow, crew panel) with the pack's locomotives: booster counts, prices, buttons and timer; the
// tow's whole cycle; the crew's perk row, refill and window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/services/analytics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/Data_manager.h"
#include "game/SliderAdd.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Extras/CrewController.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Stantion/Stantion_gp_zone.h"
#include "game/gameplay/TowTrain.h"
#include "game/gameplay/Train/Busters.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Cab_keys.h"
#include "game/gameplay/UI/Cab_train.h"
#include "game/gameplay/UI/Lamp_indicator.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Crew/Crew_Window.h"
#include "game/scenes/Gameplay_cab.h"
#include "game/scenes/Gameplay_extras.h"
#include "game/scenes/Gameplay_sound.h"
#include "game/Sound/Train_sound_controller.h"

namespace {

const std::filesystem::path kData = std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data";
constexpr double kStep = 0.02;  // one physics step a frame

// Builds the run scene with the pack's locomotive and keeps raw pointers into it. The constructor
// installs the prefs, analytics, content pack and singletons that the game code reaches globally,
// and the destructor clears them, so only one stage may be alive at a time.
struct ExtrasStage {
  eng::Prefs store;
  rh::ContentPack pack;
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  std::unique_ptr<eng::Systems> systems;
  eng::AnalyticsRecorder events;
  rh::Data_manager* dm = nullptr;
  rh::TransferData* td = nullptr;
  rh::Train_manager* manager = nullptr;
  rh::Test_line* line = nullptr;
  rh::scenes::Cab cab;
  rh::Cab_keys* keys = nullptr;
  rh::Gameplay_settings settings;
  rh::Train_controller* train = nullptr;
  rh::Train_sound_controller* sound = nullptr;

  // levelCount becomes the stored level_start_count. The default of 5 is past the first runs, so
  // the booster button does not pulse; the test of that pulse passes 2.
  explicit ExtrasStage(int levelCount = 5) {
    eng::install_prefs(&store);
    eng::install_analytics(&events);
    store.set_int("tutorial_done", 1);
    store.set_int("level_start_count", levelCount);
    eng::paths::set_content_dir(kData);
    std::vector<std::string> problems;
    EXPECT_TRUE(rh::ContentPack::read(kData / "content", pack, problems));
    rh::ContentPack::install(&pack);
    std::vector<rh::ContentProblem> pr;
    EXPECT_TRUE(rh::read_gameplay_settings(kData / "scenes/gameplay.json", settings, pr));
    eng::SystemsOptions o;
    o.headless_video = true;
    o.width = 1280;
    o.height = 720;
    systems = std::make_unique<eng::Systems>(*world, o);
    // The pointers into the scene are filled by this callback, so none of them can be used until
    // the scene has loaded. The cab, manager and keys are created before build_run_extras, which
    // takes them as arguments.
    world->register_scene("run", [this](eng::Scene& s) {
      td = s.create_object("TransferData")->add_component<rh::TransferData>();
      dm = s.create_object("Data_manager")->add_component<rh::Data_manager>();
      line = s.create_object("Test_line")->add_component<rh::Test_line>();
      manager = s.create_object("Train_manager")->add_component<rh::Train_manager>();
      cab = rh::scenes::build_cab(s, settings);
      keys = s.create_object("Cab_keys")->add_component<rh::Cab_keys>();
      sound = rh::scenes::add_train_sound(s);
      rh::scenes::build_run_extras(s, cab, *manager, *keys, settings);
    });
    world->load_scene("run");
    world->step(kStep);
    rh::TransferData::Instance = td;
    rh::Data_manager::Instance = dm;
    // The track must exist before the manager puts a train on it, and Current_train is read only
    // after Init has set it.
    line->build(settings.test_line);
    manager->Init(dm);
    train = manager->Current_train.get();
    world->step(kStep);
  }
  ~ExtrasStage() {
    // A test that ended with a window open leaves the time scale at 0, so it is put back first.
    world->time().time_scale = 1;
    // Teardown runs from user to used: the systems refer to the world, and the world's components
    // go while the pack, prefs and analytics are still installed.
    systems.reset();
    world.reset();
    rh::TransferData::Instance = nullptr;
    rh::Data_manager::Instance = nullptr;
    rh::set_cab_locomotive(nullptr);
    rh::ContentPack::install(nullptr);
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
  }
  template <class T>
  T* find() {
    return world->find_object_of_type<T>();
  }
  // These accessors dereference without a check and search the world on each call, so they are
  // valid only while the component exists.
  rh::Busters& busters() { return *find<rh::Busters>(); }
  rh::TowTrain& tow() { return *find<rh::TowTrain>(); }
  rh::CrewController& crew() { return *find<rh::CrewController>(); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world->step(kStep);
  }
  // Steps until `done` (at most `limit` steps); the steps taken.
  template <class F>
  int steps_until(F done, int limit) {
    // The condition is tested before each step, so one that already holds takes 0 steps. Running
    // into the limit is not a failure here: the caller must check the condition or the returned
    // count.
    int n = 0;
    while (!done() && n < limit) {
      world->step(kStep);
      ++n;
    }
    return n;
  }
  rh::Player_data_sm& player() { return dm->Player; }
  std::string text(const eng::Handle<eng::Text>& t) { return t ? t->text : "<none>"; }
  // An empty handle counts as inactive, so EXPECT_FALSE on it also passes when the object is
  // missing.
  static bool active(const eng::Handle<eng::GameObject>& o) { return o && o->active_self(); }
  static bool can(const eng::Handle<eng::Button>& b) { return b && b->interactable(); }
};

// ---- Boosters ----

TEST(RunBoosters, CountsPricesAndButtons) {
  ExtrasStage s;
  ASSERT_NE(s.train, nullptr);
  rh::Busters& b = s.busters();
  EXPECT_EQ(s.train->BustersSrc.get(), &b) << "the assembly hands the boosters to the locomotive";
  // A first run: every count never set (-29) shows 2 and no buy control; other negatives are 0.
  s.player().SandBusterCount = s.player().WaterBusterCount = -29;
  // -29 is the mark for never set; -3 is an ordinary negative and reads as 0, which switches the
  // engine row from apply to pay.
  s.player().EngineBusterCount = -3;
  b.CheckBustersCount();
  EXPECT_EQ(s.text(b.SandCount), "x2");
  EXPECT_EQ(s.text(b.WaterCount), "x2");
  EXPECT_EQ(s.text(b.EngineCount), "x0");
  EXPECT_TRUE(s.active(b.ApplySand));
  EXPECT_FALSE(s.active(b.PaySand));
  EXPECT_FALSE(s.active(b.ApplyEngine));
  EXPECT_TRUE(s.active(b.PayEngine));

  // kCost 1.5 × costBuster 10 = 15 a booster; with 14 gold the purchase is refused while the
  // booster window's buy control (tested against 10) stays enabled.
  s.dm->GetTrain(s.train->id_data)->costBuster = 10;
  // Entry -1 gets the same cost, so the price comes to 15 whichever of the two entries it is taken
  // from.
  s.dm->GetTrain(-1)->costBuster = 10;
  b.Busters_list[2].kCost = 1.5f;
  // 14 lies between the two thresholds, 10 and 15, so the window's control and the purchase must
  // disagree.
  s.player().safeGold = 14.0f;
  b.CheckBustersCount();
  EXPECT_TRUE(s.can(b.PayEngineBtn));
  b.OpenWindow();
  b.OpenPayBuster(2);
  EXPECT_TRUE(s.active(b.payBusterWindow));
  EXPECT_FALSE(s.active(b.BusterWindow));
  EXPECT_TRUE(s.active(b.PayObjEngine));
  EXPECT_FALSE(s.active(b.PayObjSand));
  EXPECT_EQ(s.text(b.payCost), "15");
  EXPECT_EQ(s.text(b.payCountT), "x1");
  EXPECT_FALSE(s.can(b.PayBusterBtn));
  // Called directly although the button is disabled, which shows that PayBuster checks the gold
  // itself.
  b.PayBuster();
  EXPECT_EQ(s.player().EngineBusterCount, 0) << "not enough gold: nothing bought";
  EXPECT_EQ(float(s.player().safeGold), 14.0f);

  // The count to buy: never below 1, no upper bound; the price follows.
  s.player().safeGold = 100.0f;
  b.payCountPlus(1);
  EXPECT_EQ(s.text(b.payCountT), "x2");
  EXPECT_EQ(s.text(b.payCost), "30");
  EXPECT_TRUE(s.can(b.PayBusterBtn));
  // 2 - 5 would be -3, so the count stops at 1.
  b.payCountPlus(-5);
  EXPECT_EQ(b.payCount, 1);
  b.payCountPlus(2);
  // From 1, plus 2 gives 3 boosters at 15 each: 45 gold leaves 55 of the 100.
  b.PayBuster();
  EXPECT_EQ(s.player().EngineBusterCount, 3);
  EXPECT_EQ(float(s.player().safeGold), 55.0f);
  EXPECT_TRUE(s.active(b.BusterWindow)) << "a purchase returns to the booster window";
  EXPECT_FALSE(s.active(b.payBusterWindow));
  EXPECT_TRUE(s.active(b.ApplyEngine));
  EXPECT_EQ(s.world->time().time_scale, 0.0f) << "the window stops the game";
  b.CloseWindow();
  EXPECT_EQ(s.world->time().time_scale, 1.0f);
}

TEST(RunBoosters, TenSecondsAreFiveHundredStepsFrozenWhileStopped) {
  ExtrasStage s;
  rh::Busters& b = s.busters();
  // The booster reaches its sound ranges through the two functions set below and scales these
  // variables in place, so both must outlive the running booster.
  eng::Vec2 pitch{0.8f, 1.7f}, volume{0.1f, 0.9f};
  b.soundPitchPower = [&] { return &pitch; };
  b.soundVolumePower = [&] { return &volume; };
  s.player().EngineBusterCount = 2;
  b.CheckBustersCount();
  b.OpenWindow();
  b.ActivateBust(2);
  EXPECT_TRUE(b.BustActive);
  EXPECT_EQ(s.world->time().time_scale, 1.0f) << "applying closes the window";
  EXPECT_EQ(s.player().EngineBusterCount, 1);
  EXPECT_FALSE(s.can(b.BusterButton));
  EXPECT_NE(s.train->runningBuster(), nullptr);
  EXPECT_FLOAT_EQ(pitch.y, 1.7f * b.kPitch);
  EXPECT_FLOAT_EQ(volume.y, 0.9f * b.kVolume);
  auto* bar = b.Busters_list[2].TimerSlider.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->game_object().active_self());

  // A second activation while it runs (the engine-life step may have enabled the button) is
  // ignored: one timer, the sound scaled once.
  b.ActivateBust(2);
  b.ActivateBust(0);
  EXPECT_EQ(b.CurrentBusterId, 2);
  EXPECT_EQ(s.player().EngineBusterCount, 1);
  EXPECT_FLOAT_EQ(pitch.y, 1.7f * b.kPitch);

  // 100 steps are 2 s, so 8 of the 10 s remain and the bar, showing the share left, reads 0.8.
  s.steps(100);
  const float left = b.timeLeft();
  EXPECT_NEAR(left, 8.0f, 0.05f);
  EXPECT_NEAR(bar->value(), 0.8f, 0.01f);
  // Another window stops the game: the timer stands still.
  s.tow().OpenWindow();
  EXPECT_EQ(s.world->time().time_scale, 0.0f);
  // A second of frames passes with the time scale at 0; the booster must lose none of it.
  for (int i = 0; i < 60; ++i) s.world->step(1.0 / 60);
  EXPECT_FLOAT_EQ(b.timeLeft(), left);
  s.tow().CloseWindow();
  const int more = s.steps_until([&] { return !b.BustActive; }, 1000);
  EXPECT_NEAR(100 + more, 500, 2) << "10 s of game time in 0.02 s physics steps";
  EXPECT_EQ(b.CurrentBusterId, -1);
  EXPECT_EQ(s.train->runningBuster(), nullptr);
  EXPECT_TRUE(s.can(b.BusterButton));
  EXPECT_FALSE(bar->game_object().active_self());
  EXPECT_EQ(pitch, (eng::Vec2{0.8f, 1.7f})) << "the sound's ranges exactly as they were";
  EXPECT_EQ(volume, (eng::Vec2{0.1f, 0.9f}));
}

TEST(RunBoosters, TheEngineBoosterScalesTheTrainSoundAndPutsItBack) {
  ExtrasStage s;
  ASSERT_NE(s.sound, nullptr);
  rh::Busters& b = s.busters();
  // No functions are replaced here, so this checks the connection to the sound made by the scene's
  // builders. The values are set before activation because the booster scales whatever it finds
  // then.
  s.sound->pitchPower = {0.7f, 1.3f};
  s.sound->volumePower = {0.2f, 0.7f};
  s.player().EngineBusterCount = 1;
  b.CheckBustersCount();
  b.ActivateBust(2);
  EXPECT_FLOAT_EQ(s.sound->pitchPower.y, 1.3f * b.kPitch);
  EXPECT_FLOAT_EQ(s.sound->volumePower.x, 0.2f * b.kVolume);
  b.OffBuster();
  EXPECT_EQ(s.sound->pitchPower, (eng::Vec2{0.7f, 1.3f}));
  EXPECT_EQ(s.sound->volumePower, (eng::Vec2{0.2f, 0.7f}));
}

TEST(RunBoosters, TheButtonPulsesInTheFirstRunsUntilTheWindowOpens) {
  {
    // The block ends this stage before the next is made, since both install the same globals and
    // the first destructor would clear those of the second.
    ExtrasStage s(2);
    rh::Busters& b = s.busters();
    EXPECT_FALSE(b.isAnimStop);
    ASSERT_TRUE(b.animButton);
    EXPECT_TRUE(b.animButton->playing());
    b.disableButton();
    EXPECT_TRUE(b.animButton->paused()) << "the tow pauses the pulse";
    b.enableButton();
    EXPECT_TRUE(b.animButton->playing());
    b.OpenWindow();
    EXPECT_TRUE(b.isAnimStop) << "stopped for the rest of the run";
    EXPECT_FALSE(b.animButton);
    b.CloseWindow();
  }
  // A count of 2 still pulses and 3 does not, so the two stages sit on both sides of the limit.
  ExtrasStage later(3);
  EXPECT_TRUE(later.busters().isAnimStop);
}

TEST(RunBoosters, TheButtonFollowsTheEngineLife) {
  ExtrasStage s;
  rh::Busters& b = s.busters();
  // The step reacts to a change of the engine's life, not to its value. After enableButton the
  // engine is still dead and the button stays on; only living at 50 and dropping to 0 again
  // switches it off.
  s.train->engine.heals = 0;
  s.steps(2);
  EXPECT_FALSE(s.can(b.BusterButton));
  b.disableButton();
  b.enableButton();  // a tow ended: on again although the engine is dead
  s.steps(2);
  EXPECT_TRUE(s.can(b.BusterButton)) << "the step switches it off only after the engine lived again";
  s.train->engine.heals = 50;
  s.steps(2);
  s.train->engine.heals = 0;
  s.steps(2);
  EXPECT_FALSE(s.can(b.BusterButton));
}

// ---- Tow ----

TEST(RunTow, TheWholeCycleCoupledPullingAndUncoupled) {
  ExtrasStage s;
  ASSERT_NE(s.train, nullptr);
  rh::TowTrain& t = s.tow();
  rh::Busters& b = s.busters();
  s.dm->GetTrain(s.train->id_data)->costTow = 30;
  s.player().safeGold = 100.0f;
  s.player().EngineBusterCount = 1;
  b.CheckBustersCount();
  b.ActivateBust(2);
  t.OpenWindow();
  EXPECT_TRUE(ExtrasStage::active(t.Window_panel));
  EXPECT_EQ(s.world->time().time_scale, 0.0f);
  EXPECT_TRUE(ExtrasStage::active(t.NormalAccept));
  EXPECT_FALSE(ExtrasStage::active(t.TutorialAccept));
  EXPECT_EQ(s.text(t.CostTowText), "30");
  EXPECT_TRUE(ExtrasStage::can(t.GoldButton));
  t.CallTowTrainGold();
  EXPECT_EQ(float(s.player().safeGold), 70.0f);
  EXPECT_EQ(s.world->time().time_scale, 1.0f);
  EXPECT_TRUE(t.isConnecting);
  EXPECT_FALSE(b.BustActive) << "the call ends a running booster";
  EXPECT_FALSE(ExtrasStage::can(b.BusterButton));
  ASSERT_EQ(s.events.events.size() > 0, true);
  const auto& e = s.events.events.back();
  EXPECT_EQ(e.name, "Call_tow");
  EXPECT_EQ(e.params.size(), 6u);

  // While connecting the tow button does nothing.
  t.OpenWindow();
  EXPECT_FALSE(ExtrasStage::active(t.Window_panel));
  // The train stops, the tow appears ahead, drives back and couples.
  s.steps_until([&] { return t.isTowing; }, 1500);
  // The wait may have ended at its limit of 1500 steps, or 30 s, so the state is asserted before
  // the tow's pointers are used.
  ASSERT_TRUE(t.isTowing);
  rh::Train_controller* tow = t.TowTrainController.get();
  ASSERT_NE(tow, nullptr);
  EXPECT_TRUE(tow->isTow);
  EXPECT_EQ(rh::Train_controller::Instance, s.train) << "the tow is never the player's locomotive";
  EXPECT_GT(tow->Train_rb->position().x, s.train->Train_rb->position().x + 20);
  EXPECT_EQ(s.manager->TowTrain.get(), tow);
  s.steps_until([&] { return !t.isConnecting; }, 2500);
  ASSERT_FALSE(t.isConnecting);
  auto* spring = t.spring.get();
  ASSERT_NE(spring, nullptr);
  // The joint sits on the train's body and points to the tow, so the train is the one that holds
  // it.
  EXPECT_EQ(spring->connected_body(), tow->Train_rb.get());
  EXPECT_EQ(spring->attached_rigidbody(), s.train->Train_rb.get());
  EXPECT_FLOAT_EQ(spring->frequency(), 25);
  EXPECT_EQ(s.train->Train_rb->body_type(), eng::RigidbodyType2D::Dynamic);
  EXPECT_FALSE(tow->autoPilot) << "the player drives the tow";
  EXPECT_EQ(s.sound->Train.get(), tow) << "the train sound follows the tow";
  EXPECT_TRUE(s.train->autoPilot);

  // Perks are blocked only while towing.
  rh::Crew_perks_data_sm::PerkItem* perk = s.dm->Perks.getPerk(rh::Perk_Type::Afterburner);
  ASSERT_NE(perk, nullptr);
  // A certain chance and no required level leave towing as the only reason for Active to refuse.
  perk->Percent = 100;
  perk->openLevel = 0;
  EXPECT_TRUE(rh::TowTrain::towingNow());
  EXPECT_FALSE(perk->Active(false));

  // Pulling: the cab drives the tow and the train follows on the spring.
  const float x0 = s.train->Train_rb->position().x;
  // The force goes through the cab's own control, which now has to act on the tow; 250 steps give
  // it 5 s to move the train by 2 units.
  s.cab.ui->ChangeForce(1);
  s.steps(250);
  EXPECT_GT(s.train->Train_rb->position().x, x0 + 2) << "the tow pulls the train";
  s.cab.ui->ChangeForce(0);

  // The tow button again uncouples: the tow drives off, the train stops and is handed back.
  t.OpenWindow();
  EXPECT_FALSE(ExtrasStage::active(t.Window_panel)) << "no window while towing";
  // Uncoupling comes in two stages: first the spring goes and the manager forgets the tow, then,
  // once the train has stopped, isTowing falls and control returns.
  s.steps_until([&] { return !t.spring; }, 1500);
  EXPECT_FALSE(t.spring);
  EXPECT_EQ(s.manager->TowTrain.get(), nullptr);
  s.steps_until([&] { return !t.isTowing; }, 2500);
  EXPECT_FALSE(t.isTowing);
  EXPECT_EQ(s.sound->Train.get(), s.train) << "and comes back to the train";
  EXPECT_FALSE(s.train->autoPilot);
  EXPECT_TRUE(ExtrasStage::can(b.BusterButton));
  EXPECT_TRUE(perk->Active(false)) << "perks fire again after the stop";
  // The tow object outlives the towing while it drives away, so its removal is awaited separately
  // for up to 12 s.
  s.steps_until([&] { return !t.TowTrainController; }, 600);
  EXPECT_FALSE(t.TowTrainController) << "the departed tow is destroyed";
}

TEST(RunTow, AStationBlocksTheButtonAndUncouplesTheTow) {
  ExtrasStage s;
  rh::TowTrain& t = s.tow();
  // CallTowNow is reached here without the window or a payment, so the test sets the locomotive
  // itself.
  t.Train = s.train;
  t.CallTowNow();
  // The wait also ends when the connection is given up, and the assertion on the spring then tells
  // the two apart.
  s.steps_until([&] { return t.spring || !t.isConnecting; }, 4000);
  ASSERT_TRUE(t.spring);
  // A zone reaches the tow through the hooks that tow() returns, so the test can play a station
  // without building one.
  rh::Stantion_gp_zone::tow().ButtonDeactive();  // the tow entered a station zone
  EXPECT_TRUE(t.ButtonDeactive);
  t.OpenWindow();
  EXPECT_TRUE(t.spring) << "blocked: the button does not uncouple";
  rh::Stantion_gp_zone::tow().DisconectAndAway(false);  // 50 units further
  // Uncoupling by a station is immediate: no step runs between the call and this check.
  EXPECT_FALSE(t.spring);
  s.steps_until([&] { return !t.isTowing; }, 3000);
  EXPECT_FALSE(t.isTowing);
  EXPECT_FALSE(t.ButtonDeactive) << "free again once the train stands";
  // The departing tow may pass another zone: the button stays free.
  rh::Stantion_gp_zone::tow().ButtonDeactive();
  EXPECT_FALSE(t.ButtonDeactive);
}

TEST(RunTow, RefusedBeforePayingWithoutAPlaceAndWhileBlocked) {
  ExtrasStage s;
  rh::TowTrain& t = s.tow();
  s.player().safeGold = 500.0f;
  // Replacing flatAhead removes every place to appear; an empty optional and, further down, a zero
  // vector must both be taken as none.
  t.flatAhead = [](float) -> std::optional<eng::Vec2> { return std::nullopt; };
  // The capture spans all the refusals, but each is checked by its own text, so an earlier message
  // cannot satisfy a later check.
  eng::LogCapture log;
  t.OpenWindow();
  t.CallTowTrainGold();
  EXPECT_EQ(float(s.player().safeGold), 500.0f) << "no place to appear: nothing paid";
  EXPECT_FALSE(t.isConnecting);
  EXPECT_TRUE(log.contains("Эвакуатор не вызван: впереди нет ровного пути"));
  t.flatAhead = [](float) -> std::optional<eng::Vec2> { return eng::Vec2{0, 0}; };  // the old "none"
  t.CallTowTrainGold();
  EXPECT_EQ(float(s.player().safeGold), 500.0f);
  // Blocked by a station: the button does nothing.
  t.flatAhead = nullptr;
  t.BlockButtonCall(true);
  t.OpenWindow();
  EXPECT_FALSE(ExtrasStage::active(t.Window_panel));
  t.BlockButtonCall(false);
  // On autopilot: refused, nothing paid.
  s.train->autoPilot = true;
  t.CallTowTrainGold();
  EXPECT_TRUE(log.contains("Эвакуатор не вызван, поезд на автопилоте"));
  EXPECT_EQ(float(s.player().safeGold), 500.0f);
  s.train->autoPilot = false;
  // Not enough gold.
  s.player().safeGold = 1.0f;
  t.CallTowTrainGold();
  EXPECT_TRUE(log.contains("Недостаточно денег"));
  EXPECT_FALSE(t.isConnecting);
}

// The booster and tow windows stop the game; their own keys and Escape still reach them.
TEST(RunKeys, BAndTOpenAndCloseTheirWindowsAndEscapeClosesAnOpenOne) {
  ExtrasStage s;
  // The key is down for one step and up for one, so the next press of the same key counts as new.
  // Steps go on while a window holds the time scale at 0, which is why the closing press is heard.
  auto press = [&](SDL_Scancode k) {
    eng::input().inject_key(k, true);
    s.steps(1);
    eng::input().inject_key(k, false);
    s.steps(1);
  };
  rh::Busters& b = s.busters();
  rh::TowTrain& t = s.tow();
  auto boosters_open = [&] { return s.active(b.BusterWindow) || s.active(b.payBusterWindow); };
  ASSERT_TRUE(s.can(b.BusterButton));
  press(SDL_SCANCODE_B);
  ASSERT_TRUE(boosters_open());
  EXPECT_EQ(s.world->time().time_scale, 0.0f);
  press(SDL_SCANCODE_B);
  EXPECT_FALSE(boosters_open());
  EXPECT_EQ(s.world->time().time_scale, 1.0f);
  press(SDL_SCANCODE_T);
  ASSERT_TRUE(s.active(t.Window_panel));
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(s.active(t.Window_panel));
  press(SDL_SCANCODE_B);
  press(SDL_SCANCODE_ESCAPE);
  EXPECT_FALSE(boosters_open());
  EXPECT_EQ(s.world->time().time_scale, 1.0f);
}

TEST(RunTow, TheTutorialOffersTheFreeCall) {
  ExtrasStage s;
  s.dm->setTutorialState(true);
  rh::TowTrain& t = s.tow();
  t.OpenWindow();
  EXPECT_TRUE(ExtrasStage::active(t.TutorialAccept));
  EXPECT_FALSE(ExtrasStage::active(t.NormalAccept));
  t.CloseWindow();
}

TEST(RunTow, ThePromptPulsesAtMostTwiceARunWhileTheEngineIsDead) {
  ExtrasStage s;
  rh::Tow_notify* n = s.find<rh::Tow_notify>();
  ASSERT_NE(n, nullptr);
  s.steps(150);
  EXPECT_EQ(n->allCountInt, 0) << "the engine lives: no pulse";
  s.train->engine.heals = 0;
  s.steps(20);
  EXPECT_EQ(n->allCountInt, 1);
  EXPECT_TRUE(n->anim);
  // The pulse: a delay of 1 to 3 s, then two punches of 1 s.
  const int took = s.steps_until([&] { return !n->anim; }, 400);
  // With its delay the pulse takes 3 to 5 s, or 150 to 250 steps; the bounds add 10 steps on
  // either side.
  EXPECT_GE(took, 140);
  EXPECT_LE(took, 260);
  // 30 s leave time for more pulses than allowed, yet the count must stay at 2.
  s.steps(1500);
  EXPECT_EQ(n->allCountInt, 2) << "AllCount pulses a run, never more";
  const eng::Vec3 scale = n->game_object().local_scale();
  EXPECT_NEAR(scale.x, n->origScale.x, 1e-3f);
}

TEST(RunTow, CallReportWithEmptyTankVolumesReportsZero) {
  ExtrasStage s;
  rh::TowTrain& t = s.tow();
  // A share of an empty volume would be 0 / 0, which is not a number and would fail the
  // comparisons below; the report has to give 0.
  s.train->water.volume = 0;
  s.train->sand.volume = 0;
  s.train->fuel.volume = 0;
  s.train->engine.heals = 130;
  t.Train = s.train;
  t.CallTowNow();
  ASSERT_FALSE(s.events.events.empty());
  const auto& p = s.events.events.back().params;
  EXPECT_EQ(s.events.events.back().name, "Call_tow");
  EXPECT_EQ(p.at("water").get<double>(), 0);
  EXPECT_EQ(p.at("sand").get<double>(), 0);
  EXPECT_EQ(p.at("fuel").get<double>(), 0);
  EXPECT_EQ(p.at("engine").get<double>(), 100) << "clamped to 0..100";
}

TEST(RunTow, ALampInitialisedAgainSignalsAgain) {
  ExtrasStage s;
  rh::Lamp_indicator* lamp = s.cab.ui->Engine_heals_Indicator.get();
  ASSERT_NE(lamp, nullptr);
  lamp->pause = true;  // left set by a signal cut short (a tow re-initialises the cab)
  // Init has to clear pause, or a lamp cut off in the middle of a signal would stay silent for the
  // new locomotive.
  lamp->Init(100, rh::cab_locomotive(), 100);
  EXPECT_FALSE(lamp->pause);
}

// ---- Crew ----

TEST(RunCrew, LastingIconsShareTheRowAndMomentaryOnesLeave) {
  ExtrasStage s;
  rh::CrewController& c = s.crew();
  rh::LayoutHorizontalGroupAnimate* row = c.Group.get();
  ASSERT_NE(row, nullptr);
  eng::LogCapture log;
  rh::Crew_perks_data_sm::PerkItem& a = *s.dm->Perks.getPerk(rh::Perk_Type::Afterburner);
  rh::Crew_perks_data_sm::PerkItem& o = *s.dm->Perks.getPerk(rh::Perk_Type::Overspeed);
  // Raising the event directly skips the perk's own chance and level, so the icons appear at known
  // moments.
  s.dm->Perks.onPerkActive.raise(a);
  s.steps(30);
  s.dm->Perks.onPerkActive.raise(o);
  s.steps(30);
  EXPECT_TRUE(log.contains("perks: Активация перка " + a.PerkName));
  ASSERT_EQ(row->rects.size(), 2u);
  ASSERT_EQ(c.CurrentPerkItems.size(), 2u);
  const float first = row->rects[0]->local_position().x, second = row->rects[1]->local_position().x;
  EXPECT_GT(first, 0) << "the oldest at the right";
  EXPECT_LT(second, 0);
  // The row is centred: two icons lie at equal distances on both sides of 0, and a single one at
  // 0.
  EXPECT_NEAR(first, -second, 0.01f);
  s.dm->Perks.onPerkDeactive.raise(a);
  s.steps(40);
  ASSERT_EQ(row->rects.size(), 1u);
  EXPECT_EQ(c.CurrentPerkItems.size(), 1u);
  EXPECT_NEAR(row->rects[0]->local_position().x, 0, 0.01f) << "the other slides to the centre";
  // A momentary perk's icon joins and leaves 1 s after it reached the row.
  rh::Crew_perks_data_sm::PerkItem& f = *s.dm->Perks.getPerk(rh::Perk_Type::ReplaceFilter);
  s.dm->Perks.onPerkActive.raise(f);
  s.steps(20);
  EXPECT_EQ(row->rects.size(), 2u);
  EXPECT_EQ(c.CurrentPerkItems.size(), 1u) << "momentary icons are not kept";
  // 20 + 75 steps are 1.9 s, enough for the icon to arrive, stay its second and leave.
  s.steps(75);
  EXPECT_EQ(row->rects.size(), 1u);
}

TEST(RunCrew, AButtonPerkOffersItsPanelAndTheButtonAppliesIt) {
  ExtrasStage s;
  rh::CrewController& c = s.crew();
  // Returns null for a type without a panel, which the assertion below turns into a failure before
  // either pointer is used.
  auto panel = [&](rh::Perk_Type type) -> rh::PerkNotificationItem* {
    for (auto& p : c.PerksPanels)
      if (p && p->type == type) return p.get();
    return nullptr;
  };
  rh::PerkNotificationItem* refill = panel(rh::Perk_Type::WaterSandFulling);
  rh::PerkNotificationItem* repair = panel(rh::Perk_Type::RepairTrain);
  ASSERT_TRUE(refill && repair);
  s.dm->Perks.onPerkActive.raise(*s.dm->Perks.getPerk(rh::Perk_Type::RepairTrain));
  s.steps(25);
  // A local x of 0 is the shown place and 600 the hidden one; 25 steps give the slide half a
  // second.
  EXPECT_NEAR(repair->Panel->local_position().x, 0, 0.5f);
  s.dm->Perks.onPerkActive.raise(*s.dm->Perks.getPerk(rh::Perk_Type::WaterSandFulling));
  s.steps(25);
  EXPECT_NEAR(repair->Panel->local_position().x, 600, 0.5f) << "pushed out by the other";
  EXPECT_FALSE(repair->Panel->active_self()) << "out of view, out of reach";
  EXPECT_NEAR(refill->Panel->local_position().x, 0, 0.5f);
  s.train->water.currentWater = s.train->water.volume / 2;
  // With sand full and water at half, the refill can go only to the water, so the click shows as a
  // rise there.
  s.train->sand.currentSand = s.train->sand.volume;
  const float w0 = s.train->water.currentWater;
  refill->Click();
  EXPECT_GT(s.train->water.currentWater, w0);
  s.steps(25);
  EXPECT_NEAR(refill->Panel->local_position().x, 600, 0.5f);
  // Unused, a panel leaves after TimeOutPerks.
  s.dm->Perks.onPerkActive.raise(*s.dm->Perks.getPerk(rh::Perk_Type::RepairTrain));
  // TimeOutPerks is in seconds; dividing by the step length turns it into steps, and 25 more let
  // the panel slide out.
  s.steps(int(c.TimeOutPerks / kStep) + 25);
  EXPECT_NEAR(repair->Panel->local_position().x, 600, 0.5f);
}

TEST(RunCrew, WaterAndSandRefillSharesTheFreeSpace) {
  struct Case {
    const char* what;
    // v is shared by free space: with 50 free in water and none in sand, all 20 go to the water;
    // with 100 free in each, 10 go to both. At 95 and full sand, 50 would give 145 and is cut to
    // 100.
    float water, sand, v, water_after, sand_after;
  } cases[] = {
      {"half water, full sand", 50, 100, 20, 70, 100},
      {"both empty: half each", 0, 0, 20, 10, 10},
      {"both full: nothing changes", 100, 100, 20, 100, 100},
      {"clamped to the volume", 95, 100, 50, 100, 100},
  };
  ExtrasStage s;
  for (const Case& c : cases) {
    s.train->water.volume = 100;
    s.train->sand.volume = 100;
    s.train->water.currentWater = c.water;
    s.train->sand.currentSand = c.sand;
    rh::CrewController::refillWaterSand(*s.train, c.v);
    EXPECT_FLOAT_EQ(s.train->water.currentWater, c.water_after) << c.what;
    EXPECT_FLOAT_EQ(s.train->sand.currentSand, c.sand_after) << c.what;
    // With both full the free space is 0, and a share of it would be 0 / 0; the amounts must stay
    // numbers.
    EXPECT_FALSE(std::isnan(s.train->water.currentWater)) << c.what;
  }
}

TEST(RunCrew, TheWindowShowsTheMemberAndStopsTheGame) {
  ExtrasStage s;
  rh::CrewController& c = s.crew();
  s.dm->Crew.getPersone(rh::Crew_type::Mechanic)->Progress = 57.25f;
  c.OpenWindow(1);
  EXPECT_TRUE(ExtrasStage::active(c.window));
  EXPECT_TRUE(ExtrasStage::active(c.MechanicPanel));
  EXPECT_FALSE(ExtrasStage::active(c.DriverPanel));
  const auto avatar = s.dm->Crew.getPersone(rh::Crew_type::Mechanic)->getAvatar();
  ASSERT_TRUE(avatar.has_value());
  EXPECT_EQ(c.Avatar->sprite, avatar->path);
  EXPECT_EQ(s.world->time().time_scale, 0.0f);
  // Rows of the window: the mechanic's perks shown, a locked one tinted.
  int shown = 0;
  for (auto& r : c.Perks)
    if (r && r->game_object().active_self()) ++shown;
  EXPECT_GT(shown, 0);
  c.CloseWindow();
  EXPECT_EQ(s.world->time().time_scale, 1.0f);
}

TEST(RunCrew, ListenersEndWithTheController) {
  ExtrasStage s;
  EXPECT_FALSE(s.dm->Perks.onPerkActive.empty());
  s.world->destroy(&s.crew().game_object());
  s.steps(1);
  EXPECT_TRUE(s.dm->Perks.onPerkActive.empty()) << "a controller of an ended run hears nothing more";
  EXPECT_TRUE(s.dm->Perks.onPerkDeactive.empty());
  // There is nothing to check after this: raising the event must simply not reach the destroyed
  // controller.
  s.dm->Perks.onPerkActive.raise(*s.dm->Perks.getPerk(rh::Perk_Type::Afterburner));
}

}  // namespace

namespace {

TEST(RunExtrasContent, TheDesignerRulesNameTheField) {
  rh::Gameplay_settings good;
  std::vector<rh::ContentProblem> pr;
  ASSERT_TRUE(rh::read_gameplay_settings(kData / "scenes/gameplay.json", good, pr));
  // The shipped settings pass the rules, so any problem found below comes from the field that was
  // spoiled.
  EXPECT_TRUE(rh::run_extras_problems(good.run_extras).empty());
  struct Case {
    const char* field;
    std::function<void(rh::Run_extras_settings&)> spoil;
  } cases[] = {
      {"busters", [](auto& x) { x.busters.pop_back(); }},
      {"busters[0].Time", [](auto& x) { x.busters[0].Time = 0; }},
      {"busters[1].valve", [](auto& x) { x.busters[1].valve = "steam"; }},
      {"busters[2].gauges", [](auto& x) { x.busters[2].gauges = {"clock"}; }},
      {"tow.minDistToTrain", [](auto& x) { x.tow.minDistToTrain = 2; }},
      {"tow.TimeBetweenNotify", [](auto& x) { x.tow.TimeBetweenNotify = {3, 1}; }},
  };
  for (const auto& c : cases) {
    rh::Run_extras_settings x = good.run_extras;
    c.spoil(x);
    const auto problems = rh::run_extras_problems(x);
    ASSERT_FALSE(problems.empty()) << c.field;
    // rfind with position 0 tests for a prefix. Only the first problem is read, so the rule for
    // the spoiled field must report before any other that the change sets off.
    EXPECT_EQ(problems.front().rfind(std::string(c.field) + ": ", 0), 0u) << problems.front();
  }
}

}  // namespace
