/*
 * Creates the train's sound controller on a scene object of its own and applies the shared
 * gameplay settings before returning it.
 */
#include "game/scenes/Gameplay_sound.h"

#include "game/Sound/Train_sound_controller.h"
#include "game/gameplay/Gameplay_settings.h"

namespace rh::scenes {

Train_sound_controller* add_train_sound(eng::Scene& scene) {
  auto* sound = scene.create_object("Train_sound_controller")->add_component<Train_sound_controller>();
  sound->apply(Gameplay_settings::get().train_sound);
  return sound;
}

}  // namespace rh::scenes
