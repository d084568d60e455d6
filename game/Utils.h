#pragma once
// Stateless helpers shared by every screen and the train simulation.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class GameObject;
class Button;
}  // namespace eng

namespace rh {

// What calcDist needs of a map station: its world position. The map's station objects provide
// it; tests use small stand-ins.
class StationPosition {
 public:
  virtual ~StationPosition() = default;
  virtual eng::Vec3 station_world_position() const = 0;
};

struct Utils {
  // `value` mapped from aLow..aHigh onto bLow..bHigh, clamped to the output range. Equal input
  // bounds give bLow. All single precision, the multiply and the add rounded separately.
  static float remap(float aLow, float aHigh, float bLow, float bHigh, float value);

  // True when every channel differs by less than 0.01.
  static bool ColorEquales(const eng::Color& a, const eng::Color& b);

  // Length of the route through the stations' world positions, in order (0 for fewer than two).
  static float calcDist(const std::vector<const StationPosition*>& sts);

  // Destroys every child object of `tr` (at the end of the frame: they are still there until
  // then).
  static void removeAllChildren(eng::GameObject* tr);
  // Switches the button's interactable flag (and the component itself when `setEnabled`),
  // stops the timed routines of the first TweenBtn on it or below, and paints its texts and
  // images with its normal or disabled colour.
  static void setInteractable(eng::Button* button, bool active, bool setEnabled);

  // Every platform counts as "iOS 14.5 or later" for the consent steps.
  static bool isIos14_5();
  // Version comparison as the consent steps use it: always 0 ("same version").
  static int CompareVersions(const std::string& versionA, const std::string& versionB);
};

}  // namespace rh
