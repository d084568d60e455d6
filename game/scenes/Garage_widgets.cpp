/*
 * Assembles the garage's widgets from game objects and engine UI components, adding each to the
 * parent it is given. Small builders are stacked into larger ones: a placed element gets a picture
 * or text, these make up buttons and bars, and a window combines a shade, a card, a title and a
 * close button. Presses reach the right object because decorative pictures and texts have their
 * raycast target switched off. The rating window at the end uses these builders and connects its
 * buttons to a Review component, which also receives the objects it works with.
 */
#include "game/scenes/Garage_widgets.h"

#include <fmt/format.h>

#include "engine/services/service_view_kit.h"
#include "engine/ui/graphic.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Review.h"
#include "game/SliderAdd.h"
#include "game/menu/Garage_settings.h"

namespace rh::garage_widgets {

namespace {

const char* art_sprite(Art a) {
  switch (a) {
    case Art::green: return "sprites/garage/button_green.svg";
    case Art::orange: return "sprites/garage/button_orange.svg";
    case Art::blue: return "sprites/garage/button_blue.svg";
    case Art::grey: return "sprites/garage/button_grey.svg";
  }
  // Reached only by a value outside the enumerators, which then gets the grey art.
  return "sprites/garage/button_grey.svg";
}

eng::GameObject* stretched(eng::GameObject* parent, const std::string& name, float inset = 0) {
  return eng::service_ui::stretch(parent->world(), name, parent, inset);
}

}  // namespace

eng::GameObject* element(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos) {
  return eng::service_ui::element(parent->world(), name, parent, size, pos);
}

// The picture keeps its proportions inside `size` and takes no presses, so it can lie on a button
// without blocking it; icon_button and the stars of review_window rely on that.
eng::Image* image(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 size, eng::Vec2 pos,
                  eng::Color color) {
  auto* i = element(parent, name, size, pos)->add_component<eng::Image>();
  i->sprite = sprite;
  i->color = color;
  i->preserve_aspect = true;
  i->raycast_target = false;
  return i;
}

// The sliced type with a border of 30 keeps the corners undistorted at any card size. Unlike
// image(), it leaves the raycast target at its default.
eng::Image* card(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color color) {
  auto* i = element(parent, name, size, pos)->add_component<eng::Image>();
  i->sprite = "sprites/garage/card.svg";
  i->type = eng::ImageType::sliced;
  i->border = {30, 30, 30, 30};
  i->color = color;
  return i;
}

// Takes its look from value() and leaves the wording to a LocalizedText on the same object, so
// text written directly to the result may be replaced by the term's.
eng::Text* label(eng::GameObject* parent, const std::string& name, const std::string& term, const std::string& fallback,
                 eng::Vec2 size, eng::Vec2 pos, int font_size, eng::Color color, eng::FontStyle style, eng::TextAnchor align) {
  eng::Text* t = value(parent, name, size, pos, font_size, color, style, align);
  auto* lt = t->game_object().add_component<eng::LocalizedText>();
  lt->set_term(term, fallback);
  return t;
}

eng::Text* value(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, int font_size,
                 eng::Color color, eng::FontStyle style, eng::TextAnchor align) {
  auto* t = element(parent, name, size, pos)->add_component<eng::Text>();
  t->font_size = font_size;
  t->color = color;
  t->font_style = style;
  t->alignment = align;
  t->raycast_target = false;
  return t;
}

// With both `term` and `fallback` empty the button gets no label object at all. The label is inset
// by 8 and shrinks to fit between 18 and `font_size`, so `font_size` should not be below 18.
eng::Button* button(eng::GameObject* parent, const std::string& name, const std::string& term, const std::string& fallback,
                    eng::Vec2 pos, eng::Vec2 size, Art art, std::function<void()> on_click, int font_size) {
  eng::GameObject* b = element(parent, name, size, pos);
  auto* img = b->add_component<eng::Image>();
  img->sprite = art_sprite(art);
  img->type = eng::ImageType::sliced;
  img->border = {30, 30, 30, 30};
  auto* button = b->add_component<eng::Button>();
  button->colors.disabled = {0.62f, 0.64f, 0.68f, 0.9f};
  // An empty function is not connected, since calling an empty std::function throws.
  if (on_click) button->on_click.connect(std::move(on_click));
  if (!term.empty() || !fallback.empty()) {
    eng::GameObject* l = stretched(b, "Label", 8);
    auto* t = l->add_component<eng::Text>();
    t->font_size = font_size;
    t->font_style = eng::FontStyle::bold;
    t->alignment = eng::TextAnchor::middle_center;
    t->color = kLight;
    t->raycast_target = false;
    t->best_fit = true;
    t->min_size = 18;
    t->max_size = font_size;
    l->add_component<eng::LocalizedText>()->set_term(term, fallback);
  }
  return button;
}

eng::Button* icon_button(eng::GameObject* parent, const std::string& name, const std::string& icon, eng::Vec2 pos,
                         float size, std::function<void()> on_click) {
  eng::GameObject* b = element(parent, name, {size, size}, pos);
  auto* img = b->add_component<eng::Image>();
  img->sprite = "sprites/garage/button_round.svg";
  img->preserve_aspect = true;
  auto* button = b->add_component<eng::Button>();
  if (on_click) button->on_click.connect(std::move(on_click));
  // The icon takes 62% of the button's side: a button of 96 holds an icon of about 59.5.
  image(b, "Icon", icon, {size * 0.62f, size * 0.62f}, {0, 0});
  return button;
}

// The same slider serves as display and as control. The track takes presses only when
// `interactive` is true, and only then is a handle made.
eng::Slider* bar(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color fill,
                 bool interactive) {
  eng::GameObject* b = element(parent, name, size, pos);
  auto* track = b->add_component<eng::Image>();
  track->sprite = "sprites/garage/bar_track.svg";
  track->type = eng::ImageType::sliced;
  track->border = {12, 12, 12, 12};
  track->raycast_target = interactive;
  auto* slider = b->add_component<eng::Slider>();
  eng::GameObject* area = stretched(b, "FillArea", 4);
  eng::GameObject* f = stretched(area, "Fill");
  auto* fi = f->add_component<eng::Image>();
  fi->sprite = "sprites/garage/bar_fill.svg";
  fi->type = eng::ImageType::sliced;
  fi->border = {10, 10, 10, 10};
  fi->color = fill;
  fi->raycast_target = false;
  slider->fill_rect = f->get_component<eng::RectTransform>();
  if (interactive) {
    eng::GameObject* handle_area = stretched(b, "HandleArea", 0);
    // The knob is a square half as tall again as the bar, so a bar 40 high gets a knob of 60 that
    // stands out above and below the track.
    eng::GameObject* h = element(handle_area, "Handle", {size.y * 1.5f, size.y * 1.5f}, {0, 0});
    auto* hi = h->add_component<eng::Image>();
    hi->sprite = "sprites/garage/slider_knob.svg";
    hi->raycast_target = false;
    slider->handle_rect = h->get_component<eng::RectTransform>();
  } else {
    slider->set_interactable(false);
    // A display bar is disabled only to stop dragging; copying the normal colour keeps it from
    // looking greyed out.
    slider->colors.disabled = slider->colors.normal;
  }
  return slider;
}

// Both bars have the same size and place, and the order of creation matters: "Add" comes first and
// lies beneath "Base". With the base at 0.5 and the added bar at 0.7, the added colour shows from
// 0.5 to 0.7. The text is made last so that it lies on top of both.
SliderAdd* slider_add(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color base,
                      eng::Color add, bool with_text) {
  eng::GameObject* holder = element(parent, name, size, pos);
  auto* s = holder->add_component<SliderAdd>();
  eng::Slider* over = bar(holder, "Add", size, {0, 0}, add);
  eng::Slider* under = bar(holder, "Base", size, {0, 0}, base);
  // The base bar's track is see-through so the added bar shows past its end.
  if (auto* t = under->game_object().get_component<eng::Image>()) t->color = eng::Color::clear();
  s->sliderAdd = over;
  s->sliderOrig = under;
  // The font size is 70% of the height, cut to a whole number: a height of 45 gives 31.
  if (with_text) s->PercentOrigText = value(holder, "Text", size, {0, 0}, int(size.y * 0.7f), kLight);
  return s;
}

// The green picture covers the grey background and is the toggle's graphic, so it marks the on
// state. The caption is made after it to stay readable in both states.
eng::Toggle* toggle(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* o = element(parent, name, size, pos);
  auto* bg = o->add_component<eng::Image>();
  bg->sprite = "sprites/garage/button_grey.svg";
  bg->type = eng::ImageType::sliced;
  bg->border = {30, 30, 30, 30};
  auto* t = o->add_component<eng::Toggle>();
  t->colors.disabled = {0.55f, 0.57f, 0.6f, 0.7f};
  auto* on = element(o, "On", size, {0, 0})->add_component<eng::Image>();
  on->sprite = "sprites/garage/button_green.svg";
  on->type = eng::ImageType::sliced;
  on->border = {30, 30, 30, 30};
  on->raycast_target = false;
  t->graphic = on;
  // Sets the starting state without raising a change event.
  t->set_is_on_without_notify(false);
  value(o, "Label", {size.x - 24, size.y}, {0, 0}, 34, kLight);
  // The caption is plain text rather than a localisation term, so the caller must pass it in the
  // right language.
  o->find("Label")->get_component<eng::Text>()->text = text;
  return t;
}

// Positions count from the card's centre with y upwards. For a card of 1000×600 the title band is
// 620 wide at y 292, so it straddles the top edge at 300, and the close button sits at (480, 280),
// overhanging the corner.
Window window(eng::GameObject* canvas, const std::string& name, eng::Vec2 size, const std::string& title_term,
              const std::string& title_fallback, std::function<void()> on_close) {
  Window w;
  w.root = stretched(canvas, name);
  eng::service_ui::shade(w.root, {0.04f, 0.05f, 0.08f, 0.7f});
  w.panel = &card(w.root, name + "_Panel", size, {0, 0})->game_object();
  image(w.panel, "TitleBand", "sprites/garage/title_band.svg", {size.x * 0.62f, 110}, {0, size.y / 2 - 8});
  label(w.panel, "Title", title_term, title_fallback, {size.x * 0.58f, 90}, {0, size.y / 2 - 4}, 50, kLight,
        eng::FontStyle::bold);
  if (on_close) icon_button(w.panel, name + "_Close", "sprites/garage/icon_close.svg", {size.x / 2 - 20, size.y / 2 - 20}, 96,
                            std::move(on_close));
  // Hidden only once everything is built; whoever opens the window activates `root`.
  w.root->set_active(false);
  return w;
}

// The button handlers keep the plain `review` pointer, so the component must outlive this window.
void review_window(eng::GameObject* canvas, Review* review, const Garage_review& gs) {
  Window win = window(canvas, "ReviewWindow", {1000, 600}, "Garage_review_title", "Enjoying the trip?",
                      [r = review] { r->close(); });
  review->ReviewWindow = win.root;
  review->rounds = gs.rounds;
  review->id_trains = gs.id_trains;
  review->minStar = gs.minStar;
  review->StoreURL = gs.StoreURL;
  label(win.panel, "Review_Text", "Garage_review_text", "Give the railway a few stars:", {880, 80}, {0, 140}, 36, kInk);
  for (int i = 0; i < 5; ++i) {
    // Centres the row on the middle star: indices 0 to 4 give x of -300, -150, 0, 150 and 300.
    // With stars 130 wide this leaves gaps of 20.
    const float x = (float(i) - 2) * 150;
    // `i` is captured by value, so each star keeps its own score, from 1 to 5.
    eng::Button* b = icon_button(win.panel, fmt::format("Review_Star_{}", i + 1), "sprites/garage/star_empty.svg",
                                 {x, 10}, 130, [r = review, i] { r->SetStars(i + 1); });
    eng::Image* full = image(&b->game_object(), "Full", "sprites/garage/star.svg", {100, 100}, {0, 0});
    // Added from left to right, so stars[i] is the filled picture for score i + 1; changing the
    // order would break that match.
    review->stars.emplace_back(&full->game_object());
  }
  eng::Text* hint = label(win.panel, "Review_NoStar", "Garage_review_no_star", "Tap a star first", {600, 50}, {0, -100},
                          30, kRust);
  review->NoStarSelect = &hint->game_object();
  // The hint starts hidden, and `review` holds its object through NoStarSelect.
  hint->game_object().set_active(false);
  button(win.panel, "Review_Rate", "Garage_review_rate", "Rate", {0, -200}, {360, 100}, Art::green,
         [r = review] { r->sendReview(); });
}

}  // namespace rh::garage_widgets
