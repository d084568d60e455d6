/*
 * Runs an action immediately or parks it in onInternet behind a window, with one polling routine
 * that calls Retry until the device is online. Retry runs the parked action and then goes through
 * Close, which also serves a cancelled wait.
 */
#include "game/NoInternetWindow.h"

#include "engine/platform/device_info.h"
#include "game/menu/Garage_ui.h"

namespace rh {

bool NoInternetWindow::online() {
  return eng::device::internet_reachability() != eng::device::Reachability::not_reachable;
}

void NoInternetWindow::Execute_if_InternetAvaible(std::function<void()> onAvaibleInternet, std::function<void()> Close) {
  onClose = std::move(Close);
  // A new request replaces a waiting one, so its loop is stopped first and two loops never poll
  // together.
  if (retry_) stop_routine(retry_);
  retry_ = {};
  if (!online()) {
    onInternet = std::move(onAvaibleInternet);
    garage::show(window, true);
    retry_ = start_routine(RetryLoop());
    return;
  }
  if (onAvaibleInternet) onAvaibleInternet();
}

eng::Routine NoInternetWindow::RetryLoop() {
  while (true) {
    co_await eng::wait_real_seconds(1.0f);
    Retry();
  }
}

void NoInternetWindow::Retry() {
  if (!online()) return;
  // Emptied before the call, so one request cannot run its action twice.
  std::function<void()> action = std::exchange(onInternet, nullptr);
  if (action) action();
  Close();
}

void NoInternetWindow::Close() {
  std::function<void()> close = std::exchange(onClose, nullptr);
  onInternet = nullptr;
  garage::show(window, false);
  if (retry_) stop_routine(retry_);
  retry_ = {};
  if (close) close();
}

}  // namespace rh
