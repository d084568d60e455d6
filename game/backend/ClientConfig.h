#pragma once
// The endpoint configuration of the backend channel.
#include <string>

namespace rh::backend {

struct ClientConfig {
  std::string url;                // the target, handed to the channel as it is ("127.0.0.1:50051")
  bool useSslConnection = false;  // TLS when true
  std::string rootCertificate;    // PEM text of the trusted roots, or empty for the system's
  std::string certificate;        // PEM text of the client certificate chain, or empty
  std::string certificateKey;     // PEM text of the client's private key, or empty (a secret)
};

class IClientConfigProvider {
 public:
  virtual ~IClientConfigProvider() = default;
  virtual ClientConfig GetConfig() = 0;
};

}  // namespace rh::backend
