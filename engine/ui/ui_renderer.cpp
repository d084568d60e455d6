/*
 * Draws the collected UI items in order over each frame, changing the clip rectangle only when an
 * item's clipping differs from the previous one's.
 */
#include "engine/ui/ui_renderer.h"

#include <cmath>

#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {

UiRenderer::UiRenderer(World& world, Graphics& graphics) : world_(world) {
  // The connection is a member because the callback captures this.
  overlay_ = graphics.on_draw_overlay.connect([this](Graphics& g) { draw(g); });
}

void UiRenderer::draw(Graphics& g) {
  std::vector<UiItem> items = ui::collect(world_);
  bool clipped = false;
  Rect clip{};
  for (UiItem& it : items) {
    if (it.clipped != clipped || (it.clipped && !(it.clip == clip))) {
      clipped = it.clipped;
      clip = it.clip;
      if (clipped) {
        SDL_Rect r{int(std::floor(clip.x)), int(std::floor(clip.y)), int(std::ceil(clip.w)), int(std::ceil(clip.h))};
        g.draw().set_clip(&r);
      } else {
        g.draw().set_clip(nullptr);
      }
    }
    // An empty clip area leaves nothing to show, so the item is skipped.
    if (clipped && (clip.w <= 0 || clip.h <= 0)) continue;
    UiDraw d{g, it.alpha};
    it.graphic->draw(d);
  }
  // Keeps the last item's clip from affecting later drawing.
  if (clipped) g.draw().set_clip(nullptr);
}

}  // namespace eng
