// The loading side of a car: zones, doors, ghost places and landed pieces.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "tests/physics/stage.h"

namespace {

// Keeps each booked weight in order, so tests can check single bookings and not just their sum.
struct Yard : rh::Cargo_weight_book {
  std::vector<float> booked;
  void addWeight(float w) override { booked.push_back(w); }
  eng::GameObject* currentCarBody() override { return nullptr; }
};

// A car put together by hand: a body, a cargo node, a trigger with hidden slots and a small data
// table, without the shipped content.
struct LoadingStage : physics_test::Stage {
  // The tweens are tied to the stage's world, so stepping the world also moves the doors and fires
  // their callbacks.
  eng::Tweens tweens{world};
  rh::TrainCar_controller* carp = nullptr;
  eng::GameObject* body = nullptr;
  rh::Data_manager* data = nullptr;
  Yard yard;
  LoadingStage(int slots = 3) {
    body = object("car", {5, 1});
    carp = body->add_component<rh::TrainCar_controller>();
    rh::TrainCar_controller& car = *carp;
    car.cargo_tr = object("cargo", {}, body);
    car.cargo_Save_Trigger = object("trigger", {}, body)->add_component<rh::Cargo_save_trigger>();
    car.cargo_Save_Trigger->Train_Car_Manager = &yard;
    for (int i = 0; i < slots; ++i) {
      eng::GameObject* s = object("slot" + std::to_string(i), {4.0f + i, 2}, car.cargo_tr.get());
      s->add_component<eng::SpriteRenderer>()->sprite = "sprites/cargo/crate.svg";
      // A hidden slot is an unfilled one; each car starts empty.
      s->set_active(false);
      car.cargo_Save_Trigger->cargo.push_back(s);
    }
    data = object("Data_manager")->add_component<rh::Data_manager>();
    // Five records, so ids 0 to 4 are known and -1 or 99 are not. The tests here use only records
    // 0, 1 and 3, which get their kinds below.
    data->TrainCars.resize(5);
    data->TrainCars[0].type = rh::cagro_type::bulk;
    data->TrainCars[1].type = rh::cagro_type::manipulator_door;
    data->TrainCars[3].type = rh::cagro_type::liquid;
    data->Cargos.resize(2);
    // Cargo 1 is the car's cargo, so each piece adds 0.5 to the empty weight of 2.
    data->Cargos[1].weight = 0.5f;
    data->Table.WeightOneCar = 2;
    car.data_manager = data;
    car.cargo_id_data = 1;
  }
  rh::TrainCar_controller& car() { return *carp; }
  void zones(int n) {
    for (int i = 0; i < n; ++i) car().LoadZone.push_back(object("zone" + std::to_string(i), {}, body));
  }
  // Returns the index of the shown zone, or -1 when all are hidden.
  int shownZone() {
    int shown = -1;
    for (size_t i = 0; i < car().LoadZone.size(); ++i)
      if (car().LoadZone[i]->active_self()) {
        EXPECT_EQ(shown, -1) << "one zone at a time";
        shown = static_cast<int>(i);
      }
    return shown;
  }
};

TEST(CarLoading, LoadZonesAvoidTheRecentOnes) {
  // A fixed seed, so a failing order of zones comes back the same on the next run.
  eng::Random::InitState(5);
  struct Case {
    int zones;
    size_t history;
  };
  // The history is half the zone count, rounded down: 3 zones remember 1 and 4 remember 2, so
  // there is still a zone to choose.
  for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 2}}) {
    LoadingStage s;
    s.zones(c.zones);
    std::vector<int> seen;
    for (int i = 0; i < 40; ++i) {
      s.car().ChangeLoadZone();
      seen.push_back(s.shownZone());
    }
    EXPECT_EQ(s.car().lastLoadZone.size(), c.history) << c.zones;
    // Compares each pick with those still in the history at that time. The back <= i test keeps
    // the unsigned index from wrapping below zero at the start.
    for (size_t i = 0; i < seen.size(); ++i)
      for (size_t back = 1; back <= c.history && back <= i; ++back)
        EXPECT_NE(seen[i], seen[i - back]) << c.zones << " zones: a recent zone came back";
    if (c.zones == 1) {
      EXPECT_EQ(std::set<int>(seen.begin(), seen.end()), std::set<int>{0});
    }
    if (c.zones == 2) {
      EXPECT_NE(seen[0], seen[1]) << "two zones alternate";
    }
  }
  LoadingStage none;
  none.car().ChangeLoadZone();  // a car without zones does nothing
  EXPECT_TRUE(none.car().lastLoadZone.empty());
}

TEST(CarLoading, DoorsFollowTheRecordAndCloseAlwaysCallsBack) {
  LoadingStage s;
  eng::GameObject* leaves[4];
  for (int i = 0; i < 4; ++i) {
    leaves[i] = s.object("door" + std::to_string(i), {}, s.body);
    s.car().Door.push_back(leaves[i]);
  }
  // Record 3 is liquid, so the doors turn like lids: of four leaves, 0 and 1 go to +135 and 2 and
  // 3 to -135.
  s.car().id_data = 3;
  s.car().openDoor();  // liquid: first half +135, the rest -135
  s.seconds(0.5);
  EXPECT_NEAR(leaves[0]->local_rotation(), 135, 1e-3);
  EXPECT_NEAR(leaves[3]->local_rotation(), -135, 1e-3);
  int called = 0;
  s.car().closeDoor([&] { ++called; });
  s.seconds(0.5);
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(leaves[1]->local_rotation(), 0, 1e-3);

  // The slide is measured from the closed place, since the doors move by an offset and not to a
  // fixed x.
  const float closedX = leaves[0]->local_position().x;
  s.car().id_data = 1;
  s.car().openDoor();  // sliding doors
  s.seconds(1.5);
  EXPECT_NEAR(leaves[0]->local_position().x - closedX, 2.25f, 1e-3);
  // Bulk has no doors to move, and -1 and 99 lie outside the table. The callback must still come
  // once, or a caller waiting for closed doors would never go on.
  for (int kind : {0, -1, 99}) {  // no doors to move, and unknown records
    eng::LogCapture log;
    called = 0;
    s.car().id_data = kind;
    s.car().closeDoor([&] { ++called; });
    EXPECT_EQ(called, 0) << "called back on the next tween update, not at once";
    s.steps(2);
    EXPECT_EQ(called, 1) << kind;
    if (kind != 0) {
      EXPECT_TRUE(log.contains("Вагона с id " + std::to_string(kind) + " нет в системе данных"));
    }
  }
}

TEST(CarLoading, GhostsMarkTheNextPlacesAndLandedBodiesFillTwoSlotsOfThree) {
  LoadingStage s(2);
  Yard& yard = s.yard;
  // At most one ghost is drawn at a time, although two slots are free.
  s.car().countDrawMax = 1;
  s.car().DrawCargoPlace();
  ASSERT_EQ(s.car().places.size(), 1u);
  EXPECT_EQ(s.car().current_cargo_go.get(), s.car().cargo_Save_Trigger->cargo[0].get());
  // The ghost marks slot 0, which stands at (4, 2), so the distance from that point is zero.
  EXPECT_NEAR(s.car().getMinPlaceDistance({4, 2, 0}), 0, 1e-4);
  std::vector<eng::Handle<eng::Rigidbody2D>> bodies;
  // Masses of 0.5, 1.5 and 2.5, so the bookings show which bodies were taken and in what order.
  for (int i = 0; i < 3; ++i) bodies.push_back(s.box("piece" + std::to_string(i), {20.0f + 3 * i, 5}, {1, 1}, 0.5f + i));
  // With a list given, the weights come from the bodies' masses and not from the second argument.
  // Bodies are taken from the front until the slots run out.
  s.car().cargoPlace(&bodies, 0);
  EXPECT_EQ(s.car().countCargo, 2);
  EXPECT_EQ(yard.booked, (std::vector<float>{0.5f, 1.5f}));
  ASSERT_EQ(bodies.size(), 1u) << "the third body stays in the list";
  EXPECT_FLOAT_EQ(bodies[0]->mass(), 2.5f);
  EXPECT_TRUE(s.car().places.empty()) << "a full car draws no ghosts";
  // With no ghosts left the distance is infinite, so no piece can count as near one.
  EXPECT_TRUE(std::isinf(s.car().getMinPlaceDistance({0, 0, 0})));

  LoadingStage liquid;
  liquid.car().type = rh::cagro_type::liquid;
  liquid.car().DrawCargoPlace();
  EXPECT_TRUE(liquid.car().places.empty());
}

TEST(CarLoading, SetCargoShowsTheLastSlotsAndCutsToThePieces) {
  LoadingStage s;
  // The stage hides the slots, so they are shown first: setCargo is tested on a full car.
  for (auto& h : s.car().cargo_Save_Trigger->cargo) h->set_active(true);
  eng::LogCapture log;
  // Five pieces are cut to the three slots: 2 + 3 * 0.5 = 3.5.
  EXPECT_FLOAT_EQ(s.car().setCargo(5), 2 + 3 * 0.5f) << "WeightOneCar + 3 pieces";
  EXPECT_TRUE(log.contains("Невозможно добавить столько груза в один вагон. 5/3"));
  // One piece stays in the last slot; slots 0 and 1, at the front of the list, are hidden.
  EXPECT_FLOAT_EQ(s.car().setCargo(1), 2.5f);
  EXPECT_FALSE(s.car().cargo_Save_Trigger->cargo[0]->active_self());
  EXPECT_FALSE(s.car().cargo_Save_Trigger->cargo[1]->active_self());
  EXPECT_FLOAT_EQ(s.car().setCargo(0), 2);
}

}  // namespace
