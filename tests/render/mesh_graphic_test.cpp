// The UI mesh graphic: drawn from its rectangle's lower-left corner, rebuilt only when marked
// or resized, and never drawing a triangle with a bad index or a non-finite vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"
#include "engine/ui/mesh_graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/render/headless_stage.h"

namespace {

using namespace eng;

// A quad over the lower-left quarter of the rectangle, in red; with `bad` also a triangle with
// a NaN corner and one with an index out of range.
class QuarterMesh : public MeshGraphic {
 public:
  int builds = 0;
  bool bad = false;

 protected:
  void populate_mesh(UiMesh& m, Vec2 size) override {
    ++builds;
    const Color red{1, 0, 0, 1};
    int a = m.add_vertex({0, 0}, red), b = m.add_vertex({size.x / 2, 0}, red);
    int c = m.add_vertex({size.x / 2, size.y / 2}, red), d = m.add_vertex({0, size.y / 2}, red);
    m.add_triangle(a, b, c);
    m.add_triangle(a, c, d);
    if (bad) {
      int n = m.add_vertex({std::numeric_limits<float>::quiet_NaN(), 10}, red);
      m.add_triangle(n, b, c);
      m.add_triangle(a, b, 99);
    }
  }
};

void expect_color(const FrameImage& f, int x, int y, Color want) {
  Color c = f.at(x, y);
  EXPECT_NEAR(c.r, want.r, 0.06f) << "at " << x << "," << y;
  EXPECT_NEAR(c.g, want.g, 0.06f) << "at " << x << "," << y;
  EXPECT_NEAR(c.b, want.b, 0.06f) << "at " << x << "," << y;
}

TEST(MeshGraphic, DrawsFromTheLowerLeftCornerAndRebuildsOnlyWhenAsked) {
  test::HeadlessStage s(384, 216);  // canvas scale 0.2
  GameObject* canvas = s.world.create_object("Canvas");
  canvas->add_component<Canvas>();
  GameObject* o = s.world.create_object("mesh", canvas);
  auto* rt = o->add_component<RectTransform>();
  rt->size_delta = {1000, 500};  // 200×100 px from (92, 58)
  auto* mesh = o->add_component<QuarterMesh>();
  mesh->bad = true;
  FrameImage f = s.frame();
  expect_color(f, 120, 140, {1, 0, 0});  // the lower-left quarter
  expect_color(f, 170, 80, {0, 0, 0});   // above it
  expect_color(f, 230, 140, {0, 0, 0});  // right of it
  EXPECT_EQ(mesh->builds, 1);
  s.frame();
  EXPECT_EQ(mesh->builds, 1);  // kept while nothing changed
  mesh->set_dirty();
  s.frame();
  EXPECT_EQ(mesh->builds, 2);
  rt->size_delta = {1000, 1000};  // a new size rebuilds on its own
  f = s.frame();
  EXPECT_EQ(mesh->builds, 3);
  expect_color(f, 120, 140, {1, 0, 0});
  EXPECT_EQ(mesh->built_size(), (Vec2{1000, 1000}));
}

}  // namespace
