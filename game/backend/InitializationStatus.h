#pragma once
// The result of UserProfileService::Initialize. The service produces exactly these
// combinations: {IsSuccess}, {IsSuccess, WasAccountCreated}, {IsError},
// {IsError, IsConnectionError}, {IsError, Exception}.
#include <optional>
#include <string>

#include "game/backend/BackendError.h"

namespace rh::backend {

struct InitializationStatus {
  bool IsSuccess = false;
  bool IsCancelled = false;
  bool IsError = false;
  bool IsConnectionError = false;
  bool WasAccountCreated = false;
  std::optional<BackendError> Exception;

  // "IsSuccess, WasAccountCreated" etc., for logs and the command line.
  std::string describe() const {
    std::string s;
    auto add = [&](bool on, const char* name) {
      if (!on) return;
      if (!s.empty()) s += ", ";
      s += name;
    };
    add(IsSuccess, "IsSuccess");
    add(IsCancelled, "IsCancelled");
    add(IsError, "IsError");
    add(IsConnectionError, "IsConnectionError");
    add(WasAccountCreated, "WasAccountCreated");
    if (Exception) s += ", Exception: " + Exception->describe();
    return s.empty() ? "none" : s;
  }
};

}  // namespace rh::backend
