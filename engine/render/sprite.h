#pragma once
// World-space drawables: sprites and filled shapes, drawn by every camera in sorting order.
#include <string>
#include <vector>

#include <memory>

#include "engine/core/object.h"
#include "engine/render/material.h"

namespace eng {

class Camera;
class Graphics;

// Base of everything a camera draws. Sorted by sorting_layer, then order_in_layer, then the
// order in which they were enabled. Switching one on or off costs the same however many there
// are (the culling switches thousands): all() is in no particular order.
class Renderable : public Component {
 public:
  int sorting_layer = 0;
  int order_in_layer = 0;
  // Shared colour parameters mixed into the drawn colour (the track's fog); none by default.
  std::shared_ptr<Material> shared_material;
  Color drawn_color(Color base) const { return shared_material ? shared_material->apply(base) : base; }

  void on_enable() override;
  void on_disable() override;

  virtual void draw(Graphics& g, const Camera& camera) = 0;
  // World-space bounds for culling (empty: always drawn).
  virtual Rect world_bounds() const { return {}; }

  uint64_t sequence() const { return sequence_; }
  static const std::vector<Renderable*>& all();

 private:
  uint64_t sequence_ = 0;
  size_t slot_ = 0;  // index in all() while enabled
};

class SpriteRenderer : public Renderable {
 public:
  std::string sprite;        // file below the content folder; empty draws a flat rectangle
  Color color = Color::white();
  bool flip_x = false;
  bool flip_y = false;
  Vec2 size{0, 0};           // world units; zero takes the file's own size at pixels_per_unit
  Vec2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100.0f;
  // Rasterise an SVG only at a few fixed sizes (the drawn size rounded up to a power of two,
  // at most `max_raster` pixels on the longer side) and stretch: a large picture that is zoomed
  // (the map) never rasterises per frame.
  bool fixed_raster = false;
  int max_raster = 2048;

  Vec2 effective_size() const;
  void draw(Graphics& g, const Camera& camera) override;
  Rect world_bounds() const override;
};

// A filled polygon in local coordinates (any simple polygon: it is cut into triangles once per
// change of its points). A fill sprite, when set, is tiled every `tile_size` world units.
class SpriteShape : public Renderable {
 public:
  Color color = Color::white();
  std::string fill_sprite;
  float tile_size = 1.0f;

  void set_points(std::vector<Vec2> points);
  const std::vector<Vec2>& points() const { return points_; }
  const std::vector<int>& triangles() const { return triangles_; }

  void draw(Graphics& g, const Camera& camera) override;
  Rect world_bounds() const override;

 private:
  std::vector<Vec2> points_;
  std::vector<int> triangles_;
};

// Triangle indices of a simple polygon (ear clipping; either winding).
std::vector<int> triangulate(const std::vector<Vec2>& polygon);

}  // namespace eng
