#pragma once
// Puts the tutorial into a scene: the scene's controller (always: it idles once the tutorial is
// done) and, while the tutorial runs, its slides from the slide table on a canvas of their own
// above the game's canvases and below the service windows. Call it last in a scene builder,
// when the objects the slides point at exist.
#include <string>

namespace eng {
class Scene;
}

namespace rh {

class TutorialController;

TutorialController* build_tutorial(eng::Scene& scene, const std::string& scene_name);

}  // namespace rh
