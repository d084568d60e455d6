/*
 * Adds a frame-rate text, a vsync button and, if asked for, a corner-tap code to a canvas, in
 * developer builds only. The widgets and their components share one parent element, while the
 * canvas switch is a separate object created once in the world.
 */
#include "game/scenes/Developer_tools.h"

#include "engine/core/developer.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/CanvasDisabler.h"
#include "game/CheatCode.h"
#include "game/FPSmetr.h"
#include "game/ToggleVsync.h"
#include "game/scenes/Scene_ui.h"

namespace rh::scenes {
namespace {

// An invisible tap spot in a corner of the canvas.
eng::GameObject* corner(eng::GameObject* canvas, const std::string& name, eng::Vec2 pos) {
  // Alpha 0 hides the spot, but it must still be a raycast target to receive taps.
  eng::Image* spot = make_panel(canvas, name, {80, 80}, pos, {1, 1, 1, 0});
  spot->raycast_target = true;
  return &spot->game_object();
}

}  // namespace

void add_developer_tools(eng::Scene& scene, eng::GameObject* canvas, Developer_code code) {
  if (!eng::developer_build() || !canvas) return;
  (void)scene;

  // The element is centred and as large as the 1920 by 1080 layout, so child positions count from
  // the middle of the screen.
  eng::GameObject* tools = make_element(canvas, "Developer_Tools", {1920, 1080}, {0, 0});
  eng::Text* fps_text = make_text(tools, "FPSText", "", {120, 34}, {-770, 522}, 24, {1.0f, 0.95f, 0.3f, 1.0f},
                                  eng::FontStyle::bold);
  fps_text->raycast_target = false;
  auto* meter = tools->add_component<FPSmetr>();
  meter->FPSText = fps_text;

  auto* toggle = tools->add_component<ToggleVsync>();
  // The callback holds a plain pointer to a component on the button's own parent.
  eng::Button* fps_button = make_button(tools, "Dev_ToggleVsync", "30/60", {-640, 522}, [toggle] { toggle->ToogleVsync(); },
                                        {110, 34});
  if (auto* label = fps_button->game_object().get_component_in_children<eng::Text>()) label->font_size = 20;

  // One canvas switch for the whole session: it is kept across scene loads.
  if (!eng::world().find_object_of_type<CanvasDisabler>(true)) {
    eng::world().create_object("CanvasDisabler")->add_component<CanvasDisabler>();
  }

  if (code == Developer_code::none) return;
  auto* cheat = tools->add_component<CheatCode>();
  // Spots are 80 wide, so a centre at 920 covers 880 to 960 and ends at the edge of the layout;
  // vertically 500 covers 460 to 540.
  const eng::Vec2 tl{-920, 500}, tr{920, 500}, bl{-920, -500}, br{920, -500};
  if (code == Developer_code::money) {
    cheat->cheatName = "Money";
    cheat->isInfinityCode = true;
    // The corners are listed in sequence: top left, top right, bottom right. The other code starts
    // at the top right and ends at the bottom left, so the two sequences differ from the first
    // corner on.
    cheat->code = {corner(tools, "Cheat_1", tl), corner(tools, "Cheat_2", tr), corner(tools, "Cheat_3", br)};
    cheat->Action = [] { CheatCode::getMoney(); };
  } else {
    cheat->cheatName = "Regions";
    cheat->code = {corner(tools, "Cheat_1", tr), corner(tools, "Cheat_2", tl), corner(tools, "Cheat_3", bl)};
    cheat->Action = [] { CheatCode::openRegions(); };
  }
}

}  // namespace rh::scenes
