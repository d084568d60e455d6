#pragma once
// Scene changes. After start-up every change goes through load_scene: it records the target in
// the hand-off record and the player record, saves the game (unless told not to) and opens the
// loading scene "loader", whose Loader opens the target.
#include <string>

namespace rh {

class Scene_manager {
 public:
  // The target the loading scene activated last; empty until the first one.
  static inline std::string lastScene;

  // With noLoadingScene: opens `name` at once and touches nothing else. Otherwise: hand-off
  // record and player record ← name, the record is no longer a scene's default copy, the game
  // is saved (with the cloud copy) unless noSave, and "loader" replaces the open scenes.
  // A name that is no scene opens "Menu" instead (logged).
  static void load_scene(const std::string& name, bool noSave = false, bool noLoadingScene = false);
  // The open scene again, through the loading scene, without saving (with a loading scene
  // open: the scene it is loading).
  static void ReloadScene();
  // The active scene's name.
  static std::string getSceneName();
  // The cargo-loading scene is part of the game: a mission starting at the current station
  // goes through it.
  static bool hasSceneCargoLoad() { return true; }
};

}  // namespace rh
