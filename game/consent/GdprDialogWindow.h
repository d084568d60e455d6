#pragma once
// The drawn GDPR dialog: a modal window over everything on the dialog's own object (the root
// "GDPRWindow" the GDPR step makes). A shade takes every press outside the panel; the panel
// shows the company, the header and description, the terms-of-use and privacy-policy links
// (opened through the controller's link actions) and the accept button. There is no refuse
// button: the dialog waits for the player.
//
// Object names for scripted input: "GDPR_Accept", "GDPR_Terms", "GDPR_Privacy".
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "game/consent/GDPRWindowController.h"

namespace rh::Orva {

class GdprDialogWindow : public GdprDialogView {
 public:
  void show(GDPRWindowController& controller) override;
  void refresh(GDPRWindowController& controller) override;
  void close() override;

  eng::Handle<eng::Text> company, header, description, terms, privacy, accept;

 private:
  eng::Handle<eng::GameObject> logo_;
  std::vector<eng::ScopedConnection> clicks_;
};

}  // namespace rh::Orva
