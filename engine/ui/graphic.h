#pragma once
// UI graphics: images and texts. A graphic's drawn colour is its colour times its tint (the
// tint belongs to the selectable that drives it: button states) times the canvas groups' alpha.
#include <string>

#include "engine/core/object.h"
#include "engine/render/text.h"
#include "engine/render/textures.h"

namespace eng {

class Graphics;
class RectTransform;
class Canvas;

struct UiDraw {
  Graphics& g;
  float alpha = 1.0f;
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycast_target = true;

  Color tint() const { return tint_; }
  void set_tint(Color c) { tint_ = c; }
  Color drawn_color(float group_alpha = 1.0f) const;

  RectTransform* rect_transform() const;
  // Draws into the frame.
  virtual void draw(UiDraw& d) = 0;
  // Hit test against the element's rectangle (frame pixels, y down).
  virtual bool hit(Vec2 screen);

  void awake() override;

 protected:
  // Draws a textured quad given in the element's local units (corners lower-left, upper-left,
  // upper-right, lower-right; uv for each).
  void draw_local_quad(UiDraw& d, SDL_Texture* tex, const Vec2 local[4], const Vec2 uv[4], Color c);
  float canvas_scale() const;

 private:
  Color tint_ = Color::white();
};

enum class ImageType { simple, sliced, filled };
enum class FillMethod { horizontal, vertical, radial360 };
// Fill origins: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
// 1 right, 2 top, 3 left.

struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;  // in the sprite's own pixels
};

class Image : public Graphic {
 public:
  std::string sprite;  // empty: a flat rectangle of the colour
  ImageType type = ImageType::simple;
  FillMethod fill_method = FillMethod::radial360;
  int fill_origin = 0;
  float fill_amount = 1.0f;
  bool fill_clockwise = true;
  bool preserve_aspect = false;
  SliceBorder border;
  float pixels_per_unit_multiplier = 1.0f;
  // A dissolve / grey effect on the picture (simple and filled images), made as a CPU texture.
  PictureEffect effect;

  void set_native_size();
  void draw(UiDraw& d) override;

 private:
  void draw_filled(UiDraw& d, SDL_Texture* tex, Rect r, Color c);
  void draw_sliced(UiDraw& d, Rect r, Color c);
};

// The polygon of a radial fill of rectangle `r` (centre first, then the rim in sweep order),
// with the fill amount 0..1; exposed for tests.
std::vector<Vec2> radial_fill_polygon(Rect r, float amount, int origin, bool clockwise);

class Text : public Graphic {
 public:
  std::string text;
  int font_size = 14;  // canvas units
  FontStyle font_style = FontStyle::regular;
  TextAnchor alignment = TextAnchor::upper_left;
  bool wrap = true;
  bool best_fit = false;
  int min_size = 10;
  int max_size = 40;

  Text() { raycast_target = false; }

  // The size drawn: font_size, or the best-fit size for the rectangle when best_fit is on.
  int resolved_font_size() const;
  // Best fit of the text in its rectangle at canvas `scale` (1 for canvas units). Returns the
  // size; `ok` false when no layout could be made (no font, empty rectangle).
  int compute_best_fit(float scale, bool* ok) const;
  // Preferred size in canvas units: width of the longest line unwrapped, height wrapped at the
  // rectangle's width.
  float preferred_width() const;
  float preferred_height() const;

  void draw(UiDraw& d) override;

 private:
  // The last best-fit answer and what it was computed for (a best fit is a search over sizes:
  // too dear to repeat every frame for a text that did not change).
  struct FitCache {
    bool valid = false;
    std::string text;
    float scale = 0, w = 0, h = 0;
    int min = 0, max = 0, result = 0;
    FontStyle style = FontStyle::regular;
    bool wrap = true;
  };
  mutable FitCache fit_;
};

}  // namespace eng
