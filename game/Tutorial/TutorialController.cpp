/*
 * Runs the tutorial of one scene from the stored progress: it works out the due slide, shows it or
 * arms the triggers it waits for, and moves on once the slide completes. A slide passes through
 * show, appear and SlideOk, and SlideOk must record the step before ShowNextSlide reads the stored
 * number again. requested_ remembers slides that wait for a delay or for the train. Pause requests
 * are held per slide, with one more in the controller's own name for the time between slides.
 */
#include "game/Tutorial/TutorialController.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "engine/tween/tween.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Tutorial/TutorialSlide.h"
#include "game/Tutorial/TutorialTrigger.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/map/UI/Mission_list.h"

namespace rh {

TutorialController* TutorialController::Instance = nullptr;

namespace {

bool done() { return eng::prefs().get_int("tutorial_done", 0) == 1; }

// The ads wrapper waits on the first slide of the tutorial's first scene.
void connect_ads_seam() {
  // The seam's functions look up Instance at each call, so they answer false, 0 or an empty
  // connection while no controller exists.
  AppLovinBase::TutorialSeam& seam = AppLovinBase::Tutorial();
  seam.exists = [] { return TutorialController::Instance != nullptr; };
  seam.current_slide_id = [] { return TutorialController::Instance ? TutorialController::Instance->current_slide_id : 0; };
  seam.subscribe_first_slide_close = [](std::function<void()> f) -> eng::Connection {
    TutorialController* c = TutorialController::Instance;
    if (!c || c->slides.empty() || !c->slides.front().get()) return {};
    return c->slides.front()->onClose.connect(std::move(f));
  };
}

}  // namespace

void TutorialController::awake() {
  if (!Instance) Instance = this;
  connect_ads_seam();
}

void TutorialController::on_destroy() {
  // Only the registered controller clears the pointer, so one destroyed late does not wipe out its
  // successor.
  if (Instance == this) Instance = nullptr;
}

void TutorialController::start() {
  // awake keeps an earlier Instance, but start takes it over, so the controller that runs the
  // slides is the registered one.
  Instance = this;
  isTutorialIsDone = done();
  if (isTutorialIsDone) return;
  // A slide list filled beforehand is kept; the world is searched only when it is empty.
  if (slides.empty())
    for (TutorialSlide* s : eng::world().find_objects_of_type<TutorialSlide>(true)) slides.emplace_back(s);
  ShowNextSlide();
}

void TutorialController::report(const char* key, int32_t id) {
  eng::Json p = eng::Json::object();
  // Ids 0 and 3 are sent as 1 and 4, while -1 stays -1.
  p[key] = id >= 0 ? id + 1 : id;
  eng::analytics().report_event("tutorial", p);
  eng::analytics().flush();
}

bool TutorialController::requested(const TutorialSlide* s) const {
  return std::find(requested_.begin(), requested_.end(), s) != requested_.end();
}

bool TutorialController::showing() const {
  for (const auto& h : slides)
    if (const TutorialSlide* s = h.get(); s && s->shown()) return true;
  return false;
}

void TutorialController::ShowNextSlide() {
  // With 2 stored, slide 3 is due. Closing a negative slide stores nothing, so this runs again for
  // the same due slide; show and the armed test below skip one that is already shown or armed.
  current_slide_id = eng::prefs().get_int("tutorial_slide", 0) + 1;
  isTutorialIsDone = done();
  if (isTutorialIsDone) return;
  for (const auto& h : slides) {
    TutorialSlide* s = h.get();
    if (!s || s->slide_id != current_slide_id) continue;
    if (!s->ShowByEvent) {
      show(s);
      continue;
    }
    for (TutorialTrigger* t : eng::world().find_objects_of_type<TutorialTrigger>(true)) {
      if (t->id != s->trigger && t->Slide_id != s->slide_id) continue;
      if (t->active && t->Slide_id == s->slide_id) continue;  // already armed: one listener
      t->Slide_id = s->slide_id;
      t->frictionTrain = s->frictionTrain;
      t->active = true;
      eng::Handle<TutorialController> self(this);
      trigger_links_.emplace_back(t->Event.connect([self](int32_t id) {
        if (TutorialController* c = self.get()) c->SlideShow(id);
      }));
    }
  }
}

void TutorialController::SlideShow(int32_t id) {
  if (done()) return;
  eng::log_info("tutro: Запрос на показ слайда {}", id);
  // With slide 3 due, requests for 3 and -1 pass, while 0, 2 and 4 are dropped.
  if (id == 0 || (id > 0 && id != current_slide_id)) return;
  for (const auto& h : slides) {
    TutorialSlide* s = h.get();
    if (!s || s->slide_id != id) continue;
    if (s->shown() || requested(s)) continue;  // shown or on its way: nothing more
    eng::log_info("tutro: Показ слайда {}", id);
    if (!s->StopTrain) {
      show(s);
      continue;
    }
    Train_controller* train = Train_controller::Instance;
    eng::Rigidbody2D* body = train ? train->Train_rb.get() : nullptr;
    if (!train || !body || train->permoment) {  // no train, or a stop that would ignore us
      show(s);
      continue;
    }
    requested_.push_back(s);
    const eng::Vec3 at = body->game_object().position();
    eng::Handle<TutorialController> self(this);
    eng::Handle<TutorialSlide> slide(s);
    // The target lies 35 units further along x than the train is now, so 135 for a train at 100;
    // the slide opens only from the callback.
    train->StopInPosition(at.x + 35, at.y, at.z, [self, slide] {
      TutorialController* c = self.get();
      TutorialSlide* sl = slide.get();
      if (!c || !sl) return;
      // The entry must go before show runs, because show returns early for a slide with
      // time_to_open that is still in requested_.
      std::erase(c->requested_, sl);
      c->show(sl);
    }, false);
  }
}

void TutorialController::show(TutorialSlide* s) {
  if (!s || done() || s->shown()) return;
  if (s->time_to_open != 0) {
    if (requested(s)) return;
    requested_.push_back(s);
    eng::Handle<TutorialController> self(this);
    eng::Handle<TutorialSlide> slide(s);
    // The handles are checked when the delay ends, since the controller or the slide may be gone
    // by then.
    eng::tween::delayed_call(s->time_to_open, [self, slide] {
      TutorialController* c = self.get();
      TutorialSlide* sl = slide.get();
      if (!c || !sl) return;
      std::erase(c->requested_, sl);
      c->report("step_start", sl->slide_id);
      c->appear(sl);
    }, true)->add_target(this);
    return;
  }
  appear(s);
  report("step_start", s->slide_id);
}

void TutorialController::appear(TutorialSlide* s) {
  if (s->shown()) return;
  // Marking the slide shown also clears its closing flag, so it can be completed again the next
  // time it appears.
  s->mark_shown(true);
  s->game_object().set_active(true);
  eng::Handle<TutorialController> self(this);
  s->on_completed = [self](int32_t id) {
    if (TutorialController* c = self.get()) c->record(id);
  };
  s->setEvents([self](int32_t id) {
    if (TutorialController* c = self.get()) c->SlideOk(id);
  });
  eng::pause_requests().hold(s);
}

void TutorialController::SlideOk(int32_t slide_id) {
  // Every shown slide of the id closes; the step is reported once.
  std::vector<TutorialSlide*> closing;
  for (const auto& h : slides)
    if (TutorialSlide* s = h.get(); s && s->slide_id == slide_id && s->shown()) closing.push_back(s);
  // When two slides share an id, the first callback closes both; a second one finds nothing shown
  // and ends here.
  if (closing.empty()) return;
  record(slide_id);
  // Forgetting the id lets a slide that is shown again later report its completion again.
  std::erase(recorded_, slide_id);
  bool end = false, release_train = false, resume = false;
  for (TutorialSlide* s : closing) {
    s->mark_shown(false);
    s->game_object().set_active(false);
    eng::pause_requests().release(s);
    resume = resume || s->TimeResume;
    if (!s->TimeResume) eng::pause_requests().hold(this);  // stays stopped until a later slide resumes
    s->removeEvents();
    end = end || s->EndTutorial;
    release_train = release_train || s->StopTrain;
  }
  for (TutorialTrigger* t : eng::world().find_objects_of_type<TutorialTrigger>(true))
    if (t->Slide_id == slide_id) eng::world().destroy(t);
  // One resuming slide is enough: the controller's hold is dropped after the loop, even if another
  // slide of this id has just set it.
  if (resume) eng::pause_requests().release(this);
  if (!end) {
    if (release_train)
      if (Train_controller* t = Train_controller::Instance) t->autoPilot = false;
    ShowNextSlide();
    return;
  }
  switchTutorDone(1);
  if (Mission_list* board = mission_List.get()) board->RefrashMissions();
}

void TutorialController::record(int32_t id) {
  if (std::find(recorded_.begin(), recorded_.end(), id) != recorded_.end()) return;
  recorded_.push_back(id);
  report("step_finish", id);
  // Negative slides leave the stored progress alone, so the due slide stays the same.
  if (id >= 0) {
    eng::prefs().set_int("tutorial_slide", id);
    eng::prefs().flush();
  }
}

void TutorialController::switchTutorDone(int t) {
  isTutorialIsDone = t < 0 ? !isTutorialIsDone : t == 1;
  eng::prefs().set_int("tutorial_done", isTutorialIsDone ? 1 : 0);
  eng::prefs().flush();
  if (Data_manager* dm = Data_manager::Instance) {
    dm->setTutorialState(!isTutorialIsDone);
    dm->isLoad = false;
    // The tutorial's last changes reach the disk before the game starts again.
    dm->SaveJson(false);
  }
  if (AppLovinBase::Instance) AppLovinBase::Instance->isTutor = false;
  eng::pause_requests().release_all();
  Scene_manager::load_scene(Scene_names::Splash, true, true);
}

}  // namespace rh
