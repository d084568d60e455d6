/*
 * Holds the game still while a rewarded advert loads, then passes the waiting request on. init
 * saves the time scale and sets it to zero, and waiter polls until an advert is ready or the
 * window closes. The three ways out, the handover in waiter, close and on_destroy, restore the
 * scale, and closed_ lets only one of them do so.
 */
#include "game/ADS/LoaderAds.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/reachability.h"
#include "game/ADS/AppLovinBase.h"

namespace rh {
namespace {

class LoggingAdsWaitView : public AdsWaitView {
 public:
  void show_lines(bool online) override {
    if (online != online_) eng::log_info("ADS wait: {}", online ? "ждём рекламу" : "нет интернета");
    online_ = online;
  }
  void show_close_button() override {}
  void set_visible(bool) override {}

 private:
  bool online_ = true;
};

}  // namespace

AdsWaitView& LoaderAds::v() {
  if (!view) view = std::make_unique<LoggingAdsWaitView>();
  return *view;
}

eng::GameObject* LoaderAds::MakeDefault(eng::World& world, eng::GameObject* parent) {
  eng::GameObject* go = world.create_object("WaiterPanel", parent);
  go->add_component<LoaderAds>();
  return go;
}

void LoaderAds::init(std::function<void()> callback, const std::string& place) {
  // Other windows go first, so the scale recorded here is the game's, not a window's 0.
  for (LoaderAds* other : world().find_objects_of_type<LoaderAds>())
    if (other != this) other->close();
  // With another window open over a game at scale 1, closing it puts 1 back before this line reads
  // it. A saved 0 would leave the game frozen after this window closes.
  timeScaleOld = world().time().time_scale;
  opened_ = true;
  placement = place;
  eng::log_info("Окно ожидания рекламы открыто");
  start_routine(waiter(std::move(callback)));
  game_object().set_local_position({0, 0, 0});
  world().time().time_scale = 0.0f;
}

eng::Routine LoaderAds::waiter(std::function<void()> callback) {
  auto handover = [callback] {
    eng::log_info("Воспроизведение рекламы");
    if (callback) callback();
  };
  for (;;) {
    if (destroy) {
      close();
      co_return;
    }
    // Real seconds, because a scaled wait would not end while the time scale is 0.
    co_await eng::wait_real_seconds(0.1f);
    internet = eng::internet_reachable();
    v().show_lines(internet);
    Time_passed += 0.1f;
    // With timer at 5 this takes about fifty polls. The button stays once shown, even if the
    // connection returns.
    if ((Time_passed > timer && !closeShown_) || !internet) {
      eng::log_info("Кнопка закрытия");
      closeShown_ = true;
      v().show_close_button();
    }
    AppLovinBase* ads = AppLovinBase::Instance;
    if (ads && ads->isRewardReal()) {
      destroy = true;
      // Set before the object is destroyed, so on_destroy returns early and does not clear the
      // callback the advert still needs.
      closed_ = true;
      v().set_visible(false);
      // The game runs again at the scale it had; the advert pauses it itself while it shows.
      world().time().time_scale = timeScaleOld;
      world().destroy(&game_object());
      ads->ShowRewardAd(handover, placement);
      co_return;
    }
    if (ads) ads->LoadRewardedAd();
  }
}

void LoaderAds::close() {
  if (closed_) return;
  closed_ = true;
  eng::log_info("закрываем окно");
  world().time().time_scale = timeScaleOld;
  stop_all_routines();
  if (AppLovinBase::Instance) AppLovinBase::Instance->callback = nullptr;
  world().destroy(&game_object());
}

void LoaderAds::on_destroy() {
  // Without init, timeScaleOld is only its default of 1 and must not overwrite the game's scale.
  if (!opened_ || closed_) return;
  closed_ = true;
  eng::log_info("закрываем окно");
  world().time().time_scale = timeScaleOld;
  if (AppLovinBase::Instance) AppLovinBase::Instance->callback = nullptr;
}

}  // namespace rh
