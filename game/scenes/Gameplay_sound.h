#pragma once
// The run's train sound: its controller, tuned from data/scenes/gameplay.json's `train_sound`.
#include "engine/core/world.h"

namespace rh {
class Train_sound_controller;
}

namespace rh::scenes {

// Adds "Train_sound_controller" to the scene; it finds the locomotive by itself once the
// train's assembly has set it up.
Train_sound_controller* add_train_sound(eng::Scene& scene);

}  // namespace rh::scenes
