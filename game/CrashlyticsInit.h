#pragma once
// Crash reporting: the process-wide recorder (install, at start-up) and the start scene's
// component that switches the second analytics service's collection and fatal reports on.
#include <filesystem>

#include "engine/core/object.h"

namespace rh {

class CrashlyticsInit : public eng::Component {
 public:
  // In main, before the World is made: installs the crash recorder writing into `data_dir` and
  // reports a crash recorded in an earlier run to the second analytics service.
  // Returns whether an earlier crash was reported.
  static bool install(const std::filesystem::path& data_dir);

  // Bound in the start scene's data.
  void MyAwake();
  void awake() override { MyAwake(); }
};

}  // namespace rh
