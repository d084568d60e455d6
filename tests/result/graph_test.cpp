// The speed graph: the cut of the samples, the scale, the mesh of a segment, the two graph forms
// and the degenerate inputs that must never put a non-finite vertex into the mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/UI/GraphRenderUI.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"

namespace result_test {
namespace {

using eng::Vec2;
using rh::GraphRenderUI;
using rh::Mission_Complited_UI;

// The y of 1 is only a filler: the cut is judged by x alone, and only_x strips y again before the
// comparison.
std::vector<Vec2> xs(std::initializer_list<float> x) {
  std::vector<Vec2> v;
  for (float f : x) v.push_back({f, 1.0f});
  return v;
}
std::vector<float> only_x(const std::vector<Vec2>& v) {
  std::vector<float> out;
  for (Vec2 p : v) out.push_back(p.x);
  return out;
}

TEST(GraphCut, Cases) {
  struct Case {
    const char* name;
    std::vector<Vec2> in;
    std::vector<float> out;
  };
  // The end limit is the last x minus 50 and the front limit is 50 itself. With 200 as the last
  // sample everything past 150 goes, so 160, 170 and 200 are dropped and 100 stays. In the last
  // row the end limit is 30 - 50 = -20, which removes 30 and 20; 10 is below the front limit but
  // stays as the only sample left. Cutting the front first would have left 30 instead.
  const Case cases[] = {
      {"empty", {}, {}},
      {"one sample stays", xs({5}), {5}},
      {"the first five below 50 go", xs({10, 20, 30, 40, 45, 50, 60, 70, 200}), {50, 60, 70}},
      {"the tail within 50 of the end goes", xs({60, 100, 160, 170, 200}), {60, 100}},
      {"the first sample is never dropped from the end", xs({100, 120, 130}), {100}},
      {"a leading sample stays when it is the last one", xs({10, 20, 30}), {10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // cutSamples changes the vector it is given, so each row works on a copy of its input.
    std::vector<Vec2> v = c.in;
    Mission_Complited_UI::cutSamples(v, 50.0f);
    EXPECT_EQ(only_x(v), c.out);
  }
}

TEST(GraphScale, FitsBothListsAndNeverDividesByZero) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<Vec2> a, b;
    rh::Graph_scale expect;
  };
  // A scale is the panel size over the span, times 0.99 to leave a small margin, and an offset is
  // minus the smallest value. In the first row y runs from 0 to 80 only because of the second
  // list, giving 240 / 80 * 0.99 = 2.97. In the last row a sample with a bad x is left out whole:
  // its y of 5 or 3 would otherwise have made the offset -5 or -3 instead of -10.
  const Case cases[] = {
      {"a span", {{100, 20}, {300, 60}}, {{100, 0}, {300, 80}}, {600.0f / 200 * 0.99f, 240.0f / 80 * 0.99f, -100, 0}},
      {"one sample: zero spans scale by 0", {{100, 20}}, {{100, 20}}, {0, 0, -100, -20}},
      {"a flat curve", {{0, 40}, {10, 40}}, {{0, 40}, {10, 40}}, {600.0f / 10 * 0.99f, 0, 0, -40}},
      {"empty lists", {}, {}, {0, 0, 0, 0}},
      {"non-finite samples are left out", {{0, 10}, {nan, 5}, {inf, 3}, {10, 20}}, {}, {600.0f / 10 * 0.99f, 240.0f / 10 * 0.99f, 0, -10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rh::Graph_scale s = Mission_Complited_UI::graphScale(c.a, c.b, {600, 240});
    EXPECT_FLOAT_EQ(s.kX, c.expect.kX);
    EXPECT_FLOAT_EQ(s.kY, c.expect.kY);
    EXPECT_FLOAT_EQ(s.ofX, c.expect.ofX);
    EXPECT_FLOAT_EQ(s.ofY, c.expect.ofY);
  }
}

TEST(GraphMesh, OneSegmentIsSixVerticesAndFourTriangles) {
  struct Case {
    const char* name;
    Vec2 p1, p2;
    std::vector<Vec2> vertices;
  };
  const Case cases[] = {
      // Horizontal: theta 90, the offset (0, 2) up and down; phi 0: (2, 0).
      {"horizontal", {0, 0}, {10, 0}, {{0, 2}, {0, -2}, {10, 2}, {10, -2}, {12, 0}, {-2, 0}}},
      // Straight up: p1 - p2 points down, theta 180: offset (-2, 0); phi 90: (0, 2).
      {"vertical", {0, 0}, {0, 10}, {{-2, 0}, {2, 0}, {-2, 10}, {2, 10}, {0, 12}, {0, -2}}},
      // No length: theta 0, phi -90.
      {"zero length", {5, 5}, {5, 5}, {{7, 5}, {3, 5}, {7, 5}, {3, 5}, {5, 3}, {5, 7}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::UiMesh m;
    GraphRenderUI::addSegment(m, c.p1, c.p2, 2.0f, eng::Color{1, 0, 0, 1});
    ASSERT_EQ(m.vertices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_NEAR(m.vertices[i].x, c.vertices[i].x, 1e-5f) << i;
      EXPECT_NEAR(m.vertices[i].y, c.vertices[i].y, 1e-5f) << i;
      EXPECT_EQ(m.colors[i], (eng::Color{1, 0, 0, 1}));
    }
    // Triangles 0 1 5 and 2 3 4 are the pointed ends; 2 3 1 and 0 1 2 together fill the body
    // between them.
    EXPECT_EQ(m.indices, (std::vector<int>{0, 1, 5, 2, 3, 1, 0, 1, 2, 2, 3, 4}));
  }
}

class GraphRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::GameObject* canvas = world.create_object("Canvas");
    canvas->add_component<eng::Canvas>();
    eng::GameObject* o = world.create_object("Graph", canvas);
    auto* rt = o->add_component<eng::RectTransform>();
    // The plain line test expects this 400 by 200 back as the graph's width and height.
    rt->set_size({400, 200});
    graph = o->add_component<GraphRenderUI>();
    world.step(1.0 / 60);
  }
  static bool all_finite(const eng::UiMesh& m) {
    for (Vec2 v : m.vertices)
      if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
    return true;
  }
  eng::World world;
  GraphRenderUI* graph = nullptr;
};

TEST_F(GraphRenderTest, ThePlainLineAndTheFailLine) {
  const std::vector<Vec2> train{{0, 10}, {1, 30}, {2, 30}, {3, 10}, {4, 30}};
  const std::vector<Vec2> rec{{0, 20}, {1, 20}, {2, 20}, {3, 20}, {4, 20}};
  graph->setGraph(train, 1.0f, 10, 2, 0, 0);
  EXPECT_TRUE(graph->dirty());
  // Five points make four segments, each with six vertices and twelve indices.
  EXPECT_EQ(graph->mesh().vertices.size(), 4u * 6);
  EXPECT_EQ(graph->mesh().indices.size(), 4u * 12);
  EXPECT_FLOAT_EQ(graph->width, 400);
  EXPECT_FLOAT_EQ(graph->height, 200);
  // Above the curve: points 1, 2 and 4. Point 1 joins point 0 (the previous point), 2 joins 1,
  // 3 breaks the line and 4 starts again from itself.
  graph->setGraph(train, rec, 1.0f, 10, 2, 0, 0);
  const eng::UiMesh& m = graph->mesh();
  ASSERT_EQ(m.vertices.size(), 3u * 6);
  // The first joins the mapped point 0 (0, 20) to point 1 (10, 60).
  EXPECT_FLOAT_EQ(m.vertices[0].x + m.vertices[1].x, 0);
  // The two side vertices lie opposite each other around the mapped point, so their sum is twice
  // that point, here 2 * 20 = 40, whatever the slope of the segment.
  EXPECT_FLOAT_EQ(m.vertices[0].y + m.vertices[1].y, 40);
  // The restart at point 4 (40, 60): a segment of no length, twice the thickness.
  EXPECT_FLOAT_EQ(m.vertices[12].x, 42);
  // Vertices 12 to 17 belong to the third segment. The values 40 + 2, 40 - 2 and 60 - 2 show an
  // offset of 2 although a thickness of 1 was passed.
  EXPECT_FLOAT_EQ(m.vertices[13].x, 38);
  EXPECT_FLOAT_EQ(m.vertices[16].y, 58);
  EXPECT_EQ(graph->Recomend.size(), rec.size());
  // The plain form forgets the recommendation.
  graph->setGraph(train, 1.0f, 1, 1, 0, 0);
  EXPECT_TRUE(graph->Recomend.empty());
}

TEST_F(GraphRenderTest, DegenerateInputsDrawNothingOrOnlyFiniteVertices) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<Vec2> points, rec;
    float kX, kY;
    size_t segments;
  };
  // A segment is drawn only when both mapped ends are finite. The NaN at index 1 spoils the
  // segments on both sides of it and leaves only the one from x = 2 to x = 3. With an infinite
  // scale, 0 * inf is NaN and 1 * inf is infinite, so nothing is left. In the last row points 0
  // and 1 have a recommendation to exceed; point 0 has no previous point to join, so one segment
  // results.
  const Case cases[] = {
      {"empty", {}, {}, 1, 1, 0},
      {"one sample", {{3, 3}}, {}, 0, 0, 0},
      {"zero scale: points on the origin", {{0, 1}, {1, 1}, {2, 1}}, {}, 0, 0, 2},
      {"a NaN sample breaks the line", {{0, 1}, {nan, 1}, {2, 1}, {3, 1}}, {}, 1, 1, 1},
      {"an infinite scale", {{0, 1}, {1, 2}}, {}, inf, 1, 0},
      {"recommendation shorter than the points", {{0, 50}, {1, 50}, {2, 50}, {3, 50}}, {{0, 10}, {1, 10}}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty recommendation selects the form with one curve, so only the last row goes through
    // the comparing form.
    if (c.rec.empty())
      graph->setGraph(c.points, 2.0f, c.kX, c.kY, 0, 0);
    else
      graph->setGraph(c.points, c.rec, 2.0f, c.kX, c.kY, 0, 0);
    const eng::UiMesh& m = graph->mesh();
    EXPECT_EQ(m.vertices.size(), c.segments * 6);
    EXPECT_TRUE(all_finite(m));
  }
}

TEST(GraphPath, ScalePathMapsInPlace) {
  std::vector<Vec2> v{{1, 2}, {3, 4}};
  // The offset is added before the scale is applied: x gives (1 - 1) * 2 = 0 and y gives (2 + 1) *
  // 10 = 30. The result refers to the caller's own vector, so no copy is made.
  std::vector<Vec2>& r = GraphRenderUI::scalePath(v, {2, 10, -1, 1});
  EXPECT_EQ(&r, &v);
  EXPECT_EQ(v, (std::vector<Vec2>{{0, 30}, {4, 50}}));
}

}  // namespace
}  // namespace result_test
