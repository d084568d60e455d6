/*
 * Locks a group of buttons while one of them is pressed. awake gives each existing button a
 * pointer hook: pressing disables the rest, releasing enables all again, and disabling the group
 * does the same as a release.
 */
#include "game/ButtonsGroup.h"

#include "engine/ui/events.h"

namespace rh {

void ButtonsGroup::awake() {
  // The hooks sit on the buttons and may outlast this group, so they hold a handle and do nothing
  // once the group is gone.
  eng::Handle<ButtonsGroup> self(this);
  for (auto& b : buttons) {
    eng::Button* button = b.get();
    if (!button) continue;
    eng::Handle<eng::GameObject> go(&button->game_object());
    auto* hooks = button->game_object().add_component<eng::PointerHooks>();
    hooks->down = [self, go](eng::PointerEventData&) {
      if (ButtonsGroup* me = self.get()) me->disableButtons(go.get());
    };
    hooks->up = [self](eng::PointerEventData&) {
      if (ButtonsGroup* me = self.get()) me->enabledButtons();
    };
  }
}

void ButtonsGroup::disableButtons(eng::GameObject* button_go) {
  for (auto& b : buttons) {
    eng::Button* button = b.get();
    if (!button) continue;
    // With a null button_go nothing matches and the whole group is locked.
    bool keep = &button->game_object() == button_go;
    button->set_enabled(keep);
    button->set_interactable(keep);
  }
}

void ButtonsGroup::enabledButtons() {
  for (auto& b : buttons)
    if (eng::Button* button = b.get()) {
      button->set_enabled(true);
      button->set_interactable(true);
    }
}

// A group switched off while a button is held must not leave the others locked.
void ButtonsGroup::on_disable() { enabledButtons(); }

}  // namespace rh
