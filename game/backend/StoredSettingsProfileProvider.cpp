/*
 * Loads the account's id and secret key into memory at construction and serves reads from there,
 * while the setters write through to storage. A key in the protected storage wins over a plain
 * one, which is otherwise moved across.
 */
#include "game/backend/StoredSettingsProfileProvider.h"

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/platform/protected_storage.h"
#include "game/backend/Defaults.h"

namespace rh::backend {

std::shared_ptr<StoredSettingsProfileProvider> StoredSettingsProfileProvider::Create() {
  auto p = std::make_shared<StoredSettingsProfileProvider>();
  if (!Defaults::ProfileProvider) Defaults::ProfileProvider = p;
  return p;
}

StoredSettingsProfileProvider::StoredSettingsProfileProvider() {
  id_ = eng::prefs().get_string(SaveId, "");
  auto stored = eng::protected_storage().read(SaveKey);
  const bool plain = eng::prefs().has(SaveKey);
  // An empty protected entry counts as missing, so a plain key can still replace it.
  if (stored && !stored->empty()) {
    secretKey_ = *stored;
    if (plain) {
      // A copy in the clear next to the protected one serves nothing; drop it.
      eng::prefs().erase(SaveKey);
      eng::prefs().flush();
    }
    return;
  }
  if (!plain) return;
  std::string key = eng::prefs().get_string(SaveKey, "");
  if (key.empty()) {
    eng::prefs().erase(SaveKey);
    eng::prefs().flush();
    return;
  }
  // Set before the move, so this run has the key even if the protected write fails; the plain copy
  // then remains and the next construction tries again.
  secretKey_ = key;
  // The plain copy goes only once the protected one is safely written.
  if (eng::protected_storage().write(SaveKey, key)) {
    eng::prefs().erase(SaveKey);
    if (!eng::prefs().flush())
      eng::log_error("[UserProfileService] The old plain copy of the secret key could not be deleted from disk");
  } else {
    eng::log_error("[UserProfileService] The secret key could not be moved into the protected storage; it stays where it was");
  }
}

bool StoredSettingsProfileProvider::SetSecretKey(std::string value) {
  // Storage comes first: on failure the key in memory stays as it was.
  if (!eng::protected_storage().write(SaveKey, value)) return false;
  secretKey_ = std::move(value);
  return true;
}

bool StoredSettingsProfileProvider::SetId(std::string value) {
  id_ = value;
  eng::prefs().set_string(SaveId, std::move(value));
  return eng::prefs().flush();
}

}  // namespace rh::backend
