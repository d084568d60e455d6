#pragma once
// The run's pause menu. The pause button stops the game (time scale 0) and opens the window;
// resume closes it; restart reloads the mission from its restart point; leave gives the
// mission up and goes to the map. Restart and leave report "level_finish" with the result
// "restart" or "leave" and flush the analytics at once.
//
// Restart first reads the restart point: without one ("Не чего перезагружать") nothing else
// happens and the locomotive keeps running. Restart and leave run as one guarded sequence that
// ends silently on a failure, keeping the steps already done.
#include <string>

#include "engine/core/object.h"

namespace eng {
class Image;
}

namespace rh {

class gameplay_pause : public eng::Component {
 public:
  static gameplay_pause* Instance;

  eng::Handle<eng::Image> Button;
  std::string PauseSprite, ResumeSprite;
  eng::Handle<eng::GameObject> PauseWindow;

  void awake() override;
  void on_destroy() override;

  void Pause();
  void Resume();
  // 0 runs, 1 pauses, anything else toggles.
  void switchPause(int t);
  void restart();
  void goMap();

  bool paused() const;

 private:
  void report(const std::string& result);
};

}  // namespace rh
