// The follow-camera rig: it settles on its target without overshooting, honours the forced
// position, the lens and the request mode, and stands still while the game is paused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/follow_camera.h"

namespace {

using namespace eng;

// Drives a follow camera through fixed 1/60 s world steps and checks where it ends up and how it
// gets there. Each test builds its own world holding a target and a camera object, moves the
// target, runs frames and reads back the camera object's position. The world is declared first
// because the object and component pointers are initialised from it. The last test calls the
// damping function directly, with no world at all.
struct Rig {
  World world;
  GameObject* target = world.create_object("Train");
  GameObject* cam_object = world.create_object("Main Camera");
  Camera* camera = cam_object->add_component<Camera>();
  FollowCamera* rig = cam_object->add_component<FollowCamera>();

  Rig() {
    cam_object->set_position({0, 0, -10});
    rig->target = target;
    rig->offset = {2, 1};
    rig->damping = {0.5f, 0.25f};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1.0 / 60);
  }
};

// The resting point is the target plus the offset, (30 + 2, -6 + 1) = (32, -5), while z stays at
// -10. The lens size set on the rig has to reach the camera component too.
TEST(FollowCamera, SettlesOnTargetPlusOffsetWithoutOvershootAndKeepsItsDepth) {
  Rig r;
  r.target->set_position({30, -6, 0});
  r.rig->orthographic_size = 7.5f;
  float last_x = 0;
  for (int i = 0; i < 300; ++i) {
    r.frames(1);
    float x = r.cam_object->position().x;
    ASSERT_GE(x, last_x - 1e-4f) << "frame " << i;  // approaches from one side only
    ASSERT_LE(x, 32.0f + 1e-4f) << "frame " << i;
    last_x = x;
  }
  Vec3 p = r.cam_object->position();
  EXPECT_NEAR(p.x, 32.0f, 1e-3f);
  EXPECT_NEAR(p.y, -5.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.z, -10.0f);
  EXPECT_NEAR(r.rig->velocity().x, 0.0f, 1e-2f);
  EXPECT_FLOAT_EQ(r.camera->orthographic_size, 7.5f);

  // A target moving at constant speed: the camera keeps up, trailing by a steady distance.
  float trail[2];
  // The trail is sampled after two and after four seconds of motion at 10 units per second. Equal
  // samples mean the lag has settled rather than still growing.
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < 120; ++i) {
      r.target->translate({10.0f / 60.0f, 0, 0});
      r.frames(1);
    }
    trail[k] = r.target->position().x + 2.0f - r.cam_object->position().x;
  }
  EXPECT_GT(trail[1], 0.0f);
  EXPECT_NEAR(trail[0], trail[1], 0.05f);
}

TEST(FollowCamera, ZeroDampingFollowsRigidlyAndMaxSpeedCapsTheCatchUp) {
  Rig r;
  r.rig->damping = {0, 0};
  r.target->set_position({5, 5, 0});
  r.frames(1);
  EXPECT_EQ(r.cam_object->position().xy(), (Vec2{7, 6}));

  Rig s;
  // Sixty frames make one second, so a cap of 3 allows at most 3 units. The lower bound of 2 shows
  // that the camera really moves close to that speed.
  s.rig->max_speed = 3.0f;
  s.target->set_position({100, 0, 0});
  s.frames(60);
  EXPECT_LE(s.cam_object->position().x, 3.0f + 1e-3f);
  EXPECT_GT(s.cam_object->position().x, 2.0f);
}

TEST(FollowCamera, ForcedPositionJumpsAndDropsTheSpringMotion) {
  Rig r;
  r.target->set_position({50, 0, 0});
  r.frames(20);
  // The spring has to be moving first, or the zero velocity checked after the jump would prove
  // nothing.
  ASSERT_GT(r.rig->velocity().x, 1.0f);
  // Both jumps take effect at once, without a world step. Forcing sets x and y as given, with no
  // offset, and keeps the depth; snapping goes to the target plus the offset, (52, 1).
  r.rig->force_position({-3, 4});
  EXPECT_EQ(r.cam_object->position(), (Vec3{-3, 4, -10}));
  EXPECT_EQ(r.rig->velocity().x, 0.0f);
  r.rig->snap_to_target();
  EXPECT_EQ(r.cam_object->position().xy(), (Vec2{52, 1}));
}

TEST(FollowCamera, PausedOrOnRequestOrTargetGoneItStandsStill) {
  Rig r;
  r.target->set_position({10, 0, 0});
  r.world.time().time_scale = 0.0f;
  r.frames(30);
  EXPECT_EQ(r.cam_object->position().xy(), (Vec2{0, 0}));
  r.world.time().time_scale = 1.0f;

  r.rig->update_on_request = true;
  // The clock runs again here, so only the request mode holds the camera back; the direct call
  // below then moves it.
  r.frames(30);
  EXPECT_EQ(r.cam_object->position().xy(), (Vec2{0, 0}));
  r.rig->update_rig(0.1f);  // the scenery asks
  EXPECT_GT(r.cam_object->position().x, 0.0f);

  r.rig->update_on_request = false;
  r.world.destroy(r.target);
  // Destruction waits for the end of the frame, so the reference position is read only after this
  // step.
  r.frames(1);  // gone at the end of this frame
  Vec3 before = r.cam_object->position();
  r.frames(10);
  EXPECT_EQ(r.cam_object->position(), before);
}

}  // namespace

namespace {

// The velocity is passed by reference and carries over between calls, so each spring needs its own
// variable. The start is 5 units from the goal, and that distance may not grow in any step; the
// cap of 1000 is too high to matter in the first run.
TEST(SmoothDamp, PointSpringArrivesWithoutOvershootAndCapsItsSpeed) {
  using eng::Vec3;
  Vec3 p{0, 0, 0}, v{};
  const Vec3 goal{3, 4, 0};
  for (int i = 0; i < 240; ++i) {
    Vec3 before = p;
    p = eng::smooth_damp(p, goal, v, 0.5f, 1000.0f, 1.0f / 60);
    ASSERT_LE(Vec3::distance(p, goal), Vec3::distance(before, goal) + 1e-5f);
  }
  EXPECT_NEAR(Vec3::distance(p, goal), 0.0f, 1e-3f);
  Vec3 q{0, 0, 0}, w{};
  for (int i = 0; i < 60; ++i) q = eng::smooth_damp(q, {100, 0, 0}, w, 0.5f, 2.0f, 1.0f / 60);
  EXPECT_LE(q.x, 2.0f + 1e-3f);  // one second at the cap
  EXPECT_EQ(eng::smooth_damp(q, {100, 0, 0}, w, 0.5f, 2.0f, 0.0f), q);  // no time, no move
}

}  // namespace
