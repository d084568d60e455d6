#pragma once
// A clean client for each test: its own data folder with stored settings and protected
// storage, an empty registry, a reachable network and a fake game clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/platform/protected_storage.h"
#include "game/backend/Async.h"
#include "game/backend/Defaults.h"
#include "game/backend/NetworkReachabilityHandler.h"

namespace rh::backend::testing {

// Drains the game thread's queue until `a` is ready or `limit` has passed.
template <class T>
bool pump(const Async<T>& a, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!a.ready() && std::chrono::steady_clock::now() < end) {
    eng::main_thread().drain();
    if (!a.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return a.ready();
}

class BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("rh-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    prefs_ = std::make_unique<eng::Prefs>(dir_ / "prefs.json");
    eng::install_prefs(prefs_.get());
    storage_ = std::make_unique<eng::FileProtectedStorage>(dir_ / "secrets");
    eng::install_protected_storage(storage_.get());
    Defaults::Reset();
    auto& net = NetworkReachabilityHandler::Instance();
    net.SetSource([this] { return reachability_; });
    net.SetGameClock([this] { return clock_; });
    net.SetNetworkStatus(reachability_);
  }
  void TearDown() override {
    Defaults::Reset();
    auto& net = NetworkReachabilityHandler::Instance();
    net.SetNetworkStatus(NetworkReachability::ReachableViaLocalAreaNetwork);
    net.SetSource(nullptr);
    net.SetGameClock(nullptr);
    eng::main_thread().drain();
    eng::install_protected_storage(nullptr);
    eng::install_prefs(nullptr);
    prefs_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Reads prefs.json back from disk, as the next start would.
  eng::Prefs prefs_on_disk() const { return eng::Prefs(dir_ / "prefs.json"); }

  std::filesystem::path dir_;
  std::unique_ptr<eng::Prefs> prefs_;
  std::unique_ptr<eng::FileProtectedStorage> storage_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  double clock_ = 0.0;
  static inline int counter_ = 0;
};

}  // namespace rh::backend::testing
