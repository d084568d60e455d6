// The loader: the toggle's 0.25 s of real time, the hose over and off a filling place, the
// gripper's five rays by the cargo layer's bit and its welds, the held pieces' velocity while
// locked, the put-down, and the released pieces' snap into a car only while it waits.
#include <gtest/gtest.h>

#include "engine/physics/joint2d.h"
#include "engine/ui/selectable.h"
#include "engine/render/particle_system.h"
#include "game/Cargo_loading/Yard/CargoReturner.h"
#include "game/Cargo_loading/Yard/LiquidCargo.h"
#include "tests/cargo/cargo_stage.h"

namespace cargo_test {
namespace {

TEST(Loader, RaysSitUnderTheLoaderTheLastOneShort) {
  auto o = rh::Manipulator::rayOrigins({10, 20});
  ASSERT_EQ(o.size(), 5u);
  const float xs[] = {8.6f, 9.3f, 10.0f, 10.7f, 11.39f};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(o[i].x, xs[i], 1e-5f);
    EXPECT_FLOAT_EQ(o[i].y, 13.0f);
  }
}

TEST(Loader, SetTypeShowsOneFormWithItsCollidersAndItsSpeed) {
  CargoStage s;
  rh::Manipulator* m = s.loader({0, 8});
  s.steps(1);
  m->MoveSpeed = 2;
  m->MoveSpeedBulk = 4;
  m->MoveSpeedLiquid = 5;
  struct Case {
    rh::cagro_type type;
    bool grip, hose, bucket;
    float speed;
  };
  for (const Case& c : {Case{rh::cagro_type::manipulator, true, false, false, 2},
                        Case{rh::cagro_type::bulk_small, false, false, true, 4},
                        Case{rh::cagro_type::liquid, false, true, false, 5},
                        Case{rh::cagro_type::bulk, false, false, true, 4}}) {
    m->setType(c.type, 2);
    EXPECT_EQ(m->Manipulator_go->active_self(), c.grip);
    EXPECT_EQ(m->Manipulator_collider[0]->enabled(), c.grip);
    EXPECT_EQ(m->Liquid_go->active_self(), c.hose);
    EXPECT_EQ(m->liquid_collider[0]->enabled(), c.hose);
    EXPECT_EQ(m->Bulk_go->active_self(), c.bucket);
    EXPECT_EQ(m->Bulk_Collider[0]->enabled(), c.bucket);
    EXPECT_FLOAT_EQ(m->MoveSpeed, c.speed);
    EXPECT_FLOAT_EQ(m->maxValue, c.speed);
  }
  m->move(0.5f, -1);
  EXPECT_FLOAT_EQ(m->vector.x, 2.0f);
  EXPECT_FLOAT_EQ(m->vector.y, -4.0f);
  m->moveHorizontal(1, 1);
  EXPECT_FLOAT_EQ(m->vector.x, 4.0f);
  EXPECT_FLOAT_EQ(m->vector.y, -4.0f);
  m->moveHVertical(0, 0);
  EXPECT_FLOAT_EQ(m->vector.y, 0.0f);
}

TEST(Loader, TogglesCloserThanAQuarterSecondOfRealTimeAreIgnored) {
  CargoStage s;
  rh::Manipulator* m = s.loader({0, 8});
  m->setType(rh::cagro_type::bulk, 0);
  eng::GameObject* ui = s.object("toggle");
  m->toggle = ui->add_component<eng::Toggle>();
  m->ManipulatorClose = s.object("closed");
  m->ManipulatorOpen = s.object("open");
  s.steps(1);
  m->PickUpDown(true);
  EXPECT_TRUE(m->active);
  EXPECT_TRUE(m->toggle->is_on());
  EXPECT_TRUE(m->ManipulatorClose->active_self());
  EXPECT_FALSE(m->ManipulatorOpen->active_self());
  // Game time stopped: the rule runs on real time all the same.
  s.world.time().time_scale = 0;
  s.steps(12);  // 0.24 s
  m->PickUpDown(false);
  EXPECT_TRUE(m->active) << "second toggle within 0.25 s";
  EXPECT_TRUE(m->toggle->is_on()) << "the widget shows the state again";
  s.steps(1);  // 0.26 s
  m->PickUpDown(false);
  EXPECT_FALSE(m->active);
  EXPECT_FALSE(m->toggle->is_on());
  EXPECT_TRUE(m->ManipulatorOpen->active_self());
}

// A hose over a car whose filling place is a sensor tagged "FluidPlace" at x 0.
struct HoseYard : CargoStage {
  rh::Manipulator* m;
  eng::Toggle* toggle;
  eng::ParticleSystem* liquid;
  HoseYard() {
    eng::GameObject* car = object("car", {0, 0});
    eng::RigidbodyDef2D cd;
    cd.gravity_scale = 0;
    car->add_component<eng::Rigidbody2D>(cd);
    eng::GameObject* place = object("place", {0, 5}, car);
    place->set_tag("FluidPlace");
    eng::BoxColliderDef2D pd;
    pd.size = {1.5f, 1.5f};
    pd.is_trigger = true;
    place->add_component<eng::BoxCollider2D>(pd);
    m = loader({-6, 8});
    m->MoveSpeedLiquid = 6;
    m->setType(rh::cagro_type::liquid, 2);
    toggle = object("toggle")->add_component<eng::Toggle>();
    m->toggle = toggle;
    eng::GameObject* stream = object("oil", {-6, 5}, &m->game_object());
    liquid = stream->add_component<eng::ParticleSystem>();
    auto* lc = stream->add_component<rh::LiquidCargo>();
    lc->id_cargo = 2;
    lc->particleSystems = {liquid};
    m->Liquids = {lc};
    steps(1);
  }
  void drive(float dx, int steps_n) {
    m->move(dx, 0);
    steps(steps_n);
    m->move(0, 0);
    steps(1);
  }
};

TEST(Loader, HosePoursOnlyOverAFillingPlace) {
  HoseYard y;
  y.steps(15);  // past the toggle's quarter second
  y.m->PickUpDown(true);  // away from the place: stays closed, the widget says so
  EXPECT_FALSE(y.m->active);
  EXPECT_FALSE(y.toggle->is_on());
  y.drive(1, 50);  // 6 units: over the place, toggle off
  EXPECT_TRUE(y.m->isValidPlace);
  EXPECT_FALSE(y.m->active);
  y.m->PickUpDown(true);
  EXPECT_TRUE(y.m->active);
  EXPECT_TRUE(y.liquid->emission_enabled);
  y.drive(1, 50);  // off the far side: closed, the stream off, the toggle still on
  EXPECT_FALSE(y.m->isValidPlace);
  EXPECT_FALSE(y.m->active);
  EXPECT_FALSE(y.liquid->emission_enabled);
  EXPECT_TRUE(y.toggle->is_on());
  y.drive(-1, 50);  // back over it: the toggle is on, so it pours again
  EXPECT_TRUE(y.m->active);
  EXPECT_TRUE(y.liquid->emission_enabled);
}

// A gripper over two yard pieces, with a piece on another layer and an untagged one under
// the other rays.
struct GripYard : CargoStage {
  rh::Manipulator* m;
  eng::Rigidbody2D *a, *b, *other_layer, *untagged;
  GripYard() {
    line("floor", {{-10, 0}, {10, 0}});
    a = piece("a", {-0.7f, 0.34f});
    b = piece("b", {0.7f, 0.34f});
    other_layer = piece("other_layer", {0, 0.34f}, 0);
    untagged = piece("untagged", {1.39f, 0.34f}, rh::kLayerCargo, "Untagged");
    m = loader({0, 8.5f});
    m->MoveSpeed = 2;
    m->setType(rh::cagro_type::manipulator, 1);
    seconds(0.5);
  }
};

TEST(Loader, PickUpWeldsWhatTheRaysFindOnTheCargoLayer) {
  GripYard y;
  eng::GameObject* home = y.a->game_object().parent();
  EXPECT_TRUE(y.m->PickUp());
  EXPECT_TRUE(y.m->active);
  ASSERT_EQ(y.m->Rigidbodies.size(), 2u);
  EXPECT_EQ(y.m->Rigidbodies[0].get(), y.a);
  EXPECT_EQ(y.m->Rigidbodies[1].get(), y.b);
  ASSERT_EQ(y.m->FixedJoint2Ds.size(), 2u);
  for (eng::Rigidbody2D* p : {y.a, y.b}) {
    EXPECT_EQ(p->game_object().parent(), &y.m->game_object());
    EXPECT_FLOAT_EQ(p->gravity_scale(), 0.0f);
    EXPECT_EQ(p->collision_detection(), eng::CollisionDetectionMode2D::Continuous);
    auto* j = p->game_object().get_component<eng::FixedJoint2D>();
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(j->enabled());
    EXPECT_EQ(j->connected_body(), y.m->main.get());
    auto* r = p->game_object().get_component<rh::CargoReturner>();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->active);
    EXPECT_EQ(r->Rigidbodys.size(), 2u);
    EXPECT_EQ(r->parent.get(), home);
    EXPECT_EQ(r->train_Car_Manager.get(), y.driver);
  }
  EXPECT_EQ(y.other_layer->game_object().parent(), home);
  EXPECT_EQ(y.untagged->game_object().parent(), home);

  // Up and away; while locked the loader stands, the held pieces are still given the
  // joystick's velocity.
  y.m->move(0, 1);
  y.seconds(1.0);
  EXPECT_NEAR(y.a->position().y, 2.34f, 0.1f);
  EXPECT_NEAR(y.m->main->position().y, 10.5f, 0.05f);
  y.m->isLock = true;
  y.m->move(1, 0);
  y.steps(5);
  EXPECT_NEAR(y.m->main->position().x, 0.0f, 1e-4f);
  // The piece is pushed each step, the weld to the standing loader holds it in place.
  y.m->fixed_update();
  EXPECT_FLOAT_EQ(y.a->velocity().x, 2.0f);
  y.steps(5);
  EXPECT_NEAR(y.a->position().x, -0.7f, 0.05f);
  y.m->isLock = false;
  y.m->move(0, 0);

  // Put down: welds off, gravity back, the returners free and their home kept for a second.
  EXPECT_TRUE(y.m->PickDown());
  EXPECT_FALSE(y.m->active);
  EXPECT_TRUE(y.m->FixedJoint2Ds.empty());
  auto* r = y.a->game_object().get_component<rh::CargoReturner>();
  EXPECT_TRUE(r->active);
  EXPECT_FALSE(r->isAvaiblePickup);
  EXPECT_FALSE(y.a->game_object().get_component<eng::FixedJoint2D>()->enabled());
  EXPECT_FLOAT_EQ(y.a->gravity_scale(), 1.0f);
  eng::Vec3 home_pose = r->StartPosition;
  r->saveHome();
  EXPECT_EQ(r->StartPosition.x, home_pose.x);  // locked: the pose stays
  y.seconds(1.1);
  EXPECT_TRUE(r->isAvaiblePickup);
  EXPECT_NEAR(y.a->position().y, 0.34f, 0.05f);  // fell back to the floor
  // Sent home: back at the pose it was picked from, under its home parent, still.
  y.a->game_object().set_position({5, 3, 0});
  r->returnCargo();
  EXPECT_NEAR(y.a->game_object().position().x, -0.7f, 1e-3f);
  EXPECT_EQ(y.a->game_object().parent(), home);
  EXPECT_FLOAT_EQ(y.a->velocity().x, 0.0f);

  // Empty pick-up and put-down only switch the state.
  y.m->main->game_object().set_position({8, 8.5f, 0});
  y.steps(1);
  EXPECT_TRUE(y.m->PickUp());
  EXPECT_TRUE(y.m->active);
  EXPECT_TRUE(y.m->FixedJoint2Ds.empty());
  EXPECT_TRUE(y.m->PickDown());
  EXPECT_FALSE(y.m->active);
}

TEST(Loader, ReleasedGroupSnapsIntoTheCarOnlyWhileItWaits) {
  GripYard y;
  y.driver->place = {0, 0};  // the car's place: within 10.1 units of the pieces
  y.m->PickUp();
  y.m->PickDown();
  y.driver->isWaitCargo = false;  // rolling in or closing
  y.steps(10);
  EXPECT_TRUE(y.driver->placedGroups.empty());
  y.driver->isWaitCargo = true;
  y.steps(1);
  // The whole group in one call, once.
  EXPECT_EQ(y.driver->placedGroups, std::vector<size_t>{2});
  y.steps(3);
  EXPECT_EQ(y.driver->placedGroups.size(), 1u);
}

TEST(Loader, FarFromAnyPlaceNothingSnaps) {
  GripYard y;
  y.driver->isWaitCargo = true;
  y.driver->place = {0, 10.2f};  // 9.86 from the pieces: in
  y.m->PickUp();
  y.m->PickDown();
  y.driver->hasPlace = false;  // no ghost place, no zone
  y.steps(5);
  EXPECT_TRUE(y.driver->placedGroups.empty());
  y.driver->hasPlace = true;
  y.driver->place = {0, 10.5f};  // 10.16: out
  y.steps(5);
  EXPECT_TRUE(y.driver->placedGroups.empty());
  y.driver->place = {0, 10.2f};
  y.steps(1);
  EXPECT_EQ(y.driver->placedGroups.size(), 1u);
}

}  // namespace
}  // namespace cargo_test
