#include "game/gameplay/UI/SpeedLimiter.h"

namespace rh {

SpeedLimiter* SpeedLimiter::Instance = nullptr;

}  // namespace rh
