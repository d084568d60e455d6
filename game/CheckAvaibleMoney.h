#pragma once
// A button that greys out while the player cannot afford cost_check in the selected balances.
// Checks ten times a second of real time, and at once when the bank changes. The balances come
// from UiKitHooks::balances (the game state), the bank event from UiKitHooks::onBankChanged.
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace rh {

class CheckAvaibleMoney : public eng::Component {
 public:
  int cost_check = 500;
  bool Silver = false;
  bool Gold = false;
  bool Blueprint = false;

  void Init();
  void updateState();

  void awake() override;
  void on_enable() override;

 private:
  eng::Routine recheck();
  eng::Handle<eng::Button> button_;
  bool known_ = false;
  eng::ScopedConnection loaded_, bank_;
};

}  // namespace rh
