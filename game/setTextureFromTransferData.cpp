/*
 * At start, hands the screenshot path from the hand-off record to the Image beside it; without a
 * record or path its object is destroyed.
 */
#include "game/setTextureFromTransferData.h"

#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

void setTextureFromTransferData::start() {
  const TransferData* td = TransferData::Instance;
  if (!td || td->ScreenshotPath.path.empty()) {
    eng::world().destroy(&game_object());
    return;
  }
  if (auto* image = game_object().get_component<eng::Image>()) image->sprite = td->ScreenshotPath.path;
}

}  // namespace rh
