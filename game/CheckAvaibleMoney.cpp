/*
 * Enables or disables a button by comparing cost_check with the selected balances. awake finds the
 * button and waits for the game state if it is not known yet; Init then lets updateState work.
 * After that the bank event and the recheck routine both lead to updateState.
 */
#include "game/CheckAvaibleMoney.h"

#include "game/UiKitHooks.h"
#include "game/Utils.h"

namespace rh {

void CheckAvaibleMoney::awake() {
  button_ = get_component<eng::Button>();
  eng::Handle<CheckAvaibleMoney> self(this);
  bank_ = UiKitHooks::onBankChanged().connect([self] {
    if (CheckAvaibleMoney* me = self.get(); me && me->is_active_and_enabled()) me->updateState();
  });
  if (UiKitHooks::gameStateKnown && UiKitHooks::gameStateKnown()) {
    Init();
  } else {
    loaded_ = UiKitHooks::onGameStateLoaded().connect([self] {
      if (CheckAvaibleMoney* me = self.get()) me->Init();
    });
  }
}

void CheckAvaibleMoney::Init() {
  loaded_.disconnect();
  known_ = true;
  updateState();
}

void CheckAvaibleMoney::on_enable() {
  // Stopping the old routine first leaves one recheck loop running, however often the object is
  // re-enabled.
  stop_all_routines();
  if (button_) start_routine(recheck());
}

eng::Routine CheckAvaibleMoney::recheck() {
  for (;;) {
    co_await eng::wait_real_seconds(0.1f);
    updateState();
  }
}

void CheckAvaibleMoney::updateState() {
  eng::Button* button = button_.get();
  if (!button || !known_ || !UiKitHooks::balances) return;
  auto bank = UiKitHooks::balances();
  if (!bank) return;
  if (!Gold && !Silver && !Blueprint) return;
  // Greyed while any selected balance is short.
  bool affordable = true;
  // With Gold and Silver both set and a cost of 500, 600 gold and 400 silver still disable the
  // button.
  if (Gold) affordable = affordable && bank->gold >= float(cost_check);
  if (Silver) affordable = affordable && bank->silver >= float(cost_check);
  if (Blueprint) affordable = affordable && bank->blueprint >= cost_check;
  Utils::setInteractable(button, affordable, false);
}

}  // namespace rh
