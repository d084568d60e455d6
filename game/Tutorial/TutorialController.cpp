#include "game/Tutorial/TutorialController.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace rh {

TutorialController* TutorialController::Instance = nullptr;

void TutorialController::awake() {
  if (!Instance) Instance = this;
}

void TutorialController::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void TutorialController::SlideShow(int32_t id) {
  if (eng::prefs().get_int("tutorial_done", 0) != 0) return;
  eng::log_info("tutro: Запрос на показ слайда {}", id);
}

}  // namespace rh
