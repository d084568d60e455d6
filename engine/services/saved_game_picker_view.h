#pragma once
// The drawn saved-games picker: a service window over the game with one button per saved game
// ("Picker_Game_<n>", its description and played time), "Picker_New" when a new saved game may
// be made, and "Picker_Close".
#include "engine/core/object.h"
#include "engine/services/games_service.h"

namespace eng {

class DrawnSavedGamePickerView : public SavedGamePickerView {
 public:
  void show(const std::string& title, const std::vector<SavedGameMetadata>& games, bool allow_create, Done done) override;
  GameObject* root() const { return root_.get(); }

 private:
  void answer(SelectUIStatus status, std::optional<SavedGameMetadata> game);
  Handle<GameObject> root_;
  Done done_;
};

}  // namespace eng
