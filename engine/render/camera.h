#pragma once
// An orthographic camera looking down the z axis at its object's position (its rotation is
// ignored: the game is flat). orthographic_size is half the visible height in world units;
// the viewport is a rectangle of the frame in 0..1 units with its origin at the bottom left.
#include "engine/core/object.h"

namespace eng {

class Camera : public Component {
 public:
  float orthographic_size = 5.0f;
  float aspect = 0.0f;  // width / height; 0 follows the viewport's pixel shape
  Rect viewport{0, 0, 1, 1};
  Color background{0.11f, 0.125f, 0.157f, 1.0f};
  bool clear = true;
  int depth = 0;

  // The camera tagged "MainCamera", else the first enabled camera; null without one.
  static Camera* main();
  static const std::vector<Camera*>& all();

  float effective_aspect() const;
  // The viewport in frame pixels (y down).
  Rect pixel_rect() const;
  // World point to frame pixels (y down) and back (z of the result is 0).
  Vec2 world_to_screen(Vec3 world) const;
  Vec3 screen_to_world(Vec2 screen) const;
  // Frame pixels per world unit.
  float pixels_per_unit() const;
  // The visible world rectangle.
  Rect world_rect() const;

  void on_enable() override;
  void on_disable() override;
};

}  // namespace eng
