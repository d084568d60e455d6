#pragma once
// Owns the one gRPC channel of the account client and hands out one client stub per service
// on it. Creating the channel does not connect; ConnectChannel waits (on a helper thread) for
// the channel to be ready and completes on the game thread.
#include <grpcpp/grpcpp.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/backend/Async.h"
#include "game/backend/BackendError.h"
#include "game/backend/ClientConfig.h"

namespace rh::backend {

class ClientConfigProvider;

// nothing = connected.
using ConnectResult = std::optional<BackendError>;

class GrpcServicesProvider {
 public:
  static constexpr std::chrono::milliseconds kConnectTimeout{10000};

  // Each registers the new provider in Defaults when no provider is registered yet.
  // `secretHeaderAllowed`: whether call headers may carry the account's secret on this channel.
  static std::shared_ptr<GrpcServicesProvider> Create(std::shared_ptr<grpc::Channel> channel, bool secretHeaderAllowed);
  static std::shared_ptr<GrpcServicesProvider> Create(const ClientConfig& config);
  static std::shared_ptr<GrpcServicesProvider> Create(const ClientConfigProvider& provider);

  GrpcServicesProvider(std::shared_ptr<grpc::Channel> channel, bool secretHeaderAllowed);
  ~GrpcServicesProvider();
  GrpcServicesProvider(const GrpcServicesProvider&) = delete;
  GrpcServicesProvider& operator=(const GrpcServicesProvider&) = delete;

  // Plain text without TLS; TLS with the configured roots (or the system's when none are
  // given), plus the client key pair when one is given; the keep-alive options below. An empty
  // url gives no channel.
  static std::shared_ptr<grpc::Channel> CreateChannel(const ClientConfig& config);
  // The channel options, in the order they are set.
  static std::vector<std::pair<std::string, int>> ChannelOptions();
  // Whether the url is this machine by its address: 127.0.0.0/8, ::1 or a unix socket. Host
  // names, "localhost" included, are not: their resolution is outside the client's hands.
  static bool IsLoopbackTarget(const std::string& url);
  // The secret header may travel over TLS, or in plain text only to this machine.
  static bool SecretHeaderAllowedFor(const ClientConfig& config);

  const std::shared_ptr<grpc::Channel>& Channel() const { return channel_; }
  bool SecretHeaderAllowed() const { return secretHeaderAllowed_; }

  // Completes on the game thread: nothing once connected, an error when the channel is not
  // ready within the connect timeout (10 s unless changed).
  Async<ConnectResult> ConnectChannel();
  void SetConnectTimeout(std::chrono::milliseconds timeout) { connectTimeout_ = timeout; }
  std::chrono::milliseconds ConnectTimeout() const { return connectTimeout_; }

  // The one client stub of `Service` (a generated service class) on this channel.
  template <class Service>
  typename Service::Stub& GetServiceClient() {
    auto& slot = services_[std::type_index(typeid(Service))];
    if (!slot) slot = std::shared_ptr<typename Service::Stub>(Service::NewStub(channel_));
    return *static_cast<typename Service::Stub*>(slot.get());
  }

 private:
  struct Waiter {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void reap_waiters(bool all);

  std::shared_ptr<grpc::Channel> channel_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  bool secretHeaderAllowed_ = false;
  std::chrono::milliseconds connectTimeout_ = kConnectTimeout;
  std::vector<Waiter> waiters_;
};

}  // namespace rh::backend
