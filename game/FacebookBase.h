#pragma once
// Starts the social SDK once the ads wrapper has set the advertiser-tracking flag. Kept across
// scene loads; a later copy destroys itself.
#include "engine/core/object.h"

namespace rh {

class FacebookBase : public eng::Component {
 public:
  static inline FacebookBase* instance = nullptr;

  bool isDisabled = false;
  bool att = false;
  bool initing = false;

  // Bound in the start scene's data.
  void MyAwake();
  void init();
  void setAdvertiser(bool active) { att = active; }

  void awake() override { MyAwake(); }
  void on_destroy() override;

  // The SDK covers (false) or uncovers (true) the game.
  void OnHideUnity(bool game_shown);

 private:
  void InitCallback();
};

}  // namespace rh
