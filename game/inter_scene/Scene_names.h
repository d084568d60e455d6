#pragma once
// The names of the game's scenes.
#include <string>

namespace rh {

struct Scene_names {
  static inline const std::string scene_loading = "loader";         // the loading scene between two others
  static inline const std::string scene_map = "Map";                // region map and missions
  static inline const std::string scene_gameplay = "Gameplay";      // the run
  static inline const std::string Cargo_manipulator = "Cargo_manipulator";  // cargo loading
  static inline const std::string Stantion_menu = "Menu";           // garage, the default target
  static inline const std::string Splash = "Splash";                // start scene with the consent step
  static inline const std::string SplashLoader = "SplashLoader";    // first loading after the start scene
};

}  // namespace rh
