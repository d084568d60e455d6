#pragma once
// The tutorial in one scene: its slides and the number of the slide that is due (the stored
// "tutorial_slide" + 1). The due slide is shown at once, or armed on its track trigger; slides
// with a negative id (the tow) may be asked for at any time. A shown slide stops the game until
// it is completed; then the next one is due. The end slide stores "tutorial_done" and starts the
// game again from the splash.
//
// Each slide is shown once at a time: asking again for a slide that is shown or on its way does
// nothing, and a trigger gets its listener once. "tutorial" analytics events ({"step_start": n},
// {"step_finish": n}; n = id + 1, negative ids as they are) are flushed at once.
#include <cstdint>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace rh {

class Mission_list;
class TutorialSlide;

class TutorialController : public eng::Component {
 public:
  static TutorialController* Instance;

  std::vector<eng::Handle<TutorialSlide>> slides;
  int32_t current_slide_id = 0;
  bool isTutorialIsDone = false;
  eng::Handle<Mission_list> mission_List;

  void awake() override;
  void start() override;
  void on_destroy() override;

  void ShowNextSlide();
  // Shows the slide of that id when the tutorial is at it (negative ids at once; 0 ignored).
  virtual void SlideShow(int32_t id);
  void SlideOk(int32_t slide_id);
  // 1 finished, 0 not, negative toggles; then the game starts again from the splash.
  void switchTutorDone(int t);
  // A slide of this scene is on the screen (the game is stopped for it).
  bool showing() const;

 private:
  void show(TutorialSlide* slide);
  void appear(TutorialSlide* slide);
  void report(const char* key, int32_t id);
  // The step is reported and stored once, when the slide is completed.
  void record(int32_t id);
  bool requested(const TutorialSlide* s) const;

  std::vector<const TutorialSlide*> requested_;  // asked for, waiting to open or for the train
  std::vector<eng::ScopedConnection> trigger_links_;
  std::vector<int32_t> recorded_;  // ids whose completion is recorded, for the slides now closing
};

}  // namespace rh
