/*
 * Keeps one current reachability value and announces its changes. The constructor takes a first
 * reading and queues a step on the main thread; each step polls when the wait is over and then
 * queues the next, so polling carries itself forward until the cancel flag is set. WaitForNetwork
 * runs a second self-posting loop that looks only at the stored value, so it notices a change only
 * after a poll or a SetNetworkStatus call.
 */
#include "game/backend/NetworkReachabilityHandler.h"

#include <chrono>

#include "engine/core/main_thread.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"

namespace rh::backend {
namespace {

// The current world's game time (scaled: it stands still at time scale 0); the steady clock
// when no world runs (tools).
double game_seconds() {
  if (auto* w = eng::World::current()) return w->time().time;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void wait_step(Async<bool> result, std::shared_ptr<bool> cancel) {
  // Cancel is tested before the status, so a set flag gives false even when the network is
  // reachable.
  if (cancel && *cancel) return result.complete(false);
  if (NetworkReachabilityHandler::Instance().NetworkStatus() != NetworkReachability::NotReachable)
    return result.complete(true);
  eng::main_thread().post([result, cancel] { wait_step(result, cancel); });
}

}  // namespace

NetworkReachabilityHandler& NetworkReachabilityHandler::Instance() {
  // Never destroyed: the handler lives until the process ends.
  static NetworkReachabilityHandler* instance = new NetworkReachabilityHandler();
  return *instance;
}

NetworkReachability NetworkReachabilityHandler::ReadPlatformReachability() {
  switch (eng::device::internet_reachability()) {
    case eng::device::Reachability::not_reachable: return NetworkReachability::NotReachable;
    case eng::device::Reachability::via_carrier: return NetworkReachability::ReachableViaCarrierDataNetwork;
    case eng::device::Reachability::via_local_area: return NetworkReachability::ReachableViaLocalAreaNetwork;
  }
  // Reached only by a value outside the enum, which counts as no connection.
  return NetworkReachability::NotReachable;
}

NetworkReachabilityHandler::NetworkReachabilityHandler()
    : source_(&NetworkReachabilityHandler::ReadPlatformReachability), clock_(&game_seconds) {
  // Stored directly, so the first reading raises no event.
  networkStatus_ = source_();
  nextCheck_ = clock_() + NetworkReachabilityCheckFrequency;
  schedule();
}

void NetworkReachabilityHandler::SetSource(Source source) {
  source_ = source ? std::move(source) : Source(&NetworkReachabilityHandler::ReadPlatformReachability);
}

void NetworkReachabilityHandler::SetGameClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock(&game_seconds);
  // The new clock may count from another origin, so the old due time means nothing to it.
  nextCheck_ = clock_() + NetworkReachabilityCheckFrequency;
}

void NetworkReachabilityHandler::SetNetworkStatus(NetworkReachability status) {
  if (status == networkStatus_) return;
  // Stored before the event, so a listener that asks NetworkStatus sees the new value.
  networkStatus_ = status;
  NetworkReachabilityStatusChanged.raise(status);
}

void NetworkReachabilityHandler::schedule() {
  auto cancelled = cancelled_;
  eng::main_thread().post([this, cancelled] {
    // The lambda holds its own reference to the flag and tests it before touching the handler;
    // returning here also ends the chain.
    if (*cancelled) return;
    poll_step();
    schedule();
  });
}

void NetworkReachabilityHandler::poll_step() {
  double now = clock_();
  // A clock that jumped back (another world, another clock) starts a fresh wait.
  if (now < nextCheck_ - NetworkReachabilityCheckFrequency) nextCheck_ = now + NetworkReachabilityCheckFrequency;
  if (now < nextCheck_) return;
  // Counted from now, not from the missed due time: due at 10, polled at 13.4, next at 14.4, with
  // no catch-up polls.
  nextCheck_ = now + NetworkReachabilityCheckFrequency;
  SetNetworkStatus(source_());
}

Async<bool> NetworkReachabilityHandler::WaitForNetwork(std::shared_ptr<bool> cancel) {
  Async<bool> result;
  wait_step(result, std::move(cancel));
  return result;
}

}  // namespace rh::backend
