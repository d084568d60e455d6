/*
 * Draws the UI's images and text and measures text for layout. Rectangles are in local units with
 * y up, while the frame and texture coordinates have y down, so each draw builds corners locally,
 * sends them through the object's transform and ui_world_to_screen, and flips v. Image::draw picks
 * the sliced, filled or plain route; Text::draw gets a rendered texture and places it by
 * alignment. Text sizes are chosen in frame pixels and converted back to canvas units by the
 * canvas scale.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace eng {

// --- Graphic ---

void Graphic::awake() {
  if (!game_object().get_component<RectTransform>()) game_object().add_component<RectTransform>();
}

RectTransform* Graphic::rect_transform() const { return game_object().get_component<RectTransform>(); }

// The colour, the tint and the alpha inherited from the canvas groups multiply, so any zero alpha
// hides the graphic.
Color Graphic::drawn_color(float group_alpha) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * group_alpha};
}

float Graphic::canvas_scale() const {
  Canvas* c = game_object().get_component_in_parent<Canvas>();
  return c ? c->scale_factor() : 1.0f;
}

bool Graphic::hit(Vec2 screen) {
  RectTransform* rt = rect_transform();
  return rt && rt->contains_screen_point(screen);
}

void Graphic::draw_local_quad(UiDraw& d, SDL_Texture* tex, const Vec2 local[4], const Vec2 uv[4], Color c) {
  const GameObject& go = game_object();
  // DrawList wants top-left, top-right, bottom-right, bottom-left on the frame.
  Vec2 px[4];
  // Callers give bottom-left, top-left, top-right, bottom-right; starting at index 1 turns that
  // into the order needed, for corners and texture coordinates alike.
  const int order[4] = {1, 2, 3, 0};
  Vec2 uvs[4];
  for (int i = 0; i < 4; ++i) {
    px[i] = ui_world_to_screen(go.transform_point(local[order[i]]));
    uvs[i] = uv[order[i]];
  }
  d.g.draw().quad(tex, px, uvs, c);
}

// --- Image ---

void Image::set_native_size() {
  if (sprite.empty()) return;
  if (RectTransform* rt = rect_transform()) rt->set_size(sprite_native_size(sprite) * pixels_per_unit_multiplier);
}

// Returns the centre followed by rim points in sweep order, ready to draw as a fan, or nothing for
// an empty fill or rectangle. A quarter fill clockwise from the top of a square gives the centre,
// the top middle, the top-right corner and the right middle.
std::vector<Vec2> radial_fill_polygon(Rect r, float amount, int origin, bool clockwise) {
  std::vector<Vec2> out;
  amount = clamp01(amount);
  if (amount <= 0.0f || r.w <= 0 || r.h <= 0) return out;
  Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
  const float start_deg[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Origins 0 to 3 start at the bottom, right, top and left. The double modulo wraps others into
  // that range, so -1 becomes 3.
  float a0 = start_deg[((origin % 4) + 4) % 4] * kDeg2Rad;
  float dir = clockwise ? -1.0f : 1.0f;
  float sweep = amount * 2.0f * kPi;
  // Follows the angle from the centre to whichever side it meets first. The huge fallback stands
  // for a side the ray runs parallel to, so the other one wins. In a square of half width 1, 45
  // degrees gives t of about 1.41 and lands on the corner.
  auto rim = [&](float a) {
    float dx = std::cos(a), dy = std::sin(a);
    float tx = std::fabs(dx) > 1e-6f ? (r.w * 0.5f) / std::fabs(dx) : 1e30f;
    float ty = std::fabs(dy) > 1e-6f ? (r.h * 0.5f) / std::fabs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return Vec2{c.x + dx * t, c.y + dy * t};
  };
  std::vector<float> rel{0.0f};
  const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  for (Vec2 k : corners) {
    float a = std::atan2(k.y - c.y, k.x - c.x);
    // fmod keeps the sign of its argument, so a negative offset gets a full turn added to become a
    // distance along the sweep.
    float d = std::fmod((a - a0) * dir, 2.0f * kPi);
    if (d < 0) d += 2.0f * kPi;
    // Corners inside the sweep are needed, or the edge would cut straight across them. The margins
    // drop corners that coincide with the start or end point.
    if (d > 1e-5f && d < sweep - 1e-5f) rel.push_back(d);
  }
  rel.push_back(sweep);
  std::sort(rel.begin(), rel.end());
  out.push_back(c);
  for (float d : rel) out.push_back(rim(a0 + dir * d));
  return out;
}

void Image::draw_filled(UiDraw& d, SDL_Texture* tex, Rect r, Color c) {
  float f = clamp01(fill_amount);
  if (f <= 0.0f) return;
  if (fill_method == FillMethod::horizontal || fill_method == FillMethod::vertical) {
    Rect q = r;
    // The texture range is trimmed along with the quad, so the picture is uncovered rather than
    // squeezed. A vertical fill of 0.25 from the bottom keeps the lowest quarter of the rectangle
    // and v from 0.75 to 1.
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // v0 is the top of the texture
    if (fill_method == FillMethod::horizontal) {
      q.w = r.w * f;
      if (fill_origin == 1) {
        q.x = r.x + r.w - q.w;
        u0 = 1 - f;
      } else {
        u1 = f;
      }
    } else {
      q.h = r.h * f;
      if (fill_origin == 1) {
        q.y = r.y + r.h - q.h;
        v1 = f;
      } else {
        v0 = 1 - f;
      }
    }
    const Vec2 local[4] = {{q.x, q.y}, {q.x, q.y + q.h}, {q.x + q.w, q.y + q.h}, {q.x + q.w, q.y}};
    const Vec2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
    draw_local_quad(d, tex, local, uv, c);
    return;
  }
  std::vector<Vec2> poly = radial_fill_polygon(r, f, fill_origin, fill_clockwise);
  if (poly.size() < 3) return;
  const GameObject& go = game_object();
  std::vector<SDL_Vertex> v;
  v.reserve(poly.size());
  SDL_Color sc = to_sdl(c);
  for (Vec2 p : poly) {
    Vec2 s = ui_world_to_screen(go.transform_point(p));
    v.push_back(SDL_Vertex{SDL_FPoint{s.x, s.y}, sc, SDL_FPoint{(p.x - r.x) / r.w, 1.0f - (p.y - r.y) / r.h}});
  }
  std::vector<int> idx;
  // Every triangle shares the centre, vertex 0: four points give (0, 1, 2) and (0, 2, 3).
  for (size_t i = 1; i + 1 < poly.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
  d.g.draw().triangles(tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// Splits the rectangle into a 3×3 grid whose corners keep their border size while the edges and
// middle stretch. The texture coordinates come from the unscaled border, so shrinking the border
// on screen doesn't change which part of the sprite it shows.
void Image::draw_sliced(UiDraw& d, Rect r, Color c) {
  Vec2 native = sprite.empty() ? Vec2{1, 1} : sprite_native_size(sprite);
  float s = canvas_scale();
  SDL_Texture* tex = d.g.textures().get(sprite, native.x * s, native.y * s);
  float m = pixels_per_unit_multiplier > 0 ? pixels_per_unit_multiplier : 1.0f;
  // Border widths in local units, shrunk together when the rectangle is smaller than them.
  float bl = border.left * m, br = border.right * m, bb = border.bottom * m, bt = border.top * m;
  // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle column;
  // the loop skips such empty cells.
  float kx = (bl + br) > r.w && (bl + br) > 0 ? r.w / (bl + br) : 1.0f;
  float ky = (bb + bt) > r.h && (bb + bt) > 0 ? r.h / (bb + bt) : 1.0f;
  bl *= kx; br *= kx; bb *= ky; bt *= ky;
  const float xs[4] = {r.x, r.x + bl, r.x + r.w - br, r.x + r.w};
  const float ys[4] = {r.y, r.y + bb, r.y + r.h - bt, r.y + r.h};
  const float us[4] = {0, border.left / native.x, 1 - border.right / native.x, 1};
  const float vs[4] = {1, 1 - border.bottom / native.y, border.top / native.y, 0};
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix) {
      if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
      const Vec2 local[4] = {{xs[ix], ys[iy]}, {xs[ix], ys[iy + 1]}, {xs[ix + 1], ys[iy + 1]}, {xs[ix + 1], ys[iy]}};
      const Vec2 uv[4] = {{us[ix], vs[iy]}, {us[ix], vs[iy + 1]}, {us[ix + 1], vs[iy + 1]}, {us[ix + 1], vs[iy]}};
      draw_local_quad(d, tex, local, uv, c);
    }
}

void Image::draw(UiDraw& d) {
  RectTransform* rt = rect_transform();
  if (!rt) return;
  Color c = drawn_color(d.alpha);
  if (c.a <= 0.0f) return;
  Rect r = rt->rect();
  if (preserve_aspect && !sprite.empty() && type != ImageType::sliced) {
    Vec2 n = sprite_native_size(sprite);
    float ar = n.y > 0 ? n.x / n.y : 1.0f;
    // The rectangle shrinks on its longer side, and the pivot decides how the spare space is
    // shared. A 200×100 sprite in a 300×100 rectangle becomes 200 wide, shifted by 50 with a
    // centred pivot.
    if (r.w / std::max(r.h, 1e-6f) > ar) {
      float w = r.h * ar;
      r.x += (r.w - w) * rt->pivot.x;
      r.w = w;
    } else {
      float h = r.w / ar;
      r.y += (r.h - h) * rt->pivot.y;
      r.h = h;
    }
  }
  if (type == ImageType::sliced && !sprite.empty()) {
    draw_sliced(d, r, c);
    ++d.g.stats().ui_graphics_drawn;
    return;
  }
  // The texture is requested at the size it takes on the frame. The scale is used without its
  // sign, since a mirrored object still needs a positive size.
  Vec3 sc = game_object().lossy_scale();
  float s = canvas_scale();
  // The plain picture when no effect is active.
  SDL_Texture* tex = d.g.textures().get_effect(sprite, r.w * std::fabs(sc.x), r.h * std::fabs(sc.y), effect);
  (void)s;
  if (type == ImageType::filled) {
    draw_filled(d, tex, r, c);
  } else {
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    draw_local_quad(d, tex, local, uv, c);
  }
  ++d.g.stats().ui_graphics_drawn;
}

// --- Text ---

int Text::compute_best_fit(float scale, bool* ok) const {
  RectTransform* rt = rect_transform();
  Vec2 size = rt ? rt->size() : Vec2{};
  int w = int(std::floor(size.x * scale)), h = int(std::floor(size.y * scale));
  if (w <= 0 || h <= 0 || !Fonts::get().available()) {
    if (ok) *ok = false;
    return font_size;
  }
  if (ok) *ok = true;
  int lo = std::max(1, int(std::lround(min_size * scale))), hi = std::max(lo, int(std::lround(max_size * scale)));
  int px = Fonts::get().best_fit(text, font_style, lo, hi, w, h, wrap);
  return std::max(1, int(std::lround(px / scale)));
}

int Text::resolved_font_size() const {
  if (!best_fit) return font_size;
  const float s = canvas_scale();
  RectTransform* rt = rect_transform();
  const Vec2 size = rt ? rt->size() : Vec2{};
  // The stored result is reused only while every input of the fit is unchanged; a new input to
  // compute_best_fit must be added to this comparison too.
  if (fit_.valid && fit_.text == text && fit_.scale == s && fit_.w == size.x && fit_.h == size.y && fit_.min == min_size &&
      fit_.max == max_size && fit_.style == font_style && fit_.wrap == wrap)
    return fit_.result;
  bool ok = false;
  const int r = compute_best_fit(s, &ok);
  // A failed fit isn't stored, so it is tried again on the next call.
  if (ok) fit_ = {true, text, s, size.x, size.y, min_size, max_size, r, font_style, wrap};
  return r;
}

float Text::preferred_width() const {
  float s = canvas_scale();
  int px = std::max(1, int(std::lround(resolved_font_size() * s)));
  // A wrap width of 0 lays the text out without wrapping; the measured pixels are divided back
  // into canvas units.
  return float(Fonts::get().layout(text, font_style, px, 0).width) / s;
}

float Text::preferred_height() const {
  float s = canvas_scale();
  int px = std::max(1, int(std::lround(resolved_font_size() * s)));
  RectTransform* rt = rect_transform();
  // The height depends on the rectangle's current width when wrapping, so the width has to be
  // settled before this is asked.
  int wrap_px = (wrap && rt) ? int(std::floor(rt->size().x * s)) : 0;
  return float(Fonts::get().layout(text, font_style, px, wrap_px).height) / s;
}

void Text::draw(UiDraw& d) {
  RectTransform* rt = rect_transform();
  if (!rt || text.empty()) return;
  Color c = drawn_color(d.alpha);
  if (c.a <= 0.0f) return;
  float s = canvas_scale();
  Vec3 ls = game_object().lossy_scale();
  float k = std::max(std::fabs(ls.y), 1e-6f);  // frame pixels per local unit
  int px = std::max(1, int(std::lround(resolved_font_size() * s)));
  Rect r = rt->rect();
  int wrap_px = wrap ? int(std::floor(r.w * k)) : 0;
  const TextTextures::Entry* e = d.g.text().get(text, font_style, px, wrap_px, alignment);
  if (!e || !e->texture) return;
  // Dividing by k cancels the object's scale, so under a uniform scale one texture pixel covers
  // one frame pixel.
  float tw = e->width / k, th = e->height / k;
  // The alignment value counts row by row in threes: 5 gives h = 2 and v = 1, right and middle.
  int h = int(alignment) % 3, v = int(alignment) / 3;  // v: 0 upper, 1 middle, 2 lower
  float x = h == 0 ? r.x : h == 1 ? r.x + (r.w - tw) * 0.5f : r.x + r.w - tw;
  float y = v == 0 ? r.y + r.h - th : v == 1 ? r.y + (r.h - th) * 0.5f : r.y;
  // Whole frame pixels keep glyphs sharp.
  const Vec2 local[4] = {{x, y}, {x, y + th}, {x + tw, y + th}, {x + tw, y}};
  const Vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const GameObject& go = game_object();
  Vec2 pxs[4];
  const int order[4] = {1, 2, 3, 0};
  Vec2 uvs[4];
  Vec2 tl = ui_world_to_screen(go.transform_point(local[1]));
  // One offset, taken from the top-left corner, moves all four: a corner at 100.4 shifts the quad
  // by -0.4. Rounding each corner separately could change its size and blur the text.
  Vec2 snap{std::round(tl.x) - tl.x, std::round(tl.y) - tl.y};
  for (int i = 0; i < 4; ++i) {
    pxs[i] = ui_world_to_screen(go.transform_point(local[order[i]])) + snap;
    uvs[i] = uv[order[i]];
  }
  d.g.draw().quad(e->texture, pxs, uvs, c);
  ++d.g.stats().ui_graphics_drawn;
}

}  // namespace eng
