#pragma once
// A social login that can add an identity to the account. No implementation ships with the
// game; the identity list holds the device identity alone.
#include <string>

namespace rh::backend {

// The numbers are those of DtoIdentity::Platform.
enum class Platform { NotSet = 0, Device = 1, GooglePlay = 2, AppleGameCenter = 4, Facebook = 5, Telegram = 6, AppleId = 3 };

class ISocialPlatform {
 public:
  virtual ~ISocialPlatform() = default;
  virtual bool TryGetId(std::string& id) = 0;
  virtual Platform GetPlatform() = 0;
};

}  // namespace rh::backend
