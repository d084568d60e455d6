#pragma once
// The loading scene's component (in "loader" and in "SplashLoader"). It takes the target from
// the hand-off record, turns a run without a route into the map and an empty or unknown target
// (or a loading scene, which would open itself for ever) into the garage, asks for a
// full-screen advert on the three transitions once the tutorial is over, loads the target in
// the background behind a progress bar, stays at least MinTime ÷ 0.01 waits of 0.01 s, holds
// the new scene until its load reports 0.9, shows the full bar for 0.5 s and lets it in. All
// waits are in game time with the time scale at 1.
//
// Before a run with an add-on mission whose route picture is missing, it may open the map
// beside itself to rebuild the route picture: that pass runs when the map provides it
// (Loader::MapPass) and is skipped until then.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "game/AnimPropertyLoadScreen.h"

namespace eng {
class Scene;
}

namespace rh {

class TransferData;

class Loader : public eng::Component {
 public:
  float MinTime = 3.0f;
  eng::Handle<eng::Slider> slider;
  eng::Handle<eng::Text> Version;                      // optional
  eng::Handle<AnimPropertyLoadScreen> SplashLoader;    // optional: mirrors the bar

  // What the loader asks of the rest of the game (tests replace them; reset() restores).
  struct Services {
    // A full-screen advert for a placement (default: the ads wrapper, when it exists).
    std::function<void(const std::string& placement)> ShowInterstitial;
    // The device's memory in MB (default: the device query).
    std::function<int()> MemoryMB;
    // The device's memory needed for the map pass.
    int MinMemoryForMapPass = 1024;
    void reset();
  };
  static Services& services();

  // Given by the map when it can rebuild the route picture: called with the map scene opened
  // beside the loader and the hand-off record (its mission list's LoadPath). Unset: no pass.
  static inline std::function<void(eng::Scene& map, rh::TransferData& record)> MapPass;

  // The bar's value to the loading-screen animation.
  void SetSplashProgress();
  void onGooglePlayLoaded() {}

  void start() override;

  // --- read by tests ---
  float Timer_value() const { return Timer; }
  const std::string& target() const { return scene_name; }
  bool map_pass_ran() const { return mapPassRan_; }

 private:
  eng::Routine LoadRoutine();
  eng::Routine MapPassRoutine();
  void ChooseAdvert();
  void SetBar(float value);
  float bar() const;

  eng::Handle<rh::TransferData> TransferData;
  float Timer = 0.0f;
  std::string scene_name;
  bool mapPassRan_ = false;
};

}  // namespace rh
