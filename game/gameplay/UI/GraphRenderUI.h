#pragma once
// A line graph drawn as a UI mesh: the points are mapped by ((x + ofX) × kX, (y + ofY) × kY)
// into the graphic's rectangle (from its lower-left corner) and joined by segments of
// `thickness`. With a recommendation list only the points above the recommended curve at the
// same index are drawn, twice as thick; a point at or below it breaks the line, so the graph
// shows the parts of a drive above the recommended speed.
//
// Each segment is six vertices in the graphic's colour and four triangles. Points that map to
// a non-finite position are left out (they break the line); a recommendation list shorter than
// the points ends the drawn part where it ends.
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/mesh_graphic.h"

namespace rh {

// The 4D scale of a graph: (kX, kY, ofX, ofY).
struct Graph_scale {
  float kX = 1.0f, kY = 1.0f, ofX = 0.0f, ofY = 0.0f;
};

class GraphRenderUI : public eng::MeshGraphic {
 public:
  std::vector<eng::Vec2> points;
  std::vector<eng::Vec2> Recomend;  // empty: a plain line
  float thickness = 2.0f;
  float kX = 1.0f, kY = 1.0f;
  float ofX = 0.0f, ofY = 0.0f;
  // The rectangle's size at the last rebuild.
  float width = 0.0f, height = 0.0f;

  void setGraph(const std::vector<eng::Vec2>& pts, float thick, float kx, float ky, float offsetX, float offsetY);
  void setGraph(const std::vector<eng::Vec2>& pts, const std::vector<eng::Vec2>& recomend, float thick, float kx,
                float ky, float offsetX, float offsetY);

  // Maps `pts` in place by the scale (kX, kY, ofX, ofY) and returns it.
  static std::vector<eng::Vec2>& scalePath(std::vector<eng::Vec2>& pts, const Graph_scale& scale);

  // The six vertices and four triangles of one segment from p1 to p2, appended to `m`.
  static void addSegment(eng::UiMesh& m, eng::Vec2 p1, eng::Vec2 p2, float thick, eng::Color c);

  // The marker of a point not drawn.
  static constexpr eng::Vec2 kBreak{-999.0f, -999.0f};

 protected:
  void populate_mesh(eng::UiMesh& m, eng::Vec2 size) override;

 private:
  eng::Vec2 map(eng::Vec2 p) const { return {(p.x + ofX) * kX, (p.y + ofY) * kY}; }
};

}  // namespace rh
