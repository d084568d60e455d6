#include "game/gameplay/TowTrain.h"

namespace rh {

bool TowTrain::isTowing = false;

}  // namespace rh
