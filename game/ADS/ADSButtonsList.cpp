/*
 * Replaces the ad wrapper's button list with this screen's; without a wrapper it does nothing.
 */
#include "game/ADS/ADSButtonsList.h"

#include "game/ADS/AppLovinBase.h"

namespace rh {

void ADSButtonsList::start() {
  if (!AppLovinBase::Instance) return;
  AppLovinBase::Instance->Buttons.clear();
  for (const auto& b : buttons) AppLovinBase::Instance->Buttons.push_back(b);
}

}  // namespace rh
