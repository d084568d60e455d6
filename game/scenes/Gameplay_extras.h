#pragma once
// The run's extras on the cab: the booster button, window and purchase window (`Busters`), the
// tow button, call window, connecting panel and prompt (`TowTrain`, `Tow_notify`), and the crew
// panel (`CrewController`: two crew buttons, the perk icon row, the button perks' panels and the
// crew window), with the designer values of data/scenes/gameplay.json's `run_extras`. The
// objects carry fixed names for scripts (docs/controls.md); the B and T keys act through the
// same controls (Cab_keys).
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace rh {
class Train_manager;
class Cab_keys;
struct Gameplay_settings;
}  // namespace rh

namespace rh::scenes {

struct Cab;

void build_run_extras(eng::Scene& scene, const Cab& cab, Train_manager& manager, Cab_keys& keys,
                      const Gameplay_settings& settings);

// The extras' own pictures (below data/), for the content checker.
const std::vector<std::string>& run_extras_sprites();

}  // namespace rh::scenes
