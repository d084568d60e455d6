#pragma once
// A profile backend for tests, serving on 127.0.0.1 only (a port the system picks).
// ProfileCreateService.CreateProfile answers as `answer` says; ProfileService.GetProfile
// answers an empty profile. Both record what they receive. Plain text by default; TLS, and
// mutual TLS, with the certificates passed to Start.
#include <grpcpp/grpcpp.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "profile.grpc.pb.h"

namespace rh::backend::testing {

struct ReceivedCall {
  std::multimap<std::string, std::string> metadata;  // client headers (lower-case names)
  std::string request;                               // the request's encoding
  std::string transport;                             // "ssl" over TLS, else "insecure"
  std::string clientName;                            // the client certificate's CN, if one was shown
};

struct ServerTls {
  std::string certificate, key;  // the server's PEM pair
  std::string clientCa;          // when set: a client certificate signed by it is required
};

class TestBackend {
 public:
  enum class Answer { Normal, NoSecret, NoProfile, EmptyId, Unavailable };

  TestBackend();
  ~TestBackend();

  bool Start(const ServerTls* tls = nullptr);  // false when no port could be bound
  void Stop();
  int port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

  std::atomic<Answer> answer{Answer::Normal};
  std::string secret = "secret-key-123";
  std::string profileId = "profile-42";

  std::vector<ReceivedCall> creates() const;
  std::vector<ReceivedCall> profileCalls() const;

 private:
  class CreateImpl;
  class ProfileImpl;

  mutable std::mutex mutex_;
  std::vector<ReceivedCall> creates_;
  std::vector<ReceivedCall> profileCalls_;
  std::unique_ptr<CreateImpl> create_;
  std::unique_ptr<ProfileImpl> profile_;
  std::unique_ptr<grpc::Server> server_;
  int port_ = 0;
};

}  // namespace rh::backend::testing
