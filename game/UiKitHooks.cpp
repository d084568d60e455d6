#include "game/UiKitHooks.h"

namespace rh {

std::function<std::optional<UiKitHooks::Balances>()> UiKitHooks::balances;
std::function<std::optional<UiKitHooks::SoundSettings>()> UiKitHooks::soundSettings;
std::function<bool()> UiKitHooks::gameStateKnown;
std::function<std::string(const std::string&, const std::string&)> UiKitHooks::localize;

eng::Event<>& UiKitHooks::onGameStateLoaded() {
  static eng::Event<> e;
  return e;
}

eng::Event<>& UiKitHooks::onBankChanged() {
  static eng::Event<> e;
  return e;
}

void UiKitHooks::reset() {
  balances = [] { return std::optional<Balances>(); };
  soundSettings = [] { return std::optional<SoundSettings>(); };
  gameStateKnown = [] { return true; };
  localize = [](const std::string&, const std::string& fallback) { return fallback; };
  onGameStateLoaded().disconnect_all();
  onBankChanged().disconnect_all();
}

namespace {
// The defaults are in place before anything runs.
const bool g_defaults = (UiKitHooks::reset(), true);
}  // namespace

}  // namespace rh
