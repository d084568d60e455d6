// The CPU rasteriser of the headless frame: its blending, copies, triangles and clipping, and a
// whole scene drawn by it against the same scene drawn by SDL's software renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/soft_raster.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace eng;

// A small frame of its own pixels.
struct Target {
  int w, h;
  std::vector<uint32_t> px;
  SoftRaster r;
  Target(int w_, int h_, uint32_t fill = 0xff000000u) : w(w_), h(h_), px(size_t(w_) * size_t(h_), fill) {
    r.set_target(px.data(), w, h, w * 4);
  }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
  int channel(int x, int y, int shift) const { return int((at(x, y) >> shift) & 0xff); }
};

// An image from straight ARGB pixels.
std::unique_ptr<SoftImage> image(int w, int h, const std::vector<uint32_t>& argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, argb.data() + size_t(y) * size_t(w), size_t(w) * 4);
  auto img = SoftImage::from_surface(s);
  SDL_FreeSurface(s);
  return img;
}

TEST(SoftRaster, ImagesArePremultipliedWithTheirVisibleSpanPerRow) {
  // Row 0: transparent, half-transparent red, opaque green, transparent. Row 1: all clear.
  auto img = image(4, 2, {0x00ffffffu, 0x80ff0000u, 0xff00ff00u, 0x00123456u, 0, 0, 0, 0});
  ASSERT_TRUE(img);
  EXPECT_EQ(img->pixels[0], 0u);
  EXPECT_EQ(img->pixels[1], 0x80800000u);
  EXPECT_EQ(img->pixels[3], 0u);  // colour under zero alpha is dropped
  EXPECT_EQ(img->row_begin[0], 1);
  EXPECT_EQ(img->row_end[0], 3);
  EXPECT_EQ(img->row_begin[1], img->row_end[1]);
  EXPECT_FALSE(img->uniform);
  EXPECT_TRUE(image(2, 2, {0xff336699u, 0xff336699u, 0xff336699u, 0xff336699u})->uniform);
}

TEST(SoftRaster, BlendingMatchesStraightAlphaOverEveryRowLength) {
  // Lengths around the four-pixel step: the vector body and the scalar tail must agree.
  for (int n : {1, 3, 4, 5, 7, 8, 13}) {
    Target t(n, 3, 0xff204080u);
    std::vector<uint32_t> row(size_t(n), 0x80ffffffu);  // half-transparent white
    auto img = image(n, 1, row);
    t.r.copy(img.get(), {0, 0, n, 1}, {0, 0, n, 1}, {255, 255, 255, 255}, false, false);
    // Tinted: red only, at half strength on top of the image's own half alpha.
    t.r.copy(img.get(), {0, 0, n, 1}, {0, 1, n, 1}, {255, 0, 0, 128}, false, false);
    t.r.fill({0, 2, n, 1}, {0, 0, 0, 255});
    t.r.flush();
    for (int x = 0; x < n; ++x) {
      SCOPED_TRACE(testing::Message() << "length " << n << " x " << x);
      // 0x20 + (255 - 0x20) / 2 and so on, within a step of rounding.
      EXPECT_NEAR(t.channel(x, 0, 16), 0x90, 1);
      EXPECT_NEAR(t.channel(x, 0, 8), 0xa0, 1);
      EXPECT_NEAR(t.channel(x, 0, 0), 0xc0, 1);
      EXPECT_EQ(t.channel(x, 0, 24), 255);
      // A quarter of red over the background.
      EXPECT_NEAR(t.channel(x, 1, 16), 0x20 + (255 - 0x20) / 4, 1);
      EXPECT_NEAR(t.channel(x, 1, 8), 0x40 * 3 / 4, 1);
      EXPECT_NEAR(t.channel(x, 1, 0), 0x80 * 3 / 4, 1);
      EXPECT_EQ(t.at(x, 2), 0xff000000u);
    }
  }
}

TEST(SoftRaster, CopiesScaleMirrorAndStayInsideTheClipAndTheFrame) {
  // 2×1: red then blue.
  auto img = image(2, 1, {0xffff0000u, 0xff0000ffu});
  Target t(8, 4);
  t.r.copy(img.get(), {0, 0, 2, 1}, {0, 0, 8, 2}, {255, 255, 255, 255}, false, false);
  t.r.copy(img.get(), {0, 0, 2, 1}, {0, 2, 8, 2}, {255, 255, 255, 255}, true, false);
  t.r.flush();
  EXPECT_EQ(t.at(0, 0), 0xffff0000u);
  EXPECT_EQ(t.at(3, 1), 0xffff0000u);
  EXPECT_EQ(t.at(4, 1), 0xff0000ffu);
  EXPECT_EQ(t.at(7, 0), 0xff0000ffu);
  EXPECT_EQ(t.at(0, 2), 0xff0000ffu);  // mirrored
  EXPECT_EQ(t.at(7, 3), 0xffff0000u);

  // Partly off the frame and clipped: only the clip's pixels change, nothing is written outside.
  Target c(8, 4);
  SDL_Rect clip{2, 1, 3, 2};
  c.r.set_clip(&clip);
  c.r.copy(img.get(), {0, 0, 2, 1}, {-20, -20, 40, 40}, {255, 255, 255, 255}, false, false);
  c.r.fill({-5, -5, 100, 100}, {0, 255, 0, 255});
  c.r.set_clip(nullptr);
  c.r.triangles(nullptr, nullptr, 0, nullptr, 0);
  c.r.flush();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      EXPECT_EQ(c.at(x, y), inside ? 0xff00ff00u : 0xff000000u) << x << "," << y;
    }
}

TEST(SoftRaster, TrianglesSharingAnEdgeBlendEachPixelOnce) {
  // A half-transparent white square as two triangles whose diagonal runs through pixel centres.
  Target t(16, 16);
  SDL_Color c{255, 255, 255, 128};
  const SDL_Vertex v[4] = {{{2, 2}, c, {0, 0}}, {{14, 2}, c, {1, 0}}, {{14, 14}, c, {1, 1}}, {{2, 14}, c, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  t.r.triangles(nullptr, v, 4, idx, 6);
  t.r.flush();
  int inside = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int r = t.channel(x, y, 16);
      bool in = x >= 2 && x < 14 && y >= 2 && y < 14;
      EXPECT_EQ(r, in ? 128 : 0) << x << "," << y;
      inside += in;
    }
  EXPECT_EQ(inside, 144);
}

TEST(SoftRaster, ALargeBatchOfManyColoursDrawsAsItsTrianglesOneByOne) {
  // Overlapping half-transparent quads of their own colours, some beyond the frame's edges:
  // one batch (binned per band) must give the picture of one call per quad, in the same order.
  RandomSource rng(11);
  std::vector<SDL_Vertex> v;
  std::vector<int> idx;
  for (int q = 0; q < 300; ++q) {
    float x = rng.range(-10.0f, 100.0f), y = rng.range(-10.0f, 70.0f), s = rng.range(1.0f, 12.0f);
    SDL_Color c{Uint8(rng.range(0, 256)), Uint8(rng.range(0, 256)), Uint8(rng.range(0, 256)), Uint8(rng.range(60, 256))};
    int b = int(v.size());
    v.push_back({{x, y}, c, {0, 0}});
    v.push_back({{x + s, y + s * 0.3f}, c, {1, 0}});
    v.push_back({{x + s * 0.7f, y + s}, c, {1, 1}});
    v.push_back({{x - s * 0.3f, y + s * 0.7f}, c, {0, 1}});
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
  }
  Target batch(90, 60), single(90, 60);
  batch.r.triangles(nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
  batch.r.flush();
  for (size_t q = 0; q < v.size() / 4; ++q) {
    const int one[6] = {0, 1, 2, 0, 2, 3};
    single.r.triangles(nullptr, v.data() + q * 4, 4, one, 6);
  }
  single.r.flush();
  EXPECT_EQ(batch.px, single.px);
}

TEST(SoftRaster, QuadsDrawAsTheirTwoTrianglesEitherWayRound) {
  // Turned, half-transparent parallelograms of their own colours, wound either way, some
  // beyond the frame's edges, flat and textured: a batch of quads must give the picture of the
  // same shapes as two triangles each.
  RandomSource rng(5);
  std::vector<SDL_Vertex> v;
  for (int q = 0; q < 200; ++q) {
    float x = rng.range(-8.0f, 70.0f), y = rng.range(-8.0f, 50.0f), s = rng.range(1.0f, 9.0f);
    float a = rng.range(0.0f, 6.28f), ux = std::cos(a) * s, uy = std::sin(a) * s, w = rng.range(0.3f, 1.0f);
    SDL_Color c{Uint8(rng.range(0, 256)), Uint8(rng.range(0, 256)), Uint8(rng.range(0, 256)), Uint8(rng.range(60, 256))};
    SDL_Vertex corner[4] = {{{x, y}, c, {0, 0}}, {{x + ux, y + uy}, c, {1, 0}},
                            {{x + ux - uy * w, y + uy + ux * w}, c, {1, 1}}, {{x - uy * w, y + ux * w}, c, {0, 1}}};
    if (q % 2) std::swap(corner[1], corner[3]);
    v.insert(v.end(), corner, corner + 4);
  }
  auto solid = image(2, 2, {0xff80c040u, 0xff80c040u, 0xff80c040u, 0xff80c040u});
  for (const SoftImage* img : {static_cast<const SoftImage*>(nullptr), static_cast<const SoftImage*>(solid.get())}) {
    Target quads(64, 48), pairs(64, 48);
    quads.r.quads(img, v.data(), int(v.size() / 4));
    quads.r.flush();
    for (size_t q = 0; q < v.size() / 4; ++q) {
      const int two[6] = {0, 1, 2, 0, 2, 3};
      pairs.r.triangles(img, v.data() + q * 4, 4, two, 6);
    }
    pairs.r.flush();
    EXPECT_EQ(quads.px, pairs.px) << (img ? "textured" : "flat");
  }
}

TEST(SoftRaster, TexturedTrianglesSampleRepeatAndIgnoreBadInput) {
  auto img = image(2, 1, {0xffff0000u, 0xff0000ffu});
  Target t(8, 8);
  SDL_Color w{255, 255, 255, 255};
  // u runs 0..2 across the width: the picture repeats twice.
  const SDL_Vertex v[4] = {{{0, 0}, w, {0, 0}}, {{8, 0}, w, {2, 0}}, {{8, 8}, w, {2, 1}}, {{0, 8}, w, {0, 1}}};
  const int idx[6] = {0, 1, 2, 0, 2, 3};
  t.r.triangles(img.get(), v, 4, idx, 6);
  // Out-of-range indices, a non-finite corner and a far-away triangle draw nothing.
  const int bad[3] = {0, 1, 9};
  t.r.triangles(nullptr, v, 4, bad, 3);
  SDL_Vertex nan[3] = {v[0], v[1], v[2]};
  nan[1].position.x = std::numeric_limits<float>::quiet_NaN();
  t.r.triangles(nullptr, nan, 3, idx, 3);
  SDL_Vertex beyond[3] = {{{1e9f, 1e9f}, w, {0, 0}}, {{-1e9f, 1e9f}, w, {0, 0}}, {{0, -1e9f}, w, {0, 0}}};
  t.r.triangles(nullptr, beyond, 3, idx, 3);
  t.r.flush();
  const uint32_t expect[8] = {0xffff0000u, 0xffff0000u, 0xff0000ffu, 0xff0000ffu,
                              0xffff0000u, 0xffff0000u, 0xff0000ffu, 0xff0000ffu};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(t.at(x, 4), expect[x]) << x;

  // A big shape reaching far past the frame (a long ground) still covers it.
  Target g(8, 8);
  SDL_Color green{0, 255, 0, 255};
  SDL_Vertex ground[3] = {{{-60000, -20}, green, {0, 0}}, {{60000, -20}, green, {0, 0}}, {{0, 90000}, green, {0, 0}}};
  g.r.triangles(nullptr, ground, 3, idx, 3);
  g.r.flush();
  EXPECT_EQ(g.at(0, 0), 0xff00ff00u);
  EXPECT_EQ(g.at(7, 7), 0xff00ff00u);
}

TEST(SoftRaster, RectanglesOfHugeSizeOrFarOffsetStillMapOntoTheFrame) {
  // 64×1: red, except the last column, which is blue.
  std::vector<uint32_t> row(64, 0xffff0000u);
  row.back() = 0xff0000ffu;
  auto img = image(64, 1, row);
  const SDL_Color w{255, 255, 255, 255};
  // A picture stretched over two billion pixels whose right end is just on the frame: what
  // shows is its last column (the same stretched vertically, and for a fill reaching to the
  // largest width).
  Target t(8, 4);
  t.r.copy(img.get(), {0, 0, 64, 1}, {-2000000000, 0, 2000000004, 2}, w, false, false);
  std::vector<uint32_t> column(64, 0xffff0000u);
  column.back() = 0xff0000ffu;
  auto tall = image(1, 64, column);
  t.r.copy(tall.get(), {0, 0, 1, 64}, {4, -2000000000, 1, 2000000003}, w, false, false);
  t.r.fill({6, 0, std::numeric_limits<int>::max(), 4}, {0, 255, 0, 255});
  t.r.flush();
  for (int x = 0; x < 4; ++x) EXPECT_EQ(t.at(x, 0), 0xff0000ffu) << x;
  for (int y = 0; y < 3; ++y) EXPECT_EQ(t.at(4, y), 0xff0000ffu) << y;
  EXPECT_EQ(t.at(5, 0), 0xff000000u);
  EXPECT_EQ(t.at(6, 3), 0xff00ff00u);
  EXPECT_EQ(t.at(7, 0), 0xff00ff00u);
  EXPECT_EQ(t.at(0, 3), 0xff000000u);
}

// A scene with what the game draws: sprites (tinted, see-through and, when `turned`, mirrored and
// rotated), UI images (simple, sliced) and text; when `turned` also a shape and a radial fill,
// which go through triangles.
struct Showcase {
  World world;
  Systems systems{world, [] {
                    SystemsOptions o;
                    o.headless_video = true;
                    o.width = 480;
                    o.height = 270;
                    return o;
                  }()};
  explicit Showcase(bool turned = true) {
    log::set_min_level(LogLevel::warning);
    world.register_scene("s", [](Scene&) {});
    world.load_scene("s");
    world.step(1.0 / 60);
    GameObject* cam = world.create_object("Main Camera");
    cam->set_tag("MainCamera");
    cam->add_component<Camera>();
    RandomSource rng;
    rng.seed(3);
    const char* files[] = {"sprites/ui/crate.svg", "sprites/ui/round.svg", "sprites/ui/panel.svg", ""};
    for (int i = 0; i < 60; ++i) {
      GameObject* o = world.create_object("s");
      o->set_position({rng.range(-8.0f, 8.0f), rng.range(-4.5f, 4.5f), 0});
      if (turned && i % 4 == 1) o->set_local_rotation(rng.range(0.0f, 360.0f));
      auto* sr = o->add_component<SpriteRenderer>();
      sr->sprite = files[i % 4];
      sr->size = {rng.range(0.5f, 2.0f), rng.range(0.5f, 2.0f)};
      sr->flip_x = turned && i % 3 == 0;
      sr->flip_y = turned && i % 7 == 0;
      sr->color = {rng.range(0.3f, 1.0f), rng.range(0.3f, 1.0f), rng.range(0.3f, 1.0f), i % 5 == 0 ? 0.5f : 1.0f};
      sr->order_in_layer = i % 3;
    }
    if (turned) {
      GameObject* shape = world.create_object("shape");
      auto* sh = shape->add_component<SpriteShape>();
      sh->color = {0.2f, 0.8f, 0.3f, 0.7f};
      sh->set_points({{-6, -4}, {-2, -4}, {-2, -2}, {-4, -2}, {-4, 0}, {-6, 0}});
    }
    GameObject* canvas = world.create_object("Canvas");
    canvas->add_component<Canvas>();
    auto element = [&](Vec2 size, Vec2 pos) {
      GameObject* o = world.create_object("e", canvas);
      auto* rt = o->add_component<RectTransform>();
      rt->size_delta = size;
      rt->set_anchored_position(pos);
      return o;
    };
    auto* button = element({360, 160}, {-600, 300})->add_component<Image>();
    button->sprite = "sprites/ui/button.svg";
    auto* dial = element({300, 300}, {500, 250})->add_component<Image>();
    dial->type = ImageType::filled;
    dial->fill_method = turned ? FillMethod::radial360 : FillMethod::horizontal;
    dial->fill_amount = 0.6f;
    dial->color = {1, 0.5f, 0, 0.8f};
    auto* panel = element({600, 200}, {0, -350})->add_component<Image>();
    panel->sprite = "sprites/ui/panel.svg";
    panel->type = ImageType::sliced;
    panel->border = {8, 8, 8, 8};
    auto* text = element({900, 200}, {0, 0})->add_component<Text>();
    text->text = "Груз доставлен — Cargo delivered";
    text->font_size = 60;
    text->alignment = TextAnchor::middle_center;
    text->color = {1, 1, 0.6f, 1};
  }
  FrameImage draw() {
    world.step(1.0 / 60);
    systems.draw();
    return systems.read_frame();
  }
};

struct Difference {
  int differ = 0;   // pixels apart by more than rounding
  int far_off = 0;  // pixels apart by more than a quarter of the range
};

Difference compare(const FrameImage& a, const FrameImage& b) {
  Difference d;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    int worst = 0;
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a.pixels[i] >> shift) & 0xff) - int((b.pixels[i] >> shift) & 0xff)));
    d.differ += worst > 3;
    d.far_off += worst > 64;
  }
  return d;
}

TEST(SoftRaster, ASceneLooksAsSdlsRendererDrawsIt) {
  for (bool turned : {false, true}) {
    SCOPED_TRACE(turned ? "mirrored and rotated" : "upright");
    Showcase s(turned);
    ASSERT_TRUE(s.systems.graphics()->cpu_raster());
    FrameImage cpu = s.draw();
    s.systems.graphics()->set_cpu_raster(false);
    FrameImage sdl = s.draw();
    ASSERT_EQ(cpu.pixels.size(), sdl.pixels.size());
    Difference d = compare(cpu, sdl);
    int n = int(cpu.pixels.size());
    if (!turned) {
      // Whole-pixel copies and fills: the same picture up to rounding (SDL's stretched blits
      // place an edge a pixel over here and there).
      EXPECT_LT(d.differ, n / 500) << d.differ << " pixels differ";
      EXPECT_LT(d.far_off, n / 2000) << d.far_off << " pixels differ a lot";
    } else {
      // SDL's triangles sample mirrored textures a texel off, so soft edges of turned sprites
      // differ; the rest must agree.
      EXPECT_LT(d.differ, n / 40) << d.differ << " pixels differ";
      EXPECT_LT(d.far_off, n / 100) << d.far_off << " pixels differ a lot";
    }
  }
}

TEST(SoftRaster, TheFrameDoesNotDependOnTheNumberOfThreads) {
  Showcase s;
  SoftRaster::set_threads(1);
  FrameImage one = s.draw();
  SoftRaster::set_threads(5);
  FrameImage five = s.draw();
  SoftRaster::set_threads(0);
  EXPECT_TRUE(one.pixels == five.pixels);
}

}  // namespace
