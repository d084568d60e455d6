// The culling group reports exactly the spheres the camera's view reaches, once per change, and
// switches renderers on and off the way the track's culling uses it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/culling_group.h"
#include "engine/render/sprite.h"

namespace {

using namespace eng;

struct Stage {
  World world;
  GameObject* cam_object = world.create_object("Main Camera");
  Camera* camera = cam_object->add_component<Camera>();
  Stage() {
    camera->orthographic_size = 5.0f;  // the view is 20 × 10 units
    camera->aspect = 2.0f;
  }
  void look_at(float x, float y = 0) {
    cam_object->set_position({x, y, -10});
    world.step(1.0 / 60);
  }
};

// Whether a sphere reaches the view, worked out the long way.
bool reaches(const BoundingSphere& s, Rect view) {
  float nx = std::clamp(s.position.x, view.x, view.x + view.w), ny = std::clamp(s.position.y, view.y, view.y + view.h);
  return std::hypot(s.position.x - nx, s.position.y - ny) <= s.radius;
}

TEST(CullingGroup, ReportsExactlyTheSpheresTheViewReachesAsTheCameraMoves) {
  Stage st;
  // A line of spheres of mixed sizes, some above and below the view, given out of order.
  std::vector<BoundingSphere> spheres;
  for (int i = 0; i < 400; ++i) {
    float x = float((i * 37) % 400) * 1.5f - 100.0f;
    float y = (i % 7 == 0) ? 9.0f : (i % 11 == 0 ? -7.5f : 0.0f);
    float r = (i % 13 == 0) ? 30.0f : 0.25f + float(i % 5) * 0.5f;
    spheres.push_back({{x, y, 0}, r});
  }
  CullingGroup group(st.world);
  group.set_bounding_spheres(spheres);
  group.set_target_camera(st.camera);
  std::vector<int> visible(spheres.size(), 0);
  int events = 0;
  group.on_state_changed = [&](const CullingGroupEvent& e) {
    ++events;
    ASSERT_NE(e.is_visible, e.was_visible);
    ASSERT_EQ(visible[size_t(e.index)], int(e.was_visible)) << "reported twice: " << e.index;
    visible[size_t(e.index)] = e.is_visible;
  };

  // Small pans, a jump far along the line, beyond both ends, up and down.
  const float stops[][2] = {{0, 0}, {0.4f, 0}, {3, 0}, {3, 0}, {250, 0}, {251, 2}, {-400, 0}, {900, 0}, {60, 4}, {60, -4}, {-20, 0}};
  for (auto [x, y] : stops) {
    st.look_at(x, y);
    Rect view = st.camera->world_rect();
    for (size_t i = 0; i < spheres.size(); ++i) {
      ASSERT_EQ(visible[i] != 0, reaches(spheres[i], view)) << "sphere " << i << " camera at " << x << "," << y;
      ASSERT_EQ(group.is_visible(int(i)), visible[i] != 0);
    }
  }
  // Standing still reports nothing.
  int before = events;
  st.look_at(-20, 0);
  EXPECT_EQ(events, before);
}

TEST(CullingGroup, DrivesRenderersAndSurvivesItsOwnerGoingInTheCallback) {
  Stage st;
  std::vector<SpriteRenderer*> sprites;
  std::vector<BoundingSphere> spheres;
  for (int i = 0; i < 50; ++i) {
    GameObject* o = st.world.create_object("chunk");
    o->set_position({float(i) * 10.0f, 0, 0});
    auto* sr = o->add_component<SpriteRenderer>();
    sr->set_enabled(false);
    sprites.push_back(sr);
    spheres.push_back({o->position(), 2.0f});
  }
  auto group = std::make_unique<CullingGroup>(st.world);
  group->set_bounding_spheres(spheres);
  group->set_target_camera(st.camera);
  group->on_state_changed = [&](const CullingGroupEvent& e) { sprites[size_t(e.index)]->set_enabled(e.is_visible); };

  auto enabled = [&] {
    std::set<int> on;
    for (size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i]->enabled()) on.insert(int(i));
    return on;
  };
  st.look_at(100);  // view x 90..110, spheres reach 2 units further
  EXPECT_EQ(enabled(), (std::set<int>{9, 10, 11}));
  EXPECT_EQ(Renderable::all().size(), 3u);
  st.look_at(135);  // 125..145
  EXPECT_EQ(enabled(), (std::set<int>{13, 14}));
  EXPECT_EQ(Renderable::all().size(), 2u);

  // The owner drops the group while it reports: the rest of that evaluation is skipped.
  int calls = 0;
  group->on_state_changed = [&](const CullingGroupEvent&) {
    ++calls;
    group.reset();
  };
  st.look_at(300);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(group);
  st.look_at(0);  // no hook left behind
}

TEST(CullingGroup, BrokenSpheresAndAMissingCameraAreHarmless) {
  Stage st;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<BoundingSphere> spheres = {{{0, 0, 0}, 1}, {{nan, 0, 0}, 1}, {{1, 0, 0}, nan}, {{2, 0, 0}, -3}};
  CullingGroup group(st.world);
  group.set_bounding_spheres(spheres);
  st.look_at(0);  // no camera yet: nothing reported
  EXPECT_FALSE(group.is_visible(0));
  group.set_target_camera(st.camera);
  st.look_at(0);
  EXPECT_TRUE(group.is_visible(0));
  EXPECT_FALSE(group.is_visible(1));
  EXPECT_FALSE(group.is_visible(2));
  EXPECT_FALSE(group.is_visible(3));
  EXPECT_FALSE(group.is_visible(99));
  st.world.destroy(st.cam_object);
  st.look_at(0);
  st.world.step(1.0 / 60);
  EXPECT_TRUE(group.is_visible(0));  // states stay without a camera
}

}  // namespace
