#pragma once
// Rectangle transforms of UI elements. An element's pivot sits at its object's local position;
// its rectangle, in its own local units, is (-pivot × size, size). The anchored position is
// the pivot's offset from the anchor reference point (the anchors' rectangle in the parent,
// read at the pivot's share); the size is the anchors' span of the parent plus size_delta.
//
// The anchored position is kept; the object's local position follows it (and a direct write of
// the local position, by a tween for example, moves the anchored position with it).
//
// UI objects live in frame pixels with y up: a canvas puts its object at the frame's centre,
// scaled by its scale factor, so children's world positions are frame pixels from the bottom.
#include "engine/core/object.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size_delta{100.0f, 100.0f};

  Vec2 anchored_position();
  void set_anchored_position(Vec2 p);
  // The rectangle's size (anchors' span of the parent + size_delta).
  Vec2 size() const;
  // Sets size_delta so that the size becomes `size` with the present anchors.
  void set_size(Vec2 size);
  // Local rectangle: x, y of the lower-left corner relative to the pivot, and the size.
  Rect rect() const;
  // The parent's rectangle in the parent's local units (the canvas's for a child of one).
  Rect parent_rect() const;
  RectTransform* parent_transform() const;

  // Corners in world units (frame pixels, y up): lower-left, upper-left, upper-right,
  // lower-right.
  void world_corners(Vec3 out[4]);
  // A point of the frame (pixels, y down) inside the rectangle.
  bool contains_screen_point(Vec2 screen);
  // A frame point (y down) in this element's local units.
  Vec2 screen_to_local(Vec2 screen);
  // The bounding box of the rectangle on the frame (pixels, y down).
  Rect screen_rect();

  Canvas* canvas() const;

  // Writes the local position from the anchored position (and adopts a direct change of the
  // local position first). Ancestors first with sync_chain.
  void sync();
  void sync_chain();

  void awake() override { sync(); }

 private:
  Vec2 anchor_reference() const;
  Vec2 anchored_{0, 0};
  Vec3 last_local_{};
  bool synced_ = false;
};

// The frame point (y down) of a world UI point (y up).
Vec2 ui_world_to_screen(Vec3 world);
Vec3 ui_screen_to_world(Vec2 screen);

}  // namespace eng
