// The saved contents of a car: the trigger's piece list turned into a record, the pieces made
// from their cargo records.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/rigidbody2d.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "tests/physics/stage.h"

namespace {

// Stands in for the yard's weight book: it sums what is booked and hands out whatever body a test
// sets, null until then.
struct Yard : rh::Cargo_weight_book {
  eng::GameObject* body = nullptr;
  float booked = 0;
  void addWeight(float w) override { booked += w; }
  eng::GameObject* currentCarBody() override { return body; }
};

// A car with a save trigger whose piece list is filled by hand, so no piece has to fall through
// the trigger.
struct CarStage : physics_test::Stage {
  rh::Cargo_data_sm coal;
  eng::GameObject* car = nullptr;
  rh::Cargo_save_trigger* trigger = nullptr;
  CarStage() {
    // One record serves each id the tests use; the id is only carried along to be saved.
    coal.weight = 0.5f;
    coal.pieceTemplate.path = coal.pieceTemplate_without_physics.path = "sprites/cargo/coal.svg";
    // Placed away from the origin, so a position saved in world space would differ from one
    // relative to the car.
    car = object("car", {10, 2});
    trigger = object("trigger", {}, car)->add_component<rh::Cargo_save_trigger>();
  }
  // The place is local to the car. The order of calls is the order in the trigger's list, and so
  // in the saved record.
  eng::GameObject* piece(int id, eng::Vec3 local, float degrees, bool physics) {
    eng::GameObject* o = rh::make_cargo_piece(world, coal.Instantiate(id, local, eng::Quat::from_z_degrees(degrees), physics), car);
    trigger->cargo.push_back(o);
    return o;
  }
};

TEST(CarContents, ShownPiecesAreRecordedInListOrderAtTheirSlots) {
  CarStage s;
  s.piece(3, {0.5f, 1.25f, 0}, 0, false);
  eng::GameObject* empty = s.piece(3, {1.5f, 1.25f, 0}, 0, false);
  empty->set_active(false);  // an unfilled slot
  s.piece(4, {-1, 0.5f, 0}, 90, false);
  eng::GameObject* gone = s.piece(4, {2, 0.5f, 0}, 0, false);
  s.world.destroy(gone);
  // The step lets the destroy take effect, after which the list still has its entry but the handle
  // is empty.
  s.steps(1);
  eng::LogCapture log;
  EXPECT_EQ(s.trigger->getCountActiveCargo(), 2);
  EXPECT_TRUE(log.contains("Cargo null"));
  // The first argument is stored as the car's record id. The second is true for the run and false
  // in the yard, where saving also freezes the pieces.
  rh::TrainCar_cargo_settings r = s.trigger->SaveCargo(7, true);
  ASSERT_EQ(r.cargo.size(), 2u);
  EXPECT_EQ(r.cargo[0], rh::Cargo_type_saver(3, {0.5f, 1.25f, 0}, eng::Quat::from_z_degrees(0)));
  EXPECT_EQ(r.cargo[1].id_data, 4);
  EXPECT_NEAR(r.cargo[1].rotation.z_degrees(), 90, 1e-3);
  EXPECT_EQ(r.trainCar_id_data, 7);
  EXPECT_FALSE(r.isAddmission);

  rh::TrainCar_cargo_settings unchanged;
  unchanged.SetCargo(s.trigger->cargo, true);
  EXPECT_TRUE(unchanged.cargo.empty()) << "SetCargo in the run leaves the record as it is";
  rh::Cargo_save_trigger none;
  EXPECT_TRUE(none.SaveCargo(2, false).cargo.empty()) << "an empty car is still a car";
}

TEST(CarContents, InTheYardPiecesAreFrozenAndFixedToTheCurrentCar) {
  CarStage s;
  Yard yard;
  yard.body = s.object("car_body", {10, 2});
  s.trigger->Train_Car_Manager = &yard;
  eng::GameObject* p = s.piece(1, {0, 1, 0}, 0, true);
  // True keeps the world place while the parent is dropped.
  p->set_parent(nullptr, true);  // a loose bulk piece resting in the car
  // The body stands at (10, 2), so the record must read (11 - 10, 3.5 - 2) = (1, 1.5).
  p->set_position({11, 3.5f, 0});
  eng::GameObject* hidden = s.piece(1, {0, 1, 0}, 0, true);
  hidden->set_active(false);
  ASSERT_FLOAT_EQ(p->get_component<eng::Rigidbody2D>()->mass(), 0.5f);
  rh::TrainCar_cargo_settings r = s.trigger->SaveCargo(2, false);
  EXPECT_FALSE(p->get_component<eng::Rigidbody2D>()->simulated());
  EXPECT_TRUE(hidden->get_component<eng::Rigidbody2D>()->simulated()) << "hidden pieces are left alone";
  EXPECT_EQ(p->parent(), yard.body);
  ASSERT_EQ(r.cargo.size(), 1u);
  EXPECT_NEAR(r.cargo[0].position.x, 1, 1e-4) << "recorded relative to the car's body";
  EXPECT_NEAR(r.cargo[0].position.y, 1.5f, 1e-4);
  EXPECT_TRUE(p->compare_tag("Cargo"));
}

TEST(CarContents, PiecesOrderByHeight) {
  CarStage s;
  auto* high = s.piece(0, {0, 2, 0}, 0, false)->get_component<rh::Cargo_type>();
  auto* low = s.piece(0, {0, 1, 0}, 0, false)->get_component<rh::Cargo_type>();
  auto* level = s.piece(0, {3, 2, 0}, 0, false)->get_component<rh::Cargo_type>();
  // The higher piece sorts first, so it compares as -1. Only height counts: the piece at x = 3 on
  // the same level is equal.
  EXPECT_EQ(high->CompareTo(*low), -1);
  EXPECT_EQ(low->CompareTo(*high), 1);
  EXPECT_EQ(high->CompareTo(*level), 0);
}

}  // namespace
