/*
 * Keeps one instance alive and drives the social SDK from start request to activation. init only
 * sends the request; InitCallback finishes the work and reads att at that moment, so setAdvertiser
 * still counts until then.
 */
#include "game/FacebookBase.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/social.h"

namespace rh {

void FacebookBase::MyAwake() {
  eng::log_info("Facebook: MyAwake");
  if (instance && instance != this) {
    world().destroy(&game_object());
    // Returning here keeps the surplus copy from taking over instance.
    return;
  }
  world().dont_destroy_on_load(&game_object());
  instance = this;
}

void FacebookBase::on_destroy() {
  // A surplus copy being destroyed must not clear the pointer to the kept one.
  if (instance == this) instance = nullptr;
}

void FacebookBase::init() {
  if (isDisabled) return;
  // The SDK may answer after this component is gone; the handle then gives null.
  eng::Handle<FacebookBase> self(this);
  eng::social_sdk().init(
      [self] {
        if (auto* fb = self.get()) fb->InitCallback();
      },
      [self](bool shown) {
        if (auto* fb = self.get()) fb->OnHideUnity(shown);
      });
  initing = true;
  eng::log_info("Facebook: запрошен запуск SDK");
}

void FacebookBase::InitCallback() {
  eng::log_info("Facebook: InitCallback");
  auto& sdk = eng::social_sdk();
  if (!sdk.is_initialized()) {
    eng::log_warning("Facebook: не удалось запустить SDK");
    return;
  }
  sdk.activate_app();
  sdk.set_advertiser_tracking_enabled(att);
  eng::log_info("Facebook: SDK запущен, att = {}", att);
}

void FacebookBase::OnHideUnity(bool game_shown) { world().time().time_scale = game_shown ? 1.0f : 0.0f; }

}  // namespace rh
