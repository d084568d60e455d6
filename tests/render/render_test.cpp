// Headless drawing: sprites through the camera, shapes, text, fills and the frame read-back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/render/headless_stage.h"

namespace {

using namespace eng;

// A sprite with a red left half and a blue right half.
std::string two_tone_svg() {
  return test::write_test_svg("two_tone", R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000"/>)"
                                          R"(<rect x="50" y="0" width="50" height="100" fill="#0000ff"/>)");
}

using Stage = test::HeadlessStage;

void expect_color(const FrameImage& f, int x, int y, Color want, float tol = 0.06f) {
  Color c = f.at(x, y);
  EXPECT_NEAR(c.r, want.r, tol) << "at " << x << "," << y;
  EXPECT_NEAR(c.g, want.g, tol) << "at " << x << "," << y;
  EXPECT_NEAR(c.b, want.b, tol) << "at " << x << "," << y;
}

TEST(Render, SpriteWithTintAndFlipLandsWhereTheCameraMapsIt) {
  Stage s;
  std::string svg = two_tone_svg();
  GameObject* o = s.world.create_object("sprite");
  o->set_position({3, 1, 0});
  auto* sr = o->add_component<SpriteRenderer>();
  sr->sprite = svg;
  sr->size = {2, 2};
  sr->color = {1, 1, 0.5f, 1};

  // 180 px for 10 units: 18 px a unit; (3, 1) is at (214, 72), the sprite spans 196..232, 54..90.
  EXPECT_FLOAT_EQ(s.camera->pixels_per_unit(), 18.0f);
  Vec2 p = s.camera->world_to_screen({3, 1, 0});
  EXPECT_FLOAT_EQ(p.x, 214.0f);
  EXPECT_FLOAT_EQ(p.y, 72.0f);
  Vec3 back = s.camera->screen_to_world(p);
  EXPECT_NEAR(back.x, 3.0f, 1e-4);
  EXPECT_NEAR(back.y, 1.0f, 1e-4);

  FrameImage f = s.frame();
  expect_color(f, 205, 72, {1, 0, 0});        // left half red (tint leaves red alone)
  expect_color(f, 223, 72, {0, 0, 0.5f});     // right half blue, halved by the tint
  expect_color(f, 190, 72, {0, 0, 0});        // outside: background
  expect_color(f, 214, 50, {0, 0, 0});

  sr->flip_x = true;
  f = s.frame();
  expect_color(f, 205, 72, {0, 0, 0.5f});
  expect_color(f, 223, 72, {1, 0, 0});

  // The camera moves: the sprite moves the other way on the frame.
  s.camera->game_object().set_position({3, 1, 0});
  f = s.frame();
  expect_color(f, 155, 90, {0, 0, 0.5f});
  expect_color(f, 165, 90, {1, 0, 0});
}

TEST(Render, SortingLayerAndOrderDecideWhatIsOnTop) {
  Stage s;
  auto make = [&](Color c, int layer, int order) {
    GameObject* o = s.world.create_object("quad");
    auto* sr = o->add_component<SpriteRenderer>();
    sr->size = {2, 2};
    sr->color = c;
    sr->sorting_layer = layer;
    sr->order_in_layer = order;
  };
  make({0, 1, 0}, 1, 0);   // green: higher layer, drawn last
  make({1, 0, 0}, 0, 5);   // red: layer 0, on top of blue
  make({0, 0, 1}, 0, 2);
  expect_color(s.frame(), 160, 90, {0, 1, 0});
}

TEST(Render, ShapesFillTheirPolygon) {
  Stage s;
  GameObject* o = s.world.create_object("shape");
  auto* sh = o->add_component<SpriteShape>();
  sh->color = {1, 1, 1, 1};
  // An L: the notch at the upper right stays empty.
  sh->set_points({{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 4}, {0, 4}});
  EXPECT_EQ(sh->triangles().size(), 12u);
  FrameImage f = s.frame();
  // World (1, 1) -> (178, 72); (3, 3) -> (214, 36) is in the notch; (3, 1) -> (214, 72) filled.
  expect_color(f, 178, 72, {1, 1, 1});
  expect_color(f, 214, 72, {1, 1, 1});
  expect_color(f, 214, 36, {0, 0, 0});
}

TEST(Render, MissingSpriteDrawsAPlaceholderAndLogsOnce) {
  Stage s;
  LogCapture log;
  for (int i = 0; i < 2; ++i) {
    GameObject* o = s.world.create_object("missing");
    auto* sr = o->add_component<SpriteRenderer>();
    sr->sprite = "sprites/does_not_exist.svg";
    sr->size = {4, 4};
  }
  FrameImage f = s.frame();
  s.frame();
  EXPECT_EQ(log.count("does_not_exist.svg"), 1);
  // Magenta and black squares, never the background only.
  bool magenta = false;
  for (int x = 130; x < 190; ++x) {
    Color c = f.at(x, 90);
    if (c.r > 0.9f && c.g < 0.1f && c.b > 0.9f) magenta = true;
  }
  EXPECT_TRUE(magenta);
}

struct UiStage : Stage {
  Canvas* canvas = nullptr;
  UiStage() {
    GameObject* c = world.create_object("Canvas");
    canvas = c->add_component<Canvas>();
  }
  // An element centred on the canvas, of the given size in canvas units.
  GameObject* element(const char* name, Vec2 size, Vec2 pos = {0, 0}) {
    GameObject* o = world.create_object(name, &canvas->game_object());
    auto* rt = o->add_component<RectTransform>();
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
  }
};

TEST(Render, CanvasScalesFromTheReferenceFrame) {
  UiStage s;
  EXPECT_FLOAT_EQ(s.canvas->scale_factor(), 320.0f / 1920.0f);
  GameObject* o = s.element("box", {960, 540});
  auto* img = o->add_component<Image>();
  img->color = {0, 1, 0, 1};
  FrameImage f = s.frame();
  // Half the canvas in the middle of the frame: 160×90 from (80, 45).
  expect_color(f, 81, 46, {0, 1, 0});
  expect_color(f, 238, 133, {0, 1, 0});
  expect_color(f, 78, 46, {0, 0, 0});
  expect_color(f, 242, 90, {0, 0, 0});
}

TEST(Render, RadialFillAtAQuarterCoversTheLowerLeftQuadrant) {
  UiStage s;
  GameObject* o = s.element("dial", {900, 900});  // 150 px square at the centre
  auto* img = o->add_component<Image>();
  img->type = ImageType::filled;
  img->fill_method = FillMethod::radial360;
  img->fill_origin = 0;  // bottom
  img->fill_clockwise = true;
  img->fill_amount = 0.25f;
  FrameImage f = s.frame();
  // Centre (160, 90); the quadrant below-left of it is filled, the other three are not.
  expect_color(f, 130, 120, {1, 1, 1});
  expect_color(f, 100, 160, {1, 1, 1});
  expect_color(f, 190, 120, {0, 0, 0});
  expect_color(f, 130, 60, {0, 0, 0});
  expect_color(f, 190, 60, {0, 0, 0});

  img->fill_clockwise = false;  // from the bottom the other way: lower right
  f = s.frame();
  expect_color(f, 190, 120, {1, 1, 1});
  expect_color(f, 130, 120, {0, 0, 0});

  img->fill_amount = 0.0f;
  f = s.frame();
  expect_color(f, 130, 120, {0, 0, 0});
}

TEST(Render, HorizontalAndVerticalFillsCutTheImage) {
  UiStage s;
  GameObject* o = s.element("bar", {1200, 600});  // 200×100 px from (60, 40)
  auto* img = o->add_component<Image>();
  img->type = ImageType::filled;
  img->fill_method = FillMethod::horizontal;
  img->fill_amount = 0.5f;
  FrameImage f = s.frame();
  expect_color(f, 150, 90, {1, 1, 1});
  expect_color(f, 170, 90, {0, 0, 0});
  img->fill_method = FillMethod::vertical;
  f = s.frame();
  expect_color(f, 100, 110, {1, 1, 1});  // lower half
  expect_color(f, 100, 70, {0, 0, 0});
}

TEST(Render, CyrillicTextIsDrawn) {
  UiStage s;
  GameObject* o = s.element("title", {1800, 600});
  auto* t = o->add_component<Text>();
  t->text = "Внимание! Ёж";
  t->font_size = 200;
  t->alignment = TextAnchor::middle_center;
  t->color = {1, 1, 0, 1};
  // Cyrillic glyphs have real widths (not missing-glyph boxes of one size).
  TextLayout l = Fonts::get().layout("Ж", FontStyle::regular, 40, 0);
  TextLayout i = Fonts::get().layout("і", FontStyle::regular, 40, 0);
  EXPECT_GT(l.width, i.width);
  FrameImage f = s.frame();
  int lit = 0;
  for (int y = 40; y < 140; ++y)
    for (int x = 10; x < 310; ++x) {
      Color c = f.at(x, y);
      if (c.r > 0.8f && c.g > 0.8f && c.b < 0.2f) ++lit;
    }
  EXPECT_GT(lit, 200);
  EXPECT_GT(t->preferred_width(), 0.0f);
}

TEST(Render, TextWrapsAndBestFitPicksTheLargestSizeThatFits) {
  Fonts& fonts = Fonts::get();
  TextLayout one = fonts.layout("alpha beta gamma", FontStyle::regular, 20, 0);
  EXPECT_EQ(one.lines.size(), 1u);
  TextLayout wrapped = fonts.layout("alpha beta gamma", FontStyle::regular, 20, one.width / 2);
  EXPECT_GE(wrapped.lines.size(), 2u);
  EXPECT_LE(wrapped.width, one.width / 2);
  // Words wider than the line break between characters (multi-byte ones whole); the pieces
  // keep the text, and only a single character may be wider than the line.
  std::string cargo;
  while (cargo.size() < 1200) cargo += "Груз";
  struct Long {
    std::string text;
    int wrap;
  } longs[] = {{std::string(600, 'W'), 90}, {"x " + std::string(400, 'm') + " y", 120}, {cargo, 70},
               {"Ж" + std::string(3, 'W'), 5}};
  for (const Long& k : longs) {
    SCOPED_TRACE(k.text.substr(0, 12));
    TextLayout l = fonts.layout(k.text, FontStyle::regular, 20, k.wrap);
    ASSERT_GE(l.lines.size(), 2u);
    std::string joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
      joined += l.lines[i];
      bool one_character = l.lines[i].size() <= 2;
      if (!one_character) {
        EXPECT_LE(l.line_widths[i], k.wrap) << i;
      }
    }
    std::string expect = k.text;
    std::erase(expect, ' ');
    std::erase(joined, ' ');
    EXPECT_EQ(joined, expect);
  }
  bool fits = false;
  int size = fonts.best_fit("alpha", FontStyle::regular, 4, 200, 100, 40, false, &fits);
  EXPECT_TRUE(fits);
  TextLayout at = fonts.layout("alpha", FontStyle::regular, size, 0);
  TextLayout above = fonts.layout("alpha", FontStyle::regular, size + 1, 0);
  EXPECT_LE(at.width, 100);
  EXPECT_LE(at.height, 40);
  EXPECT_TRUE(above.width > 100 || above.height > 40);
  fonts.best_fit("a very long line of text", FontStyle::regular, 30, 60, 20, 10, false, &fits);
  EXPECT_FALSE(fits);
}

TEST(Render, ScreenshotIsWrittenAsPng) {
  Stage s;
  auto file = std::filesystem::path(RAILHAUL_BINARY_DIR) / "test_output" / "shot.png";
  std::filesystem::remove(file);
  s.frame();
  ASSERT_TRUE(s.systems.save_png(file));
  EXPECT_GT(std::filesystem::file_size(file), 100u);
}

TEST(Render, FillShareDrawsTheBottomOfASpriteOnly) {
  // A car's loaded picture: "_Fullnes" keeps the lower share of the sprite, the picture unscaled.
  Stage s;
  std::string svg = test::write_test_svg("stripes", R"(<rect x="0" y="0" width="100" height="50" fill="#ff0000"/>)"
                                                     R"(<rect x="0" y="50" width="100" height="50" fill="#0000ff"/>)");
  GameObject* o = s.world.create_object("load");
  auto* sr = o->add_component<SpriteRenderer>();
  sr->sprite = svg;
  sr->size = {4, 4};  // 72 px tall around the frame's centre row 90: rows 54..126
  auto mat = std::make_shared<Material>("fill");
  sr->shared_material = mat;
  FrameImage f = s.frame();
  expect_color(f, 160, 60, {1, 0, 0});  // no parameter: all of it
  expect_color(f, 160, 120, {0, 0, 1});
  mat->set_float("_Fullnes", 0.25f);   // the lower quarter: blue rows 108..126 only
  f = s.frame();
  expect_color(f, 160, 60, {0, 0, 0});
  expect_color(f, 160, 100, {0, 0, 0});
  expect_color(f, 160, 120, {0, 0, 1});
  mat->set_float("_Fullnes", 0.75f);   // up into the red half, which is not squeezed
  f = s.frame();
  expect_color(f, 160, 60, {0, 0, 0});
  expect_color(f, 160, 80, {1, 0, 0});
  expect_color(f, 160, 100, {0, 0, 1});
  for (float bad : {-1.0f, std::nanf("")}) {
    mat->set_float("_Fullnes", bad);  // nothing drawn
    f = s.frame();
    expect_color(f, 160, 120, {0, 0, 0});
  }
  mat->set_float("_Fullnes", 7.0f);  // capped at all of it
  EXPECT_FLOAT_EQ(mat->fill_share(), 1.0f);
}

}  // namespace
