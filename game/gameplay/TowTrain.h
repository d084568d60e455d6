#pragma once
// The tow locomotive that the player can call during a run. For now only the flag the crew
// perks read; the tow code fills the rest of this class.
namespace rh {

class TowTrain {
 public:
  // A tow locomotive is present: from its arrival until the player's train has stopped after
  // uncoupling. No crew perk fires meanwhile.
  static bool isTowing;
};

}  // namespace rh
