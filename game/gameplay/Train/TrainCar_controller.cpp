#include "game/gameplay/Train/TrainCar_controller.h"

namespace rh {

void TrainCar_controller::Break() {
  if (state == 2) return;
  state = 2;
}

void TrainCar_controller::Neutral() {
  if (state == 1) return;
  state = 1;
}

}  // namespace rh
