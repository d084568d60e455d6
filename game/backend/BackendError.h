#pragma once
// The error of a failed backend step: a gRPC status code (or -1 for a local failure) and a
// text for the log. It never holds a secret.
#include <string>

#include <fmt/format.h>

namespace rh::backend {

struct BackendError {
  int code = -1;
  std::string message;

  std::string describe() const {
    return code < 0 ? message : fmt::format("Status(StatusCode={}, Detail=\"{}\")", code, message);
  }
};

}  // namespace rh::backend
