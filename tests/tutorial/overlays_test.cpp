// The tutorial's overlays: the dimming with its hole, and the gates on controls.
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Tutorial/TutorialBlackout.h"
#include "tests/render/headless_stage.h"

namespace {

// 384×216: canvas scale 0.2.
struct DimStage : test::HeadlessStage {
  eng::Canvas* canvas = nullptr;
  rh::TutorialBlackout* dim = nullptr;
  eng::GameObject *left = nullptr, *right = nullptr, *slide_a = nullptr, *slide_b = nullptr;

  // 384 / 1920 and 216 / 1080 both give 0.2, the factor grey_at uses to turn canvas units into
  // pixels.
  DimStage() : HeadlessStage(384, 216) {
    canvas = world.create_object("Canvas")->add_component<eng::Canvas>();
    // A white sheet over the whole canvas makes a pixel's brightness a direct measure of the
    // dimming above it.
    auto* white = element("White", {1920, 1080})->add_component<eng::Image>();
    white->color = {1, 1, 1, 1};
    left = element("Lever", {200, 200}, {-600, 0});
    right = element("Gear", {200, 200}, {600, 0});
    slide_a = element("SlideA", {10, 10});
    slide_b = element("SlideB", {10, 10});
    slide_b->set_active(false);
    // Made after the white sheet so that it lies over it, and given its Image before the blackout
    // component that works on it.
    eng::GameObject* layer = element("Blackout", {1920, 1080});
    layer->add_component<eng::Image>();
    dim = layer->add_component<rh::TutorialBlackout>();
    // A step pairs a slide object with the target its hole belongs to; the step in use is the one
    // whose slide is active, here A at first.
    dim->m_Steps = {{slide_a, left, 0.15f, 0.3f, 0.2f}, {slide_b, right, 0.15f, 0.3f, 0.2f}};
  }
  eng::GameObject* element(const char* name, eng::Vec2 size, eng::Vec2 pos = {0, 0}) {
    eng::GameObject* o = world.create_object(name, &canvas->game_object());
    auto* rt = o->add_component<eng::RectTransform>();
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
  }
  // Brightness at a canvas point after `seconds` of frames.
  int grey_at(const eng::FrameImage& f, eng::Vec2 canvas_point) const {
    // The canvas origin is the image centre, (192, 108), and y is negated because image rows run
    // downwards. The point (-600, 0) becomes pixel (72, 108).
    const int x = int(192 + canvas_point.x * 0.2f), y = int(108 - canvas_point.y * 0.2f);
    return int(f.at(x, y).r * 255.0f);
  }
  eng::FrameImage after(double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) world.step(1.0 / 60);
    return frame();
  }
};

TEST(TutorialBlackout, TheHoleSitsOnTheStepsTargetAndMovesWithTheStep) {
  DimStage s;
  eng::FrameImage f = s.after(0.5);
  EXPECT_GT(s.grey_at(f, {-600, 0}), 230) << "inside the hole: the scene shows through";
  EXPECT_LT(s.grey_at(f, {600, 0}), 150) << "outside: dimmed to 0.54";
  EXPECT_EQ(s.dim->m_CurrentStep, 0);
  // CenterX is the target's offset from the centre as a share of the canvas width, so the lever
  // gives -0.3125.
  EXPECT_NEAR(s.dim->CenterX, -600.0f / 1920.0f, 0.01f);

  // Only the slides are switched; the blackout picks its new step from that by itself while the
  // frames run.
  s.slide_a->set_active(false);
  s.slide_b->set_active(true);
  f = s.after(0.5);
  EXPECT_GT(s.grey_at(f, {600, 0}), 230);
  EXPECT_LT(s.grey_at(f, {-600, 0}), 150);

  // The same step again draws nothing new until the point is refreshed.
  s.right->get_component<eng::RectTransform>()->set_anchored_position({0, 0});
  s.after(0.1);
  // The gear has already moved to the centre, yet the value stays at 0.3125 because the step has
  // not changed.
  EXPECT_NEAR(s.dim->CenterX, 600.0f / 1920.0f, 0.01f);
  // Whoever moves a target during its step has to call this, or the hole stays at the old place.
  s.dim->RefreshWorldPoint();
  s.after(0.1);
  EXPECT_NEAR(s.dim->CenterX, 0.0f, 0.01f);

  s.slide_b->set_active(false);  // no step: the layer fades out and switches off
  s.after(0.5);
  EXPECT_FALSE(s.dim->m_Image->enabled());
}

TEST(TutorialBlackout, CoefficientsFollowTheScreenAndNoStepsDoNothing) {
  eng::World world;
  eng::set_screen_size({2560, 1440});
  eng::GameObject* shown = world.create_object("Slide");
  auto* dim = world.create_object("Dim")->add_component<rh::TutorialBlackout>();
  // The step has a slide but no target, which is enough for the coefficients: 2560 / 1920 and 1440
  // / 1080 are both 1.3333.
  dim->m_Steps = {{shown, {}, 0.04f, 0.65f, 0.15f}};
  world.step(1.0 / 60);
  EXPECT_NEAR(dim->CoefX, 1.3333f, 1e-4f);
  EXPECT_NEAR(dim->CoefY, 1.3333f, 1e-4f);

  auto* empty = world.create_object("Empty")->add_component<rh::TutorialBlackout>();
  world.step(1.0 / 60);
  // With an empty step list there is no valid index, and -1 says so.
  EXPECT_EQ(empty->m_CurrentStep, -1);
  // The screen size is engine-wide, so it is set to 1280 by 720 again for the tests that follow.
  eng::set_screen_size({1280, 720});
}

TEST(TutorialGates, HideAndLockOnlyWhileTheTutorialRuns) {
  eng::Prefs prefs;
  eng::install_prefs(&prefs);
  for (int done : {0, 1}) {
    // Stored before the gates are created, because they read the flag when they start.
    prefs.set_int("tutorial_done", done);
    // A new world for each pass gives new gates. It is also destroyed inside the loop, before the
    // prefs are uninstalled.
    eng::World world;
    eng::GameObject* store = world.create_object("Store");
    // Switched off while the component is added, then on again, so that the gate acts on a real
    // activation as it would in a scene.
    store->set_active(false);
    store->add_component<rh::DeactiveGOOnTutorial>();
    store->set_active(true);
    eng::GameObject* crew = world.create_object("Crew");
    auto* button = crew->add_component<eng::Button>();
    crew->add_component<rh::DisableButtonOnTutorial>()->button1 = button;
    world.step(1.0 / 60);
    // With 0 stored the store hides itself again and the crew button is locked; with 1 both are
    // left as they were.
    EXPECT_EQ(store->active_self(), done == 1) << done;
    EXPECT_EQ(button->interactable(), done == 1) << done;
  }
  eng::install_prefs(nullptr);
}

}  // namespace
