/*
 * Draws an image with a rectangular hole where its parent lies, and lets pointers through that
 * hole. mask_rect gives draw and hit the same hole in local units, so what is seen and what is
 * clickable agree. Without a parent rectangle both treat the image as whole.
 */
#include "game/CutoutMaskUI.h"

#include <algorithm>

#include "engine/render/graphics.h"
#include "engine/ui/rect_transform.h"

namespace rh {

const CutoutMaskUI::Material* CutoutMaskUI::GetModifiedMaterial() {
  if (!material_) material_ = std::make_unique<Material>();
  return material_.get();
}

namespace {
// The mask's rectangle in the image's local units (its bounding box).
bool mask_rect(const eng::GameObject& go, eng::Rect& out) {
  eng::GameObject* p = go.parent();
  auto* prt = p ? p->get_component<eng::RectTransform>() : nullptr;
  if (!prt) return false;
  eng::Vec3 c[4];
  prt->world_corners(c);
  // The bounds start inverted and huge so that the first corner replaces all four.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& w : c) {
    eng::Vec2 l = go.inverse_transform_point(w).xy();
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}
}  // namespace

void CutoutMaskUI::draw(eng::UiDraw& d) {
  GetModifiedMaterial();
  auto* rt = rect_transform();
  if (!rt) return;
  eng::Rect r = rt->rect(), m;
  if (!mask_rect(game_object(), m)) {
    eng::Image::draw(d);
    return;
  }
  eng::Color c = drawn_color(d.alpha);
  if (c.a <= 0) return;
  SDL_Texture* tex = d.g.textures().get(sprite, r.w, r.h);
  // The hole, clamped to the image.
  float hx0 = std::clamp(m.x, r.x, r.x + r.w), hx1 = std::clamp(m.x + m.w, r.x, r.x + r.w);
  // Clamping also covers a mask beside the image. For an image 0..100 wide and a mask at 150..170,
  // both hole edges become 100, so the left piece spans the full width and the right one is empty.
  float hy0 = std::clamp(m.y, r.y, r.y + r.h), hy1 = std::clamp(m.y + m.h, r.y, r.y + r.h);
  auto piece = [&](float x0, float y0, float x1, float y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const eng::Vec2 local[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    // Texture coordinates come from the whole image, so the pieces join without a shift; v is
    // flipped because local y grows upward.
    auto uv = [&](float x, float y) { return eng::Vec2{(x - r.x) / r.w, 1 - (y - r.y) / r.h}; };
    const eng::Vec2 uvs[4] = {uv(x0, y0), uv(x0, y1), uv(x1, y1), uv(x1, y0)};
    draw_local_quad(d, tex, local, uvs, c);
  };
  piece(r.x, hy1, r.x + r.w, r.y + r.h);  // above the hole
  piece(r.x, r.y, r.x + r.w, hy0);        // below
  piece(r.x, hy0, hx0, hy1);              // left
  piece(hx1, hy0, r.x + r.w, hy1);        // right
}

bool CutoutMaskUI::hit(eng::Vec2 screen) {
  auto* rt = rect_transform();
  if (!rt || !rt->contains_screen_point(screen)) return false;
  eng::Rect m;
  if (!mask_rect(game_object(), m)) return true;
  return !m.contains(rt->screen_to_local(screen));  // pointers pass through the hole
}

}  // namespace rh
