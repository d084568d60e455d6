#pragma once
// The drawn advert wait window: the template AppLovinBase::WaiterPanel makes when the UI runs.
// A shade over the game, a panel with a spinner and the waiting line (or the offline line with
// its icon), and the close button, hidden until LoaderAds shows it; its click is LoaderAds::close.
//
// Object names: "WaiterPanel" (root, holds LoaderAds), "LoaderAds_Close" (the close button),
// "LoaderAds_Loading" and "LoaderAds_Offline" (the two lines).
#include "engine/core/object.h"
#include "game/ADS/LoaderAds.h"

namespace rh {

class LoaderAdsWindow : public AdsWaitView {
 public:
  // The template: under `parent` (the UI root) when there is one, else on a canvas of its own
  // above the game's canvases.
  static eng::GameObject* Make(eng::World& world, eng::GameObject* parent);

  void show_lines(bool online) override;
  void show_close_button() override;
  void set_visible(bool visible) override;

  eng::Handle<eng::GameObject> content, loading, offline, close;
};

}  // namespace rh
