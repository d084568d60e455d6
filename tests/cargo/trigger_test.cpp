// The car trigger's counting in the yard: loose pieces count once they rest inside, held ones
// never, leaving books the weight back, and with the exit flag anything that leaves goes.
#include <gtest/gtest.h>

#include "engine/physics/physics2d.h"
#include "game/Cargo_loading/Cargo_save_trigger.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "tests/physics/stage.h"

namespace {

// Puts pieces into a sensor box and checks when the trigger tells its weight book about them. The
// book plays the driver's part, adding up weights and counting calls, so a weight booked back is
// one more call with a negative amount. A tagged piece is listed and booked once it rests inside
// without an active weld, and is booked back when it leaves; with the exit flag it is also
// destroyed later.
struct Book : rh::Cargo_weight_book {
  float booked = 0;
  int calls = 0;
  void addWeight(float w) override {
    booked += w;
    ++calls;
  }
  eng::GameObject* currentCarBody() override { return nullptr; }
};

// A floor with a sensor box above it (the car's hold), and pieces dropped into it.
struct Hold : physics_test::Stage {
  Book book;
  rh::Cargo_save_trigger* trigger = nullptr;
  Hold() {
    line("floor", {{-20, 0}, {20, 0}});
    eng::GameObject* area = object("area", {0, 2});
    // The sensor spans x -3 to 3 and y 0 to 4, with the floor as its lower edge. A piece at y 3.5
    // therefore starts inside, and one moved to x 15 is well out.
    eng::BoxColliderDef2D def;
    def.size = {6, 4};
    def.is_trigger = true;
    area->add_component<eng::BoxCollider2D>(def);
    trigger = area->add_component<rh::Cargo_save_trigger>();
    trigger->Train_Car_Manager = &book;
  }
  eng::Rigidbody2D* piece(eng::Vec2 at, float mass = 0.5f) {
    eng::Rigidbody2D* rb = box("piece", at, {1, 1}, mass);
    rb->game_object().set_tag("Cargo");
    rb->game_object().add_component<rh::Cargo_type>();
    return rb;
  }
};

TEST(CarTrigger, AFallingPieceCountsOnlyOnceItRestsAndThenOnce) {
  Hold h;
  eng::Rigidbody2D* p = h.piece({0, 3.5f});
  h.steps(3);  // inside and falling fast
  EXPECT_EQ(h.book.calls, 0) << "a moving piece is not counted yet";
  h.seconds(2);
  EXPECT_EQ(h.book.calls, 1);
  EXPECT_FLOAT_EQ(h.book.booked, 0.5f);
  ASSERT_EQ(h.trigger->cargo.size(), 1u);
  EXPECT_EQ(h.trigger->cargo[0].get(), &p->game_object());
  h.seconds(1);
  EXPECT_EQ(h.book.calls, 1) << "a piece that stays is counted once";

  eng::GameObject* other = h.object("not_cargo", {2, 0.6f});
  other->add_component<eng::BoxCollider2D>(eng::BoxColliderDef2D{});
  other->add_component<eng::Rigidbody2D>();
  h.seconds(1);
  EXPECT_EQ(h.book.calls, 1) << "only pieces tagged Cargo count";
}

TEST(CarTrigger, APieceInTheGripperIsNeverCountedUntilLetGo) {
  Hold h;
  eng::Rigidbody2D* p = h.piece({1, 1.5f});
  // An enabled fixed joint is enough to mark a piece as held, even with no connected body set
  // here. Switching it off releases the piece; the component need not be removed.
  auto* weld = p->game_object().add_component<eng::FixedJoint2D>();  // held still by the loader
  h.seconds(1);
  EXPECT_EQ(h.book.calls, 0);
  weld->set_enabled(false);
  h.seconds(1);
  EXPECT_EQ(h.book.calls, 1) << "let go and resting: counted";
}

TEST(CarTrigger, LeavingBooksTheWeightBackAndComingBackCountsAgain) {
  Hold h;
  // A mass other than the default 0.5 shows that the booked weight is the piece's own.
  eng::Rigidbody2D* p = h.piece({0, 0.6f}, 0.75f);
  h.seconds(0.5);
  ASSERT_FLOAT_EQ(h.book.booked, 0.75f);
  p->game_object().set_position({15, 0.6f, 0});
  h.seconds(0.2);
  EXPECT_FLOAT_EQ(h.book.booked, 0);
  EXPECT_TRUE(h.trigger->cargo.empty());
  EXPECT_FALSE(p->game_object().destroy_pending()) << "without the flag a piece that left stays";
  p->game_object().set_position({-1, 0.6f, 0});
  h.seconds(0.5);
  EXPECT_FLOAT_EQ(h.book.booked, 0.75f);
  // The three calls are +0.75 on resting, -0.75 on leaving and +0.75 on coming back.
  EXPECT_EQ(h.book.calls, 3);
}

TEST(CarTrigger, WithTheExitFlagAnythingThatLeavesIsDestroyedFiveSecondsLater) {
  for (bool counted : {false, true}) {
    Hold h;
    h.trigger->RemoveObjectExitTriger = true;
    eng::Rigidbody2D* p = h.piece({0, counted ? 0.6f : 3.5f});
    if (!counted) {  // drifts through the hold without ever resting
      // Without gravity the piece drifts only 0.5 × 0.5 = 0.25 units in the half second below, so
      // it is still inside and still moving, and stays uncounted.
      p->set_gravity_scale(0);
      p->set_velocity({0.5f, 0});
    }
    h.seconds(0.5);
    ASSERT_EQ(h.book.calls, counted ? 1 : 0);
    p->game_object().set_position({15, 0.6f, 0});
    h.steps(2);
    EXPECT_FLOAT_EQ(h.book.booked, 0) << (counted ? "the weight is booked back" : "an uncounted piece changes no weight");
    // The handle turns false once the object is destroyed, which a raw pointer could not show.
    eng::Handle<eng::GameObject> gone(&p->game_object());
    // Two steps and 4.8 s stay short of the 5 s delay, and the next 0.4 s go past it.
    h.seconds(4.8);
    EXPECT_TRUE(gone) << "still there before 5 s";
    h.seconds(0.4);
    EXPECT_FALSE(gone) << "destroyed 5 s after leaving";
  }
}

TEST(CarTrigger, InTheRunTheTriggerIsOffAndHasNoDriver) {
  Hold h;
  h.trigger->set_enabled(false);
  h.piece({0, 0.6f});
  h.seconds(0.5);
  EXPECT_EQ(h.book.calls, 0) << "a disabled trigger gets no contacts";
  h.trigger->set_enabled(true);
  // The driver is taken away before the next step, so the first count after enabling happens
  // without one. The piece was already lying inside and must still be found.
  h.trigger->Train_Car_Manager = nullptr;
  h.seconds(0.5);
  EXPECT_EQ(h.trigger->cargo.size(), 1u) << "listed without a driver to tell, and no crash";
}

}  // namespace
