#include "engine/render/textures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace eng {

namespace {

std::filesystem::path resolve(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  return paths::content_dir() / p;
}

bool is_svg(const std::string& path) {
  return path.size() > 4 && (path.ends_with(".svg") || path.ends_with(".SVG"));
}

// The set of paths whose failure was already logged (shared by all caches).
bool first_failure(const std::string& path) {
  static std::unordered_set<std::string> logged;
  return logged.insert(path).second;
}

SDL_Surface* load_surface(const std::string& path, int w, int h) {
  auto full = resolve(path);
  SDL_RWops* rw = SDL_RWFromFile(full.string().c_str(), "rb");
  if (!rw) return nullptr;
  SDL_Surface* s = nullptr;
  if (is_svg(path)) s = (w > 0 && h > 0) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
  else s = IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (s && (s->w <= 0 || s->h <= 0)) {
    SDL_FreeSurface(s);
    s = nullptr;
  }
  // The frame's own format: blits into it need no reordering of channels (the fast path).
  if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    s = c;
  }
  return s;
}

int bucket(float px) {
  // Whole pixels: a sprite drawn at its rasterised size is a plain copy (the fast path of the
  // software renderer too).
  return std::clamp(int(std::lround(px)), 1, 8192);
}

}  // namespace

Vec2 sprite_native_size(const std::string& path) {
  static std::unordered_map<std::string, Vec2> sizes;
  auto it = sizes.find(path);
  if (it != sizes.end()) return it->second;
  Vec2 size{64, 64};
  if (SDL_Surface* s = load_surface(path, 0, 0)) {
    size = {float(s->w), float(s->h)};
    SDL_FreeSurface(s);
  }
  sizes.emplace(path, size);
  return size;
}

Textures::Textures(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_Surface* w = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(w, nullptr, 0xffffffffu);
  white_ = SDL_CreateTextureFromSurface(renderer_, w);
  SDL_FreeSurface(w);
  SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      static_cast<uint32_t*>(p->pixels)[y * (p->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? 0xff000000u : 0xffff00ffu;
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, p);
  SDL_FreeSurface(p);
  for (SDL_Texture* t : {white_, placeholder_})
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

Textures::~Textures() {
  clear();
  if (white_) SDL_DestroyTexture(white_);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

void Textures::clear() {
  for (auto& [k, t] : cache_) SDL_DestroyTexture(t);
  for (auto& [k, t] : bitmaps_) SDL_DestroyTexture(t);
  cache_.clear();
  bitmaps_.clear();
  sizes_per_path_.clear();
}

SDL_Texture* Textures::get(const std::string& path, float w, float h) {
  if (path.empty()) return white_;
  if (failed_.count(path)) return placeholder_;
  SDL_Surface* s = nullptr;
  if (!is_svg(path)) {
    auto it = bitmaps_.find(path);
    if (it != bitmaps_.end()) return it->second;
    s = load_surface(path, 0, 0);
    if (s) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
      if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        bitmaps_.emplace(path, t);
        return t;
      }
    }
  } else {
    int bw = bucket(std::fabs(w)), bh = bucket(std::fabs(h));
    auto key = std::make_tuple(path, bw, bh);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    // A sprite whose drawn size keeps changing (a tween) would rasterise every frame: past a
    // few sizes of one file, the nearest kept size is stretched instead.
    int& sizes = sizes_per_path_[path];
    if (sizes >= kSizesPerPath) {
      SDL_Texture* best = nullptr;
      float best_d = 1e30f;
      for (auto i = cache_.lower_bound(std::make_tuple(path, 0, 0)); i != cache_.end() && std::get<0>(i->first) == path; ++i) {
        float d = std::fabs(float(std::get<1>(i->first) - bw)) + std::fabs(float(std::get<2>(i->first) - bh));
        if (d < best_d) {
          best_d = d;
          best = i->second;
        }
      }
      if (best) return best;
    }
    ++sizes;
    s = load_surface(path, bw, bh);
    if (s) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
      if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        cache_.emplace(std::move(key), t);
        return t;
      }
    }
  }
  failed_.insert(path);
  if (first_failure(path))
    log_error("Sprite missing or unreadable, drawing a placeholder: {} ({})", resolve(path).string(), IMG_GetError());
  return placeholder_;
}

}  // namespace eng
