/*
 * Turns picture paths into SDL textures and caches them. The plain lookup returns white for an
 * empty path, sends memory pictures to their own cache, and loads files as one bitmap or, for an
 * SVG, one texture per rounded size; failures end in the placeholder. The effect lookup keeps a
 * CPU copy of the picture with a noise map and rebuilds its texture when the rounded dissolve or
 * grey step changes. The textures belong to this class, so callers must not destroy them or hold
 * them across clear().
 */
#include "engine/render/textures.h"

#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/memory_picture.h"
#include "engine/render/soft_raster.h"

namespace eng {

namespace {

std::filesystem::path resolve(const std::string& path) {
  std::filesystem::path p(path);
  if (p.is_absolute()) return p;
  return paths::content_dir() / p;
}

// Only these two spellings count: "a.Svg" is loaded as a bitmap, and so is a file named just
// ".svg".
bool is_svg(const std::string& path) {
  return path.size() > 4 && (path.ends_with(".svg") || path.ends_with(".SVG"));
}

// The set of paths whose failure was already logged (shared by all caches).
bool first_failure(const std::string& path) {
  static std::unordered_set<std::string> logged;
  return logged.insert(path).second;
}

// The caller frees the returned surface. The size matters only for an SVG, where 0 means its own
// size. A non-null result is ARGB8888, which get_effect needs to read pixels as 32-bit words.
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
    // If the conversion fails, the original is still freed and null is returned like any other
    // failure.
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
  // The fallback size is stored as well, so an unreadable file is not opened again.
  sizes.emplace(path, size);
  return size;
}

Textures::Textures(SDL_Renderer* renderer, bool cpu_images) : renderer_(renderer), cpu_images_(cpu_images) {
  SDL_Surface* w = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(w, nullptr, 0xffffffffu);
  white_ = make(w);
  SDL_FreeSurface(w);
  SDL_Surface* p = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
  // Squares of 4 pixels: x 0..3 in the top row gives an even sum, magenta, and x 4..7 an odd one,
  // black. The pitch is in bytes, hence the division by 4.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      static_cast<uint32_t*>(p->pixels)[y * (p->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? 0xff000000u : 0xffff00ffu;
  placeholder_ = make(p);
  SDL_FreeSurface(p);
}

Textures::~Textures() {
  clear();
  destroy_texture(white_);
  destroy_texture(placeholder_);
}

// The surface stays the caller's. Returns null when the texture cannot be created, so each caller
// needs its own fallback.
SDL_Texture* Textures::make(SDL_Surface* s) const {
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  if (cpu_images_) attach_soft_image(t, SoftImage::from_surface(s));
  return t;
}

// Failed files add nothing, and effect and memory-picture textures are not counted.
size_t Textures::cached_count() const {
  size_t n = 0;
  for (const auto& [path, f] : files_) n += f.sizes.size() + (f.bitmap ? 1 : 0);
  return n;
}

namespace {

// Unsigned arithmetic wraps by definition, so a picture gets the same noise every time. The seed
// separates the blotches from the grain.
uint32_t hash2(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

// Smooth blotches (value noise on a coarse grid) with a little fine grain: the order in which a
// dissolve takes the pixels.
std::vector<uint8_t> dissolve_noise(int w, int h) {
  std::vector<uint8_t> out(size_t(w) * size_t(h));
  // A picture 280 pixels on its longer side gets cells of 20; below 56 pixels the cell stays at 4.
  const float cell = std::max(4.0f, float(std::max(w, h)) / 14.0f);
  auto lattice = [](int x, int y) { return float(hash2(uint32_t(x), uint32_t(y), 1) & 0xffff) / 65535.0f; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fx = float(x) / cell, fy = float(y) / cell;
      int ix = int(fx), iy = int(fy);
      float tx = fx - float(ix), ty = fy - float(iy);
      // Smoothstep flattens the blend at cell borders, so the grid does not show as creases: 0.25
      // becomes about 0.156.
      tx = tx * tx * (3 - 2 * tx);
      ty = ty * ty * (3 - 2 * ty);
      float a = lattice(ix, iy), b = lattice(ix + 1, iy), c = lattice(ix, iy + 1), d = lattice(ix + 1, iy + 1);
      float v = (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
      float grain = float(hash2(uint32_t(x), uint32_t(y), 2) & 0xff) / 255.0f;
      out[size_t(y) * size_t(w) + size_t(x)] = uint8_t(clamp01(v * 0.85f + grain * 0.15f) * 255.0f);
    }
  return out;
}

}  // namespace

SDL_Texture* Textures::get_effect(const std::string& path, float w, float h, PictureEffect effect) {
  if (!effect.active() || path.empty()) return get(path, w, h);
  int bw = bucket(std::fabs(w)), bh = bucket(std::fabs(h));
  constexpr int kSteps = 64;
  // Rounding to 64 steps lets small tween changes reuse the texture: 0.5 and 0.505 both give step
  // 32.
  int shown_step = int(std::lround(clamp01(effect.shown) * kSteps));
  int grey_step = int(std::lround(clamp01(effect.grey) * kSteps));
  std::string key = path + '\x1f' + std::to_string(bw) + 'x' + std::to_string(bh);
  if (effects_.size() >= 8 && !effects_.count(key)) {
    // A picture whose size keeps changing: keep the effect cache small.
    drop_effects();
  }
  Effected& e = effects_[key];
  if (!e.base) {
    SDL_Surface* s = is_svg(path) ? load_surface(path, bw, bh) : load_surface(path, 0, 0);
    if (!s) {
      // The lookup above inserted an empty entry; it must not take up one of the eight places. `e`
      // dangles from here on.
      effects_.erase(key);
      return get(path, w, h);  // the placeholder, logged there
    }
    e.base = s;
    e.noise = dissolve_noise(s->w, s->h);
  }
  // The steps start at -1, so a new entry is always built.
  if (e.texture && e.shown_step == shown_step && e.grey_step == grey_step) return e.texture;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, e.base->w, e.base->h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return get(path, w, h);
  // Alpha ramps over a soft edge of `soft` around the threshold: share 0 hides every pixel,
  // share 1 shows every one.
  const int soft = 20;
  // Step 32 gives 32 * 275 / 64 = 137: noise up to 117 is fully kept, 127 gets half its alpha, and
  // 137 or more is hidden. Adding `soft` to the range lets the last step reach 275, enough to show
  // noise 255 in full.
  const int threshold = shown_step * (255 + soft) / kSteps;  // noise below it shows
  const int grey = grey_step * 256 / kSteps;
  for (int y = 0; y < e.base->h; ++y) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(e.base->pixels) + y * e.base->pitch);
    uint32_t* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
    const uint8_t* n = e.noise.data() + size_t(y) * size_t(e.base->w);
    for (int x = 0; x < e.base->w; ++x) {
      uint32_t p = src[x];
      int keep = std::clamp((threshold - int(n[x])) * 256 / soft, 0, 256);
      uint32_t a = ((p >> 24) * uint32_t(keep)) >> 8;
      int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
      if (grey > 0) {
        // The weights add up to 256, so white stays 255. Pure red has luminance 76; with `grey` at
        // 128 its red channel goes from 255 to 165.
        int lum = (77 * r + 150 * g + 29 * b) >> 8;
        r += ((lum - r) * grey) >> 8;
        g += ((lum - g) * grey) >> 8;
        b += ((lum - b) * grey) >> 8;
      }
      dst[x] = (a << 24) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
  }
  SDL_Texture* t = make(out);
  SDL_FreeSurface(out);
  // On failure the old texture and its steps stay, so the next call tries again.
  if (!t) return e.texture ? e.texture : get(path, w, h);
  // Replacing the texture invalidates the pointer returned earlier for this path and size.
  destroy_texture(e.texture);
  e.texture = t;
  e.shown_step = shown_step;
  e.grey_step = grey_step;
  return t;
}

void Textures::drop_effects() {
  for (auto& [key, e] : effects_) {
    if (e.base) SDL_FreeSurface(e.base);
    destroy_texture(e.texture);
  }
  effects_.clear();
}

void Textures::clear() {
  drop_effects();
  for (auto& [path, f] : files_) {
    for (Sized& s : f.sizes) destroy_texture(s.texture);
    destroy_texture(f.bitmap);
  }
  // This also forgets the failed flags, so broken files are tried again, though first_failure
  // still keeps them from being logged twice.
  files_.clear();
  for (auto& [path, m] : memory_) destroy_texture(m.texture);
  memory_.clear();
}

SDL_Texture* Textures::memory(const std::string& path) {
  const MemoryPictures::Entry* e = memory_pictures().find(path);
  Memory& m = memory_[path];
  if (!e || !e->surface) {
    destroy_texture(m.texture);
    m = Memory{};
    if (first_failure(path)) log_error("Memory picture missing, drawing a placeholder: {}", path);
    return placeholder_;
  }
  // The generation tells whether the picture was replaced under the same path; the null check
  // retries a texture that could not be made.
  if (m.generation != e->generation || !m.texture) {
    destroy_texture(m.texture);  // the replaced picture's texture goes with it
    m.texture = make(e->surface);
    m.generation = e->generation;
  }
  return m.texture ? m.texture : placeholder_;
}

SDL_Texture* Textures::get(const std::string& path, float w, float h) {
  if (path.empty()) return white_;
  if (is_memory_picture(path)) return memory(path);
  File& f = files_[path];
  if (f.failed) return placeholder_;
  if (f.bitmap) return f.bitmap;
  SDL_Surface* s = nullptr;
  if (!is_svg(path)) {
    s = load_surface(path, 0, 0);
    if (s) {
      f.bitmap = make(s);
      SDL_FreeSurface(s);
      if (f.bitmap) return f.bitmap;
    }
  } else {
    int bw = bucket(std::fabs(w)), bh = bucket(std::fabs(h));
    for (const Sized& k : f.sizes)
      if (k.w == bw && k.h == bh) return k.texture;
    // A sprite whose drawn size keeps changing (a tween) would rasterise every frame: past a
    // few sizes of one file, the nearest kept size is stretched instead.
    if (int(f.sizes.size()) >= kSizesPerPath) {
      const Sized* best = &f.sizes.front();
      int best_d = 1 << 30;
      for (const Sized& k : f.sizes) {
        // Distance is the sum of both differences: for 90x90, a kept 100x100 scores 20 and a 40x40
        // scores 100, so the larger one is stretched.
        int d = std::abs(k.w - bw) + std::abs(k.h - bh);
        if (d < best_d) {
          best_d = d;
          best = &k;
        }
      }
      return best->texture;
    }
    s = load_surface(path, bw, bh);
    if (s) {
      SDL_Texture* t = make(s);
      SDL_FreeSurface(s);
      if (t) {
        f.sizes.push_back(Sized{bw, bh, t});
        return t;
      }
    }
  }
  // Both branches fall through to here on failure. The flag stops further disk reads for this path
  // until clear().
  f.failed = true;
  if (first_failure(path))
    log_error("Sprite missing or unreadable, drawing a placeholder: {} ({})", resolve(path).string(), IMG_GetError());
  return placeholder_;
}

}  // namespace eng
