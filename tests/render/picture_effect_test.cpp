// Dissolve and grey made as CPU textures: a growing share only adds pixels, grey turns colour
// into its luminance, and an unchanged effect reuses its texture.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/systems.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/render/headless_stage.h"

namespace {

using namespace eng;

std::string red_svg() {
  return test::write_test_svg("red_square", R"(<rect x="0" y="0" width="100" height="100" fill="#ff0000"/>)");
}

struct Stage : test::HeadlessStage {
  Image* image = nullptr;
  Stage() {
    GameObject* canvas = world.create_object("Canvas");
    canvas->add_component<Canvas>();
    GameObject* o = world.create_object("picture", canvas);
    o->add_component<RectTransform>()->size_delta = {600, 600};  // 100 px square at the centre
    image = o->add_component<Image>();
    image->sprite = red_svg();
  }
};

// Which pixels of the picture's square are mostly shown.
std::vector<bool> lit(const FrameImage& f) {
  std::vector<bool> out;
  for (int y = 40; y < 140; ++y)
    for (int x = 110; x < 210; ++x) out.push_back(f.at(x, y).r > 0.5f);
  return out;
}

TEST(PictureEffect, ADissolveOnlyEverAddsPixelsFromNoneToAll) {
  Stage s;
  std::vector<bool> before;
  int previous = -1;
  for (float shown : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    SCOPED_TRACE(shown);
    s.image->effect.shown = shown;
    std::vector<bool> now = lit(s.frame());
    int count = int(std::count(now.begin(), now.end(), true));
    if (shown == 0.0f) {
      EXPECT_EQ(count, 0);
    }
    if (shown == 1.0f) {
      EXPECT_EQ(count, int(now.size()));
    }
    if (shown == 0.5f) {
      EXPECT_GT(count, int(now.size()) / 5);
      EXPECT_LT(count, int(now.size()) * 4 / 5);
    }
    EXPECT_GT(count, previous);
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i]) {
        ASSERT_TRUE(now[i]) << "pixel " << i << " went away";
      }
    }
    before = now;
    previous = count;
  }
}

TEST(PictureEffect, GreyMixesTheColourTowardsItsLuminance) {
  Stage s;
  s.image->effect.grey = 1.0f;
  Color c = s.frame().at(160, 90);
  EXPECT_NEAR(c.r, 0.3f, 0.03f);  // red's luminance
  EXPECT_NEAR(c.g, c.r, 0.01f);
  EXPECT_NEAR(c.b, c.r, 0.01f);
  s.image->effect.grey = 0.5f;
  c = s.frame().at(160, 90);
  EXPECT_NEAR(c.r, 0.65f, 0.03f);
  EXPECT_NEAR(c.g, 0.15f, 0.03f);
  s.image->effect.grey = 0.0f;
  c = s.frame().at(160, 90);
  EXPECT_NEAR(c.r, 1.0f, 0.01f);
  EXPECT_NEAR(c.g, 0.0f, 0.01f);
}

TEST(PictureEffect, AnUnchangedEffectReusesItsTexture) {
  Stage s;
  Textures& t = s.systems.graphics()->textures();
  std::string svg = red_svg();
  SDL_Texture* a = t.get_effect(svg, 50, 50, {0.5f, 0.2f});
  EXPECT_EQ(t.get_effect(svg, 50, 50, {0.501f, 0.2f}), a);  // below a visible step
  EXPECT_NE(t.get_effect(svg, 50, 50, {0.6f, 0.2f}), nullptr);
  // No effect: the plain cached picture; a missing file: the placeholder, never null.
  EXPECT_EQ(t.get_effect(svg, 50, 50, {}), t.get(svg, 50, 50));
  EXPECT_TRUE(t.is_placeholder(t.get_effect("sprites/none_such.svg", 50, 50, {0.5f, 0})));
}

}  // namespace
