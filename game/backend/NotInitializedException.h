#pragma once
// The package's error type for an operation that needs an initialised client. Nothing in the
// client raises it (failures come back as statuses); it exists for the users of the client.
#include <stdexcept>
#include <string>

namespace rh::backend {

class NotInitializedException : public std::logic_error {
 public:
  explicit NotInitializedException(const std::string& message) : std::logic_error(message) {}
  NotInitializedException(const std::string& message, const std::exception& inner)
      : std::logic_error(message + ": " + inner.what()) {}
};

}  // namespace rh::backend
