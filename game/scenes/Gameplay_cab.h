#pragma once
// The run's cab: the driving screen's panels, controls, gauges and lamps, the speed limiter's
// panel, the pause button and window and the two camera buttons, on one canvas, wired to one
// `UI_train_controller`, `SpeedLimiter` and `gameplay_pause`, with the designer values of
// data/scenes/gameplay.json. The objects carry fixed names for scripts (docs/controls.md).
// Keys act through the same controls (Cab_keys).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace rh {
class Arrow_indicator;
class UI_train_controller;
class SpeedLimiter;
class gameplay_pause;
struct Gameplay_settings;
}  // namespace rh

namespace rh::scenes {

struct Cab {
  eng::GameObject* canvas = nullptr;
  UI_train_controller* ui = nullptr;
  SpeedLimiter* limiter = nullptr;
  gameplay_pause* pause = nullptr;
  eng::GameObject* leftCam = nullptr;
  eng::GameObject* rightCam = nullptr;
  eng::GameObject* horn = nullptr;
};

// Builds the cab on a new canvas of `scene`.
Cab build_cab(eng::Scene& scene, const Gameplay_settings& settings);

// A needle gauge as the cab draws them, with the face picture `face` (a path below data/); with
// `zones` its four coloured zone images.
Arrow_indicator* make_gauge(eng::GameObject* parent, const std::string& name, const std::string& face, float diameter,
                            eng::Vec2 pos, const Gameplay_settings& s, bool zones);

// The cab's pictures (below data/), for the content checker.
const std::vector<std::string>& cab_sprites();

}  // namespace rh::scenes

namespace eng {
class Localization;
}
namespace rh {
struct ContentProblem;
}

namespace rh::scenes {

// The run scene's content rules: data/scenes/gameplay.json read strictly and within its ranges,
// the cab's pictures present, and every "Gameplay_" term in every language.
void check_gameplay_content(const eng::Localization& texts, const std::filesystem::path& root,
                            std::vector<ContentProblem>& out);

}  // namespace rh::scenes
