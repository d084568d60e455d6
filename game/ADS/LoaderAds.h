#pragma once
// The advert wait window: opened by AppLovinBase::ShowRewardAd when no rewarded advert is
// loaded. It stops the game, polls the SDK every 0.1 s of real time, says whether the device
// is online, offers a close button after `timer` seconds (at once when offline) and, as soon as
// an advert is ready, closes itself and hands the request back to ShowRewardAd.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"

namespace rh {

// What the window shows. The drawn window implements it; the default one logs.
class AdsWaitView {
 public:
  virtual ~AdsWaitView() = default;
  virtual void show_lines(bool online) = 0;  // loading_text when online, internet_text when not
  virtual void show_close_button() = 0;
  virtual void set_visible(bool visible) = 0;
};

class LoaderAds : public eng::Component {
 public:
  float timer = 5.0f;
  float Time_passed = 0.0f;
  std::string placement;
  bool destroy = false;
  float timeScaleOld = 1.0f;
  bool internet = true;

  // Not owned by the view; set by the template (null: logging).
  std::unique_ptr<AdsWaitView> view;

  void init(std::function<void()> callback, const std::string& placement);
  // Bound to the close button.
  void close();

  bool close_button_shown() const { return closeShown_; }
  bool loading_text_shown() const { return internet; }
  bool internet_text_shown() const { return !internet; }

  // The default template: an object "WaiterPanel" with a LoaderAds and the logging view.
  static eng::GameObject* MakeDefault(eng::World& world, eng::GameObject* parent);

  // Destroyed from outside while open (its scene unloaded): the game must not stay paused.
  void on_destroy() override;

 private:
  eng::Routine waiter(std::function<void()> callback);
  AdsWaitView& v();
  bool closeShown_ = false;
  bool opened_ = false;  // init ran: the time scale is ours to give back
  bool closed_ = false;
};

}  // namespace rh
