// The run's small contact components on the engine's physics: swamp water damping, the tagged
// sensor and the sleep / wake trigger.
#include <gtest/gtest.h>

#include "game/gameplay/SwampWaterSplash.h"
#include "game/gameplay/Trigger_optimizator.h"
#include "game/gameplay/Trigger_sender.h"
#include "tests/cab/fake_cab.h"
#include "tests/physics/stage.h"

namespace {

using namespace eng;

// A static trigger box of 4 × 1 at the origin.
template <class C>
C* trigger(physics_test::Stage& s, const char* name) {
  GameObject* o = s.object(name, {0, 0});
  BoxColliderDef2D def;
  def.size = {4, 1};
  def.is_trigger = true;
  auto* box = o->add_component<BoxCollider2D>(def);
  RigidbodyDef2D bd;
  bd.body_type = RigidbodyType2D::Static;
  o->add_component<Rigidbody2D>(bd);
  auto* c = o->add_component<C>();
  // Only the swamp component takes a pointer to its collider. The constexpr test drops this
  // assignment for other types, which need not have such a field.
  if constexpr (std::is_same_v<C, rh::SwampWaterSplash>) c->thisCollider = box;
  return c;
}

// A ball passing down through the trigger at 2 units a second, without gravity.
Rigidbody2D* faller(physics_test::Stage& s, const char* name, const char* tag = "Untagged") {
  Rigidbody2D* b = s.ball(name, {0, 1.5f}, 0.2f);
  b->set_gravity_scale(0);
  b->set_velocity({0, -2});
  b->game_object().set_tag(tag);
  return b;
}

TEST(SwampWater, DampingFollowsTheCarsAndIsGivenBackOnLeaving) {
  physics_test::Stage s;
  auto* train = s.object("Train")->add_component<cab_test::FakeCab>();
  train->cars = 4;
  rh::set_cab_locomotive(train);
  auto* swamp = trigger<rh::SwampWaterSplash>(s, "Swamp");
  // Only this one is marked as the main swamp. The copy keeps the default and is expected to
  // switch itself and its collider off, leaving one component to set the damping.
  swamp->isGenereal = true;
  swamp->linerDragMinMax = {0.5f, 3};
  swamp->linerDragOld = 0.05f;
  auto* copy = trigger<rh::SwampWaterSplash>(s, "SwampFill");  // fills the width only
  Rigidbody2D* b = faller(s, "body");
  b->set_gravity_scale(1);  // sinks through the damped water
  float inside = -1;
  for (int i = 0; i < 60; ++i) {
    s.steps(1);
    // Samples well inside the box, which spans -0.5 to 0.5 in height. The starting -1 would remain
    // if the body never got there.
    if (b->game_object().position().y < 0.2f && b->game_object().position().y > -0.2f) inside = b->linear_damping();
  }
  // Four of ten cars give 0.5 + 0.4 * 2.5 = 1.5.
  EXPECT_FLOAT_EQ(inside, 1.5f) << "0.5..3 over 0..10 cars, 4 cars";
  EXPECT_LT(b->game_object().position().y, -1);
  EXPECT_FLOAT_EQ(b->linear_damping(), 0.05f);
  EXPECT_FALSE(copy->enabled());
  EXPECT_FALSE(copy->thisCollider->enabled());
  // Above ten cars the result stays at the upper end; without that limit 25 cars would give 6.75.
  EXPECT_FLOAT_EQ(swamp->damping(25), 3);
  // The registered locomotive is global while train belongs to the stage, so it is cleared before
  // the stage goes.
  rh::set_cab_locomotive(nullptr);
}

TEST(TriggerSender, OnlyTheTaggedObjectFiresIt) {
  physics_test::Stage s;
  auto* sender = trigger<rh::Trigger_sender>(s, "Sender");
  int fired = 0;
  auto c = sender->SendTriggerEnterEvent.connect([&] { ++fired; });
  // This tag begins with "Train", so a sensor that matched only the prefix would fire here and
  // fail the test.
  faller(s, "other", "TrainCar");
  s.steps(60);
  EXPECT_EQ(fired, 0);
  faller(s, "loco", "Train");
  s.steps(60);
  EXPECT_EQ(fired, 1);
}

TEST(TriggerOptimizator, WakesOnEnteringAndSleepsOnLeaving) {
  physics_test::Stage s;
  trigger<rh::Trigger_optimizator>(s, "Optimizer");
  Rigidbody2D* b = faller(s, "body");
  bool awakeInside = false;
  for (int i = 0; i < 60; ++i) {
    s.steps(1);
    // Keeps the last reading taken inside the trigger. The ball falls at a steady speed, so the
    // sleep checked afterwards is put down to leaving the box.
    if (std::fabs(b->game_object().position().y) < 0.2f) awakeInside = b->is_awake();
  }
  EXPECT_TRUE(awakeInside);
  EXPECT_TRUE(b->is_sleeping()) << "put to sleep once it left";
}

}  // namespace
