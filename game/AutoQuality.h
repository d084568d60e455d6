#pragma once
// Picks the quality level by the machine's memory when it is made: the first row whose
// gigabyte range [low, high) holds the memory sets the level; no row matching gives level 0.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace rh {

class AutoQuality : public eng::Component {
 public:
  struct QualityItem {
    eng::Vec2 Memory;  // low and high bound in gigabytes
    int32_t idQuality = 0;
  };
  std::vector<QualityItem> Qualitys;

  void awake() override;
  // The level for `memory_mb` megabytes.
  int level_for(int memory_mb) const;
};

}  // namespace rh
