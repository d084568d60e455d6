/*
 * Serves the UI kit through static lookups that can be swapped while it runs: reset installs
 * defaults that need no game state, and connectGameState replaces them with lookups that read the
 * state anew at call time. Callers keep using the same hooks before and after the switch.
 */
#include "game/UiKitHooks.h"

#include "engine/localization/localization.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/TD_cheker.h"

namespace rh {

// Defined above g_defaults because dynamic initialisation within a file follows definition order,
// and reset must assign to finished objects.
std::function<std::optional<UiKitHooks::Balances>()> UiKitHooks::balances;
std::function<std::optional<UiKitHooks::SoundSettings>()> UiKitHooks::soundSettings;
std::function<bool()> UiKitHooks::gameStateKnown;
std::function<std::string(const std::string&, const std::string&)> UiKitHooks::localize;

// Created on first use, so a listener may connect even during static initialisation elsewhere.
eng::Event<>& UiKitHooks::onGameStateLoaded() {
  static eng::Event<> e;
  return e;
}

eng::Event<>& UiKitHooks::onBankChanged() {
  static eng::Event<> e;
  return e;
}

// Also drops the listeners of both events, so they must connect again afterwards.
void UiKitHooks::reset() {
  balances = [] { return std::optional<Balances>(); };
  soundSettings = [] { return std::optional<SoundSettings>(); };
  gameStateKnown = [] { return true; };
  localize = [](const std::string&, const std::string& fallback) { return fallback; };
  onGameStateLoaded().disconnect_all();
  onBankChanged().disconnect_all();
}

void UiKitHooks::connectGameState() {
  balances = []() -> std::optional<Balances> {
    Data_manager* d = Data_manager::Instance;
    if (!d) return std::nullopt;
    return Balances{d->Player.safeSilver, d->Player.safeGold, d->Player.safeBlueprint};
  };
  soundSettings = []() -> std::optional<SoundSettings> {
    Data_manager* d = Data_manager::Instance;
    if (!d) return std::nullopt;
    return SoundSettings{d->Player.MusicOn, d->Player.SoundOn, d->Player.MusicVolume, d->Player.SoundVolume};
  };
  gameStateKnown = [] { return TD_cheker::Instance && TD_cheker::Instance->data; };
  localize = [](const std::string& term, const std::string& fallback) {
    return eng::localization().text_or(term, fallback);
  };
}

namespace {
// The defaults are in place before anything runs.
const bool g_defaults = (UiKitHooks::reset(), true);
}  // namespace

}  // namespace rh
