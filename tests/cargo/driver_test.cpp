// The loading driver on the real yard, timer and cars: a 1.5-car loading end to end (main mission
// and add-on), what it ignores, the loaded text, the fill picture, the advert skip, the late game
// state and the bad records of a hand-edited restart point; and a car loaded here rebuilt by the
// run's assembly.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/Cargo_loading/Loader/Manipulator.h"
#include "game/Cargo_loading/Timer/CargoLoadTimer.h"
#include "game/Cargo_loading/Train_car_manager.h"
#include "game/Cargo_loading/Yard/Spawn_place.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/inter_scene/TD_cheker.h"
#include "engine/physics/physics2d.h"
#include "tests/cargo/yard_env.h"

namespace {

using rh::Train_car_manager;

// The yard's scene without pictures: ground, the car track, the yard with the shipped rows, the
// timer with the shipped zones, and the driver.
struct Loading : yard_test::Env {
  eng::Tweens tweens{*world};
  eng::LogCapture log;
  Train_car_manager* driver = nullptr;
  rh::Spawn_place* yard = nullptr;
  rh::CargoLoadTimer* timer = nullptr;
  std::vector<std::string> scenes;

  Loading() {
    rh::setup_physics_layers();
    Train_car_manager::LoadScene = [this](const std::string& s) { scenes.push_back(s); };
    const rh::Cargo_yard_settings& ys = yard_test::shipped_yard();
    eng::GameObject* ground = world->create_object("ground");
    ground->set_layer(rh::kLayerGround);
    eng::EdgeColliderDef2D e;
    e.points = {{-80, 0}, {120, 0}};
    ground->add_component<eng::EdgeCollider2D>(e);
    eng::GameObject* logic = world->create_object("Cargo_yard");
    driver = logic->add_component<Train_car_manager>();
    for (size_t i = 0; i < ys.points.TrainCar_placement.size(); ++i) {
      eng::GameObject* p = world->create_object("place");
      p->set_position(ys.points.TrainCar_placement[i]);
      driver->TrainCar_placement.emplace_back(p);
    }
    yard = world->create_object("Spawn_place")->add_component<rh::Spawn_place>();
    yard->rows = ys.rows;
    yard->Train_Car_Manager = driver;
    eng::GameObject* start = world->create_object("start");
    start->set_position(ys.points.spawnPlace_start);
    eng::GameObject* finish = world->create_object("finish");
    finish->set_position(ys.points.spawnPlace_finish);
    yard->spawnPlace_start = start;
    yard->spawnPlace_finish = finish;
    yard->bulk_spawn = start;
    yard->RequestCargo_t = world->create_object("req")->add_component<eng::Text>();
    yard->makePiece = [this](int32_t id, eng::Vec3 pos, float rot, eng::GameObject* parent) {
      const rh::Cargo_data_sm& c = dm->Cargos[size_t(id)];
      eng::GameObject* o = rh::make_cargo_piece(*world, c.Instantiate(id, pos, eng::Quat::from_z_degrees(rot), true), parent);
      o->set_layer(rh::kLayerCargo);
      return o;
    };
    driver->spawner_place = yard;
    timer = logic->add_component<rh::CargoLoadTimer>();
    for (size_t i = 0; i < 3; ++i) {
      timer->zones[i].zone = ys.timer.zones[i].zone;
      timer->zones[i].silverRewardPercent = ys.timer.zones[i].silverRewardPercent;
      timer->zones[i].GoldRewardPercent = ys.timer.zones[i].GoldRewardPercent;
    }
    timer->minSilver = ys.timer.minSilver;
    timer->maxSilver = ys.timer.maxSilver;
    timer->minGold = ys.timer.minGold;
    timer->maxGold = ys.timer.maxGold;
    driver->TimerLoad = timer;
    driver->CargoLoad_t = world->create_object("loaded")->add_component<eng::Text>();
  }
  ~Loading() { Train_car_manager::LoadScene = nullptr; }

  void mission(int cargo, float share, float silver = 40, float gold = 2) {
    rh::Mission_data_sm m;
    m.employer = 0;
    m.id_cargo = cargo;
    m.percent_cargo = share;
    m.reward_softmoney = silver;
    m.reward_hardmoney = gold;
    td->Mission_Data = m;
  }
  rh::TrainCar_controller* car() const { return driver->current_TrainCar_controller.get(); }
  // Rolls the current car in and waits until it stands open.
  void arrive() {
    for (int i = 0; i < 400 && !driver->isWaitCargo; ++i) steps(1);
    ASSERT_TRUE(driver->isWaitCargo) << "the car never stood open";
  }
  // One piece into the current car's next slot.
  void place() { car()->cargoPlace(nullptr, yard->GetWeightCargo()); }
  std::vector<eng::Json> timerEvents() const {
    std::vector<eng::Json> out;
    for (const auto& e : analytics.events)
      if (e.name == "cargo_load_timer" || e.name == "cargo_load_timer_tutorial") out.push_back(e.params);
    return out;
  }
};

rh::TrainCar_cargo_settings brought(int cargo, int pieces, bool add) {
  rh::TrainCar_cargo_settings r;
  r.trainCar_id_data = 0;
  r.isAddmission = add;
  for (int i = 0; i < pieces; ++i) r.cargo.emplace_back(cargo, eng::Vec3{float(i), 1, 0}, eng::Quat::from_z_degrees(0));
  return r;
}

TEST(LoadingDriver, OneAndAHalfCarsOfTimber) {
  Loading L;
  L.mission(1, 1.5f);  // timber 0.75: 6 pieces, 4 a car
  L.td->TrainCars = {brought(0, 2, false)};
  L.steps(1);
  ASSERT_EQ(L.yard->allCountCargoPlaces, 6);
  EXPECT_FALSE(L.driver->isWaitCargo) << "the first car is still rolling in";
  const float empty = L.car()->rb->mass();
  EXPECT_NEAR(L.driver->all_weight, 1.5f + 2 * 0.5f + empty, 1e-4f) << "brought car and its pieces, then the new car";
  L.arrive();
  for (int i = 0; i < 4; ++i) L.place();
  EXPECT_TRUE(L.log.contains("Вагон полный"));
  EXPECT_FALSE(L.driver->isWaitCargo);
  EXPECT_EQ(L.driver->TrainCars.size(), 0u) << "recorded once the doors are closed";
  L.arrive();
  ASSERT_EQ(L.driver->TrainCars.size(), 1u);
  EXPECT_EQ(L.driver->TrainCars[0].cargo.size(), 4u);
  for (int i = 0; i < 2; ++i) L.place();
  EXPECT_TRUE(L.log.contains("поезд полный"));
  EXPECT_EQ(L.driver->CargoLoad_t->text, L.yard->RequestCargo_t->text) << "the loaded text shows the requested weight";
  L.seconds(6);
  EXPECT_TRUE(L.log.contains("Вагонов 2"));
  EXPECT_TRUE(L.log.contains("TrainCars 2"));
  ASSERT_EQ(L.td->TrainCars.size(), 3u);
  EXPECT_EQ(L.td->TrainCars[0].cargo[0].id_data, 0) << "the brought car first";
  EXPECT_EQ(L.td->TrainCars[1].cargo.size(), 4u);
  EXPECT_EQ(L.td->TrainCars[2].cargo.size(), 2u);
  for (size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(L.td->TrainCars[i].trainCar_id_data, 1);
    EXPECT_FALSE(L.td->TrainCars[i].isAddmission) << "loaded cars keep the flag false";
  }
  EXPECT_TRUE(L.td->Mission_Data.isLoaded);
  EXPECT_EQ(L.td->scene, "Gameplay");
  EXPECT_TRUE(L.log.contains("Save restart TrainCarManager"));
  EXPECT_NE(eng::prefs().get_string(rh::TransferData::kRestartKey, "").find("\"TrainCars\""), std::string::npos);
  ASSERT_EQ(L.scenes, std::vector<std::string>{"Gameplay"});
  auto ev = L.timerEvents();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0]["traincar_num"], 1);
  EXPECT_EQ(ev[1]["traincar_num"], 2);
  EXPECT_EQ(ev[0]["is_general_load"], true);
  std::vector<std::string> keys;
  for (auto it = ev[0].begin(); it != ev[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"all_seconds", "left_seconds", "is_general_load", "traincar_num", "result"}));
  EXPECT_EQ(ev[0]["result"], "gold") << "finished at once: the gold zone";
  EXPECT_TRUE(L.log.contains("cargo_load_timer: sec="));
}

TEST(LoadingDriver, TheAddOnTwinFollowsTheMainCarsAndStoresNoRestartPoint) {
  Loading L;
  L.mission(0, 1.0f, 80, 4);
  L.td->Mission_Data.isLoaded = true;
  rh::Mission_data_sm add;
  add.employer = 1;
  add.id_cargo = 1;
  add.percent_cargo = 1.5f;
  L.td->AddMission_Data = add;
  L.td->TrainCars = {brought(0, 6, false)};
  L.steps(1);
  EXPECT_TRUE(L.driver->isAddMission);
  L.arrive();
  EXPECT_EQ(L.timer->gold, rh::CargoLoadTimer::clampReward(1, L.timer->minGold, L.timer->maxGold))
      << "the main mission's gold (4 × 0.2) is the base";
  for (int i = 0; i < 4; ++i) L.place();
  L.arrive();
  for (int i = 0; i < 2; ++i) L.place();
  L.seconds(6);
  ASSERT_EQ(L.td->TrainCars.size(), 3u);
  EXPECT_EQ(L.td->TrainCars[0].cargo.size(), 6u) << "the main mission's car stays first";
  EXPECT_TRUE(L.td->AddMission_Data.isLoaded);
  EXPECT_EQ(eng::prefs().get_string(rh::TransferData::kRestartKey, ""), "") << "no restart point for the add-on";
  for (const auto& e : L.timerEvents()) EXPECT_EQ(e["is_general_load"], false);
}

TEST(LoadingDriver, BookingsAndFinishesOutOfTurnAreIgnored) {
  Loading L;
  L.mission(1, 1.5f);
  L.steps(1);
  L.driver->addWeight(0.75f);  // the car is still rolling in
  EXPECT_FLOAT_EQ(L.driver->one_weight, 0);
  EXPECT_EQ(L.yard->allCountCargoPlaces, 6);
  L.arrive();
  L.place();
  L.driver->AddTrainCar();
  L.driver->AddTrainCar();  // a second finish of the same car
  L.arrive();
  EXPECT_EQ(L.driver->TrainCars.size(), 1u);
  EXPECT_EQ(L.timerEvents().size(), 1u);
}

TEST(LoadingDriver, APieceTakenOutIsCountedBackAndTheLoadedTextIsCapped) {
  Loading L;
  L.mission(0, 1.0f);  // coal 0.5: 6 pieces in a bulk car
  L.steps(1);
  L.arrive();
  L.driver->addWeight(0.5f);
  L.driver->addWeight(0.5f);
  L.driver->addWeight(-0.5f);
  EXPECT_EQ(L.yard->allCountCargoPlaces, 5) << "down on a piece in, up on a piece out";
  EXPECT_EQ(L.driver->CargoLoad_t->text, "5.0т");
  L.driver->all_weight_cargo = 2.9f;
  L.driver->addWeight(0.5f);
  EXPECT_EQ(L.driver->CargoLoad_t->text, "30.0т") << "never more than the requested 3";
}

TEST(LoadingDriver, BulkFreePlacesTolerateSummedWeights) {
  Loading L;
  L.mission(2, 2.0f);  // iron ore 0.6: 5 pieces a car
  L.steps(1);
  L.arrive();
  for (float w : {0.6f, 0.6f, 0.6f, -0.6f, 0.6f, -0.6f, 0.6f, 0.6f}) L.driver->addWeight(w);
  // 4 pieces in by now (summed floats: 2.4000001 or so)
  EXPECT_EQ(L.driver->CountCargoPlaceAvaibleInCar(), 1);
  EXPECT_FALSE(L.log.contains("Вагон полный")) << "a car with a free place is not finished early";
}

TEST(LoadingDriver, TheFillPictureRisesSmoothlyAndDropsAtOnce) {
  Loading L;
  L.mission(12, 1.0f);  // crude oil, a tank car with a fill picture
  L.steps(1);
  L.arrive();
  L.driver->setMaterialCargoPercent(1.5f);  // half a car: 0.55
  L.steps(5);
  EXPECT_GT(L.car()->Fullnes, 0.06f);
  EXPECT_LT(L.car()->Fullnes, 0.5f) << "still rising";
  L.seconds(0.5);
  EXPECT_NEAR(L.car()->Fullnes, 0.55f, 1e-3f);
  L.driver->setMaterialCargoPercent(0);
  EXPECT_NEAR(L.car()->Fullnes, 0.05f, 1e-4f) << "down at once";
}

TEST(LoadingDriver, TheAdvertSkipsTheLoadingOnce) {
  Loading L;
  auto saved = rh::AppLovinBase::GameState();
  rh::AppLovinBase::GameState().isTutorial = [] { return true; };  // the reward comes at once
  auto* ads = L.world->create_object("AppLovinBase")->add_component<rh::AppLovinBase>();
  ads->isDisabled = true;
  L.mission(1, 1.5f);
  L.steps(1);
  L.arrive();
  L.place();
  L.driver->AdsAutoLoad();
  L.driver->AdsAutoLoad();  // a second press
  EXPECT_TRUE(L.td->isAutoLoad);
  EXPECT_TRUE(L.td->TrainCars.empty()) << "no cars handed over";
  EXPECT_FALSE(L.td->Mission_Data.isLoaded);
  EXPECT_NE(eng::prefs().get_string(rh::TransferData::kRestartKey, ""), "");
  auto ev = L.timerEvents();
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0]["result"], "ads_load");
  EXPECT_EQ(L.scenes, std::vector<std::string>{"Gameplay"});
  L.place();  // a piece that lands afterwards
  L.seconds(3);
  EXPECT_TRUE(L.driver->TrainCars.empty());
  rh::AppLovinBase::GameState() = saved;
}

TEST(LoadingDriver, ALateGameStateKeepsTheDriversOwnCars) {
  Loading L;
  L.mission(1, 1.0f);
  L.td->TrainCars = {brought(0, 2, false)};
  // The scene's keeper has no game state yet: the yard and the driver start when it comes.
  rh::Data_manager::Instance = nullptr;
  auto* keeper = L.world->create_object("TD_cheker")->add_component<rh::TD_cheker>();
  keeper->transferData = L.td;
  keeper->data.reset();  // nothing loaded yet
  L.driver->transferData_cheker = keeper;
  L.steps(1);
  EXPECT_FALSE(L.car());
  rh::Data_manager::Instance = L.dm;
  keeper->data = L.dm;
  keeper->isLoadedData.raise(*L.dm);
  L.arrive();
  EXPECT_TRUE(L.driver->TrainCars.empty()) << "its own list, not the hand-off's";
  for (int i = 0; i < 4; ++i) L.place();
  L.seconds(8);
  ASSERT_EQ(L.td->TrainCars.size(), 2u) << "brought + loaded, nothing doubled";
}

TEST(LoadingDriver, AHandEditedRestartPointIsCheckedAndClamped) {
  Loading L;
  L.mission(1, 1e9f, std::nanf(""), 3e30f);
  L.steps(1);
  EXPECT_TRUE(L.log.contains("доля груза"));
  EXPECT_FLOAT_EQ(L.td->Mission_Data.percent_cargo, Train_car_manager::kMaxPercentCargo);
  EXPECT_EQ(Train_car_manager::toInt(std::nanf("")), 0);
  EXPECT_EQ(Train_car_manager::toInt(3e30f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Train_car_manager::toInt(-2.7f), -2);
  L.arrive();
  EXPECT_EQ(L.timer->silver, L.timer->minSilver) << "a NaN silver base pays the minimum";
  EXPECT_EQ(L.timer->gold, L.timer->maxGold);
}

TEST(LoadingDriver, ACargoWithoutARowLoadsRowZero) {
  Loading L;
  L.yard->rows.erase(L.yard->rows.begin() + 1);  // no timber row
  L.mission(1, 1.0f);
  L.steps(1);
  EXPECT_TRUE(L.log.contains("loading row 0"));
  EXPECT_EQ(L.yard->Id_cargo, 0);
  ASSERT_TRUE(L.car());
  EXPECT_EQ(L.car()->type, rh::cagro_type::bulk);
}

// The shipped hose over a standing tank: swept back and forth at every height, through the car
// too, it never shoves the car off the loading place, and wherever it hangs over the shown
// filling place, down into the hatch included, it meets it and fills the car.
TEST(LoadingDriver, TheHoseFillsAStandingTankAndNeverShovesIt) {
  Loading L;
  rh::Loader_content lc;
  std::vector<rh::ContentProblem> problems;
  ASSERT_TRUE(rh::read_loader_content(yard_test::kData, &yard_test::shipped_pack(), lc, problems));
  const rh::Cargo_yard_settings& ys = yard_test::shipped_yard();
  rh::Manipulator* hose = rh::build_loader(*L.world, lc.loaders, ys.points.loader_start, L.driver);
  ASSERT_TRUE(hose);
  L.yard->manipulator = hose;
  L.driver->manipulator = hose;
  L.mission(12, 1.5f);  // crude oil 0.6: 7 pieces, 5 in the first car
  L.steps(1);
  L.arrive();
  ASSERT_EQ(hose->cagro_Type, rh::cagro_type::liquid);
  const eng::Vec3 car_at = L.car()->game_object().position();
  const float low = lc.loaders.move_area.center.y - lc.loaders.move_area.size.y / 2;
  const float high = lc.loaders.move_area.center.y + lc.loaders.move_area.size.y / 2;
  auto drive_to = [&](float x, float y) {
    for (int i = 0; i < 2000; ++i) {
      const eng::Vec2 at = hose->main->position();
      const eng::Vec2 d{x - at.x, y - at.y};
      if (std::fabs(d.x) < 0.05f && std::fabs(d.y) < 0.05f) break;
      hose->move(std::fabs(d.x) < 0.05f ? 0.0f : (d.x > 0 ? 1.0f : -1.0f), std::fabs(d.y) < 0.05f ? 0.0f : (d.y > 0 ? 1.0f : -1.0f));
      L.steps(1);
    }
    hose->move(0, 0);
    L.steps(1);
  };
  for (float y : {low, (low + high) / 2, low})
    for (float x : {car_at.x - 2.0f, car_at.x + 14.0f, car_at.x - 2.0f}) drive_to(x, y);
  EXPECT_NEAR(L.car()->game_object().position().x, car_at.x, 1e-3f) << "the hose shoved the car along the rail";
  EXPECT_NEAR(L.car()->game_object().position().y, car_at.y, 1e-3f);

  // Over the shown place, the nozzle down in the hatch, then at the loader's usual height.
  auto shown_place = [&]() -> eng::GameObject* {
    for (const auto& z : L.car()->LoadZone)
      if (z && z->active_self()) return z.get();
    return nullptr;
  };
  for (float y : {low, ys.points.loader_start.y}) {
    eng::GameObject* place = shown_place();
    ASSERT_TRUE(place);
    drive_to(place->position().x, y);
    EXPECT_TRUE(hose->isValidPlace) << "over the filling place at height " << y;
    L.seconds(0.3);
    hose->PickUpDown(true);
    EXPECT_TRUE(hose->active) << "the hose opens over the filling place at height " << y;
    const int before = L.car()->countCargo;
    L.seconds(0.7);
    EXPECT_GT(L.car()->countCargo, before) << "the tank fills at height " << y;
    hose->PickUpDown(false);
    L.seconds(0.3);
  }
  // The car filled up: it closes and leaves with no filling place shown.
  rh::TrainCar_controller* first = L.car();
  while (L.driver->isWaitCargo) L.place();
  for (int i = 0; i < 10; ++i) {
    L.seconds(0.1);
    if (L.car() != first) break;
    EXPECT_EQ(shown_place(), nullptr) << "a filling place shown on the closing car";
  }
}

// A car loaded here, rebuilt by the run: the same pieces at the same local poses, and the mass of
// an empty car plus their weights.
TEST(LoadingDriver, ALoadedCarIsRebuiltByTheRunAsItWasRecorded) {
  Loading L;
  L.mission(0, 1.0f);  // coal in a bulk car, loose pieces resting where they fell
  L.steps(1);
  L.arrive();
  const eng::Vec3 car_at = L.car()->game_object().position();
  for (int i = 0; i < 6; ++i) {
    L.yard->makePiece(0, {car_at.x + 1.2f + 1.55f * float(i), car_at.y + 3.0f, 0}, 4.0f * float(i), nullptr);
  }
  L.seconds(4);
  ASSERT_EQ(L.driver->TrainCars.size(), 1u);
  const rh::TrainCar_cargo_settings rec = L.driver->TrainCars[0];
  ASSERT_EQ(rec.cargo.size(), 6u);
  // The open wagon is hollow: the coal fell to its floor (1.2 up) instead of resting on a lid.
  for (const auto& p : rec.cargo) EXPECT_LT(p.position.y, 2.4f) << "a piece rests high in the wagon";

  auto* manager = L.world->create_object("Train_manager")->add_component<rh::Train_manager>();
  manager->data_manager = L.dm;
  rh::Train_controller* loco = manager->Inst_Train(0);
  ASSERT_TRUE(loco);
  rh::TrainCar_controller* rebuilt = manager->AddTrainCar(rec.trainCar_id_data, *loco, &rec.cargo, false);
  ASSERT_TRUE(rebuilt);
  std::vector<eng::GameObject*> pieces;
  for (const auto& h : rebuilt->cargo_Save_Trigger->cargo) pieces.push_back(h.get());
  ASSERT_EQ(pieces.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(pieces[i]->local_position().x, rec.cargo[i].position.x, 1e-4f);
    EXPECT_NEAR(pieces[i]->local_position().y, rec.cargo[i].position.y, 1e-4f);
    EXPECT_NEAR(pieces[i]->local_rotation(), rec.cargo[i].rotation.z_degrees(), 1e-3f);
  }
  EXPECT_NEAR(rebuilt->rb->mass(), L.dm->Table.WeightOneCar + 6 * 0.5f, 1e-4f);
}

}  // namespace
