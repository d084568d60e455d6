#pragma once
// The drawn first layer of the consent-platform stand-in: a modal dialog above the game that
// lists the purposes offered and answers with all of them granted ("Accept all") or all of them
// refused ("Decline"). Object names are fixed for scripted input: "ConsentFirstLayer" (root),
// "ConsentFirstLayer_Accept", "ConsentFirstLayer_Decline".
#include <vector>

#include "engine/core/event.h"

#include "engine/core/object.h"
#include "engine/services/consent_platform.h"

namespace eng {

class DrawnFirstLayerView : public FirstLayerView {
 public:
  void show(const std::vector<CmpConsent>& offered, ConsentPlatform::ResponseFn answer) override;

  GameObject* root() const { return root_.get(); }
  // Answers as the buttons do (and closes the dialog).
  void accept() { finish(true); }
  void decline() { finish(false); }

 private:
  void finish(bool granted);

  std::vector<CmpConsent> offered_;
  ConsentPlatform::ResponseFn answer_;
  Handle<GameObject> root_;
  std::vector<ScopedConnection> clicks_;
};

}  // namespace eng
