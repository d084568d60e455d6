#include "game/backend/NetworkReachabilityHandler.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <chrono>

#include "engine/core/main_thread.h"

namespace rh::backend {
namespace {

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void wait_step(Async<bool> result, std::shared_ptr<bool> cancel) {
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
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    int family = a->ifa_addr->sa_family;
    up = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

NetworkReachabilityHandler::NetworkReachabilityHandler()
    : source_(&NetworkReachabilityHandler::ReadPlatformReachability), clock_(&steady_seconds) {
  networkStatus_ = source_();
  nextCheck_ = clock_() + NetworkReachabilityCheckFrequency;
  schedule();
}

void NetworkReachabilityHandler::SetSource(Source source) {
  source_ = source ? std::move(source) : Source(&NetworkReachabilityHandler::ReadPlatformReachability);
}

void NetworkReachabilityHandler::SetGameClock(Clock clock) {
  clock_ = clock ? std::move(clock) : Clock(&steady_seconds);
  nextCheck_ = clock_() + NetworkReachabilityCheckFrequency;
}

void NetworkReachabilityHandler::SetNetworkStatus(NetworkReachability status) {
  if (status == networkStatus_) return;
  networkStatus_ = status;
  NetworkReachabilityStatusChanged.raise(status);
}

void NetworkReachabilityHandler::schedule() {
  auto cancelled = cancelled_;
  eng::main_thread().post([this, cancelled] {
    if (*cancelled) return;
    poll_step();
    schedule();
  });
}

void NetworkReachabilityHandler::poll_step() {
  double now = clock_();
  if (now < nextCheck_) return;
  nextCheck_ = now + NetworkReachabilityCheckFrequency;
  SetNetworkStatus(source_());
}

Async<bool> NetworkReachabilityHandler::WaitForNetwork(std::shared_ptr<bool> cancel) {
  Async<bool> result;
  wait_step(result, std::move(cancel));
  return result;
}

}  // namespace rh::backend
