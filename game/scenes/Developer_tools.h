#pragma once
// The developer build's small tools on a scene's canvas: the frame-rate readout, the canvas
// switch (middle mouse button, or a third finger), the 30/60 frame-rate button and the tap
// codes (the garage's "Money": top-left, top-right, bottom-right corners; the map's "Regions":
// top-right, top-left, bottom-left). A player build adds nothing.
#include <string>

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace rh::scenes {

enum class Developer_code { none, money, regions };

void add_developer_tools(eng::Scene& scene, eng::GameObject* canvas, Developer_code code);

}  // namespace rh::scenes
