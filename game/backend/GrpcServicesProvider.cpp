/*
 * Builds a gRPC channel from a ClientConfig, decides whether the secret header may travel on it,
 * and waits for it to connect without blocking the caller. An empty url gives a null channel,
 * which ConnectChannel reports as an error at once. Otherwise each ConnectChannel call starts a
 * thread that watches the channel state and posts the outcome to the main thread. The thread
 * handles stay in waiters_ until a later connect or the destructor joins them.
 */
#include "game/backend/GrpcServicesProvider.h"

#include <arpa/inet.h>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "game/backend/ClientConfigProvider.h"
#include "game/backend/Defaults.h"

namespace rh::backend {

std::shared_ptr<GrpcServicesProvider> GrpcServicesProvider::Create(std::shared_ptr<grpc::Channel> channel,
                                                                   bool secretHeaderAllowed) {
  auto p = std::make_shared<GrpcServicesProvider>(std::move(channel), secretHeaderAllowed);
  if (!Defaults::ServicesProvider) Defaults::ServicesProvider = p;
  return p;
}

std::shared_ptr<GrpcServicesProvider> GrpcServicesProvider::Create(const ClientConfig& config) {
  return Create(CreateChannel(config), SecretHeaderAllowedFor(config));
}

// A config that ToConfig refuses becomes an empty one, so the provider still exists but has a null
// channel.
std::shared_ptr<GrpcServicesProvider> GrpcServicesProvider::Create(const ClientConfigProvider& provider) {
  auto config = provider.ToConfig(provider.release).value_or(ClientConfig{});
  return Create(config);
}

GrpcServicesProvider::GrpcServicesProvider(std::shared_ptr<grpc::Channel> channel, bool secretHeaderAllowed)
    : channel_(std::move(channel)), secretHeaderAllowed_(secretHeaderAllowed) {}

// Joins even unfinished waits, so destruction can block until their deadline passes.
GrpcServicesProvider::~GrpcServicesProvider() { reap_waiters(true); }

// Pings after 30 s, allows 10 s for the reply, and keeps pinging while no call is active; the 0
// lifts the limit on pings sent without data.
std::vector<std::pair<std::string, int>> GrpcServicesProvider::ChannelOptions() {
  return {{"grpc.keepalive_time_ms", 30000},
          {"grpc.keepalive_timeout_ms", 10000},
          {"grpc.keepalive_permit_without_calls", 1},
          {"grpc.http2.max_pings_without_data", 0},
          // An answer of the profile backend is a few hundred bytes; a larger one is refused.
          {"grpc.max_receive_message_length", 1 << 20}};
}

std::shared_ptr<grpc::Channel> GrpcServicesProvider::CreateChannel(const ClientConfig& config) {
  if (config.url.empty()) return nullptr;
  std::shared_ptr<grpc::ChannelCredentials> credentials;
  if (!config.useSslConnection) {
    credentials = grpc::InsecureChannelCredentials();
  } else {
    grpc::SslCredentialsOptions options;
    // A pinned root is honoured whether or not a client key pair comes with it.
    options.pem_root_certs = config.rootCertificate;
    if (!config.certificate.empty() && !config.certificateKey.empty()) {
      options.pem_cert_chain = config.certificate;
      options.pem_private_key = config.certificateKey;
    }
    credentials = grpc::SslCredentials(options);
  }
  grpc::ChannelArguments args;
  for (auto& [name, value] : ChannelOptions()) args.SetInt(name, value);
  return grpc::CreateCustomChannel(config.url, credentials, args);
}

bool GrpcServicesProvider::IsLoopbackTarget(const std::string& url) {
  std::string t = url;
  if (t.rfind("unix:", 0) == 0 || t.rfind("unix-abstract:", 0) == 0) return true;
  for (const char* scheme : {"dns:///", "dns:", "ipv4:", "ipv6:"}) {
    if (t.rfind(scheme, 0) == 0) {
      t = t.substr(std::string(scheme).size());
      break;
    }
  }
  std::string host;
  if (!t.empty() && t[0] == '[') {
    auto end = t.find(']');
    if (end == std::string::npos) return false;
    host = t.substr(1, end - 1);
  } else {
    auto colon = t.find(':');
    host = colon == std::string::npos ? t : t.substr(0, colon);
    if (t.find(':', colon == std::string::npos ? t.size() : colon + 1) != std::string::npos) host = t;  // bare IPv6
  }
  // Only a literal loopback address is trusted to stay on this machine. A name, "localhost"
  // included, is whatever the resolver (hosts file, DNS) makes of it.
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
  return false;
}

bool GrpcServicesProvider::SecretHeaderAllowedFor(const ClientConfig& config) {
  return config.useSslConnection || IsLoopbackTarget(config.url);
}

// A std::thread must be joined before it is destroyed, or the program terminates. Joining a waiter
// whose flag is set hardly waits, because setting it is the thread's last step.
void GrpcServicesProvider::reap_waiters(bool all) {
  for (auto it = waiters_.begin(); it != waiters_.end();) {
    if (all || it->done->load()) {
      if (it->thread.joinable()) it->thread.join();
      it = waiters_.erase(it);
    } else {
      ++it;
    }
  }
}

Async<ConnectResult> GrpcServicesProvider::ConnectChannel() {
  Async<ConnectResult> result;
  if (!channel_) {
    result.complete(BackendError{-1, "no backend endpoint is configured"});
    return result;
  }
  reap_waiters(false);
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The thread gets copies and never touches `this`, so the posted completion can still run after
  // the provider is gone.
  auto channel = channel_;
  auto timeout = connectTimeout_;
  std::thread t([channel, timeout, result, done] {
    // Waits until the channel is ready or its first try failed: a refused port (or a failed
    // handshake) is reported when it happens, not after the whole time-out. A server that
    // takes the connection and never answers still meets the deadline.
    const auto deadline = std::chrono::system_clock::now() + timeout;
    // Passing true asks an idle channel to start connecting; without it the state could stay idle
    // until the deadline.
    grpc_connectivity_state state = channel->GetState(true);
    // WaitForStateChange returns false at the deadline. The state is then still idle or
    // connecting, so both flags below are false and the time-out branch is taken.
    while (state != GRPC_CHANNEL_READY && state != GRPC_CHANNEL_TRANSIENT_FAILURE &&
           state != GRPC_CHANNEL_SHUTDOWN && channel->WaitForStateChange(state, deadline))
      state = channel->GetState(true);
    const bool connected = state == GRPC_CHANNEL_READY;
    const bool refused = state == GRPC_CHANNEL_TRANSIENT_FAILURE || state == GRPC_CHANNEL_SHUTDOWN;
    // Async has no locking, so the result is completed on the main thread, not here.
    eng::main_thread().post([connected, refused, timeout, result] {
      if (connected) {
        eng::log_info("[GRPC services provider] Channel connected");
        // This stores an engaged value that holds no error, so the Async becomes ready.
        result.complete(std::nullopt);
      } else if (refused) {
        result.complete(BackendError{int(grpc::StatusCode::UNAVAILABLE), "the backend refused the connection"});
      } else {
        result.complete(BackendError{int(grpc::StatusCode::DEADLINE_EXCEEDED),
                                     fmt::format("the channel did not connect within {} ms", timeout.count())});
      }
    });
    done->store(true);
  });
  waiters_.push_back(Waiter{std::move(t), done});
  return result;
}

}  // namespace rh::backend
