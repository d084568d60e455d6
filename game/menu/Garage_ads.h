#pragma once
// How the garage's screens ask for rewarded adverts: through the ads wrapper when one lives
// (in the tutorial it rewards at once), and through replaceable functions that tests set to
// fake adverts. Without a wrapper and without a fake, no advert is ever ready.
#include <functional>
#include <string>

namespace eng {
class Object;
}

namespace rh::garage_ads {

struct Fake {
  std::function<bool()> ready;                                                // isRewardReady
  std::function<void(std::function<void()> reward, const std::string&)> show;  // ShowRewardAd
  std::function<int()> last_error;
};
// The fake in use (all empty: the ads wrapper).
Fake& fake();

bool reward_ready();
// `reward` runs once the advert rewards, unless `owner` is gone by then.
void show_reward(const eng::Object& owner, std::function<void()> reward, const std::string& placement);
int last_error();
// Reports "video_ads_available" for a placement whose advert is not ready.
void report_not_available(const std::string& placement);

}  // namespace rh::garage_ads
