#pragma once
// Layout: horizontal and vertical groups that place their children in a row or column, layout
// elements that give a child its sizes, and a fitter that sizes an element to its content.
// Layout runs before every frame's drawing and pointer events, and at once on force_rebuild.
#include "engine/core/object.h"
#include "engine/render/text.h"

namespace eng {

class RectTransform;

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutElement : public Component {
 public:
  bool ignore_layout = false;
  float min_width = -1, min_height = -1;
  float preferred_width = -1, preferred_height = -1;
  float flexible_width = -1, flexible_height = -1;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0.0f;
  TextAnchor child_alignment = TextAnchor::upper_left;
  bool child_control_width = false;
  bool child_control_height = false;
  bool child_force_expand_width = true;
  bool child_force_expand_height = true;
  bool reverse_arrangement = false;

  // Places the children now (and lays out what is below this object first).
  void force_rebuild();
  // Places the children (one level).
  void set_layout();
  // The group's preferred size from its children.
  Vec2 preferred_size() const;

  void awake() override;

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
};

enum class FitMode { unconstrained, min_size, preferred_size };

class ContentSizeFitter : public Component {
 public:
  FitMode horizontal_fit = FitMode::unconstrained;
  FitMode vertical_fit = FitMode::unconstrained;
  void fit();
};

// Sizes a child offers to a layout along one axis. Where the group controls that size: from its
// LayoutElement, else a text's or a group's preferred size, else its sprite's size, else 0.
// Elsewhere the child's present size (a LayoutElement still overrides).
struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};
LayoutSizes layout_sizes(GameObject* child, bool vertical, bool controlled);

}  // namespace eng
