/*
 * Applies each sign-in change to a button and an object. Nothing is queried in awake, so both keep
 * their scene state until the event is next raised.
 */
#include "game/GPGS/GPGSisAuthSwitch.h"

#include "engine/ui/selectable.h"
#include "game/GPGS/GPGSManager.h"
#include "game/Utils.h"

namespace rh {

void GPGSisAuthSwitch::awake() {
  eng::Handle<GPGSisAuthSwitch> self(this);
  status_ = GPGSManager::onStatusChange.connect([self](bool auth) {
    if (GPGSisAuthSwitch* s = self.get()) s->changeStatus(auth);
  });
}

void GPGSisAuthSwitch::on_destroy() { status_.disconnect(); }

void GPGSisAuthSwitch::changeStatus(bool auth) {
  // With ifAuth false, a signed-out state gives true.
  const bool on = auth == ifAuth;
  if (eng::Button* b = button.get()) Utils::setInteractable(b, on, false);
  if (eng::GameObject* o = target.get()) o->set_active(on);
}

}  // namespace rh
