// A small scene in a real window: run by hand under a display (or xvfb-run) with
// RAILHAUL_WINDOW_DEMO=out.png; skipped otherwise, so the suite never needs a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/systems.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace {

using namespace eng;

// The variable is read before anything else, so without it the test skips before a window is
// opened. Once it is set, a window that cannot open or a picture that cannot be saved fails the
// test instead of skipping it.
TEST(WindowDemo, SceneWithWidgetsAndSprites) {
  const char* out = std::getenv("RAILHAUL_WINDOW_DEMO");
  if (!out) GTEST_SKIP() << "set RAILHAUL_WINDOW_DEMO=file.png and run under a display";
  World world;
  VideoOptions vo;
  auto video = Video::open_window(vo);
  ASSERT_TRUE(video) << "no window";
  // The window is moved into the systems here, so video must not be used after this line; drawing
  // and saving go through systems.
  Systems systems(world, {}, std::move(video));
  world.register_scene("demo", [](Scene&) {});
  world.load_scene("demo");
  world.step(1.0 / 60);

  GameObject* cam = world.create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<Camera>()->background = {0.45f, 0.68f, 0.86f, 1};
  // Ground, a hill and a few crates.
  auto* ground = world.create_object("ground")->add_component<SpriteShape>();
  ground->color = {0.32f, 0.55f, 0.25f, 1};
  // The outline runs anticlockwise from the bottom left. The hill is the single point (4, -1.2),
  // which stands above its neighbours at y = -2.
  ground->set_points({{-10, -5}, {10, -5}, {10, -2}, {4, -1.2f}, {1, -2}, {-10, -2.2f}});
  for (int i = 0; i < 6; ++i) {
    GameObject* o = world.create_object("crate");
    // The crates stand 1.1 apart and are 0.9 wide, from x = -6 to x = -0.5. Odd ones sit 0.9
    // higher, at y = -0.7 instead of -1.6, and are mirrored as well, so plain and flipped sprites
    // alternate.
    o->set_position({-6.0f + i * 1.1f, -1.6f + (i % 2) * 0.9f, 0});
    o->set_local_rotation(i * 7.0f);
    auto* sr = o->add_component<SpriteRenderer>();
    sr->sprite = "sprites/ui/crate.svg";
    sr->size = {0.9f, 0.9f};
    sr->flip_x = i % 2;
  }
  // UI: a panel with a title, a row of buttons, a slider, a toggle and a radial gauge.
  GameObject* canvas = world.create_object("Canvas");
  canvas->add_component<Canvas>();
  // Each UI object gets its RectTransform here, which is why later code can fetch it with
  // get_component without a null check. The object is returned so that the caller can add the
  // widget itself.
  auto element = [&](const char* name, GameObject* parent, Vec2 size, Vec2 pos) {
    GameObject* o = world.create_object(name, parent);
    auto* rt = o->add_component<RectTransform>();
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
  };
  GameObject* panel = element("panel", canvas, {900, 620}, {420, 120});
  auto* pimg = panel->add_component<Image>();
  pimg->sprite = "sprites/ui/panel.svg";
  pimg->type = ImageType::sliced;
  pimg->border = {24, 24, 24, 24};
  pimg->color = {1, 1, 1, 0.92f};
  auto* title = element("title", panel, {820, 90}, {0, 240})->add_component<Text>();
  // Cyrillic and Latin letters share one string, so the picture shows both alphabets in the same
  // font style.
  title->text = "Склад · Depot";
  title->font_size = 56;
  title->font_style = FontStyle::bold;
  title->alignment = TextAnchor::middle_center;
  title->color = {0.15f, 0.17f, 0.2f, 1};
  GameObject* row = element("row", panel, {820, 110}, {0, 110});
  auto* h = row->add_component<HorizontalLayoutGroup>();
  h->spacing = 20;
  // The buttons are created 10 by 10 and take their real size from the group, which controls both
  // axes. Three buttons leave two gaps of 20, so 780 of the row's 820 units remain for them.
  h->child_control_width = true;
  h->child_control_height = true;
  const char* labels[] = {"Грузить", "Map", "Гараж"};
  Button* first = nullptr;
  for (const char* l : labels) {
    GameObject* b = element("button", row, {10, 10}, {0, 0});
    b->add_component<Image>()->sprite = "sprites/ui/button.svg";
    auto* button = b->add_component<Button>();
    if (!first) first = button;
    GameObject* t = element("label", b, {0, 0}, {0, 0});
    auto* trt = t->get_component<RectTransform>();
    // Anchors on opposite corners with a zero size_delta make the label as large as its button,
    // whatever size the layout gives that button.
    trt->anchor_min = {0, 0};
    trt->anchor_max = {1, 1};
    auto* text = t->add_component<Text>();
    text->text = l;
    text->font_size = 40;
    text->alignment = TextAnchor::middle_center;
    text->color = {0.1f, 0.1f, 0.1f, 1};
  }
  // One button is disabled so that the picture shows that look beside two normal ones. The loop
  // has run three times by now, so first is not null.
  first->set_interactable(false);
  GameObject* slider_go = element("slider", panel, {700, 40}, {-50, -20});
  slider_go->add_component<Image>()->color = {0.3f, 0.3f, 0.35f, 1};
  auto* slider = slider_go->add_component<Slider>();
  GameObject* fill = element("fill", slider_go, {0, 0}, {0, 0});
  fill->add_component<Image>()->color = {0.95f, 0.62f, 0.1f, 1};
  // The fill is created with no size of its own. It is handed to the slider before set_value, so
  // the slider already knows its rect when 0.65 arrives.
  slider->fill_rect = fill->get_component<RectTransform>();
  slider->set_value(0.65f);
  GameObject* tog = element("toggle", panel, {60, 60}, {360, -20});
  tog->add_component<Image>()->color = {0.3f, 0.3f, 0.35f, 1};
  auto* toggle = tog->add_component<Toggle>();
  GameObject* mark = element("check", tog, {50, 50}, {0, 0});
  mark->add_component<Image>()->sprite = "sprites/ui/check.svg";
  toggle->graphic = mark->get_component<Image>();
  GameObject* gauge = element("gauge", panel, {180, 180}, {-250, -190});
  auto* gimg = gauge->add_component<Image>();
  gimg->sprite = "sprites/ui/round.svg";
  gimg->type = ImageType::filled;
  // Keep this in step with the note below, whose text says 25 % and a quarter.
  gimg->fill_amount = 0.25f;
  gimg->color = {0.85f, 0.2f, 0.2f, 1};
  auto* note = element("note", panel, {420, 180}, {150, -190})->add_component<Text>();
  note->text = "Топливо 25 % — fuel is low, the gauge shows a quarter.";
  note->font_size = 30;
  note->color = {0.2f, 0.2f, 0.2f, 1};

  // Thirty steps of 1/60 cover half a second of world time. The event queue is emptied before each
  // step, which keeps the desktop from treating the window as hung; the events taken here are
  // dropped, so they do not act on the widgets.
  for (int i = 0; i < 30; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    world.step(1.0 / 60);
    systems.draw();
  }
  ASSERT_TRUE(systems.save_png(out));
}

}  // namespace
