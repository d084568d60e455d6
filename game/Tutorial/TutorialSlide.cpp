/*
 * Carries out a slide's effects on the scene and waits for the action that completes it. setEvents
 * applies the effects and attaches a TutorialEvent to each target; a click, a matching value in Ok
 * or an object found by TypeSearch leads to TimeToClose, which starts Closing. Closing plays the
 * farewell animations and then calls the callback given to setEvents. removeEvents undoes what
 * setEvents changed and relies on the state saved there, so the two belong in pairs.
 */
#include "game/Tutorial/TutorialSlide.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/follow_camera.h"
#include "engine/ui/selectable.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Tutorial/TutorialEvent.h"
#include "game/Tutorial/TutorialArrow.h"
#include "game/Tutorial/TutorialMessage.h"
#include "game/gameplay/UI/UI_train_controller.h"
#include "game/map/Stantion.h"

namespace rh {
namespace {

using Finder = std::vector<eng::GameObject*> (*)();

// Collects the objects that carry a component of type T; each registry entry is one instance of
// this template.
template <class T>
std::vector<eng::GameObject*> objects_with() {
  std::vector<eng::GameObject*> out;
  for (T* c : eng::world().find_objects_of_type<T>()) out.push_back(&c->game_object());
  return out;
}

// The component types a slide may wait for by name.
const std::map<std::string, Finder, std::less<>>& type_registry() {
  static const std::map<std::string, Finder, std::less<>> types{
      {"Stantion", &objects_with<Stantion>},
      {"Cargo_type", &objects_with<Cargo_type>},
  };
  return types;
}

void move_all(const std::vector<eng::Handle<eng::GameObject>>& list, eng::Vec3 by) {
  for (const auto& h : list)
    if (eng::GameObject* g = h.get()) g->set_local_position(g->local_position() + by);
}

void show_all(const std::vector<eng::Handle<eng::GameObject>>& list, bool on) {
  for (const auto& h : list)
    if (eng::GameObject* g = h.get()) g->set_active(on);
}

}  // namespace

bool tutorial_type_known(const std::string& name) { return type_registry().count(name) != 0; }

void TutorialSlide::setEvents(std::function<void(int32_t)> callback) {
  m_Message = game_object().get_component_in_children<TutorialMessage>(true);
  m_Arrow = game_object().get_component_in_children<TutorialArrow>(true);
  show_all(GOs_setInactive, false);
  show_all(GOs_setActive, true);
  if (eng::FollowCamera* cam = follow_camera.get()) {
    // The camera's own offset has to be saved before it is overwritten, because removeEvents
    // restores it from here.
    normal_offset = {cam->offset.x, cam->offset.y, 0};
    cam->offset = {offset.x, offset.y};
  }
  move_all(TransformToOffset, offset);
  offset_applied_ = true;
  if (DisableAllButtons) {
    eng::log_info("Tutor: Выключаем все лишние кнопки и запоминаем их");
    eng::World& w = eng::world();
    for (eng::Button* b : w.find_objects_of_type<eng::Button>()) {
      if (w.is_kept(&b->game_object())) continue;  // service windows stay usable
      bool completing = false;
      for (const auto& h : Event_ok_go) completing = completing || h.get() == &b->game_object();
      // Buttons that were already off are not remembered, so removeEvents does not switch on
      // something the scene had locked itself. Completing buttons are left alone, or the player
      // could not finish the slide.
      if (completing || !b->interactable()) continue;
      b->set_interactable(false);
      Buttons.emplace_back(b);
    }
  }
  callback_s = std::move(callback);
  eng::log_info("Tutor: Установка событий на обьекты");
  if (!TypeObject_for_event_ok.empty()) {
    eng::log_info("Tutor: Ищем обьекты с нужныйм типом");
    search_ = start_routine(TypeSearch());
  }
  eng::log_info("Обьекты из списка");
  for (const auto& h : Event_ok_go) {
    eng::GameObject* target = h.get();
    if (!target) {
      eng::log_info("Tutor: Не удалось установить компонент");
      continue;
    }
    attach(target, true);
    eng::log_info("Tutor: установили компонент");
    if (EnableButtonToEventOkGo)
      if (auto* b = target->get_component<eng::Button>()) {
        b->set_interactable(true);
        b->set_enabled(true);
      }
  }
}

void TutorialSlide::attach(eng::GameObject* target, bool /*through_closing*/) {
  auto* e = target->add_component<TutorialEvent>();
  e->slide_id = slide_id;
  e->click = click;
  // The listener sits on another object that may outlive the slide, so it goes through a handle.
  eng::Handle<TutorialSlide> self(this);
  e->onClick.connect([self](int32_t id) {
    if (TutorialSlide* s = self.get()) s->TimeToClose(id);
  });
  events.emplace_back(e);
}

// Looks for the objects every 0.1 s of real time, because they may appear only after the slide
// does. A name that is not in the registry yields an empty list, so the search goes on until
// removeEvents stops it.
eng::Routine TutorialSlide::TypeSearch() {
  eng::log_info("Tutor: ждем обьекты с колбэком");
  for (;;) {
    co_await eng::wait_real_seconds(0.1f);
    auto it = type_registry().find(TypeObject_for_event_ok);
    std::vector<eng::GameObject*> found = it != type_registry().end() ? it->second() : std::vector<eng::GameObject*>{};
    eng::log_info("Tutor: тип {}", TypeObject_for_event_ok);
    if (!found.empty()) {
      // The objects of the type complete the slide like any other: through its closing.
      for (eng::GameObject* g : found) attach(g, true);
      co_return;
    }
    eng::log_info("Tutor: объекты типа {} не найдены", TypeObject_for_event_ok);
  }
}

// Accepts only the exact value and ignores isMore and isLess, unlike the float overload.
void TutorialSlide::Ok(int i) {
  if (game_object().active_in_hierarchy() && IntToFunc == float(i)) TimeToClose(slide_id);
}

void TutorialSlide::Ok(float i) {
  if (!game_object().active_in_hierarchy()) return;
  // With IntToFunc 5 and isMore set, 5 and 7 complete the slide and 4 does not; with isLess it is
  // 5 and 4. With neither flag the value must match exactly.
  if (i == IntToFunc || (isMore && i > IntToFunc) || (isLess && i < IntToFunc)) TimeToClose(slide_id);
}

// closing_ stays set until mark_shown(true), so further clicks or values during the closing start
// no second routine.
void TutorialSlide::TimeToClose(int32_t id) {
  if (closing_ || !shown_) return;  // a slide completes once
  closing_ = true;
  start_routine(Closing(id));
}

// The waits add up: with a message, a pop-up and a time_to_close of 2, the callback comes after
// 0.5 + 1 + 2 = 3.5 s of real time.
eng::Routine TutorialSlide::Closing(int32_t id) {
  eng::log_info("Tutor: ок {}", id);
  if (m_IsWaitMessageAnim) {
    if (TutorialMessage* m = m_Message.get()) {
      m->Hide();
      if (TutorialArrow* a = m_Arrow.get()) a->game_object().set_active(false);
      // Half a second covers the 0.25 s fade started by Hide.
      co_await eng::wait_real_seconds(0.5f);
    }
    if (auto* pop = game_object().get_component_in_children<TutorialPopUpBig>()) {
      pop->Close();
      co_await eng::wait_real_seconds(1.0f);
    }
  }
  if (time_to_close > 0) co_await eng::wait_real_seconds(time_to_close);
  show_all(GOs_setInactive, true);
  show_all(GOs_setActive, false);
  eng::Handle<TutorialSlide> self(this);
  if (callback_s) callback_s(id);
  // The callback may end the tutorial and load another scene, so the slide is checked through its
  // handle before onClose is raised.
  if (self.get()) onClose.raise();
  eng::log_info("Tutor: ок2 {}", id);
}

void TutorialSlide::removeEvents() {
  // The flag keeps a repeated call from shifting the transforms back twice, since move_all adds to
  // the current position.
  if (offset_applied_) {
    if (eng::FollowCamera* cam = follow_camera.get()) cam->offset = {normal_offset.x, normal_offset.y};
    move_all(TransformToOffset, -offset);
    offset_applied_ = false;
  }
  if (DisableAllButtons)
    for (const auto& h : Buttons)
      if (eng::Button* b = h.get()) b->set_interactable(true);
  Buttons.clear();
  eng::log_info("Удаление событий с обьектов");
  for (const auto& h : events) {
    TutorialEvent* e = h.get();
    if (!e) continue;
    // Buttons that setEvents switched on for this slide are made non-interactable again.
    if (EnableButtonToEventOkGo)
      if (auto* b = e->game_object().get_component<eng::Button>()) b->set_interactable(false);
    eng::world().destroy(e);
  }
  events.clear();
  // A search still running would otherwise attach events to a slide that has already closed.
  stop_routine(search_);
  if (SetNormalUIpositionAfterClose)
    if (UI_train_controller* ui = UI_train_controller::Instance) ui->setNormalPosition();
}

}  // namespace rh
