#include "engine/core/wall_clock.h"

namespace eng {

namespace {

class SystemWallClock : public WallClock {
 public:
  std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

const SystemWallClock kSystem;
const WallClock* installed = nullptr;

}  // namespace

const WallClock& wall_clock() { return installed ? *installed : kSystem; }
void set_wall_clock(const WallClock* clock) { installed = clock; }

}  // namespace eng
