#pragma once
// One button of a group at a time: while one is held, the others are disabled and not
// interactable; releasing it (or disabling the group) brings them all back.
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace rh {

class ButtonsGroup : public eng::Component {
 public:
  std::vector<eng::Handle<eng::Button>> buttons;

  void disableButtons(eng::GameObject* button_go);
  void enabledButtons();

  void awake() override;
  void on_disable() override;
};

}  // namespace rh
