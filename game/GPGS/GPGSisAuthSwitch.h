#pragma once
// Shows, hides, enables or greys out scene objects by the cloud-save sign-in state: the button
// is usable and the object shown exactly when the state equals ifAuth. Objects with ifAuth false
// are the sign-in prompts that disappear once signed in. Follows GPGSManager::onStatusChange for
// as long as it exists.
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {
class Button;
}

namespace rh {

class GPGSisAuthSwitch : public eng::Component {
 public:
  eng::Handle<eng::Button> button;      // optional
  eng::Handle<eng::GameObject> target;  // optional object to show or hide
  bool ifAuth = true;

  void awake() override;
  void on_destroy() override;

  void changeStatus(bool auth);

 private:
  eng::ScopedConnection status_;
};

}  // namespace rh
