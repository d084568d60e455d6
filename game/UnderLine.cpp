/*
 * Fits a line object to the text beside it once, at start, so later changes of the text leave the
 * line as it was.
 */
#include "game/UnderLine.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace rh {

void UnderLine::start() {
  auto* text = get_component<eng::Text>();
  if (!text) return;
  eng::GameObject* line = Underline.get();
  if (!line) {
    line = world().create_object("UnderLine");
    Underline = line;
  }
  line->set_parent(&game_object(), false);
  auto* rt = line->get_component<eng::RectTransform>();
  if (!rt) rt = line->add_component<eng::RectTransform>();
  line->set_local_scale({1, 1, 0});
  // With an offset of 0 and a preferred height of 30, the line sits at y -30.
  rt->set_anchored_position({0, VerticalOffset - text->preferred_height()});
  auto* img = line->get_component<eng::Image>();
  if (!img) img = line->add_component<eng::Image>();
  img->color = text->color;
  rt->size_delta = {text->preferred_width(), Thinckness};
}

}  // namespace rh
