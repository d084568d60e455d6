#pragma once
// The social SDK and its stand-in, which logs and reports itself initialised at once.
#include <functional>

namespace eng {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  // `on_init` runs when the start ended; `on_hide(game_shown)` when the SDK covers or uncovers
  // the game with its own screen.
  virtual void init(std::function<void()> on_init, std::function<void(bool game_shown)> on_hide) = 0;
  virtual bool is_initialized() const = 0;
  virtual void activate_app() = 0;
  virtual void set_advertiser_tracking_enabled(bool on) = 0;
};

class LoggingSocialSdk : public SocialSdk {
 public:
  void init(std::function<void()> on_init, std::function<void(bool)> on_hide) override;
  bool is_initialized() const override { return initialized_; }
  void activate_app() override;
  void set_advertiser_tracking_enabled(bool on) override;
  bool advertiser_tracking() const { return tracking_; }

 private:
  bool initialized_ = false;
  bool tracking_ = false;
};

SocialSdk& social_sdk();
void install_social_sdk(SocialSdk* sdk);  // not owned; nullptr: the logging stand-in

}  // namespace eng
