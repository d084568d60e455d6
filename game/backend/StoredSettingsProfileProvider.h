#pragma once
// The account's profile id in the stored settings ("zarn_backend_id") and its secret key in the
// protected storage ("zarn_backend_secret_key"). Both are read once, at construction; a key
// left in the plain stored settings by an older build is moved into the protected storage.
#include <memory>
#include <string>

#include "game/backend/IProfileProvider.h"

namespace rh::backend {

class StoredSettingsProfileProvider : public IProfileProvider {
 public:
  static constexpr const char* SaveKey = "zarn_backend_secret_key";
  static constexpr const char* SaveId = "zarn_backend_id";

  // Makes a provider and registers it in Defaults when no provider is registered yet.
  static std::shared_ptr<StoredSettingsProfileProvider> Create();

  StoredSettingsProfileProvider();

  const std::string& SecretKey() const override { return secretKey_; }
  // Writes the key into the protected storage; nothing goes to the plain settings.
  bool SetSecretKey(std::string value) override;

  const std::string& Id() const override { return id_; }
  // Stores the id and flushes the settings at once, so that a crash right after account
  // creation does not make the next start create a second account.
  bool SetId(std::string value) override;

 private:
  std::string secretKey_;
  std::string id_;
};

}  // namespace rh::backend
