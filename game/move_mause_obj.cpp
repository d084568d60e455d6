/*
 * While moving is on, each update turns the mouse's distance from the stored click into a local x
 * offset: 40 across at sensitivity 0.5 gives 20.
 */
#include "game/move_mause_obj.h"

#include "engine/input/input.h"

namespace rh {

void move_mause_obj::update() {
  const eng::Input& in = eng::input();
  const eng::Vec2 mouse = in.mouse_position();
  if (in.mouse_button_down(1)) {
    isMove = !isMove;
    start_click = {mouse.x, mouse.y, 0.0f};
  }
  if (isMove) {
    pos = {(mouse.x - start_click.x) * sensitive, 0.0f, 0.0f};
    game_object().set_local_position(pos);
  } else {
    game_object().set_local_position({0.0f, 0.0f, 0.0f});
  }
}

}  // namespace rh
