#pragma once
// Draws the canvases of a world as an overlay of a Graphics frame.
#include "engine/core/event.h"

namespace eng {

class Graphics;
class World;

class UiRenderer {
 public:
  UiRenderer(World& world, Graphics& graphics);
  void draw(Graphics& g);

 private:
  World& world_;
  ScopedConnection overlay_;
};

}  // namespace eng
