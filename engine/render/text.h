#pragma once
// Text: DejaVu fonts through SDL2_ttf. Layout (line breaks, wrapping, measuring, best fit) works
// without a renderer; TextTextures turns laid-out text into cached white textures that draws
// tint with the vertex colour.
#include <SDL2/SDL.h>

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

enum class FontStyle { regular, bold };

enum class TextAnchor {
  upper_left, upper_center, upper_right,
  middle_left, middle_center, middle_right,
  lower_left, lower_center, lower_right
};

struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> line_widths;
  int line_height = 0;
  int width = 0;   // widest line
  int height = 0;  // lines × line height
};

// The shared font set. Sizes are pixel heights; fonts are opened on first use.
class Fonts {
 public:
  static Fonts& get();
  TTF_Font* font(FontStyle style, int pixel_size);
  bool available();

  // Breaks `text` into lines: at '\n' and, when wrap_width > 0, between words (a word longer than
  // the width is broken between characters).
  TextLayout layout(const std::string& text, FontStyle style, int pixel_size, int wrap_width);
  // Largest size in min..max whose layout fits w×h pixels (wrapping at w when `wrap`); min when
  // none fits. `fits` tells whether the returned size fits.
  int best_fit(const std::string& text, FontStyle style, int min_size, int max_size, int w, int h, bool wrap,
               bool* fits = nullptr);

 private:
  Fonts() = default;
  ~Fonts();
  bool init_tried_ = false;
  bool ok_ = false;
  bool init_here_ = false;  // TTF_Init was ours to balance
  std::unordered_map<int, TTF_Font*> fonts_;  // key: size * 2 + style
};

class TextTextures {
 public:
  // With `cpu_images`, every texture also carries its SoftImage (the CPU-drawn frame).
  explicit TextTextures(SDL_Renderer* renderer, bool cpu_images = false)
      : renderer_(renderer), cpu_images_(cpu_images) {}
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // White text, lines aligned left, centre or right (horizontal part of `anchor`).
  const Entry* get(const std::string& text, FontStyle style, int pixel_size, int wrap_width, TextAnchor anchor);
  // Frees what has not been drawn for a while.
  void end_frame();
  size_t cached_count() const { return map_.size(); }

 private:
  struct Item {
    std::string key;
    Entry entry;
    int64_t last_used = 0;
  };
  SDL_Renderer* renderer_;
  bool cpu_images_ = false;
  std::list<Item> items_;
  std::unordered_map<std::string, std::list<Item>::iterator> map_;
  int64_t frame_ = 0;
};

}  // namespace eng
