#pragma once
// A stroked path: a polyline in local coordinates drawn `width` world units wide, solid or
// dotted (dashes of `dash` units with `gap` between them), in one colour. Culled by its bounds.
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"

namespace eng {

class StrokeRenderer : public Renderable {
 public:
  Color color = Color::white();
  float width = 0.1f;
  float dash = 0;  // 0: solid
  float gap = 0;

  void set_points(std::vector<Vec2> points);
  const std::vector<Vec2>& points() const { return points_; }
  // Length of the polyline in local units.
  float length() const;

  void draw(Graphics& g, const Camera& camera) override;
  Rect world_bounds() const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace eng
