#pragma once
// Developer frame-rate readout: the frames per second of real time, as a whole number with
// group separators, refreshed countUpdate times a real second (0 or less counts as 1), so it
// keeps reading while the game is paused.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Text;
}

namespace rh {

class FPSmetr : public eng::Component {
 public:
  eng::Handle<eng::Text> FPSText;
  int32_t countUpdate = 1;
  float fps = 0.0f;
  float lastFps = 0.0f;

  void start() override;
  void update() override;

  // "1,234\n" for 1234.4.
  static std::string format(float fps);
  // Seconds between refreshes.
  float refresh_interval() const { return 1.0f / float(countUpdate > 0 ? countUpdate : 1); }

 private:
  eng::Routine Refresh();
};

}  // namespace rh
