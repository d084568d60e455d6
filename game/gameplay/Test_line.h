#pragma once
// The test line: a fixed track that stands in for a generated one in tests, benchmarks and the
// run scene's developer drive fixture (a skipped loading without a route). Built from data/scenes/gameplay.json's
// `test_line`: a ground polyline of flats, climbs and descents from `startX`, a buffer stop at
// its end and the speed zones (the first from -1000). It answers like the generator: `Train`,
// `Init` hands the zones to the speed limiter, `getPositionFlat` finds a flat spot.
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Generator_random_location/Track_planner.h"
#include "game/gameplay/UI/Cab_train.h"

namespace rh {

class SpeedLimiter;

class Test_line : public eng::Component {
 public:
  static Test_line* Instance;

  Cab_ref Train;
  std::vector<eng::Vec2> points;       // the rail's surface, left to right
  std::vector<speed_zone> speed_Zones;  // prepared, in order

  void awake() override;
  void on_destroy() override;

  // Lays the line under this object (ground collider and its picture, buffer stop).
  void build(const Test_line_settings& settings);
  // Hands the zones and the train to the speed limiter (when given).
  void Init(SpeedLimiter* limiter);
  // The first point at or after x = minPosX on a flat piece, or none.
  std::optional<eng::Vec2> getPositionFlat(float minPosX) const;
  // The rail's height at x (the ends extended flat).
  float heightAt(float x) const;
  float endX() const { return points.empty() ? 0 : points.back().x; }

 private:
  std::vector<bool> flat_;  // per segment
};

}  // namespace rh
