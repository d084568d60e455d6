#include "game/Utils.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/TweenBtn.h"

// This file is built with -ffp-contract=off: remap's multiply and add must stay two roundings.

namespace rh {

float Utils::remap(float aLow, float aHigh, float bLow, float bHigh, float value) {
  float t = 0.0f;
  if (aLow != aHigh) {
    t = (value - aLow) / (aHigh - aLow);
    if (t > 1.0f) t = 1.0f;
    if (t < 0.0f) t = 0.0f;
  }
  return (bHigh - bLow) * t + bLow;
}

bool Utils::ColorEquales(const eng::Color& a, const eng::Color& b) {
  const float eps = 0.01f;
  return std::fabs(a.r - b.r) < eps && std::fabs(a.g - b.g) < eps && std::fabs(a.b - b.b) < eps &&
         std::fabs(a.a - b.a) < eps;
}

float Utils::calcDist(const std::vector<const StationPosition*>& sts) {
  float sum = 0.0f;
  const StationPosition* previous = nullptr;
  for (const StationPosition* s : sts) {
    if (!s) continue;  // a station gone from the map adds nothing
    if (previous) sum += eng::Vec3::distance(s->station_world_position(), previous->station_world_position());
    previous = s;
  }
  return sum;
}

bool Utils::isIos14_5() { return true; }

int Utils::CompareVersions(const std::string&, const std::string&) { return 0; }

void Utils::removeAllChildren(eng::GameObject* tr) {
  if (!tr) return;
  // Destroying waits for the end of the frame, so the count holds during the loop.
  for (size_t i = 0; i < tr->child_count(); ++i)
    if (eng::GameObject* c = tr->child(i)) tr->world().destroy(c);
}

void Utils::setInteractable(eng::Button* button, bool active, bool setEnabled) {
  if (!button) return;
  button->set_interactable(active);
  if (setEnabled) button->set_enabled(active);
  eng::GameObject& go = button->game_object();
  if (auto* tb = go.get_component_in_children<TweenBtn>(true)) tb->stop_all_routines();
  const eng::Color c = active ? button->colors.normal : button->colors.disabled;
  for (auto* t : go.get_components_in_children<eng::Text>()) t->color = c;
  for (auto* i : go.get_components_in_children<eng::Image>()) i->color = c;
}

}  // namespace rh
