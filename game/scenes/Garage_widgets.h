#pragma once
// The garage's building blocks: localised labels, buttons on the garage's button art, bars and
// sliders, icons and modal windows (a shade that takes every press beneath, a card, a title and
// a close button). Sizes and places in canvas units of the 1920×1080 reference canvas.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/text.h"

namespace eng {
class Button;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace eng

namespace rh {
class Review;
class SliderAdd;
struct Garage_review;
}

namespace rh::garage_widgets {

// The garage's palette.
inline constexpr eng::Color kInk{0.13f, 0.15f, 0.19f, 1};
inline constexpr eng::Color kPaper{0.98f, 0.96f, 0.91f, 1};
inline constexpr eng::Color kMuted{0.42f, 0.45f, 0.5f, 1};
inline constexpr eng::Color kLight{0.98f, 0.97f, 0.94f, 1};
inline constexpr eng::Color kGold{0.96f, 0.76f, 0.19f, 1};
inline constexpr eng::Color kGreen{0.33f, 0.7f, 0.36f, 1};
inline constexpr eng::Color kRust{0.85f, 0.42f, 0.16f, 1};

enum class Art { green, orange, blue, grey };

inline eng::GameObject* obj(eng::Component* c) { return &c->game_object(); }
eng::GameObject* element(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos);
eng::Image* image(eng::GameObject* parent, const std::string& name, const std::string& sprite, eng::Vec2 size, eng::Vec2 pos,
                  eng::Color color = eng::Color::white());
// A card of the garage's panel art.
eng::Image* card(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                 eng::Color color = eng::Color::white());
// A text of a localisation term that redraws when the language changes.
eng::Text* label(eng::GameObject* parent, const std::string& name, const std::string& term, const std::string& fallback,
                 eng::Vec2 size, eng::Vec2 pos, int font_size, eng::Color color = kInk,
                 eng::FontStyle style = eng::FontStyle::regular, eng::TextAnchor align = eng::TextAnchor::middle_center);
// A text the code fills.
eng::Text* value(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, int font_size,
                 eng::Color color = kInk, eng::FontStyle style = eng::FontStyle::bold,
                 eng::TextAnchor align = eng::TextAnchor::middle_center);
eng::Button* button(eng::GameObject* parent, const std::string& name, const std::string& term, const std::string& fallback,
                    eng::Vec2 pos, eng::Vec2 size, Art art, std::function<void()> on_click, int font_size = 40);
// A round button with an icon.
eng::Button* icon_button(eng::GameObject* parent, const std::string& name, const std::string& icon, eng::Vec2 pos,
                         float size, std::function<void()> on_click);
// A bar (not interactive) or a slider the player drags.
eng::Slider* bar(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color fill,
                 bool interactive = false);
// Two bars over each other (the value and its increase).
SliderAdd* slider_add(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color base,
                      eng::Color add, bool with_text = false);
eng::Toggle* toggle(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 pos, eng::Vec2 size);

struct Window {
  eng::GameObject* root = nullptr;   // the shade (hidden until opened)
  eng::GameObject* panel = nullptr;  // the card
};
// A modal window under `canvas`: shade, card of `size`, a title, and a close button when
// `on_close` is given (named name + "_Close").
Window window(eng::GameObject* canvas, const std::string& name, eng::Vec2 size, const std::string& title_term,
              const std::string& title_fallback, std::function<void()> on_close);

// The rating window of `review` under `canvas` (five stars, rate, close), with the garage
// file's rounds, locomotives, threshold and store page. The garage and the run's result use it.
void review_window(eng::GameObject* canvas, Review* review, const Garage_review& settings);

}  // namespace rh::garage_widgets
