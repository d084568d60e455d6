#pragma once
// Building blocks of the platform-service windows (the sponsored break, the consent screens,
// the advert wait window): a root canvas over everything, a click-blocking shade, panels,
// labels and buttons with fixed object names that scripted input can press. All sizes are in
// the canvas's 1920×1080 reference units.
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/text.h"

namespace eng {

class Button;
class Image;
class Text;
class World;

namespace service_ui {

// Sort orders of the service canvases: above every game canvas, the break above the rest.
constexpr int kWaitWindowOrder = 30000;
constexpr int kConsentOrder = 31000;
constexpr int kBreakOrder = 32000;

// Colours shared by the windows.
constexpr Color kShade{0.03f, 0.04f, 0.06f, 0.82f};
constexpr Color kPanel{0.97f, 0.97f, 0.95f, 1.0f};
constexpr Color kInk{0.12f, 0.14f, 0.17f, 1.0f};
constexpr Color kMuted{0.38f, 0.41f, 0.46f, 1.0f};
constexpr Color kAccent{0.93f, 0.55f, 0.12f, 1.0f};
constexpr Color kLink{0.12f, 0.38f, 0.78f, 1.0f};

// Adds a canvas of `sort_order` to `root` (which gets a rectangle transform).
void make_canvas(GameObject* root, int sort_order);
// A child element of `parent` centred on its anchors.
GameObject* element(World& world, std::string name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0},
                    Vec2 anchor_min = {0.5f, 0.5f}, Vec2 anchor_max = {0.5f, 0.5f});
// A child that fills its parent (less `inset` on every side).
GameObject* stretch(World& world, std::string name, GameObject* parent, float inset = 0.0f);
// A flat, full-size image on `obj` that takes every pointer event over it.
Image* shade(GameObject* obj, Color color = kShade);
// A rounded panel image (sliced) on `obj`.
Image* panel(GameObject* obj, Color color = kPanel);
Text* label(World& world, std::string name, GameObject* parent, Vec2 size, Vec2 pos, std::string_view text,
            int font_size, Color color = kInk, TextAnchor alignment = TextAnchor::middle_center,
            FontStyle style = FontStyle::regular);
// A button object `name` with a label child `name + "_Label"`. `fill` tints the button art.
Button* button(World& world, std::string name, GameObject* parent, Vec2 size, Vec2 pos, std::string_view text,
               Color fill = kAccent, Color ink = Color::white(), int font_size = 40);
// The text of the button made by button().
Text* button_label(Button* b);

// A localised term, `fallback` when the table has none.
std::string term(std::string_view key, std::string_view fallback);

}  // namespace service_ui
}  // namespace eng
