#include "engine/render/soft_raster.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

// --- pixel arithmetic (premultiplied ARGB8888) ---

inline uint32_t div255(uint32_t x) {  // rounded x / 255 for x <= 65535
  uint32_t t = x + 128;
  return (t + (t >> 8)) >> 8;
}

// A tint as per-channel factors for premultiplied pixels: colour factors carry the alpha.
struct Mod {
  uint32_t b, g, r, a;
  bool identity;
};

Mod make_mod(uint32_t tint) {
  uint32_t a = tint >> 24, r = (tint >> 16) & 0xff, g = (tint >> 8) & 0xff, b = tint & 0xff;
  Mod m{div255(b * a), div255(g * a), div255(r * a), a, false};
  m.identity = m.a == 255 && m.r == 255 && m.g == 255 && m.b == 255;
  return m;
}

inline uint32_t modulate(uint32_t s, const Mod& m) {
  return (div255((s >> 24) * m.a) << 24) | (div255(((s >> 16) & 0xff) * m.r) << 16) |
         (div255(((s >> 8) & 0xff) * m.g) << 8) | div255((s & 0xff) * m.b);
}

inline uint32_t over(uint32_t d, uint32_t s) {
  uint32_t a = s >> 24;
  if (a == 255) return s;
  if (s == 0) return d;
  uint32_t inv = 255 - a;
  uint32_t rb = (d & 0x00ff00ffu) * inv + 0x00800080u;
  uint32_t ag = ((d >> 8) & 0x00ff00ffu) * inv + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  return s + (rb | ag);
}

inline uint32_t premultiply(uint32_t p) {
  uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  return (a << 24) | (div255(((p >> 16) & 0xff) * a) << 16) | (div255(((p >> 8) & 0xff) * a) << 8) |
         div255((p & 0xff) * a);
}

#if defined(__SSE2__)
inline __m128i div255_16(__m128i x) {
  __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
// Two pixels in 16-bit lanes (B, G, R, A each).
inline __m128i over16(__m128i s, __m128i d) {
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(s, div255_16(_mm_mullo_epi16(d, inv)));
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define RH_AVX2 1
#include <immintrin.h>

__attribute__((target("avx2"))) inline __m256i div255_32(__m256i x) {
  __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}
__attribute__((target("avx2"))) inline __m256i over32(__m256i s, __m256i d) {
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
  __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return _mm256_add_epi16(s, div255_32(_mm256_mullo_epi16(d, inv)));
}

// The eight-pixel body of blend_row on machines with AVX2; returns how many pixels it did.
__attribute__((target("avx2"))) int blend_row_avx2(uint32_t* d, const uint32_t* s, int n, const Mod& m) {
  int i = 0;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi32(255);
  if (m.identity) {
    for (; i + 8 <= n; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(sv, 24), full)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
        continue;
      }
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sv, zero)) == -1) continue;
      __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      __m256i lo = over32(_mm256_unpacklo_epi8(sv, zero), _mm256_unpacklo_epi8(dv, zero));
      __m256i hi = over32(_mm256_unpackhi_epi8(sv, zero), _mm256_unpackhi_epi8(dv, zero));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
  } else {
    const __m256i mv = _mm256_setr_epi16(short(m.b), short(m.g), short(m.r), short(m.a), short(m.b), short(m.g),
                                         short(m.r), short(m.a), short(m.b), short(m.g), short(m.r), short(m.a),
                                         short(m.b), short(m.g), short(m.r), short(m.a));
    for (; i + 8 <= n; i += 8) {
      __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sv, zero)) == -1) continue;
      __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
      __m256i slo = div255_32(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), mv));
      __m256i shi = div255_32(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), mv));
      __m256i lo = over32(slo, _mm256_unpacklo_epi8(dv, zero));
      __m256i hi = over32(shi, _mm256_unpackhi_epi8(dv, zero));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(lo, hi));
    }
  }
  return i;
}

const bool g_avx2 = __builtin_cpu_supports("avx2");
#endif

// d[i] = s[i] (tinted) over d[i].
void blend_row(uint32_t* d, const uint32_t* s, int n, const Mod& m) {
#if defined(RH_AVX2)
  if (g_avx2 && n >= 8) {
    int done = blend_row_avx2(d, s, n, m);
    d += done;
    s += done;
    n -= done;
  }
#endif
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi32(255);
  if (m.identity) {
    for (; i + 4 <= n; i += 4) {
      __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), full)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
        continue;
      }
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) continue;
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i lo = over16(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
      __m128i hi = over16(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
  } else {
    const __m128i mv = _mm_setr_epi16(short(m.b), short(m.g), short(m.r), short(m.a), short(m.b), short(m.g),
                                      short(m.r), short(m.a));
    for (; i + 4 <= n; i += 4) {
      __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, zero)) == 0xFFFF) continue;
      __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
      __m128i slo = div255_16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), mv));
      __m128i shi = div255_16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), mv));
      __m128i lo = over16(slo, _mm_unpacklo_epi8(dv, zero));
      __m128i hi = over16(shi, _mm_unpackhi_epi8(dv, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  if (m.identity) {
    for (; i < n; ++i) d[i] = over(d[i], s[i]);
  } else {
    for (; i < n; ++i)
      if (s[i]) d[i] = over(d[i], modulate(s[i], m));
  }
}

// d[i] = p over d[i] for one premultiplied colour.
void fill_row(uint32_t* d, int n, uint32_t p) {
  if ((p >> 24) == 255) {
    std::fill(d, d + n, p);
    return;
  }
  if (p == 0) return;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(int(p)), zero);
  for (; i + 4 <= n; i += 4) {
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i lo = over16(s16, _mm_unpacklo_epi8(dv, zero));
    __m128i hi = over16(s16, _mm_unpackhi_epi8(dv, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  // The last one to three pixels (most of a particle's short rows) as two, then one.
  if (i + 2 <= n) {
    __m128i dv = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d + i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(over16(s16, _mm_unpacklo_epi8(dv, zero)), zero));
    i += 2;
  }
  if (i < n) {
    __m128i dv = _mm_cvtsi32_si128(int(d[i]));
    d[i] = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(over16(s16, _mm_unpacklo_epi8(dv, zero)), zero)));
    ++i;
  }
#endif
  for (; i < n; ++i) d[i] = over(d[i], p);
}

// Edges in 64 bits: a rectangle near the ends of the int range must not wrap around.
SDL_Rect intersect(SDL_Rect a, SDL_Rect b) {
  int64_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int64_t x1 = std::min(int64_t(a.x) + a.w, int64_t(b.x) + b.w), y1 = std::min(int64_t(a.y) + a.h, int64_t(b.y) + b.h);
  if (x1 <= x0 || y1 <= y0) return SDL_Rect{int(x0), int(y0), 0, 0};
  return SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

inline bool same_color(SDL_Color a, SDL_Color b) {
  uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

bool empty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

int64_t floor_div(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && (a < 0)) ? q - 1 : q;
}

// floor_div by a floating estimate put right by exact checks (integer division is slow, and
// small triangles such as particles divide for each edge). `inv_b` is 1 / b.
constexpr int64_t kEstimateExact = int64_t(1) << 50;
inline int64_t floor_div_est(int64_t a, int64_t b, double inv_b) {
  if (a > kEstimateExact || a < -kEstimateExact) return floor_div(a, b);
  int64_t q = int64_t(double(a) * inv_b);  // truncated: the checks below take it to the floor
  while (q * b > a) --q;
  while ((q + 1) * b <= a) ++q;
  return q;
}

constexpr int64_t kSub = 16;  // sub-pixel steps of the fixed-point edges

inline int64_t round_half_away(double v) { return int64_t(v >= 0 ? v + 0.5 : v - 0.5); }

// 16.16 fixed point, kept well inside the range of the arithmetic that follows.
inline int64_t to_fixed(double f) { return round_half_away(std::clamp(f, -1e9, 1e9) * 65536.0); }

// Texel (tx, ty) of a w×h image; outside it the image repeats (kWrap) or its edges extend.
template <bool kWrap>
inline uint32_t texel(const uint32_t* texels, int w, int h, int tx, int ty) {
  if constexpr (kWrap) {
    tx %= w;
    ty %= h;
    if (tx < 0) tx += w;
    if (ty < 0) ty += h;
  } else {
    tx = tx < 0 ? 0 : (tx >= w ? w - 1 : tx);
    ty = ty < 0 ? 0 : (ty >= h ? h - 1 : ty);
  }
  return texels[size_t(ty) * size_t(w) + size_t(tx)];
}

// Pixels lo..hi of a row sampling `img` from (u, v) in steps of (du, dv), all 16.16 texels.
template <bool kWrap>
void textured_span(uint32_t* out, int64_t lo, int64_t hi, const SoftImage& img, int64_t u, int64_t v, int64_t du,
                   int64_t dv, const Mod& m) {
  const int w = img.width, h = img.height;
  const uint32_t* texels = img.pixels.data();
  // The texels are gathered a run at a time and blended as a row (the same arithmetic, several
  // pixels at once). Coordinates change linearly: when both ends of the span lie inside the
  // image, every texel between does, and needs no wrapping or clamping.
  const int64_t last = hi - lo;
  const int64_t ue = u + last * du, ve = v + last * dv;
  const bool inside = !kWrap && std::min(u, ue) >= 0 && std::max(u >> 16, ue >> 16) < w && std::min(v, ve) >= 0 &&
                      std::max(v >> 16, ve >> 16) < h;
  constexpr int kRun = 128;
  uint32_t run[kRun];
  for (int64_t x = lo; x <= hi;) {
    const int n = int(std::min<int64_t>(kRun, hi - x + 1));
    if (inside) {
      for (int i = 0; i < n; ++i, u += du, v += dv) run[i] = texels[size_t(v >> 16) * size_t(w) + size_t(u >> 16)];
    } else {
      for (int i = 0; i < n; ++i, u += du, v += dv) run[i] = texel<kWrap>(texels, w, h, int(u >> 16), int(v >> 16));
    }
    blend_row(out + x, run, n, m);
    x += n;
  }
}

inline int fast_floor(double v) {
  v = std::clamp(v, -1e9, 1e9);
  int i = int(v);
  return v < double(i) ? i - 1 : i;
}

// --- worker threads ---

class WorkerPool {
 public:
  static WorkerPool& get() {
    static WorkerPool pool;
    return pool;
  }
  ~WorkerPool() { resize(0); }

  int threads() {
    std::lock_guard<std::mutex> lock(config_);
    return wanted_;
  }
  void set_threads(int n) {
    std::lock_guard<std::mutex> lock(config_);
    wanted_ = n > 0 ? n : default_threads();
  }

  // Runs fn(0..tasks-1), the calling thread included; returns when all are done. Workers that
  // wake late (a busy machine) find nothing left and the caller never waits for them.
  void run(int tasks, const std::function<void(int)>& fn) {
    std::lock_guard<std::mutex> lock(config_);
    int helpers = std::min(wanted_, tasks) - 1;
    if (helpers <= 0) {
      for (int t = 0; t < tasks; ++t) fn(t);
      return;
    }
    if (int(threads_.size()) != wanted_ - 1) resize(wanted_ - 1);
    uint32_t generation;
    {
      std::lock_guard<std::mutex> l(m_);
      job_ = &fn;
      tasks_ = tasks;
      generation = ++generation_;
      done_.store(0);
      claim_.store(uint64_t(generation) << 32);
    }
    start_.notify_all();
    work(generation, fn, tasks);
    std::unique_lock<std::mutex> l(m_);
    finished_.wait(l, [&] { return done_.load() == tasks; });
    job_ = nullptr;
  }

 private:
  WorkerPool() : wanted_(default_threads()) {}
  static int default_threads() {
    unsigned hc = std::thread::hardware_concurrency();
    return int(std::clamp(hc, 1u, 8u));
  }
  // Claims tasks of `generation` one at a time; a stale claim (another run has begun) fails, so
  // a late worker never calls a finished run's function.
  void work(uint32_t generation, const std::function<void(int)>& fn, int tasks) {
    for (;;) {
      uint64_t cur = claim_.load();
      do {
        if (uint32_t(cur >> 32) != generation || int(cur & 0xffffffffu) >= tasks) return;
      } while (!claim_.compare_exchange_weak(cur, cur + 1));
      fn(int(cur & 0xffffffffu));
      if (done_.fetch_add(1) + 1 == tasks) {
        std::lock_guard<std::mutex> l(m_);
        finished_.notify_all();
      }
    }
  }
  void resize(int n) {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    start_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
    stop_ = false;
    // Workers start from the generation now current: the next run is theirs.
    for (int i = 0; i < n; ++i) threads_.emplace_back([this, g = generation_] { loop(g); });
  }
  void loop(uint32_t seen) {
    for (;;) {
      const std::function<void(int)>* job;
      int tasks;
      {
        std::unique_lock<std::mutex> l(m_);
        start_.wait(l, [&] { return stop_ || generation_ != seen; });
        if (stop_) return;
        seen = generation_;
        job = job_;
        tasks = tasks_;
      }
      if (job) work(seen, *job, tasks);
    }
  }

  std::mutex config_;  // one run at a time
  int wanted_;
  std::mutex m_;
  std::condition_variable start_, finished_;
  std::vector<std::thread> threads_;
  const std::function<void(int)>* job_ = nullptr;
  int tasks_ = 0;
  uint32_t generation_ = 0;
  std::atomic<uint64_t> claim_{0};  // generation << 32 | next task
  std::atomic<int> done_{0};
  bool stop_ = false;
};

}  // namespace

// --- SoftImage ---

std::unique_ptr<SoftImage> SoftImage::from_surface(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
  SDL_Surface* s = surface;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888) s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!s) return nullptr;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
    if (s != surface) SDL_FreeSurface(s);
    return nullptr;
  }
  auto img = std::make_unique<SoftImage>();
  img->width = s->w;
  img->height = s->h;
  img->pixels.resize(size_t(s->w) * size_t(s->h));
  img->row_begin.assign(size_t(s->h), 0);
  img->row_end.assign(size_t(s->h), 0);
  const uint32_t first = static_cast<const uint32_t*>(s->pixels)[0];
  bool uniform = (first >> 24) == 255;
  for (int y = 0; y < s->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    uint32_t* out = img->pixels.data() + size_t(y) * size_t(s->w);
    int b = s->w, e = 0;
    for (int x = 0; x < s->w; ++x) {
      uint32_t p = premultiply(row[x]);
      out[x] = p;
      if (row[x] != first) uniform = false;
      if (p != 0) {
        b = std::min(b, x);
        e = x + 1;
      }
    }
    img->row_begin[size_t(y)] = std::min(b, e);
    img->row_end[size_t(y)] = e;
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  img->uniform = uniform;
  img->uniform_value = first;
  if (s != surface) SDL_FreeSurface(s);
  return img;
}

void attach_soft_image(SDL_Texture* texture, std::unique_ptr<SoftImage> image) {
  if (!texture) return;
  delete static_cast<SoftImage*>(SDL_GetTextureUserData(texture));
  SDL_SetTextureUserData(texture, image.release());
}

const SoftImage* soft_image_of(SDL_Texture* texture) {
  return texture ? static_cast<const SoftImage*>(SDL_GetTextureUserData(texture)) : nullptr;
}

void destroy_texture(SDL_Texture* texture) {
  if (!texture) return;
  delete static_cast<SoftImage*>(SDL_GetTextureUserData(texture));
  SDL_DestroyTexture(texture);
}

// --- SoftRaster ---

void SoftRaster::set_threads(int n) { WorkerPool::get().set_threads(n); }
int SoftRaster::threads() { return WorkerPool::get().threads(); }

void SoftRaster::set_target(uint32_t* pixels, int width, int height, int pitch) {
  target_ = pixels;
  width_ = width;
  height_ = height;
  stride_ = pitch / 4;
  clip_ = SDL_Rect{0, 0, width, height};
  commands_.clear();
  bins_.assign(size_t((height + kBandRows - 1) / kBandRows), {});
}

void SoftRaster::set_clip(const SDL_Rect* clip) {
  SDL_Rect frame{0, 0, width_, height_};
  clip_ = clip ? intersect(*clip, frame) : frame;
}

void SoftRaster::push(Command c) {
  if (c.kind != Kind::clear) {
    c.clip = clip_;
    c.bounds = intersect(c.bounds, clip_);
  }
  if (empty(c.bounds)) return;
  if ((c.kind == Kind::clear || c.kind == Kind::fill) && (c.color >> 24) == 255 && c.bounds.x == 0 && c.bounds.y == 0 &&
      c.bounds.w == width_ && c.bounds.h == height_) {
    // An opaque fill of the whole frame hides all that came before it.
    commands_.clear();
    for (auto& bin : bins_) bin.clear();
  }
  // Each band keeps the list of what touches it, in order.
  int b0 = c.bounds.y / kBandRows, b1 = (c.bounds.y + c.bounds.h - 1) / kBandRows;
  for (int b = b0; b <= b1 && b < int(bins_.size()); ++b) bins_[size_t(b)].push_back(int(commands_.size()));
  commands_.push_back(c);
}

void SoftRaster::clear(SDL_Color c) {
  Command cmd{Kind::clear};
  cmd.bounds = SDL_Rect{0, 0, width_, height_};
  cmd.color = premultiply(argb(c));
  push(cmd);
}

void SoftRaster::fill(SDL_Rect dst, SDL_Color c) {
  if (c.a == 0) return;
  Command cmd{Kind::fill};
  cmd.bounds = dst;
  cmd.color = premultiply(argb(c));
  push(cmd);
}

void SoftRaster::copy(const SoftImage* image, SDL_Rect src, SDL_Rect dst, SDL_Color tint, bool flip_x, bool flip_y) {
  if (!image || tint.a == 0 || empty(dst)) return;
  if (image->uniform) {
    uint32_t u = image->uniform_value;
    fill(dst, SDL_Color{Uint8(div255(((u >> 16) & 0xff) * tint.r)), Uint8(div255(((u >> 8) & 0xff) * tint.g)),
                        Uint8(div255((u & 0xff) * tint.b)), tint.a});
    return;
  }
  // A source reaching past the image (rounding) is trimmed to it.
  src = intersect(src, SDL_Rect{0, 0, image->width, image->height});
  if (empty(src)) return;
  Command cmd{Kind::copy};
  cmd.flip_x = flip_x;
  cmd.flip_y = flip_y;
  cmd.bounds = dst;
  cmd.src = src;
  cmd.dst = dst;
  cmd.color = argb(tint);
  cmd.image = image;
  push(cmd);
}

void SoftRaster::triangles(const SoftImage* image, const SDL_Vertex* vertices, int count, const int* indices,
                           int index_count) {
  polygons(image, vertices, count, indices, index_count, 3);
}

void SoftRaster::quads(const SoftImage* image, const SDL_Vertex* vertices, int count) {
  polygons(image, vertices, count * 4, nullptr, count * 4, 4);
}

void SoftRaster::polygons(const SoftImage* image, const SDL_Vertex* vertices, int count, const int* indices,
                          int index_count, int corners) {
  if (count <= 0 || index_count < corners) return;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool uniform = true, wrap = false;
  for (int i = 0; i < count; ++i) {
    const SDL_Vertex& v = vertices[i];
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) return;
    x0 = std::min(x0, v.position.x);
    y0 = std::min(y0, v.position.y);
    x1 = std::max(x1, v.position.x);
    y1 = std::max(y1, v.position.y);
    if (!same_color(v.color, vertices[0].color)) uniform = false;
    if (v.tex_coord.x < -1e-3f || v.tex_coord.x > 1.001f || v.tex_coord.y < -1e-3f || v.tex_coord.y > 1.001f) wrap = true;
  }
  // Outside the frame: nothing to draw. Corners millions of pixels away would overflow the
  // fixed-point edges: such triangles are left out.
  if (x1 < -1 || y1 < -1 || x0 > width_ + 1 || y0 > height_ + 1) return;
  constexpr float kFar = 1e7f;
  if (x0 < -kFar || y0 < -kFar || x1 > kFar || y1 > kFar) return;
  Command cmd{Kind::triangles};
  cmd.bounds = SDL_Rect{int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)) - int(std::floor(x0)) + 1,
                        int(std::ceil(y1)) - int(std::floor(y0)) + 1};
  cmd.image = image;
  cmd.flip_x = uniform;  // for triangles: one colour for every vertex
  cmd.flip_y = wrap;     // for triangles: texture coordinates repeat
  cmd.color = argb(vertices[0].color);
  cmd.first_vertex = int(vertices_.size());
  cmd.first_index = int(indices_.size());
  cmd.corners = corners;
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  if (!indices) {
    // Quads: the corners in the order given, needing no indices.
    cmd.index_count = count - count % corners;
  } else {
    for (int i = 0; i + 2 < index_count; i += 3) {
      int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
      indices_.insert(indices_.end(), {a, b, c});
    }
    cmd.index_count = int(indices_.size()) - cmd.first_index;
  }
  if (cmd.index_count == 0) return;
  if (cmd.index_count / corners >= kBinnedTriangles) bin_triangles(cmd);
  push(cmd);
}

void SoftRaster::bin_triangles(Command& c) {
  // A batch spread over the frame (particles) would have every band set up every triangle:
  // instead each band gets the list of the triangles whose rows it holds, in batch order.
  const int bands = int(bins_.size());
  if (bands == 0) return;
  const SDL_Vertex* v = vertices_.data() + c.first_vertex;
  const int* idx = indices_.data() + c.first_index;
  auto corner = [idx, quads = c.corners == 4](int i) { return quads ? i : idx[i]; };
  const int base = int(tri_bin_start_.size());
  tri_bin_start_.resize(size_t(base + bands + 1), 0);
  int* start = tri_bin_start_.data() + base;
  const int nv = c.corners;
  auto band_range = [&](int t, int& b0, int& b1) {
    float y0 = v[corner(t)].position.y, y1 = y0;
    for (int k = 1; k < nv; ++k) {
      y0 = std::min(y0, v[corner(t + k)].position.y);
      y1 = std::max(y1, v[corner(t + k)].position.y);
    }
    // Exactly the rows draw_triangles gives the polygon (rounding is monotonic, so the corners'
    // extremes round to the fixed-point extremes): no band sets up a polygon it has no row of.
    const int64_t r0 = floor_div(round_half_away(double(y0) * kSub), kSub);
    const int64_t r1 = floor_div(round_half_away(double(y1) * kSub), kSub) + 1;
    if (r1 <= 0 || r0 >= height_) {  // off the frame: no band
      b0 = 0;
      b1 = -1;
      return;
    }
    b0 = int(std::max<int64_t>(r0, 0)) / kBandRows;
    b1 = std::min(int(std::min<int64_t>(r1, height_)) - 1, height_ - 1) / kBandRows;
    b1 = std::min(b1, bands - 1);
  };
  const int polys = c.index_count / nv;
  tri_bin_band_.resize(size_t(polys) * 2);
  for (int n = 0; n < polys; ++n) {
    int b0, b1;
    band_range(n * nv, b0, b1);
    tri_bin_band_[size_t(n) * 2] = b0;
    tri_bin_band_[size_t(n) * 2 + 1] = b1;
    for (int b = b0; b <= b1; ++b) ++start[b + 1];
  }
  const int items = int(tri_bin_items_.size());
  start[0] = items;
  for (int b = 0; b < bands; ++b) start[b + 1] += start[b];
  tri_bin_items_.resize(size_t(start[bands]));
  tri_bin_cursor_.assign(start, start + bands);
  for (int n = 0; n < polys; ++n)
    for (int b = tri_bin_band_[size_t(n) * 2]; b <= tri_bin_band_[size_t(n) * 2 + 1]; ++b)
      tri_bin_items_[size_t(tri_bin_cursor_[size_t(b)]++)] = n * nv;
  c.tri_bins = base;
}

void SoftRaster::flush() {
  if (target_ && !commands_.empty()) {
    int bands = (height_ + kBandRows - 1) / kBandRows;
    WorkerPool::get().run(bands, [this](int b) { draw_band(b); });
  }
  for (auto& bin : bins_) bin.clear();
  commands_.clear();
  vertices_.clear();
  indices_.clear();
  tri_bin_start_.clear();
  tri_bin_items_.clear();
}

void SoftRaster::draw_band(int band) const {
  const int y0 = band * kBandRows, y1 = std::min(height_, y0 + kBandRows);
  for (int i : bins_[size_t(band)]) {
    const Command& c = commands_[size_t(i)];
    int ya = std::max(y0, c.bounds.y), yb = std::min(y1, c.bounds.y + c.bounds.h);
    switch (c.kind) {
      case Kind::clear:
        for (int y = ya; y < yb; ++y) std::fill_n(target_ + size_t(y) * size_t(stride_), width_, c.color);
        break;
      case Kind::fill:
        for (int y = ya; y < yb; ++y) fill_row(target_ + size_t(y) * size_t(stride_) + c.bounds.x, c.bounds.w, c.color);
        break;
      case Kind::copy:
        draw_copy(c, ya, yb);
        break;
      case Kind::triangles:
        draw_triangles(c, band, ya, yb);
        break;
    }
  }
}

void SoftRaster::draw_copy(const Command& c, int ya, int yb) const {
  const SoftImage& img = *c.image;
  const SDL_Rect& src = c.src;
  const SDL_Rect& dst = c.dst;
  const Mod m = make_mod(c.color);
  const bool same_w = src.w == dst.w && !c.flip_x, same_h = src.h == dst.h;
  const int xa = c.bounds.x, xb = c.bounds.x + c.bounds.w;
  thread_local std::vector<uint32_t> row_buf;
  thread_local std::vector<int> columns;
  if (!same_w) {
    // The source column of each destination column, once for all rows.
    row_buf.resize(size_t(xb - xa));
    columns.resize(size_t(xb - xa));
    for (int x = xa; x < xb; ++x) {
      const int64_t rx = int64_t(x) - dst.x;  // up to the width of the destination: 64 bits
      int sx = int(src.w == dst.w ? rx : ((2 * rx + 1) * src.w) / (2 * int64_t(dst.w)));
      if (c.flip_x) sx = src.w - 1 - sx;
      columns[size_t(x - xa)] = src.x + sx;
    }
  }
  for (int y = ya; y < yb; ++y) {
    const int64_t ry = int64_t(y) - dst.y;
    int sy = int(same_h ? ry : ((2 * ry + 1) * src.h) / (2 * int64_t(dst.h)));
    if (c.flip_y) sy = src.h - 1 - sy;
    sy += src.y;
    const uint32_t* row = img.pixels.data() + size_t(sy) * size_t(img.width);
    uint32_t* out = target_ + size_t(y) * size_t(stride_);
    int rb = img.row_begin[size_t(sy)], re = img.row_end[size_t(sy)];
    if (rb >= re) continue;
    if (same_w) {
      int x0 = std::max(xa, rb - src.x + dst.x), x1 = std::min(xb, re - src.x + dst.x);
      if (x0 < x1) blend_row(out + x0, row + (x0 - dst.x + src.x), x1 - x0, m);
    } else {
      const int n = xb - xa;
      for (int i = 0; i < n; ++i) row_buf[size_t(i)] = row[columns[size_t(i)]];
      blend_row(out + xa, row_buf.data(), n, m);
    }
  }
}

void SoftRaster::draw_triangles(const Command& c, int band, int ya, int yb) const {
  const SDL_Vertex* v = vertices_.data() + c.first_vertex;
  const int* idx = indices_.data() + c.first_index;
  auto corner = [idx, quads = c.corners == 4](int i) { return quads ? i : idx[i]; };
  const SoftImage* img = c.image;
  const bool uniform = c.flip_x, wrap = c.flip_y;
  const Mod flat = make_mod(c.color);
  const uint32_t flat_fill = img ? 0 : premultiply(c.color);
  const int cx0 = c.clip.x, cx1 = c.clip.x + c.clip.w;
  ya = std::max(ya, c.clip.y);
  yb = std::min(yb, c.clip.y + c.clip.h);
  // The triangles to look at: this band's list for a binned batch, else all of them.
  const int nv = c.corners;  // 3, or 4 for quads
  const int* list = nullptr;
  int list_count = c.index_count / nv;
  if (c.tri_bins >= 0) {
    const int* start = tri_bin_start_.data() + c.tri_bins + band;
    list = tri_bin_items_.data() + start[0];
    list_count = start[1] - start[0];
  }
  for (int n = 0; n < list_count; ++n) {
    const int t = list ? list[n] : n * nv;
    const SDL_Vertex* p[4] = {&v[corner(t)], &v[corner(t + 1)], &v[corner(t + 2)], nv == 4 ? &v[t + 3] : nullptr};
    // A polygon of one colour in a batch of many colours (a particle) takes the flat paths.
    bool tri_uniform = uniform;
    if (!tri_uniform) {
      tri_uniform = true;
      for (int k = 1; k < nv; ++k) tri_uniform = tri_uniform && same_color(p[0]->color, p[k]->color);
    }
    const Mod tri_flat = uniform || !tri_uniform ? flat : make_mod(argb(p[0]->color));
    const uint32_t tri_fill = img || uniform || !tri_uniform ? flat_fill : premultiply(argb(p[0]->color));
    int64_t X[4] = {}, Y[4] = {};
    for (int i = 0; i < nv; ++i) {
      X[i] = round_half_away(double(p[i]->position.x) * kSub);
      Y[i] = round_half_away(double(p[i]->position.y) * kSub);
    }
    if (nv == 4) {
      // Quads run either way round: turn them to the triangles' way (the first corner stays).
      int64_t turn = 0;
      for (int k = 0; k < 4; ++k) turn += X[k] * Y[(k + 1) % 4] - X[(k + 1) % 4] * Y[k];
      if (turn < 0) {
        std::swap(p[1], p[3]);
        std::swap(X[1], X[3]);
        std::swap(Y[1], Y[3]);
      }
    }
    // The attributes' plane is that of the first three corners.
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0 || (nv == 4 && area < 0)) continue;
    if (area < 0) {
      std::swap(p[1], p[2]);
      std::swap(X[1], X[2]);
      std::swap(Y[1], Y[2]);
      area = -area;
    }
    int64_t ymin = Y[0], ymax = Y[0];
    for (int k = 1; k < nv; ++k) {
      ymin = std::min(ymin, Y[k]);
      ymax = std::max(ymax, Y[k]);
    }
    int ty0 = int(floor_div(ymin, kSub)), ty1 = int(floor_div(ymax, kSub)) + 1;
    int ry0 = std::max(ya, ty0), ry1 = std::min(yb, ty1);
    if (ry0 >= ry1) continue;
    // Edge i of the first three corners runs from vertex i+1 to i+2 (so it faces vertex i):
    // E_i >= 0 inside; E_i / area are the attributes' weights.
    int64_t ex[3], ey[3];
    for (int i = 0; i < 3; ++i) {
      int a = (i + 1) % 3, b = (i + 2) % 3;
      ex[i] = X[b] - X[a];
      ey[i] = Y[b] - Y[a];
    }
    // The edges that bound the spans: the triangle's own, or the quad's four from corner to
    // corner (direction, start, tie bias). A pixel centre exactly on an edge belongs to one side
    // only, so polygons sharing it never blend it twice.
    int64_t sx[4], sy[4], sX[4], sY[4], sb[4];
    for (int i = 0; i < nv; ++i) {
      const int a = nv == 3 ? (i + 1) % 3 : i, b = nv == 3 ? (i + 2) % 3 : (i + 1) % 4;
      sx[i] = X[b] - X[a];
      sy[i] = Y[b] - Y[a];
      sX[i] = X[a];
      sY[i] = Y[a];
      sb[i] = (sy[i] > 0 || (sy[i] == 0 && sx[i] < 0)) ? 0 : -1;
    }
    double inv_step[4];
    for (int i = 0; i < nv; ++i) inv_step[i] = sy[i] != 0 ? 1.0 / double(std::abs(sy[i]) * kSub) : 0.0;
    auto edge = [&](int i, int64_t px, int64_t py) {
      int a = (i + 1) % 3;
      return ex[i] * (py - Y[a]) - ey[i] * (px - X[a]);
    };
    // Attributes interpolate over the barycentric weights E_i / area.
    const double inv_area = 1.0 / double(area);
    float attr[3][6];
    for (int i = 0; i < 3; ++i) {
      attr[i][0] = p[i]->tex_coord.x;
      attr[i][1] = p[i]->tex_coord.y;
      attr[i][2] = p[i]->color.r;
      attr[i][3] = p[i]->color.g;
      attr[i][4] = p[i]->color.b;
      attr[i][5] = p[i]->color.a;
    }
    const int nattr = tri_uniform ? 2 : 6;
    double dadx[6];
    for (int k = 0; k < nattr; ++k) {
      double s = 0;
      for (int i = 0; i < 3; ++i) s += double(-ey[i] * kSub) * attr[i][k];
      dadx[k] = s * inv_area;
    }
    // Each edge bounds the row's span from the left (lo = ceil(-E / step)) or the right
    // (hi = floor(E / -step)), E being the edge's value at pixel x = 0 of the row. E changes by
    // the same amount every row, so the quotient is walked from row to row with its remainder,
    // exactly, without dividing again. A horizontal edge keeps or drops whole rows.
    struct Walk {
      int64_t q, r, dq, dr, s;  // V = q s + r (0 <= r < s); per row V += dq s + dr
      void step() {
        q += dq;
        r += dr;
        const bool carry = r >= s;
        q += carry ? 1 : 0;
        r -= carry ? s : 0;
      }
    } left[4], right[4];
    int nl = 0, nr = 0;
    int64_t flat_e[4], flat_de[4];  // horizontal edges: E itself and its change a row
    int nh = 0;
    for (int i = 0; i < nv; ++i) {
      const int64_t e0 = sx[i] * (int64_t(ry0) * kSub + kSub / 2 - sY[i]) - sy[i] * (kSub / 2 - sX[i]) + sb[i];
      const int64_t st = -sy[i] * kSub;
      if (st == 0) {
        flat_e[nh] = e0;
        flat_de[nh++] = sx[i] * kSub;
        continue;
      }
      Walk& w = st > 0 ? left[nl++] : right[nr++];
      w.s = st > 0 ? st : -st;
      const int64_t v = st > 0 ? -e0 : e0, inc = st > 0 ? -sx[i] * kSub : sx[i] * kSub;
      w.q = floor_div_est(v, w.s, inv_step[i]);
      w.r = v - w.q * w.s;
      w.dq = floor_div_est(inc, w.s, inv_step[i]);
      w.dr = inc - w.dq * w.s;
    }
    const bool flat_span = !img && tri_uniform;  // needs no attributes
    // The spans' ends for the band's rows, one edge at a time (each edge's walk stays in
    // registers), then the rows.
    const int rows = ry1 - ry0;  // at most a band
    int64_t row_lo[kBandRows], row_hi[kBandRows];
    std::fill_n(row_lo, rows, int64_t(cx0));
    std::fill_n(row_hi, rows, int64_t(cx1 - 1));
    for (int i = 0; i < nl; ++i) {
      Walk w = left[i];
      for (int k = 0; k < rows; ++k, w.step()) row_lo[k] = std::max(row_lo[k], w.q + (w.r > 0 ? 1 : 0));
    }
    for (int i = 0; i < nr; ++i) {
      Walk w = right[i];
      for (int k = 0; k < rows; ++k, w.step()) row_hi[k] = std::min(row_hi[k], w.q);
    }
    for (int i = 0; i < nh; ++i) {
      int64_t e = flat_e[i];
      for (int k = 0; k < rows; ++k, e += flat_de[i])
        if (e < 0) row_hi[k] = cx0 - 1;  // below every row's left end: an empty row
    }
    for (int y = ry0; y < ry1; ++y) {
      const int64_t py = int64_t(y) * kSub + kSub / 2;
      const int64_t lo = row_lo[y - ry0], hi = row_hi[y - ry0];
      if (lo > hi) continue;
      uint32_t* out = target_ + size_t(y) * size_t(stride_);
      if (flat_span) {
        fill_row(out + lo, int(hi - lo + 1), tri_fill);
        continue;
      }
      double a[6];
      int64_t px = lo * kSub + kSub / 2;
      for (int k = 0; k < nattr; ++k) {
        double s = 0;
        for (int i = 0; i < 3; ++i) s += double(edge(i, px, py)) * attr[i][k];
        a[k] = s * inv_area;
      }
      if (img && tri_uniform) {
        // The common case: a textured triangle of one tint. Texel coordinates in 16.16 fixed point.
        const int64_t u = to_fixed(a[0] * img->width), v = to_fixed(a[1] * img->height);
        const int64_t du = to_fixed(dadx[0] * img->width), dv = to_fixed(dadx[1] * img->height);
        if (wrap) {
          textured_span<true>(out, lo, hi, *img, u, v, du, dv, tri_flat);
        } else {
          textured_span<false>(out, lo, hi, *img, u, v, du, dv, tri_flat);
        }
        continue;
      }
      for (int64_t x = lo; x <= hi; ++x) {
        auto ch = [](double f) { return uint32_t(std::clamp(int(std::lround(f)), 0, 255)); };
        Mod m = make_mod((ch(a[5]) << 24) | (ch(a[2]) << 16) | (ch(a[3]) << 8) | ch(a[4]));
        uint32_t s;
        if (img) {
          const int tx = fast_floor(a[0] * img->width), ty = fast_floor(a[1] * img->height);
          s = modulate(wrap ? texel<true>(img->pixels.data(), img->width, img->height, tx, ty)
                            : texel<false>(img->pixels.data(), img->width, img->height, tx, ty),
                       m);
        } else {
          s = modulate(0xffffffffu, m);
        }
        out[x] = over(out[x], s);
        for (int k = 0; k < nattr; ++k) a[k] += dadx[k];
      }
    }
  }
}

}  // namespace eng
