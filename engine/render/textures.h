#pragma once
// Sprite textures. Sprites are files below the content folder (SVG, or PNG); an SVG is
// rasterised at the whole-pixel size it is drawn, and each size is kept (up to a handful per
// file; beyond that the nearest kept size is stretched, so a tweened scale does not rasterise
// every frame). A missing or broken file draws a magenta-and-black placeholder and is logged
// once.
#include <SDL2/SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/math.h"

namespace eng {

// Intrinsic pixel size of a sprite file (an SVG's own size); {64, 64} when it cannot be read.
Vec2 sprite_native_size(const std::string& path);

class Textures {
 public:
  explicit Textures(SDL_Renderer* renderer);
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  // The texture of `path` for drawing at about w×h pixels. Never null.
  SDL_Texture* get(const std::string& path, float w, float h);
  SDL_Texture* white() const { return white_; }
  SDL_Texture* placeholder() const { return placeholder_; }
  bool is_placeholder(SDL_Texture* t) const { return t == placeholder_; }

  size_t cached_count() const { return cache_.size(); }
  void clear();  // drops every rasterised size

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* placeholder_ = nullptr;
  std::map<std::tuple<std::string, int, int>, SDL_Texture*> cache_;
  std::unordered_map<std::string, SDL_Texture*> bitmaps_;  // non-SVG: one texture per file
  std::unordered_set<std::string> failed_;
  std::unordered_map<std::string, int> sizes_per_path_;
  static constexpr int kSizesPerPath = 12;
};

}  // namespace eng
