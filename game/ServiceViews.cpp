#include "game/ServiceViews.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/services/consent_first_layer_view.h"
#include "engine/services/sponsored_break_view.h"
#include "game/ADS/AppLovinBase.h"
#include "game/ADS/LoaderAdsWindow.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/GdprDialogWindow.h"

namespace rh {
namespace {

struct Installed {
  eng::StandInAdSdk* ads = nullptr;
  // The advert setting as found before the drawn view was attached; uninstalling writes it back.
  bool ads_auto_close = true;
  std::unique_ptr<eng::DrawnSponsoredBreakView> break_view;
  eng::StandInConsentPlatform* cmp = nullptr;
  std::unique_ptr<eng::DrawnFirstLayerView> first_layer;
  bool on = false;
};

Installed& installed() {
  static Installed s;
  return s;
}

}  // namespace

void InstallServiceViews() {
  Installed& s = installed();
  // Undoing the earlier installation first restores auto_close before it is read again below, and
  // detaches the old views before they are replaced.
  if (s.on) UninstallServiceViews();
  s.on = true;
  // The cast gives null for an SDK of another type, which is then left untouched.
  if (auto* ads = dynamic_cast<eng::StandInAdSdk*>(&eng::ad_sdk())) {
    s.ads = ads;
    s.ads_auto_close = ads->settings().auto_close;
    s.break_view = std::make_unique<eng::DrawnSponsoredBreakView>(*ads);  // waits for its close button
    ads->set_view(s.break_view.get());
  }
  if (auto* cmp = dynamic_cast<eng::StandInConsentPlatform*>(&eng::consent_platform())) {
    s.cmp = cmp;
    s.first_layer = std::make_unique<eng::DrawnFirstLayerView>();
    cmp->set_view(s.first_layer.get());
  }
  Orva::GDPRWindowController::MakeView = [] { return std::make_unique<Orva::GdprDialogWindow>(); };
  AppLovinBase::DefaultWaiterPanel = LoaderAdsWindow::Make;
  // An advert object that already exists gets the maker directly, unless it has a panel of its
  // own.
  if (AppLovinBase* ads = AppLovinBase::Instance; ads && !ads->WaiterPanel) ads->WaiterPanel = LoaderAdsWindow::Make;
  eng::log_info("service windows: drawn views installed");
}

void UninstallServiceViews() {
  Installed& s = installed();
  if (!s.on) return;
  s.on = false;
  if (s.ads) {
    // The SDK was given a raw pointer, so it must let go of the view before break_view is reset
    // below.
    s.ads->set_view(nullptr);
    s.ads->settings().auto_close = s.ads_auto_close;
  }
  // The same order holds here: detach first, free first_layer afterwards.
  if (s.cmp) s.cmp->set_view(nullptr);
  s.ads = nullptr;
  s.cmp = nullptr;
  s.break_view.reset();
  s.first_layer.reset();
  Orva::GDPRWindowController::MakeView = nullptr;
  AppLovinBase::DefaultWaiterPanel = nullptr;
}

bool ServiceViewsInstalled() { return installed().on; }

}  // namespace rh
