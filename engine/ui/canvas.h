#pragma once
// The canvas: the root of a UI tree, drawn over the cameras. Its units are those of a
// 1920×1080 reference frame, scaled to the real frame by a factor that matches width and
// height in log space (match 0 follows the width, 1 the height).
//
// CanvasGroup multiplies the alpha of everything below it and can make it non-interactable or
// transparent to pointers; RectMask clips what is below it to its rectangle.
#include <vector>

#include "engine/core/object.h"

namespace eng {

class Graphic;

class Canvas : public Component {
 public:
  Vec2 reference_resolution{1920.0f, 1080.0f};
  float match_width_or_height = 0.5f;
  int sort_order = 0;

  float scale_factor() const;
  // The canvas's size in its own units.
  Vec2 size() const;
  // Places the canvas object on the frame (centre, scale factor).
  void refresh();

  void awake() override;
  void on_enable() override;
  void on_disable() override;

  static const std::vector<Canvas*>& all();
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocks_raycasts = true;
};

class RectMask : public Component {};

// What a pass over the canvases finds, in drawing order (the last one is on top).
struct UiItem {
  Graphic* graphic = nullptr;
  float alpha = 1.0f;       // product of the canvas groups above
  bool clipped = false;
  Rect clip;                // frame pixels, y down, when clipped
  bool raycastable = true;  // not below a canvas group that lets pointers through
  bool interactable = true; // every canvas group above allows interaction
};

class World;

namespace ui {
// Lays out every canvas of `world` (layout groups, size fitters, transforms) and lists its
// graphics in drawing order.
std::vector<UiItem> collect(World& world);
// Runs the layout pass of one subtree at once.
void rebuild_layout(GameObject* root);
// True when every canvas group above `obj` allows interaction.
bool groups_allow_interaction(const GameObject* obj);
}  // namespace ui

}  // namespace eng
