#pragma once
// Sprite textures. Sprites are files below the content folder (SVG, or PNG); an SVG is
// rasterised at the whole-pixel size it is drawn, and each size is kept (up to a handful per
// file; beyond that the nearest kept size is stretched, so a tweened scale does not rasterise
// every frame). A missing or broken file draws a magenta-and-black placeholder and is logged
// once.
#include <SDL2/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// A picture effect made on the CPU (in place of a dissolve / greyscale shader): `shown` is the
// share of the picture the dissolve lets through (0 nothing, 1 all; pixels go in a fixed, blotchy
// order with a soft edge, so a growing share only ever adds pixels), `grey` mixes the colour
// towards its luminance (0 full colour, 1 grey).
struct PictureEffect {
  float shown = 1.0f;
  float grey = 0.0f;
  bool active() const { return shown < 1.0f || grey > 0.0f; }
};

// Intrinsic pixel size of a sprite file (an SVG's own size); {64, 64} when it cannot be read.
Vec2 sprite_native_size(const std::string& path);

class Textures {
 public:
  // With `cpu_images`, every texture also carries its SoftImage (the CPU-drawn frame).
  explicit Textures(SDL_Renderer* renderer, bool cpu_images = false);
  ~Textures();
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  // The texture of `path` for drawing at about w×h pixels. Never null.
  SDL_Texture* get(const std::string& path, float w, float h);
  // The picture of `path` at about w×h pixels with `effect` applied. Made again only when the
  // effect changes by a visible step (1/64) or the size changes; one kept per file and size.
  // An inactive effect gives get()'s texture.
  SDL_Texture* get_effect(const std::string& path, float w, float h, PictureEffect effect);
  SDL_Texture* white() const { return white_; }
  SDL_Texture* placeholder() const { return placeholder_; }
  bool is_placeholder(SDL_Texture* t) const { return t == placeholder_; }

  size_t cached_count() const;  // rasterised sizes and loaded files kept
  void clear();                  // drops every rasterised size

 private:
  struct Sized {
    int w, h;
    SDL_Texture* texture;
  };
  struct File {
    bool failed = false;
    SDL_Texture* bitmap = nullptr;  // non-SVG: one texture per file
    std::vector<Sized> sizes;       // SVG: one per rasterised size
  };
  struct Effected {
    SDL_Surface* base = nullptr;  // the plain picture, straight ARGB
    std::vector<uint8_t> noise;   // the dissolve order of each pixel
    int shown_step = -1, grey_step = -1;
    SDL_Texture* texture = nullptr;
  };
  SDL_Texture* make(SDL_Surface* s) const;
  void drop_effects();
  SDL_Texture* memory(const std::string& path);

  struct Memory {
    uint64_t generation = 0;
    SDL_Texture* texture = nullptr;
  };
  std::unordered_map<std::string, Memory> memory_;  // textures of memory pictures

  SDL_Renderer* renderer_;
  std::unordered_map<std::string, Effected> effects_;  // key: path and size
  bool cpu_images_ = false;
  SDL_Texture* white_ = nullptr;
  SDL_Texture* placeholder_ = nullptr;
  std::unordered_map<std::string, File> files_;
  static constexpr int kSizesPerPath = 12;
};

}  // namespace eng
