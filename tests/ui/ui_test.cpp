// UI widgets driven by synthetic pointer events, checked on the read-back frame and in state.
#include <gtest/gtest.h>

#include "engine/app/systems.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "tests/render/headless_stage.h"

namespace {

using namespace eng;

// Runs UI components in a small headless world and checks them both by their own state and by
// pixels of the drawn frame. A test builds elements under one canvas, queues pointer events at
// canvas points that px() turns into pixels, then steps the world before it looks at a result.
// Events queued together are handled in the same step, which is how a whole drag fits in one
// frame. As an example of the mapping, canvas point (250, 0) is pixel (192 + 50, 108) = (242,
// 108), and a positive canvas y gives a smaller pixel y.
struct UiStage : test::HeadlessStage {
  // Filled in by the constructor body, after the base stage has made the world. Elements created
  // without a parent hang from this canvas.
  Canvas* canvas = nullptr;
  // 384×216: canvas scale 0.2, 5 canvas units a pixel.
  UiStage() : HeadlessStage(384, 216) { canvas = world.create_object("Canvas")->add_component<Canvas>(); }
  // A null parent means the canvas itself. The size goes into size_delta, which equals the
  // element's size only while both anchors sit at one point; a test that stretches the anchors
  // afterwards has to write size_delta again, as the slider's fill area does.
  GameObject* element(const char* name, Vec2 size, Vec2 pos = {0, 0}, GameObject* parent = nullptr) {
    GameObject* o = world.create_object(name, parent ? parent : &canvas->game_object());
    auto* rt = o->add_component<RectTransform>();
    rt->size_delta = size;
    rt->set_anchored_position(pos);
    return o;
  }
  // The step is a fixed sixtieth of a second, so durations convert directly: 6 frames are 0.1 s.
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.step(1.0 / 60);
  }
  // Steps once before drawing, so changes written straight to a component get a frame to take
  // effect. The extra step counts as time: a test that measures a fade has to include it.
  FrameImage frame() {
    frames(1);
    systems.draw();
    return systems.read_frame();
  }
  // Canvas point (centre origin, y up) to frame pixels.
  Vec2 px(Vec2 canvas_point) const { return {192 + canvas_point.x * 0.2f, 108 - canvas_point.y * 0.2f}; }
};

// The image keeps its default white, so the state colour multiplied into it can be read directly
// from the centre pixel. Each state lowers a different channel to 0.5 (red for highlighted, green
// for pressed, blue for disabled), so one reading tells which state was drawn.
TEST(Ui, ButtonColourFollowsItsStates) {
  UiStage s;
  GameObject* b = s.element("button", {500, 300});
  auto* img = b->add_component<Image>();
  auto* button = b->add_component<Button>();
  // With no fade the new colour is complete at once; otherwise the pixel checks would catch a
  // blend of two states.
  button->colors.fade_duration = 0;
  button->colors.highlighted = {0.5f, 1, 1, 1};
  button->colors.pressed = {1, 0.5f, 1, 1};
  button->colors.disabled = {1, 1, 0.5f, 1};
  int clicks = 0;
  button->on_click.connect([&] { ++clicks; });
  // Nothing in the test assigned the target graphic: the button found the image on its own object,
  // which is why the image is added first.
  EXPECT_EQ(button->target_graphic.get(), img);

  auto centre = [&](const FrameImage& f) { return f.at(192, 108); };
  EXPECT_NEAR(centre(s.frame()).r, 1.0f, 0.02f);

  input().inject_pointer_move(0, s.px({0, 0}));
  s.frames(1);
  EXPECT_EQ(button->state(), SelectionState::highlighted);
  EXPECT_NEAR(centre(s.frame()).r, 0.5f, 0.02f);

  input().inject_pointer_down(0, s.px({0, 0}));
  s.frames(1);
  EXPECT_EQ(button->state(), SelectionState::pressed);
  EXPECT_NEAR(centre(s.frame()).g, 0.5f, 0.02f);

  input().inject_pointer_up(0, s.px({0, 0}));
  s.frames(1);
  EXPECT_EQ(clicks, 1);
  // The button covers 250 units to each side and 150 up and down, so (800, 400) is well outside
  // and ends the highlight that remains after the release.
  input().inject_pointer_move(0, s.px({800, 400}));
  s.frames(1);
  EXPECT_EQ(button->state(), SelectionState::normal);

  button->set_interactable(false);
  Color c = centre(s.frame());
  EXPECT_NEAR(c.b, 0.5f, 0.02f);
  input().inject_click(s.px({0, 0}));
  s.frames(1);
  EXPECT_EQ(clicks, 1);  // not interactable: no click

  // A canvas group above can forbid it too.
  button->set_interactable(true);
  s.canvas->game_object().add_component<CanvasGroup>()->interactable = false;
  EXPECT_FALSE(button->is_interactable());
}

// The pointer goes down and is never released, so the button stays pressed and its tint runs one
// way, from white to black.
TEST(Ui, ButtonFadesBetweenStatesInRealTime) {
  UiStage s;
  GameObject* b = s.element("button", {500, 300});
  b->add_component<Image>();
  auto* button = b->add_component<Button>();
  button->colors.pressed = {0, 0, 0, 1};
  button->colors.fade_duration = 0.1f;
  s.world.time().time_scale = 0;  // a paused window still fades
  input().inject_pointer_down(0, s.px({0, 0}));
  // Three frames are 0.05 s, half of the 0.1 s fade. The bounds are wide because only being under
  // way matters here, not the exact shade.
  s.frames(3);
  float mid = button->target_graphic->tint().r;
  EXPECT_GT(mid, 0.05f);
  EXPECT_LT(mid, 0.95f);
  // Nine frames in all make 0.15 s, past the end of the fade, so the tint must have settled on the
  // pressed colour.
  s.frames(6);
  EXPECT_NEAR(button->target_graphic->tint().r, 0.0f, 1e-4);
}

TEST(Ui, SliderFollowsPointerAndDrag) {
  UiStage s;
  GameObject* root = s.element("slider", {1000, 100});
  root->add_component<Image>()->color = {0, 0, 0, 1};
  auto* slider = root->add_component<Slider>();
  GameObject* area = s.element("fill area", {0, 0}, {0, 0}, root);
  auto* area_rt = area->get_component<RectTransform>();
  // Anchors at opposite corners with a zero size_delta make the area exactly as large as the bar,
  // so the fill's share of the area is also its share of the bar.
  area_rt->anchor_min = {0, 0};
  area_rt->anchor_max = {1, 1};
  area_rt->size_delta = {0, 0};
  GameObject* fill = s.element("fill", {0, 0}, {0, 0}, area);
  fill->add_component<Image>()->color = {0, 1, 0, 1};
  slider->fill_rect = fill->get_component<RectTransform>();
  // Set before the listener is connected, so the reported value keeps its -1, which lies outside
  // the slider's range, until the pointer changes something.
  slider->set_value(0.0f);
  float reported = -1;
  slider->on_value_changed.connect([&](float v) { reported = v; });

  // Press at three quarters of the bar: the value jumps there.
  input().inject_pointer_down(0, s.px({250, 0}));
  s.frames(1);
  EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
  EXPECT_NEAR(reported, 0.75f, 0.01f);
  FrameImage f = s.frame();
  // The fill ends at pixel 242. The samples at 232 and 252 lie ten pixels to either side, clear of
  // the edge.
  EXPECT_NEAR(f.at(s.px({200, 0}).x, 108).g, 1.0f, 0.05f);  // filled up to 0.75
  EXPECT_NEAR(f.at(s.px({300, 0}).x, 108).g, 0.0f, 0.05f);

  // Drag to the left end and beyond: clamped at 0.
  input().inject_pointer_move(0, s.px({0, 0}));
  input().inject_pointer_move(0, s.px({-900, 0}));
  input().inject_pointer_up(0, s.px({-900, 0}));
  s.frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);

  slider->whole_numbers = true;
  slider->max_value = 10;
  // The ratio is (140 + 500) / 1000 = 0.64, which is 6.4 on a range up to 10 and becomes 6 as a
  // whole number.
  input().inject_click(s.px({140, 0}));
  s.frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 6.0f);
}

TEST(Ui, ToggleFlipsOnClickAndShowsItsGraphic) {
  UiStage s;
  GameObject* t = s.element("toggle", {300, 300});
  t->add_component<Image>()->color = {0.2f, 0.2f, 0.2f, 1};
  auto* toggle = t->add_component<Toggle>();
  GameObject* check = s.element("check", {150, 150}, {0, 0}, t);
  auto* mark = check->add_component<Image>();
  mark->color = {1, 0, 0, 1};
  // The mark lies over the middle of the toggle, where the clicks land. Leaving it out of raycasts
  // lets the toggle's own image be the thing that is hit.
  mark->raycast_target = false;
  toggle->graphic = mark;
  toggle->set_is_on_without_notify(false);
  std::vector<bool> changes;
  toggle->on_value_changed.connect([&](bool on) { changes.push_back(on); });

  EXPECT_LT(s.frame().at(192, 108).r, 0.3f);
  // The point (10, 10) is inside both the toggle and its mark, so the click also shows that the
  // mark does not get in the way.
  input().inject_click(s.px({10, 10}));
  s.frames(1);
  EXPECT_TRUE(toggle->is_on());
  EXPECT_GT(s.frame().at(192, 108).r, 0.9f);
  input().inject_click(s.px({10, 10}));
  s.frames(1);
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// The panel spans -700 to -100 across, so -400 is its centre and 400 is clear of it. The list of
// world clicks is never emptied: each later check expects exactly one more entry than the one
// before.
TEST(Ui, UiElementBlocksAWorldClickBeneathIt) {
  UiStage s;
  GameObject* panel = s.element("panel", {600, 600}, {-400, 0});
  panel->add_component<Image>();
  std::vector<Vec3> world_clicks;
  s.systems.events().on_world_click.connect([&](const PointerEventData& e) { world_clicks.push_back(e.world_position); });

  input().inject_click(s.px({-400, 0}));  // on the panel
  s.frames(1);
  EXPECT_TRUE(world_clicks.empty());
  EXPECT_TRUE(s.systems.events().is_pointer_over_ui(0));

  input().inject_click(s.px({400, 0}));  // open ground
  s.frames(1);
  ASSERT_EQ(world_clicks.size(), 1u);
  EXPECT_GT(world_clicks[0].x, 0.0f);
  EXPECT_FALSE(s.systems.events().is_pointer_over_ui(0));

  // A graphic that is not a raycast target, or a group that lets pointers through, does not block.
  panel->get_component<Image>()->raycast_target = false;
  input().inject_click(s.px({-400, 0}));
  s.frames(1);
  EXPECT_EQ(world_clicks.size(), 2u);
  // Turned back on so that the group's setting is the only thing left that can let the next click
  // through.
  panel->get_component<Image>()->raycast_target = true;
  panel->add_component<CanvasGroup>()->blocks_raycasts = false;
  input().inject_click(s.px({-400, 0}));
  s.frames(1);
  EXPECT_EQ(world_clicks.size(), 3u);
}

// The two buttons are siblings, and the one created later lies on top. It reaches 150 units from
// the centre and the lower one 300, so (0, 0) hits both while (250, 250) hits only the lower.
TEST(Ui, TopmostHitTakesTheClickAndDragCancelsIt) {
  UiStage s;
  GameObject* under = s.element("under", {600, 600});
  under->add_component<Image>();
  auto* b1 = under->add_component<Button>();
  GameObject* over = s.element("over", {300, 300});
  over->add_component<Image>();
  auto* b2 = over->add_component<Button>();
  int c1 = 0, c2 = 0;
  b1->on_click.connect([&] { ++c1; });
  b2->on_click.connect([&] { ++c2; });
  input().inject_click(s.px({0, 0}));
  s.frames(1);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(c2, 1);
  input().inject_click(s.px({250, 250}));
  s.frames(1);
  EXPECT_EQ(c1, 1);
}

TEST(Ui, AnElementScaledToNothingTakesNoPointer) {
  // A window waiting to pop in at scale zero, over a button, off to one side of the screen.
  UiStage s;
  GameObject* under = s.element("under", {600, 600}, {-400, 0});
  under->add_component<Image>();
  auto* button = under->add_component<Button>();
  GameObject* popup = s.element("popup", {300, 300}, {-400, 0});
  popup->add_component<Image>();
  auto* closed = popup->add_component<Button>();
  int clicks = 0, closed_clicks = 0, world_clicks = 0;
  button->on_click.connect([&] { ++clicks; });
  closed->on_click.connect([&] { ++closed_clicks; });
  s.systems.events().on_world_click.connect([&](const PointerEventData&) { ++world_clicks; });
  // Covers both axes at zero and then each alone, since one flat axis is enough to leave no area
  // to hit.
  for (Vec3 scale : {Vec3{0, 0, 1}, Vec3{0, 1, 1}, Vec3{1, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << scale.x << "x" << scale.y);
    popup->set_local_scale(scale);
    // Reset for each scale, so one pass cannot hide a wrong count in another.
    clicks = closed_clicks = world_clicks = 0;
    input().inject_click(s.px({-400, 0}));  // the button beneath
    s.frames(1);
    input().inject_click(s.px({400, 0}));  // open ground
    s.frames(1);
    EXPECT_EQ(closed_clicks, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world_clicks, 1);
  }
}

TEST(Ui, LayoutGroupsPlaceChildrenAndRebuildOnDemand) {
  UiStage s;
  GameObject* row = s.element("row", {1000, 200});
  auto* h = row->add_component<HorizontalLayoutGroup>();
  h->spacing = 20;
  h->padding = {10, 10, 10, 10};
  // Expansion and width control are both off, so the items keep their own width of 100 and only
  // their positions are set by the group.
  h->child_force_expand_width = false;
  h->child_control_width = false;
  std::vector<GameObject*> kids;
  for (int i = 0; i < 3; ++i) kids.push_back(s.element("item", {100, 50}, {0, 0}, row));
  h->force_rebuild();
  // Left edges at 10, 130, 250 from the row's left (-500).
  for (int i = 0; i < 3; ++i) {
    Rect r = kids[i]->get_component<RectTransform>()->screen_rect();
    // Each step is 100 of item plus 20 of spacing. Item 1 starts at -500 + 10 + 120 = -370, which
    // is pixel 118, and a width of 100 units is 20 pixels.
    EXPECT_NEAR(r.x, s.px({-500.0f + 10 + 120 * i, 0}).x, 0.01f) << i;
    EXPECT_NEAR(r.w, 20.0f, 0.01f);
  }
  EXPECT_NEAR(h->preferred_size().x, 10 + 100 * 3 + 40 + 10, 1e-3);

  GameObject* col = s.element("col", {200, 1000});
  auto* v = col->add_component<VerticalLayoutGroup>();
  v->child_control_height = true;
  v->child_force_expand_height = true;
  v->child_control_width = true;
  GameObject* a = s.element("a", {10, 10}, {0, 0}, col);
  GameObject* b = s.element("b", {10, 10}, {0, 0}, col);
  // Forced expansion gives a a weight of 1 against 3 here, so the 1000 units of height split into
  // 250 and 750.
  b->add_component<LayoutElement>()->flexible_height = 3;
  v->force_rebuild();
  EXPECT_NEAR(a->get_component<RectTransform>()->size().y, 250.0f, 0.01f);
  EXPECT_NEAR(b->get_component<RectTransform>()->size().y, 750.0f, 0.01f);
  EXPECT_NEAR(a->get_component<RectTransform>()->size().x, 200.0f, 0.01f);
}

TEST(Ui, ScrollViewDragsItsContentWithinBounds) {
  UiStage s;
  GameObject* view = s.element("scroll", {400, 400});
  view->add_component<Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  view->add_component<RectMask>();
  auto* scroll = view->add_component<ScrollRect>();
  scroll->horizontal = false;
  // Without inertia the content stops where the drag leaves it, so positions can be checked right
  // after the release.
  scroll->inertia = false;
  GameObject* content = s.element("content", {400, 1200}, {0, 0}, view);
  auto* crt = content->get_component<RectTransform>();
  // Anchored and pivoted at its top edge, the content has anchored y = 0 when scrolled to the top,
  // and y grows as it moves up. It can travel 1200 - 400 = 800 units.
  crt->anchor_min = {0, 1};
  crt->anchor_max = {1, 1};
  crt->pivot = {0.5f, 1};
  crt->size_delta = {0, 1200};
  crt->set_anchored_position({0, 0});
  scroll->content = crt;
  // 700 below the content's top (its centre is 600 below).
  GameObject* item = s.element("item", {400, 100}, {0, -100}, content);
  item->add_component<Image>()->color = {1, 0, 0, 1};
  s.frames(1);
  EXPECT_NEAR(scroll->normalized_position().y, 1.0f, 1e-3);

  // The red item is below the view (clipped away).
  FrameImage f = s.frame();
  // The view's top is at 200, so the item sits at 200 - 700 = -500, pixel row 208. That is still
  // inside the frame, so only the mask can keep it from showing.
  EXPECT_LT(f.at(192, int(s.px({0, -500}).y)).r, 0.5f);

  // Drag up by 100 px (500 canvas units) and the content follows.
  Vec2 p = s.px({0, 0});
  input().inject_pointer_down(0, p);
  input().inject_pointer_move(0, p + Vec2{0, -20});
  input().inject_pointer_move(0, p + Vec2{0, -100});
  input().inject_pointer_up(0, p + Vec2{0, -100});
  s.frames(1);
  // The 100 pixels count from the press, the first short move included. The item rises from -500
  // to 0, which brings it to the centre pixel read next.
  EXPECT_NEAR(crt->anchored_position().y, 500.0f, 1.0f);
  f = s.frame();
  EXPECT_GT(f.at(192, 108).r, 0.9f);

  // Far past the end: clamped at the bottom.
  input().inject_pointer_down(0, p);
  input().inject_pointer_move(0, p + Vec2{0, -20});
  input().inject_pointer_move(0, p + Vec2{0, -400});
  input().inject_pointer_up(0, p + Vec2{0, -400});
  s.frames(1);
  // This drag asks for another 2000 units on top of 500, but the travel ends at 800.
  EXPECT_NEAR(crt->anchored_position().y, 800.0f, 1.0f);
  EXPECT_NEAR(scroll->normalized_position().y, 0.0f, 1e-3);
}

TEST(Ui, CanvasGroupAlphaFadesEverythingBelow) {
  UiStage s;
  GameObject* panel = s.element("panel", {600, 600});
  panel->add_component<Image>()->color = {1, 1, 1, 1};
  // The group's alpha multiplies into the white panel: 1 × 0.5 over a dark background reads 0.5.
  panel->add_component<CanvasGroup>()->alpha = 0.5f;
  EXPECT_NEAR(s.frame().at(192, 108).r, 0.5f, 0.02f);
}

TEST(Ui, RectTransformAnchorsAndDirectPositionWrites) {
  UiStage s;
  GameObject* o = s.element("corner", {100, 100});
  auto* rt = o->get_component<RectTransform>();
  rt->anchor_min = rt->anchor_max = {1, 1};
  rt->pivot = {1, 1};
  rt->set_anchored_position({-10, -10});
  Rect r = rt->screen_rect();  // canvas 1920×1080 at 0.2: the top-right corner, 2 px in
  EXPECT_NEAR(r.x + r.w, 384 - 2, 0.01f);
  EXPECT_NEAR(r.y, 2, 0.01f);
  // A tween writing the local position moves the anchored position with it.
  Vec3 lp = o->local_position();
  // The anchored x was -10, so moving the local position by -50 must give -60.
  o->set_local_position(lp + Vec3{-50, 0, 0});
  EXPECT_NEAR(rt->anchored_position().x, -60, 1e-3);
}

}  // namespace
