/*
 * Sets the engine's quality level on awake, from a table of memory ranges.
 */
#include "game/AutoQuality.h"

#include "engine/platform/device_info.h"
#include "engine/render/quality.h"

namespace rh {

void AutoQuality::awake() { eng::set_quality_level(level_for(eng::device::system_memory_mb())); }

int AutoQuality::level_for(int memory_mb) const {
  const double mb = memory_mb;
  for (const QualityItem& q : Qualitys) {
    // With rows [0, 2) and [2, 4), 2048 MB fails 2048 < 2048 and takes the second row.
    if (double(q.Memory.x) * 1024.0 <= mb && mb < double(q.Memory.y) * 1024.0) return q.idQuality;
  }
  return 0;
}

}  // namespace rh
