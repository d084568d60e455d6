#pragma once
// The online gate: runs an action at once when the device is online; offline it shows a window
// and retries once a second of real time until the device is online (then the action runs and
// the window closes) or the player closes it.
#include <functional>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace rh {

class NoInternetWindow : public eng::Component {
 public:
  eng::Handle<eng::GameObject> window;
  std::function<void()> onInternet;
  std::function<void()> onClose;

  void Execute_if_InternetAvaible(std::function<void()> onAvaibleInternet, std::function<void()> Close);
  void Retry();
  // Both actions are taken out before the close action runs, so one it sets survives.
  void Close();
  static bool online();

 private:
  eng::Routine RetryLoop();
  eng::RoutineHandle retry_;
};

}  // namespace rh
