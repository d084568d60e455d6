#pragma once
// One speed-limit zone of the track: from `start` to `end` in world x, the limit `speed` in
// km/h (negative before the generator prepares the list: top speed less that amount), the
// `priority` that settles overlaps and a label of its kind. The track generator owns the list;
// the speed limiter walks it in order.
#include <cstdint>
#include <string>

namespace rh {

struct speed_zone {
  float start = 0;
  float end = 0;
  float speed = 0;
  int32_t priority = 0;
  std::string type;
};

}  // namespace rh
