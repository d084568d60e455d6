// "Cargo_manipulator": cargo loading. Until the loading yard exists: the scene's name and
// buttons to the other scenes.
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

void build_Cargo_manipulator(eng::Scene& scene) {
  build_placeholder(scene, "flow_caption_Cargo_manipulator", "Cargo yard", {0.36f, 0.3f, 0.42f, 1});
}

}  // namespace rh::scenes
