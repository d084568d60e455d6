#pragma once
// Small builders shared by the scene builders: camera, canvas, full-screen backgrounds, texts
// and buttons, the scene keeper, and the designer settings of the start-up and loading scenes
// (data/scenes/flow.json).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/types/Mission_data_sm.h"

namespace eng {
class SpriteRenderer;
class VerticalLayoutGroup;
}

namespace rh {
class TD_cheker;
}

namespace rh::scenes {

// A drive on the test line that the map's developer panel starts from its own button: a route of the content's first
// `stations` stations and the mission's cargo as a share of full cars; with `isAutoLoad` it is
// handed to the run as a skipped loading would (cars coupled filled at the start).
struct Map_fixture {
  std::string button = "Start_Drive";
  int stations = 2;
  int id_cargo = 0;
  float percent_cargo = 2.0f;
  bool isAutoLoad = true;
  // The mission's own values ("mission" in flow.json: rewards, progress, commerce, start and
  // finish by station index); its path, cargo and `active` are the fixture's.
  Mission_data_sm mission;
};

// A test route of the map's developer panel: its button and its stations by id, written the way
// the hand-off writes a route.
struct Route_fixture_button {
  std::string button;
  std::vector<std::string> stations;
};

// A loading of the map's developer panel: a two-station mission from the current station with the
// first cargo of `kind`, `percent_cargo` car loads and small rewards, opened in the cargo yard.
struct Load_fixture_button {
  std::string button;
  int kind = 0;  // cagro_type
  float percent_cargo = 1.5f;
  float reward_softmoney = 40;
  float reward_hardmoney = 2;
};

// Designer values of the start-up and loading scenes; defaults when the file is missing or bad.
struct Flow_settings {
  float TimeToSceneLoad = 2.0f;
  std::string UrlPrivacy = "https://example.com/railhaul/privacy";
  std::string UrlRules = "https://example.com/railhaul/terms";
  float MinTime = 3.0f;
  std::vector<Map_fixture> drive_fixtures{Map_fixture{}};
  std::vector<Route_fixture_button> map_fixtures;  // "map_fixtures": button name → station ids
  std::vector<Load_fixture_button> load_fixtures;  // "map_fixtures": button name → a loading (an object)
  static const Flow_settings& get();
};

// The placeholder scenes' buttons; their column steps by 126 units from y 198 down.
inline constexpr eng::Vec2 kButtonSize{621, 102};

// A localised text with its fallback.
std::string term(const std::string& key, const std::string& fallback);

eng::GameObject* make_camera(eng::Scene& scene, eng::Color background);
eng::GameObject* make_canvas(eng::Scene& scene, const std::string& name = "Canvas");
// The camera and a canvas with a full-screen "Background" image, both in `background`; returns
// the canvas.
eng::GameObject* make_backdrop(eng::Scene& scene, eng::Color background);
// A UI element under `parent`: centred anchors, `size` and position in canvas units.
eng::GameObject* make_element(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos);
// A UI element filling its parent.
eng::GameObject* make_stretched(eng::GameObject* parent, const std::string& name);
// A world sprite on `o`: `path` drawn `size` units large on sorting layer `layer` at `order`.
eng::SpriteRenderer* make_sprite(eng::GameObject* o, const std::string& path, eng::Vec2 size, int layer, int order = 0);
eng::Image* make_panel(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color color);
eng::Text* make_text(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 size,
                     eng::Vec2 pos, int font_size, eng::Color color, eng::FontStyle style = eng::FontStyle::regular);
// The growing column of a scrolled list under `view`: anchored at the top centre, its rows laid
// out downwards `spacing` apart, centred, each at its own height, the column as tall as they are.
eng::VerticalLayoutGroup* make_list_column(eng::GameObject* view, const std::string& name, eng::Vec2 size, float spacing);
eng::Button* make_button(eng::GameObject* parent, const std::string& name, const std::string& label, eng::Vec2 pos,
                         std::function<void()> on_click, eng::Vec2 size = kButtonSize);

// Starts a drive fixture: a route of the content's first stations (no generated track: the run
// drives the test line), the mission's cargo and, like a skipped loading, the restart point.
void start_drive_fixture(const Map_fixture& fixture);

// The scene keeper; a hand-off record and a game state of the scene's own are added when no
// long-lived ones exist yet (or always, with own_copies).
TD_cheker* add_keeper(eng::Scene& scene, bool own_copies = false);

}  // namespace rh::scenes
