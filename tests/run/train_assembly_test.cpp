// The train's assembly at the start of a run, on the test line with the pack's locomotives and
// cars: settling, coupling, filled cars, wear restore, the tutorial's easing and bad records;
// and on a route's generated line: the train settles, the line is laid under it and it drives.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "engine/services/analytics.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "tests/run/run_stage.h"

namespace {

TEST(TrainAssembly, ALocomotiveWithoutCarsIsSettledOnTheLine) {
  RunStage s;
  rh::Train_controller* t = s.build();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->TrainCars.empty());
  EXPECT_EQ(rh::Train_controller::Instance, t);
  const eng::Vec2 v = t->Train_rb->velocity();
  EXPECT_LT(std::fabs(v.x) + std::fabs(v.y), 0.05f) << "at rest after 250 settling steps";
  EXPECT_NE(rh::cab_locomotive(), nullptr);
}

TEST(TrainAssembly, SavedCarsAreRebuiltAndCoupledInOrder) {
  RunStage s;
  rh::TrainCar_cargo_settings a, b, bad;
  a.trainCar_id_data = 0;
  a.cargo = {rh::Cargo_type_saver(0, {0, 1, 0}, {}), rh::Cargo_type_saver(0, {1.4f, 1, 0}, {}),
             rh::Cargo_type_saver(99, {2, 1, 0}, {})};
  b.trainCar_id_data = 3;
  bad.trainCar_id_data = -4;
  s.td->TrainCars = {a, bad, b};
  eng::LogCapture log;
  rh::Train_controller* t = s.build();
  ASSERT_NE(t, nullptr) << "one bad saved car does not stop the build";
  ASSERT_EQ(t->TrainCars.size(), 2u);
  EXPECT_TRUE(log.contains("Груза с id 99 нет в системе данных"));
  EXPECT_TRUE(log.contains("Вагона с id -4 нет в системе данных"));
  rh::TrainCar_controller* first = t->TrainCars[0].get();
  rh::TrainCar_controller* second = t->TrainCars[1].get();
  EXPECT_EQ(first->id_data, 0);
  EXPECT_EQ(second->id_data, 3);
  rh::Cargo_save_trigger* trig = first->cargo_Save_Trigger.get();
  ASSERT_NE(trig, nullptr);
  ASSERT_EQ(trig->cargo.size(), 2u);
  EXPECT_FALSE(trig->enabled());
  // The pieces sit at their saved local poses in the body's frame; the body weighs the empty
  // car (WeightOneCar) plus every piece.
  for (size_t i = 0; i < 2; ++i) {
    const eng::Vec3 p = trig->cargo[i]->local_position();
    EXPECT_NEAR(p.x, a.cargo[i].position.x, 1e-5);
    EXPECT_NEAR(p.y, a.cargo[i].position.y, 1e-5);
    EXPECT_EQ(trig->cargo[i]->parent(), first->cargo_tr.get());
    EXPECT_EQ(first->cargo_tr->parent(), &first->rb->game_object());
  }
  EXPECT_FLOAT_EQ(first->rb->mass(), s.dm->Table.WeightOneCar + 2 * s.dm->Cargos[0].weight);
  EXPECT_FLOAT_EQ(second->rb->mass(), s.dm->Table.WeightOneCar);
  EXPECT_EQ(trig->cargo[0]->get_component<rh::Cargo_type>()->id_data, 0);
  // The saved record comes back the same (the run's save).
  rh::TrainCar_cargo_settings again = first->GetTrainCar_Cargo_Settings(true);
  ASSERT_EQ(again.cargo.size(), 2u);
  EXPECT_EQ(again.cargo[1].position, a.cargo[1].position);
  EXPECT_EQ(again.trainCar_id_data, 0);
  // The game's save keeps every car with its pieces (the unknown piece is gone).
  const std::vector<rh::TrainCar_cargo_settings> saved = t->save_cars();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].cargo, (std::vector<rh::Cargo_type_saver>{a.cargo[0], a.cargo[1]}));
  EXPECT_EQ(saved[1].trainCar_id_data, 3);
  EXPECT_TRUE(saved[1].cargo.empty());
  // Coupling points meet: car to locomotive, then car to car, at coupling and after a second
  // of standing on the line.
  auto gap = [](eng::GameObject* front, eng::GameObject* back) {
    return eng::Vec3::distance(front->position(), back->position());
  };
  EXPECT_NEAR(gap(t->Connector_left.get(), first->Connector_right.get()), 0, 0.01);
  EXPECT_NEAR(gap(first->Connector_left.get(), second->Connector_right.get()), 0, 0.01);
  for (int i = 0; i < 50; ++i) s.world->step(0.02);
  EXPECT_LT(gap(t->Connector_left.get(), first->Connector_right.get()), 0.05f);
  EXPECT_LT(gap(first->Connector_left.get(), second->Connector_right.get()), 0.05f);
}

TEST(TrainAssembly, FilledCarsCountTheirPiecesFromTheCargoWeight) {
  struct Case {
    float fraction;
    std::vector<int> pieces;
  };
  // Coal: weight 0.5, a full car of 3 → 6 pieces; iron ore 0.6 → 5; the oil's tank car keeps its
  // slots. Each car weighs WeightOneCar and its pieces and lists exactly the pieces kept.
  struct Row {
    int cargo;
    Case c;
  };
  for (const Row& r : {Row{0, {2.5f, {6, 6, 3}}}, Row{2, {2.5f, {5, 5, 3}}}, Row{0, {1, {6}}}, Row{0, {0.3f, {2}}},
                       Row{0, {0, {}}}, Row{12, {1.5f, {5, 3}}}}) {
    RunStage s;
    rh::Train_controller* t = s.build();
    ASSERT_NE(t, nullptr);
    const float before = t->all_weight;
    EXPECT_EQ(s.manager->AddTrainCarCargo(*t, r.cargo, r.c.fraction, false), r.c.pieces) << r.c.fraction;
    ASSERT_EQ(t->TrainCars.size(), r.c.pieces.size());
    const float w = s.dm->Cargos[size_t(r.cargo)].weight;
    for (size_t i = 0; i < r.c.pieces.size(); ++i) {
      rh::TrainCar_controller* car = t->TrainCars[i].get();
      EXPECT_EQ(int(car->cargo_Save_Trigger->cargo.size()), r.c.pieces[i]);
      EXPECT_NEAR(car->rb->mass(), s.dm->Table.WeightOneCar + r.c.pieces[i] * w, 1e-4) << "car " << i;
      EXPECT_FALSE(car->cargo_Save_Trigger->enabled());
    }
    EXPECT_NEAR(t->all_weight - before,
                r.c.fraction * s.dm->Table.MaxWeightCargoInOneCar + r.c.pieces.size() * s.dm->Table.WeightOneCar, 1e-3);
  }
  RunStage s;
  rh::Train_controller* t = s.build();
  s.dm->Cargos[2].weight = 0;  // a broken weight counts the template's pieces
  EXPECT_EQ(s.manager->AddTrainCarCargo(*t, 2, 1, false), std::vector<int>{5});
  s.dm->Cargos[2].weight = 0.01f;  // a light cargo is cut to the template
  EXPECT_EQ(s.manager->AddTrainCarCargo(*t, 2, 1, false), std::vector<int>{5});
  s.manager->FullCarsCargo.erase(s.manager->FullCarsCargo.begin() + 1);  // no row of cargo 1: row 0
  EXPECT_EQ(s.manager->AddTrainCarCargo(*t, 1, 1, false), std::vector<int>{4}) << "3 / 0.75 in row 0's car";
  // A row asking more pieces than its template holds: logged, the template's pieces kept.
  for (auto& row : s.manager->FullCarsCargo)
    if (row.id_data_cargo == 12) row.pieces = 12;
  s.dm->Cargos[12].weight = 0.01f;
  {
    eng::LogCapture log;
    EXPECT_EQ(s.manager->AddTrainCarCargo(*t, 12, 1, false), std::vector<int>{12});
    EXPECT_TRUE(log.contains("Невозможно добавить столько груза в один вагон. 12/5"));
    EXPECT_EQ(t->TrainCars.back()->cargo_Save_Trigger->cargo.size(), 5u);
  }
  eng::LogCapture log;
  s.manager->FullCarsCargo.clear();
  EXPECT_TRUE(s.manager->AddTrainCarCargo(*t, 0, 1, false).empty());
  EXPECT_TRUE(log.contains("Нет шаблонов полных вагонов"));
}

TEST(TrainAssembly, SkippedLoadingCouplesTheMissionsCars) {
  RunStage s;
  s.td->isAutoLoad = true;
  s.td->Mission_Data.id_cargo = 0;
  s.td->Mission_Data.percent_cargo = 2;
  rh::Train_controller* t = s.build();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->TrainCars.size(), 2u);
  EXPECT_TRUE(s.td->Mission_Data.isLoaded);
  EXPECT_FALSE(s.td->isAutoLoad) << "the skip is used up: the add-on's station offers the add-on";
}

TEST(TrainAssembly, WearRestoreAndTutorialEasing) {
  rh::Wheels wheels;
  {
    RunStage s;
    s.td->train_save = true;
    s.td->saved_id_train = s.td->id_train;
    rh::Train_controller* probe = s.build();
    ASSERT_NE(probe, nullptr);
    wheels = probe->wheels;
  }
  {
    // A restart: the restart point's parts go on first, then the player record's wear wins.
    RunStage s;
    s.td->train_save = true;
    s.td->saved_id_train = s.td->id_train;
    s.td->isLoadRestart = true;
    s.dm->Player.id_data = s.td->id_train;
    s.dm->Player.wheels = wheels;
    s.td->wheels = wheels;
    s.dm->Player.engine.heals = 42;
    s.td->engine.heals = 77;
    rh::Train_controller* t = s.build();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->engine.heals, 42);
    EXPECT_TRUE(s.td->wheels.wheels.empty()) << "the hand-off's parts are cleared once applied";
    EXPECT_FALSE(s.td->isLoadRestart);
  }
  {
    // Wear saved from another locomotive stays where it is.
    RunStage s;
    s.td->train_save = true;
    s.td->saved_id_train = s.td->id_train + 1;
    s.dm->Player.wheels = wheels;
    s.dm->Player.engine.heals = 42;
    rh::Train_controller* t = s.build();
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->engine.heals, 42);
    EXPECT_FALSE(s.td->train_save);
  }
  RunStage s;
  s.store.set_int("tutorial_done", 0);
  s.td->train_save = true;
  s.td->saved_id_train = s.td->id_train;
  s.td->isLoadRestart = true;
  s.dm->Player.engine.heals = 42;
  s.dm->Player.wheels.wheels.clear();  // another wheel count: nothing is copied
  rh::Train_controller* t = s.build();
  ASSERT_NE(t, nullptr);
  EXPECT_NE(t->engine.heals, 42);
  EXPECT_FALSE(s.td->train_save);
  EXPECT_FALSE(s.td->isLoadRestart);
  EXPECT_FLOAT_EQ(t->wheels.DemagePerSec, 0.01f) << "the tutorial's wheels barely wear";
}

TEST(TrainAssembly, AnUnknownLocomotiveBuildsNothing) {
  RunStage s;
  s.td->id_train = 77;
  eng::LogCapture log;
  EXPECT_EQ(s.build(), nullptr);
  EXPECT_TRUE(log.contains("Локомотива с id 77 нет в системе данных"));
}

// The route's line is laid after the locomotive has settled on its start piece; the train of a
// skipped loading (two filled cars) then drives from the first station over the first leg's
// first hill without leaving the road, the limiter on the generator's zones.
TEST(TrainAssembly, ARouteRunDrivesTheTrainAlongTheGeneratedLine) {
  RunStage s(true);
  s.td->isAutoLoad = true;
  s.td->Mission_Data.id_cargo = 0;
  s.td->Mission_Data.percent_cargo = 2;
  eng::Random::InitState(7);
  rh::Train_controller* t = s.build();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->TrainCars.size(), 2u);
  ASSERT_TRUE(s.generator->built());
  EXPECT_EQ(s.events.named("level_start").size(), 1u);
  EXPECT_TRUE(s.events.named("generator_error").empty());
  EXPECT_EQ(s.generator->Train, t);
  EXPECT_EQ(rh::SpeedLimiter::Instance->zones.size(), s.generator->plan().speed_Zones.size());
  EXPECT_TRUE(rh::SpeedLimiter::Instance->isInit) << "the limiter runs on the generated zones";
  s.world->step(1.0 / 60);
  EXPECT_EQ(s.world->find("Start_piece"), nullptr) << "the start piece goes once the line is laid";

  // The road under world x, and the end of the first hill after the first station (at x 0).
  const auto& chunks = s.generator->LastsChunks();
  auto road_at = [&](float x) {
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it)
      if ((*it)->position().x <= x) {
        const auto* v = (*it)->get_component<rh::Chunk_view>();
        return (*it)->position().y + v->data->road_y(x - (*it)->position().x);
      }
    return 0.0f;
  };
  float hill_end = 0;
  bool climbed = false;
  for (eng::GameObject* ch : chunks) {
    const auto* v = ch->get_component<rh::Chunk_view>();
    if (ch->position().x <= 0) continue;
    climbed = climbed || v->data->ascentAngle > 0;
    if (climbed && v->data->ascentAngle < 0) {
      hill_end = ch->position().x + v->data->road.back().x;
      break;
    }
  }
  ASSERT_GT(hill_end, 0);
  const float start_x = t->Train_rb->position().x;
  EXPECT_NEAR(t->Train_rb->position().y - road_at(start_x), 0, 3) << "settled on the road at the spawn";

  float worst = 0;
  for (int frame = 0; frame < 60 * 600 && t->Train_rb->position().x < hill_end; ++frame) {
    t->setState(rh::Train_controller::state_type::Drive);
    t->setTargetSpeed(1);
    t->Accelerate();
    s.world->step(1.0 / 60);
    const eng::Vec2 p = t->Train_rb->position();
    worst = std::max(worst, std::fabs(p.y - road_at(p.x)));
  }
  EXPECT_GT(t->Train_rb->position().x, hill_end) << "drove past the first station, up the first hill and down again";
  EXPECT_LT(worst, 3) << "the body stays over the road";
}

}  // namespace
