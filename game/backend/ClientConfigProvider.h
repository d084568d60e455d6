#pragma once
// The designers' endpoint configuration, read from a JSON file (data/backend/client_config.json):
//   { "development": {...}, "release": {...}, "forceUseReleaseSetup": false }
// Each entry: "url", "useSslConnection", and the file paths "rootCertificate", "certificate",
// "certificateKey" (PEM files; a relative path is taken from the config file's folder). The
// game always uses "release"; the key file is a deployment secret and is never logged.
#include <filesystem>
#include <optional>
#include <string>

#include "game/backend/ClientConfig.h"

namespace rh::backend {

class ClientConfigProvider : public IClientConfigProvider {
 public:
  struct SerializedConfig {
    std::string url;
    bool useSslConnection = false;
    std::string rootCertificate;  // file paths, empty for none
    std::string certificate;
    std::string certificateKey;
  };

  SerializedConfig development;
  SerializedConfig release;
  bool forceUseReleaseSetup = false;
  std::filesystem::path baseDir;  // where relative certificate paths start

  // The loopback, plain-text endpoint used when no configuration file is found.
  static constexpr const char* kDefaultUrl = "127.0.0.1:50051";

  // Reads the file; a missing or malformed file is logged and gives nothing.
  static std::optional<ClientConfigProvider> Load(const std::filesystem::path& file);
  // The content folder's backend/client_config.json, else the loopback default.
  static ClientConfigProvider LoadDefault();

  // ToConfig(release); on failure (an unreadable certificate file) a config with an empty url,
  // which the services provider refuses to connect.
  ClientConfig GetConfig() override;

  // Copies url and the TLS switch; with TLS, reads each certificate file that is named. The
  // trusted roots are honoured whenever they are named, with or without a client key pair; a
  // certificate without its key (or the other way round) is refused. Without TLS the three
  // texts stay empty whatever is named.
  std::optional<ClientConfig> ToConfig(const SerializedConfig& entry) const;
};

}  // namespace rh::backend
