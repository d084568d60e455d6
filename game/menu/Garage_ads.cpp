/*
 * Routes rewarded advert requests to a replaceable fake or to the ads wrapper, the fake winning
 * function by function wherever one is set.
 */
#include "game/menu/Garage_ads.h"

#include "engine/core/object.h"
#include "engine/platform/device_info.h"
#include "engine/services/analytics.h"
#include "game/ADS/AppLovinBase.h"

namespace rh::garage_ads {

Fake& fake() {
  static Fake f;
  return f;
}

bool reward_ready() {
  if (fake().ready) return fake().ready();
  return AppLovinBase::Instance && AppLovinBase::Instance->isRewardReady();
}

void show_reward(const eng::Object& owner, std::function<void()> reward, const std::string& placement) {
  if (fake().show) {
    // The fake may call back late, so the owner's life token is held weakly and checked before the
    // reward runs.
    std::weak_ptr<bool> alive = owner.life_token();
    fake().show([alive, reward = std::move(reward)] {
      if (auto a = alive.lock(); a && *a) reward();
    }, placement);
    return;
  }
  // With no wrapper either, the request is dropped and the reward never runs.
  if (AppLovinBase::Instance) AppLovinBase::Instance->ShowRewardAd(owner, std::move(reward), placement);
}

int last_error() {
  if (fake().last_error) return fake().last_error();
  return AppLovinBase::Instance ? AppLovinBase::Instance->last_error_reward : 0;
}

void report_not_available(const std::string& placement) {
  eng::Json p = eng::Json::object();
  p["ad_type"] = "rewarded";
  p["placement"] = placement;
  p["result"] = "not_available";
  // The error code comes from the same source as the advert, and is 0 when there is neither fake
  // nor wrapper.
  p["error_code"] = last_error();
  p["connection"] = eng::device::internet_reachability() != eng::device::Reachability::not_reachable;
  eng::analytics().report_event("video_ads_available", p);
}

}  // namespace rh::garage_ads
