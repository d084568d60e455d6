#pragma once
// The loading scene's settings object: kept across scene loads; a later copy destroys its own
// object. Its `scene` is set in the scene data and read by nobody.
#include <string>

#include "engine/core/object.h"

namespace rh {

class Loader_settings : public eng::Component {
 public:
  std::string scene;

  void awake() override;
  void on_destroy() override;

 private:
  static inline Loader_settings* kept_ = nullptr;
};

}  // namespace rh
