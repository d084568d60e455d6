#pragma once
// Where the UI kit and the sound classes read the game state. The game-state manager connects
// these when it exists (the balances, the player's sound switches, the loaded-state and bank
// events, the localisation lookup); until then the defaults below apply: no balances known,
// default sound settings, the game state taken as known, texts from their fallbacks.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace rh {

struct UiKitHooks {
  struct Balances {
    float silver = 0;
    float gold = 0;
    int blueprint = 0;
  };
  struct SoundSettings {
    bool MusicOn = true;
    bool SoundOn = true;
    float MusicVolume = 1;
    float SoundVolume = 1;
  };

  // The player's live balances; empty while the game state is not known.
  static std::function<std::optional<Balances>()> balances;
  // The player's music and sound switches; empty while the game state is not known.
  static std::function<std::optional<SoundSettings>()> soundSettings;
  // Whether the scene's keeper already holds the game state.
  static std::function<bool()> gameStateKnown;
  // Raised when the game state has been loaded, and when the balances change.
  static eng::Event<>& onGameStateLoaded();
  static eng::Event<>& onBankChanged();
  // A localised text by term, or `fallback` when the term has none.
  static std::function<std::string(const std::string& term, const std::string& fallback)> localize;

  // Points the hooks at the game state (Data_manager::Instance and the scene keeper) and the
  // localisation; the scene keeper calls it once it has settled the game state.
  static void connectGameState();

  // Puts every hook back to its default (tests).
  static void reset();
};

}  // namespace rh
