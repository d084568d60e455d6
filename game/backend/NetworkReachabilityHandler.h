#pragma once
// Tells whether the device has internet access and raises an event when that changes. One
// handler per process (Instance()), made at first use and kept until the process ends.
//
// It polls from the frame loop: a step is queued on eng::main_thread() for every drain, and it
// reads the reachability once NetworkReachabilityCheckFrequency seconds of the game clock
// have passed. The clock is the current world's game time (scaled, so polling stands still
// while the time scale is 0), the steady clock when no world runs; SetGameClock replaces it. Polling runs for the life of
// the handler, also when the network was reachable at start.
#include <functional>
#include <memory>

#include "engine/core/event.h"
#include "game/backend/Async.h"

namespace rh::backend {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

class NetworkReachabilityHandler {
 public:
  static constexpr double NetworkReachabilityCheckFrequency = 1.0;

  using Source = std::function<NetworkReachability()>;
  using Clock = std::function<double()>;  // seconds

  static NetworkReachabilityHandler& Instance();

  // The platform's reading (eng::device::internet_reachability).
  static NetworkReachability ReadPlatformReachability();

  // Replace where readings and time come from (tests; the frame loop's game clock).
  void SetSource(Source source);
  void SetGameClock(Clock clock);

  NetworkReachability NetworkStatus() const { return networkStatus_; }
  // Stores the value and raises the event when it differs from the stored one.
  void SetNetworkStatus(NetworkReachability status);

  eng::Event<NetworkReachability> NetworkReachabilityStatusChanged;

  // Completes on the first frame where the status is not "not reachable"; a set `cancel`
  // flag completes it with false.
  static Async<bool> WaitForNetwork(std::shared_ptr<bool> cancel = nullptr);

  // Ends polling (the handler is otherwise never destroyed).
  void Cancel() { *cancelled_ = true; }

 private:
  NetworkReachabilityHandler();
  void schedule();
  void poll_step();

  Source source_;
  Clock clock_;
  NetworkReachability networkStatus_ = NetworkReachability::NotReachable;
  double nextCheck_ = 0.0;
  std::shared_ptr<bool> cancelled_ = std::make_shared<bool>(false);
};

}  // namespace rh::backend
