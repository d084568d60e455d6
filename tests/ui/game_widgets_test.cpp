// The game's button effects and widget kit on the engine's UI.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/systems.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "tests/render/headless_stage.h"
#include "game/Alert.h"
#include "game/AnimButton.h"
#include "game/AnimPropertyLoadScreen.h"
#include "game/BestFitGroup.h"
#include "game/ButtonsGroup.h"
#include "game/CheckAvaibleMoney.h"
#include "game/CutoutMaskUI.h"
#include "game/SliderAdd.h"
#include "game/SpriteToggle.h"
#include "game/TweenBtn.h"
#include "game/UiKitHooks.h"
#include "game/UnderLine.h"
#include "game/UpFlyAnim.h"
#include "game/Utils.h"
#include "game/WindowsManager.h"

namespace {

using namespace eng;
using rh::TweenBtn;

// Builds widgets on a canvas in a headless 384 by 216 stage, steps the world in 1/60 s frames and
// checks their fields, graphics and sometimes drawn pixels. Input arrives by direct calls to
// handlers and methods, or as injected pointer events that the next frame has to deliver. Canvas
// units draw at a fifth of their size, so 300 units cover 60 pixels. UiKitHooks is static state
// shared by all stages, which is why each Stage resets it at both ends. Widgets are mostly given
// their fields before the frame, FillRefs or activation that puts them to use.
constexpr double kFrame = 1.0 / 60.0;

struct Stage : test::HeadlessStage {
  Canvas* canvas = nullptr;
  Stage() : HeadlessStage(384, 216, /*with_camera=*/false) {
    // Clears the hooks before a widget exists that could call them.
    rh::UiKitHooks::reset();
    canvas = world.create_object("Canvas")->add_component<Canvas>();
  }
  // This body runs before the base class tears down the world, so hooks that captured a test's
  // locals by reference are gone before the widgets are destroyed.
  ~Stage() { rh::UiKitHooks::reset(); }
  // The size is in canvas units. With no parent given the element goes straight under the canvas,
  // where it can be laid out.
  GameObject* element(const char* name, Vec2 size = {200, 100}, GameObject* parent = nullptr) {
    GameObject* o = world.create_object(name, parent ? parent : &canvas->game_object());
    o->add_component<RectTransform>()->size_delta = size;
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(kFrame);
  }
  // Calls the pointer-down handlers on this object directly, with a default event: no hit test, no
  // search through the parents and no matching release.
  void press(GameObject* o) {
    PointerEventData e;
    for (auto* h : handlers_on<IPointerDownHandler>(o)) h->on_pointer_down(e);
  }
  // A button element with a TweenBtn authored on it.
  TweenBtn* tween_button(const char* name, int type, std::function<void(TweenBtn&)> setup = {}) {
    GameObject* o = element(name);
    o->add_component<Image>();
    o->add_component<Button>();
    auto* tb = o->add_component<TweenBtn>();
    tb->data.type = type;
    // Runs after the type is set and before FillRefs, so a setup may change the type too and its
    // values are in place when the references are filled.
    if (setup) setup(*tb);
    tb->FillRefs();
    return tb;
  }
};

TEST(UtilsUi, SetInteractablePaintsTextsAndImagesAndStopsTheButtonsRoutines) {
  Stage s;
  GameObject* b = s.element("button");
  auto* bg = b->add_component<Image>();
  auto* button = b->add_component<Button>();
  auto* label = s.element("label", {100, 50}, b)->add_component<Text>();
  auto* icon = s.element("icon", {50, 50}, b)->add_component<Image>();
  auto* tb = b->add_component<TweenBtn>();
  tb->data.type = TweenBtn::Scale;
  tb->FillRefs();
  s.press(b);
  // Stops the test here if the press started no routine, since the later check that it was stopped
  // would then prove nothing.
  ASSERT_TRUE(tb->unlockButtonCor().running());

  // The last argument decides whether the Button component is disabled too. With false it stays
  // enabled and only refuses interaction; with true, further down, enabled() turns false.
  rh::Utils::setInteractable(button, false, false);
  EXPECT_FALSE(button->interactable());
  EXPECT_TRUE(button->enabled());
  EXPECT_FALSE(tb->unlockButtonCor().running());
  // The vector names the base type because the list mixes Image and Text pointers, from which no
  // common type would be deduced.
  for (Graphic* g : std::vector<Graphic*>{bg, label, icon}) EXPECT_EQ(g->color, button->colors.disabled);

  rh::Utils::setInteractable(button, true, false);
  for (Graphic* g : std::vector<Graphic*>{bg, label, icon}) EXPECT_EQ(g->color, button->colors.normal);
  rh::Utils::setInteractable(button, false, true);
  EXPECT_FALSE(button->enabled());

}

TEST(UtilsUi, SetInteractableShowsOnTheFrame) {
  // The disabled colour, tinted again by the button's own disabled state.
  Stage s;
  // 600 units are 120 pixels, so the image covers the centre pixel (192, 108) that is read back.
  GameObject* plain = s.element("plain", {600, 600});
  plain->add_component<Image>();
  auto* pb = plain->add_component<Button>();
  // Without a fade the disabled tint is complete on the very next frame.
  pb->colors.fade_duration = 0;
  s.frames(1);
  s.systems.draw();
  EXPECT_NEAR(s.systems.read_frame().at(192, 108).r, 1.0f, 0.02f);
  rh::Utils::setInteractable(pb, false, false);
  s.frames(1);
  s.systems.draw();
  Color c = s.systems.read_frame().at(192, 108);
  // 0.78 × 0.78 at alpha 0.5 × 0.5 over the clear colour.
  float bg = s.systems.graphics()->clear_color.r;
  // The image's share is about 0.152. Applying the disabled colour only once would give about 0.39
  // and fail, so this proves that both the paint and the button's tint reach the screen.
  EXPECT_NEAR(c.r, 0.78f * 0.78f * 0.25f + bg * 0.75f, 0.03f);
}

TEST(UtilsUi, RemoveAllChildrenDestroysThemAtTheEndOfTheFrame) {
  Stage s;
  GameObject* parent = s.element("list");
  for (int i = 0; i < 4; ++i) s.element("row", {10, 10}, parent);
  rh::Utils::removeAllChildren(parent);
  // The rows are still counted right after the call; code that refills a list in the same frame
  // sees old and new children together.
  EXPECT_EQ(parent->child_count(), 4u);
  s.frames(1);
  EXPECT_EQ(parent->child_count(), 0u);
}

TEST(TweenBtnTest, ScalePressGrowsReturnsAndSettles) {
  Stage s;
  TweenBtn* tb = s.tween_button("b", TweenBtn::Scale);
  GameObject& o = tb->game_object();
  // The press starts two things: the scale tween, out for 0.1 s and back for 0.1 s, and a routine
  // that sets the exact resting scale at 0.2 s.
  s.press(&o);
  s.frames(6);  // 0.1 s
  EXPECT_NEAR(o.local_scale().x, 1.1f, 1e-4);
  // Nine frames are 0.15 s, halfway through the return, so the scale lies strictly between rest
  // and peak.
  s.frames(3);
  EXPECT_GT(o.local_scale().x, 1.0f);
  EXPECT_LT(o.local_scale().x, 1.1f);
  s.frames(3);  // 0.2 s: back, and the settle routine puts exactly 1
  EXPECT_EQ(o.local_scale(), Vec3(1, 1, 1));

  // Two presses 0.1 s apart: settles 0.2 s after the second.
  s.press(&o);
  s.frames(6);
  s.press(&o);
  // An out-of-place scale makes the settle visible. The second press came 6 frames after the first
  // and restarts the wait, so the exact 1 is due 12 frames after it, not 6.
  o.set_local_scale({5, 5, 5});
  s.frames(11);
  EXPECT_NE(o.local_scale(), Vec3(1, 1, 1));
  s.frames(1);
  EXPECT_EQ(o.local_scale(), Vec3(1, 1, 1));
}

TEST(TweenBtnTest, PressesAreIgnoredWhileTheButtonIsNotInteractable) {
  Stage s;
  TweenBtn* tb = s.tween_button("b", TweenBtn::Scale);
  // The press is refused when it arrives, so no tween starts and the scale does not move at all.
  tb->ButtonComponent->set_interactable(false);
  s.press(&tb->game_object());
  s.frames(3);
  EXPECT_EQ(tb->game_object().local_scale(), Vec3(1, 1, 1));
  tb->ButtonComponent = nullptr;  // the tutorial clears it: the press look plays
  s.press(&tb->game_object());
  s.frames(3);
  EXPECT_GT(tb->game_object().local_scale().x, 1.0f);
}

TEST(TweenBtnTest, LoopingModes) {
  Stage s;
  TweenBtn* loop = s.tween_button("loop", TweenBtn::Scale, [](TweenBtn& t) { t.data.ScaleLoop = TweenBtn::Looping::PingPongLoop; });
  TweenBtn* ping = s.tween_button("ping", TweenBtn::Scale, [](TweenBtn& t) { t.data.ScaleLoop = TweenBtn::Looping::Ping; });
  // Built before enabling (as a scene builder would), then enabled.
  loop->game_object().set_active(false);
  // Enabling starts the ping-pong loop, so the object is switched off and on after its setup is
  // complete.
  loop->game_object().set_active(true);
  s.frames(6);
  EXPECT_NEAR(loop->game_object().local_scale().x, 1.1f, 1e-4);  // pulses without a press
  s.frames(6);
  EXPECT_NEAR(loop->game_object().local_scale().x, 1.0f, 1e-4);
  // 18 frames: up, down and up again, which shows that the loop goes on after one round trip.
  s.frames(6);
  EXPECT_NEAR(loop->game_object().local_scale().x, 1.1f, 1e-4);

  // Ping only grows. On frame 6, where the default mode would stand at 1.1, it is already back at
  // its start.
  s.press(&ping->game_object());
  s.frames(6);
  EXPECT_EQ(ping->game_object().local_scale(), Vec3(1, 1, 1));  // jumped back at the end
}

TEST(TweenBtnTest, FlipXMirrorsTheScaleAndSettlesBack) {
  Stage s;
  GameObject* o = s.element("arrow_flip_x");
  o->set_local_scale({-1, 1, 1});
  o->add_component<Image>();
  auto* tb = o->add_component<TweenBtn>();
  tb->data.type = TweenBtn::Scale;
  tb->FillRefs();
  s.frames(1);
  // The test never sets FlipX itself; the component has to have turned it on by the end of its
  // first frame.
  EXPECT_TRUE(tb->FlipX);
  s.press(o);
  s.frames(6);
  // The sign is kept and the size grows, -1 to -1.1. Going to +1.1 would turn the arrow round
  // during the press. This object has no Button, and the press plays all the same.
  EXPECT_NEAR(o->local_scale().x, -1.1f, 1e-4);
  s.frames(6);
  EXPECT_EQ(o->local_scale(), Vec3(-1, 1, 1));
}

TEST(TweenBtnTest, RotationWiggleHasSevenShrinkingSwings) {
  Stage s;
  TweenBtn* tb = s.tween_button("r", TweenBtn::Rotate);
  std::vector<float> seen;
  s.press(&tb->game_object());
  // Ten frames for seven swings: the last three show what happens once the wiggle is over.
  for (int i = 0; i < 10; ++i) {
    s.frames(1);
    seen.push_back(tb->game_object().local_rotation());
  }
  // One swing a frame (1/60 s each); each frame ends a swing at its end angle.
  std::vector<float> want = {5, 30, 0, 10, 0, 6, 0};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(seen[i], want[i], 1e-3) << i;
  // The counter is back at 0 after the last swing, ready for another press.
  EXPECT_EQ(tb->RotatedCount, 0);
  for (float a : seen) EXPECT_TRUE(std::isfinite(a));
}

TEST(TweenBtnTest, ColourTintsEveryGraphicAndOnlyAlphaKeepsTheColour) {
  Stage s;
  GameObject* o = s.element("multi");
  std::vector<Graphic*> gs;
  // The graphics sit on children and the button's object has none of its own, so the tint must
  // reach down the hierarchy to all five.
  for (int i = 0; i < 3; ++i) gs.push_back(s.element("img", {10, 10}, o)->add_component<Image>());
  for (int i = 0; i < 2; ++i) gs.push_back(s.element("txt", {10, 10}, o)->add_component<Text>());
  auto* tb = o->add_component<TweenBtn>();
  tb->data.type = TweenBtn::Color;
  tb->FillRefs();
  s.press(o);
  s.frames(6);
  // Frame 6 is the peak of the press, where white has darkened to 0.8.
  for (Graphic* g : gs) EXPECT_NEAR(g->color.r, 0.8f, 1e-3);

  Stage t;
  GameObject* r = t.element("red");
  auto* img = r->add_component<Image>();
  img->color = {1, 0, 0, 1};
  auto* tr = r->add_component<TweenBtn>();
  tr->data.type = TweenBtn::Color;
  tr->data.ColorToImage.a = 0.8f;
  // Only the alpha of ColorToImage is used now. At the peak the red image is (1, 0, 0, 0.8), and
  // its red, green and blue never take the preset's values.
  tr->OnlyAlphaColor = true;
  tr->FillRefs();
  t.press(r);
  t.frames(6);
  EXPECT_EQ(img->color, Color(1, 0, 0, 0.8f));
  t.frames(6);
  EXPECT_EQ(img->color, Color(1, 0, 0, 1));
}

TEST(TweenBtnTest, SharedPresetOffsetsDoNotAddUpAcrossButtons) {
  Stage s;
  // Both buttons hold the same preset object, so anything one of them wrote into it would reach
  // the other.
  auto preset = std::make_shared<rh::TweenBtnPreset>();
  preset->data.type = TweenBtn::Position;
  preset->data.PosTo = {0, 10, 0};
  std::vector<TweenBtn*> bs;
  for (float x : {-300.0f, 300.0f}) {
    // Authored before it first runs, as a scene builder does.
    GameObject* o = s.element("p");
    // Kept inactive until the position and the preset are set, so the resting place the button
    // works from is x = -300 or 300.
    o->set_active(false);
    o->get_component<RectTransform>()->set_anchored_position({x, 0});
    auto* tb = o->add_component<TweenBtn>();
    tb->Preset = preset;
    tb->FillRefs();
    o->set_active(true);
    bs.push_back(tb);
  }
  s.frames(1);
  // The shared start offset must stay zero; a resting position belongs to the button, not to the
  // preset.
  EXPECT_EQ(preset->data.PosFrom, Vec3(0, 0, 0));
  for (TweenBtn* tb : bs) {
    Vec3 rest = tb->game_object().local_position();
    // The buttons are pressed one after the other, each with time to return. Both must rise by
    // exactly 10; a sum across buttons would show on the second.
    s.press(&tb->game_object());
    s.frames(6);
    EXPECT_NEAR(tb->game_object().local_position().y, rest.y + 10, 1e-3);
    EXPECT_NEAR(tb->game_object().local_position().x, rest.x, 1e-3);
    s.frames(6);
    EXPECT_NEAR(tb->game_object().local_position().y, rest.y, 1e-3);
  }
}

TEST(TweenBtnTest, ReadFromToRejectsCombinedFlags) {
  Stage s;
  TweenBtn* tb = s.tween_button("b", 0);
  LogCapture log;
  // 6 has two bits set, so it names no single kind of effect. The call returns false and logs
  // instead of picking one.
  EXPECT_FALSE(tb->ReadFromTo(6));
  EXPECT_TRUE(log.contains("type"));
  tb->game_object().set_local_scale({2, 2, 2});
  EXPECT_TRUE(tb->ReadFromTo(TweenBtn::Scale));
  // With a single flag the object's current scale is copied into the matching end value.
  EXPECT_EQ(tb->data.ScaleTo, Vec3(2, 2, 2));
}

TEST(Widgets, CheckAvaibleMoneyGreysWhileAnySelectedBalanceIsShort) {
  // The flags and the bank list the currencies in different orders: flags are gold, silver,
  // blueprint, while Balances holds silver, gold, blueprint. So {100, 600, 0} means 100 silver and
  // 600 gold. The amount needed is left at the component's default, which 500 meets and 499 does
  // not.
  struct Case {
    bool gold, silver, blueprint;
    rh::UiKitHooks::Balances bank;
    bool interactable;
  };
  std::vector<Case> cases = {
      {true, true, false, {100, 600, 0}, false},   // gold enough, silver short
      {true, true, false, {600, 100, 0}, false},   // silver enough, gold short (the last check no longer decides)
      {false, false, true, {0, 0, 500}, true},     // at least, not more than
      {false, false, true, {0, 0, 499}, false},
      {true, false, false, {0, 500, 0}, true},
  };
  for (auto& c : cases) {
    Stage s;
    rh::UiKitHooks::Balances bank = c.bank;
    // The hook returns an optional, and an empty one means the balances are not known yet. It
    // captures the local by reference, so the component sees its current value at each check.
    rh::UiKitHooks::balances = [&] { return std::optional(bank); };
    GameObject* o = s.element("buy");
    o->add_component<Image>();
    auto* button = o->add_component<Button>();
    auto* m = o->add_component<rh::CheckAvaibleMoney>();
    m->Gold = c.gold;
    m->Silver = c.silver;
    m->Blueprint = c.blueprint;
    // Enough frames for the component's own periodic check to have run.
    s.frames(8);
    EXPECT_EQ(button->interactable(), c.interactable) << c.bank.silver << " " << c.bank.gold << " " << c.bank.blueprint;
  }
  // Before the game state is known nothing happens; the bank event re-checks at once.
  Stage s;
  std::optional<rh::UiKitHooks::Balances> bank;
  rh::UiKitHooks::balances = [&] { return bank; };
  GameObject* o = s.element("buy");
  auto* button = o->add_component<Button>();
  auto* m = o->add_component<rh::CheckAvaibleMoney>();
  m->Gold = true;
  s.frames(8);
  // With no balances the button is left as it was, not greyed as if the bank were empty.
  EXPECT_TRUE(button->interactable());
  bank = rh::UiKitHooks::Balances{0, 10, 0};
  // No frame is stepped after this: the listener has to run inside raise().
  rh::UiKitHooks::onBankChanged().raise();
  EXPECT_FALSE(button->interactable());
}

TEST(Widgets, WindowsManagerKeepsTheFirstOpenWindow) {
  Stage s;
  GameObject* a = s.element("A");
  GameObject* b = s.element("B");
  GameObject* c = s.element("C");
  a->set_active(false);
  auto* wm = s.world.create_object("wm")->add_component<rh::WindowsManager>();
  // The order of this list is the priority. A is closed, so B is the first open window and C is
  // shut.
  wm->windows = {a, b, c};
  s.frames(1);
  EXPECT_TRUE(b->active_self());
  EXPECT_FALSE(c->active_self());
  // A comes earlier in the list, so it wins although B was open before it. The list order decides,
  // not the order of opening.
  a->set_active(true);
  s.frames(1);
  EXPECT_TRUE(a->active_self());
  EXPECT_FALSE(b->active_self());
}

TEST(Widgets, BestFitGroupTakesTheSmallestSizeAndNeverGrows) {
  Stage s;
  auto make = [&](Vec2 size) {
    auto* t = s.element("t", size)->add_component<Text>();
    t->text = "Доставка";
    t->best_fit = true;
    t->min_size = 4;
    t->max_size = 200;
    return Handle<Text>(t);
  };
  // The text is the same in all three, so b, with the least width and no more height than the
  // others, has to give the smallest fitting size.
  auto a = make({400, 60}), b = make({200, 60}), c = make({600, 90});
  bool ok = false;
  int sb = b->compute_best_fit(1, &ok);
  ASSERT_TRUE(ok);
  EXPECT_LT(sb, a->compute_best_fit(1, &ok));
  auto* g = s.world.create_object("g")->add_component<rh::BestFitGroup>();
  g->calc({a, b, c});
  // The group takes over b's size, writes it to all the texts and turns their own fitting off,
  // since best fit would otherwise choose a different size for each.
  EXPECT_EQ(g->FontSize, sb);
  for (auto& t : {a, b, c}) {
    EXPECT_EQ(t->font_size, sb);
    EXPECT_FALSE(t->best_fit);
  }
  // This text has room for a larger font, but the group remembers FontSize from the earlier call
  // and can only keep or lower it.
  auto big = make({900, 300});
  g->calc({big});
  EXPECT_EQ(big->font_size, sb);

  // A text with no room cannot be laid out: logged, and it still gets the common size.
  LogCapture log;
  auto none = make({0, 0});
  g->calc({none});
  EXPECT_TRUE(log.contains("BestFitGroup: Не удалось сгенерировать подходящий размер"));
  EXPECT_EQ(none->font_size, sb);
}

TEST(Widgets, SliderAddSpriteToggleAlertAndUnderLine) {
  Stage s;
  auto slider = [&] { return s.element("s")->add_component<Slider>(); };
  auto* w = s.world.create_object("w")->add_component<rh::SliderAdd>();
  w->sliderOrig = slider();
  w->sliderAdd = slider();
  auto* pct = s.element("pct")->add_component<Text>();
  w->PercentOrigText = pct;
  w->setData(0.3f, "30%", 0.2f, "+20%");
  // The added bar is given the sum, 0.3 + 0.2, so that it ends beyond the original one. setDataRaw
  // below passes its second value on unchanged.
  EXPECT_NEAR(w->sliderAdd->value(), 0.5f, 1e-6);
  EXPECT_EQ(pct->text, "30%");
  w->setDataRaw(0.3f, 0.2f);
  EXPECT_NEAR(w->sliderAdd->value(), 0.2f, 1e-6);

  GameObject* to = s.element("toggle");
  auto* img = to->add_component<Image>();
  auto* st = to->add_component<rh::SpriteToggle>();
  st->Grapgic = img;
  st->SpriteOn = "sprites/ui/on.svg";
  st->SpriteOff = "sprites/ui/off.svg";
  std::vector<bool> switched;
  st->onSwitch.connect([&](bool v) { switched.push_back(v); });
  // Setting the state from code changes the sprite without raising onSwitch. Only the click below
  // raises it, once, with the new value.
  st->setToggle(true);
  EXPECT_EQ(img->sprite, st->SpriteOn);
  EXPECT_TRUE(switched.empty());
  PointerEventData e;
  st->on_pointer_click(e);
  EXPECT_EQ(img->sprite, st->SpriteOff);
  EXPECT_EQ(switched, std::vector<bool>{false});

  GameObject* panel = s.element("panel");
  auto* alert = s.world.create_object("alert")->add_component<rh::Alert>();
  alert->AlertPanel = panel;
  alert->title = s.element("title", {100, 10}, panel)->add_component<Text>();
  alert->desc = s.element("desc", {100, 10}, panel)->add_component<Text>();
  // Translates only the title term and hands back the fallback for the rest, so a localized title
  // can be told from a default one.
  rh::UiKitHooks::localize = [](const std::string& term, const std::string& fallback) {
    return term == rh::Alert::kTitleTerm ? std::string("Attention!") : fallback;
  };
  alert->ok();
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(alert->title->text, "Attention!");
  // The description comes first and the title second. The empty title replaces the localized one
  // instead of falling back to it.
  alert->AlertShow("no money", "");
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(alert->title->text, "");
  EXPECT_EQ(alert->desc->text, "no money");

  GameObject* label = s.element("label", {400, 60});
  auto* lt = label->add_component<Text>();
  lt->text = "Garage";
  lt->font_size = 30;
  lt->color = {0, 1, 0, 1};
  auto* ul = label->add_component<rh::UnderLine>();
  ul->Thinckness = 3;
  // The line is created by the component during a frame, so the handle is read only after this
  // step.
  s.frames(1);
  GameObject* line = ul->Underline.get();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name(), "UnderLine");
  EXPECT_EQ(line->parent(), label);
  auto* lrt = line->get_component<RectTransform>();
  // The line follows the width of the text, not the 400 units of its element, and sits one text
  // height down.
  EXPECT_NEAR(lrt->size().x, lt->preferred_width(), 1e-3);
  EXPECT_NEAR(lrt->size().y, 3, 1e-3);
  EXPECT_NEAR(lrt->anchored_position().y, -lt->preferred_height(), 1e-3);
  EXPECT_EQ(line->get_component<Image>()->color, lt->color);
}

TEST(Widgets, ButtonsGroupLetsOneButtonAtATimeAndFreesThemWhenDisabled) {
  Stage s;
  std::vector<Button*> bs;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = s.element("b");
    // Centres at -600, 0 and 600 units are 120 pixels apart and each button is 40 pixels wide, so
    // the pointer at x = 192 - 120 can only hit the first.
    o->get_component<RectTransform>()->set_anchored_position({-600.0f + 600 * i, 0});
    o->add_component<Image>();
    bs.push_back(o->add_component<Button>());
  }
  GameObject* go = s.world.create_object("group");
  // Inactive until its list is filled, so the group finds all three buttons when it is enabled.
  go->set_active(false);
  auto* g = go->add_component<rh::ButtonsGroup>();
  g->buttons = {bs[0], bs[1], bs[2]};
  go->set_active(true);
  // Goes through the engine's input rather than press(), so the hit test and the group's own
  // listening are covered too. While the pointer is held the others are locked.
  input().inject_pointer_down(0, {192 - 120, 108});  // the first button
  s.frames(1);
  EXPECT_TRUE(bs[0]->interactable());
  EXPECT_FALSE(bs[1]->interactable());
  EXPECT_FALSE(bs[2]->enabled());
  input().inject_pointer_up(0, {192 - 120, 108});
  s.frames(1);
  for (Button* b : bs) EXPECT_TRUE(b->interactable() && b->enabled());

  // Locks all but the second button with no pointer involved. Disabling the group must undo this,
  // or the buttons would stay dead with nobody left to free them.
  g->disableButtons(&bs[1]->game_object());
  go->set_active(false);
  for (Button* b : bs) EXPECT_TRUE(b->interactable() && b->enabled());
}

TEST(Widgets, AnimButtonStopLetsTheRunningBurstFinish) {
  Stage s;
  GameObject* o = s.element("attention");
  auto* ab = o->add_component<rh::AnimButton>();
  // Equal ends of the range take the chance out of the wait, so the frame counts below are fixed.
  ab->TimeBetweenNotify = {0.1f, 0.1f};
  ab->Scale = {0.2f, 0.2f};
  ab->ScaleTime = 0.2f;
  ab->Count = 2;
  ab->AllCount = 2;
  ab->Play();
  // Seven frames are about 0.117 s, just past the first look, so one burst has begun and is
  // already counted.
  s.frames(7);  // the routine looks every 0.1 s
  EXPECT_TRUE(ab->burstRunning());
  EXPECT_EQ(ab->burstsDone(), 1);
  ab->Stop();
  s.frames(10);
  EXPECT_TRUE(ab->burstRunning());  // still finishing
  // Fifty frames after Stop the burst has run out by itself: the count is cleared and the scale is
  // exactly at rest. Cutting it short could have left the object enlarged.
  s.frames(40);
  EXPECT_FALSE(ab->burstRunning());
  EXPECT_EQ(ab->burstsDone(), 0);
  EXPECT_EQ(o->local_scale(), Vec3(1, 1, 1));
  // The cleared count lets a second Play do its full two bursts; the last 120 frames add none.
  ab->Play();
  s.frames(120);
  EXPECT_EQ(ab->burstsDone(), 2);
  s.frames(120);
  EXPECT_EQ(ab->burstsDone(), 2);  // AllCount reached
}

TEST(Widgets, LoadScreenPictureAtThirtyPercent) {
  Stage s;
  auto* ls = s.world.create_object("load")->add_component<rh::AnimPropertyLoadScreen>();
  auto* img = s.element("pic")->add_component<Image>();
  auto* logo = s.element("logo")->add_component<Image>();
  ls->_image = img;
  ls->_logo = logo;
  // One frame to start the component, then one after each SetProgress for the new value to reach
  // the pictures.
  s.frames(1);
  ls->SetProgress(0.3f);
  s.frames(1);
  EXPECT_FLOAT_EQ(ls->_valueDifferenceImage, 4.0f);
  EXPECT_NEAR(ls->_imageMaterial._GrayscaleColorMult, 0.5f, 1e-5);
  // The fade is the colour's alpha; the dissolve and the grey are the pictures' effects.
  EXPECT_NEAR(img->color.a, 0.375f, 1e-5);
  // The level is -4 + 0.3 × 4 = -2.8. shownShare is the component's own conversion from such a
  // level to the visible share, so both sides use the same rule.
  EXPECT_NEAR(img->effect.shown, ls->shownShare(-4 + 0.3f * 4), 1e-5);
  EXPECT_NEAR(img->effect.grey, 0.5f, 1e-5);
  // The logo runs the other way: its level has dropped to -3 and a quarter is still shown. At full
  // progress nothing of it is left, while its colour alpha stays at 1.
  EXPECT_NEAR(ls->_logoMaterial._Dissolve.a, 0 - 0.75f * 4, 1e-5);
  EXPECT_NEAR(logo->effect.shown, 0.25f, 1e-5);
  EXPECT_NEAR(logo->color.a, 1.0f, 1e-5);
  ls->SetProgress(1.0f);
  s.frames(1);
  EXPECT_NEAR(img->color.a, 1.0f, 1e-5);
  EXPECT_FALSE(img->effect.active());  // whole and in colour: the plain picture again
  EXPECT_NEAR(logo->effect.shown, 0.0f, 1e-5);
}

TEST(Widgets, UpFlyAnimRisesFadesAndReplays) {
  Stage s;
  GameObject* o = s.element("fly");
  auto* img = o->add_component<Image>();
  auto* fly = o->add_component<rh::UpFlyAnim>();
  // The first frame hides the object, which then waits for Play.
  s.frames(1);
  EXPECT_FALSE(o->active_self());
  float y0 = o->position().y;
  fly->Play();
  s.frames(60);
  EXPECT_NEAR(o->position().y, 1000.0f, 1e-2);
  EXPECT_NEAR(img->color.a, 0.0f, 1e-5);
  // Played again from its end state. After one frame it must be below the top and nearly opaque,
  // so both height and alpha were put back to their start.
  fly->Play();
  s.frames(1);
  EXPECT_LT(o->position().y, 1000.0f);
  EXPECT_GT(img->color.a, 0.9f);
  // The margin of 1 allows for rounding around the starting height.
  EXPECT_GT(o->position().y, y0 - 1);
}

TEST(Widgets, CutoutMaskShowsOutsideItsMaskOnly) {
  Stage s;
  GameObject* mask = s.element("mask", {300, 300});  // 60 px square at the centre
  // A child of the mask and far larger than it, so the veil covers the whole frame except where
  // the mask cuts it.
  GameObject* veil = s.element("veil", {1920, 1080}, mask);
  auto* cut = veil->add_component<rh::CutoutMaskUI>();
  cut->color = {1, 0, 0, 1};
  // Two calls must give the same material object, so asking for it repeatedly does not build a new
  // one each time.
  EXPECT_EQ(cut->GetModifiedMaterial(), cut->GetModifiedMaterial());
  EXPECT_EQ(cut->GetModifiedMaterial()->_StencilComp, 6);
  s.frames(1);
  s.systems.draw();
  FrameImage f = s.systems.read_frame();
  // The hole spans x from 162 to 222 and y from 78 to 138. The first point is far outside, the
  // second is its centre and the third lies 10 pixels beyond the right edge.
  EXPECT_GT(f.at(20, 20).r, 0.9f);
  EXPECT_LT(f.at(192, 108).r, 0.2f);  // the clear colour shows through the hole
  EXPECT_GT(f.at(192 + 40, 108).r, 0.9f);
}

}  // namespace
