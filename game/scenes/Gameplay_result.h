#pragma once
// The run's mission result screen: a shade and a card over the cab, inactive until the finish
// shows it. The result component sits on an always-active object beside it (so its Instance is
// there before the card is first shown). Object names for scripts are in docs/controls.md.
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace rh {
class Mission_Complited_UI;
struct Gameplay_settings;
}  // namespace rh

namespace rh::scenes {

// Builds the screen under `canvas` (the cab's canvas, drawn last so it covers the cab).
Mission_Complited_UI* build_result(eng::Scene& scene, eng::GameObject* canvas, const Gameplay_settings& settings);

// The screen's pictures (below data/), for the content checker.
const std::vector<std::string>& result_sprites();

}  // namespace rh::scenes
