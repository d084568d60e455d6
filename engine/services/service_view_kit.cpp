/*
 * Builds the objects that the service windows are made of: each helper creates or dresses a game
 * object and mostly hands back the part the caller goes on to set. element() is the base for
 * creating them; stretch(), label() and button() go through it and get their rectangle transform
 * there. shade() and panel() instead add an image to an object the caller already has, and
 * make_canvas() turns a root object into a canvas.
 */
#include "engine/services/service_view_kit.h"

#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace eng::service_ui {

void make_canvas(GameObject* root, int sort_order) {
  // Both components are reused when present, so a second call on the same root just changes the
  // sort order.
  if (!root->get_component<RectTransform>()) root->add_component<RectTransform>();
  auto* canvas = root->get_component<Canvas>();
  if (!canvas) canvas = root->add_component<Canvas>();
  canvas->sort_order = sort_order;
}

GameObject* element(World& world, std::string name, GameObject* parent, Vec2 size, Vec2 pos, Vec2 anchor_min,
                    Vec2 anchor_max) {
  GameObject* o = world.create_object(std::move(name), parent);
  auto* rt = o->add_component<RectTransform>();
  rt->anchor_min = anchor_min;
  rt->anchor_max = anchor_max;
  rt->size_delta = size;
  rt->set_anchored_position(pos);
  return o;
}

GameObject* stretch(World& world, std::string name, GameObject* parent, float inset) {
  // With the anchors on the parent's corners, the size is a difference from the parent's: an inset
  // of 8 in a 300×110 button gives -16, so 284×94.
  return element(world, std::move(name), parent, {-2 * inset, -2 * inset}, {0, 0}, {0, 0}, {1, 1});
}

Image* shade(GameObject* obj, Color color) {
  auto* img = obj->add_component<Image>();
  img->color = color;
  img->raycast_target = true;
  return img;
}

Image* panel(GameObject* obj, Color color) {
  auto* img = obj->add_component<Image>();
  img->sprite = "sprites/ui/panel.svg";
  img->type = ImageType::sliced;
  img->border = {24, 24, 24, 24};
  img->color = color;
  return img;
}

Text* label(World& world, std::string name, GameObject* parent, Vec2 size, Vec2 pos, std::string_view text,
            int font_size, Color color, TextAnchor alignment, FontStyle style) {
  auto* t = element(world, std::move(name), parent, size, pos)->add_component<Text>();
  t->text = std::string(text);
  t->font_size = font_size;
  t->color = color;
  t->alignment = alignment;
  t->font_style = style;
  t->wrap = true;
  return t;
}

Button* button(World& world, std::string name, GameObject* parent, Vec2 size, Vec2 pos, std::string_view text,
               Color fill, Color ink, int font_size) {
  // Built before `name` is moved into element(), after which its content can't be relied on.
  std::string label_name = name + "_Label";
  GameObject* b = element(world, std::move(name), parent, size, pos);
  auto* img = b->add_component<Image>();
  img->sprite = "sprites/ui/button.svg";
  img->type = ImageType::sliced;
  img->border = {28, 28, 28, 28};
  img->color = fill;
  auto* button = b->add_component<Button>();
  button->target_graphic = img;
  auto* t = stretch(world, std::move(label_name), b, 8)->add_component<Text>();
  t->text = std::string(text);
  t->font_size = font_size;
  t->font_style = FontStyle::bold;
  t->alignment = TextAnchor::middle_center;
  t->color = ink;
  t->best_fit = true;
  // Best fit works between these two sizes, so `font_size` should be at least 18.
  t->min_size = 18;
  t->max_size = font_size;
  return button;
}

Text* button_label(Button* b) { return b ? b->game_object().get_component_in_children<Text>(true) : nullptr; }

std::string term(std::string_view key, std::string_view fallback) { return localization().text_or(key, fallback); }

}  // namespace eng::service_ui
