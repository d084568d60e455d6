#pragma once
// What lies under a world point: the objects carrying `tag` (themselves or through a parent) whose
// drawables cover the point, topmost first (sorting layer, then order in layer, then the later
// one). Each object once.
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class World;
class GameObject;

std::vector<GameObject*> objects_at(World& world, Vec2 world_point, std::string_view tag);

}  // namespace eng
