#pragma once
// Pointer events of the UI. A component receives an event by deriving from its handler
// interface. The event system finds the topmost graphic under the pointer (pointers pass
// through graphics whose raycast_target is off, and through canvas groups that do not block),
// then walks up from it to the first object with a handler for the event, and calls every such
// handler on that object.
#include <functional>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"

namespace eng {

class World;
struct UiItem;

struct PointerEventData {
  int pointer_id = 0;
  Vec2 position;        // frame pixels, y down
  Vec2 delta;           // since the last event of this pointer
  Vec2 press_position;
  GameObject* raycast = nullptr;        // the object hit now
  GameObject* pointer_press = nullptr;  // the object that took the press
  bool dragging = false;
  bool eligible_for_click = false;
  bool over_ui = false;
  Vec3 world_position;  // through the main camera (world clicks)
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void on_pointer_down(PointerEventData&) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void on_pointer_up(PointerEventData&) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void on_pointer_click(PointerEventData&) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void on_pointer_enter(PointerEventData&) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void on_pointer_exit(PointerEventData&) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void on_begin_drag(PointerEventData&) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void on_drag(PointerEventData&) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void on_end_drag(PointerEventData&) = 0; };
struct IScrollHandler { virtual ~IScrollHandler() = default; virtual void on_scroll(PointerEventData&, float amount) = 0; };

// Hooks set from code: functions per event, like an event trigger set in a scene.
class PointerHooks : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  std::function<void(PointerEventData&)> down, up, click;
  void on_pointer_down(PointerEventData& e) override { if (down) down(e); }
  void on_pointer_up(PointerEventData& e) override { if (up) up(e); }
  void on_pointer_click(PointerEventData& e) override { if (click) click(e); }
};

class EventSystem {
 public:
  explicit EventSystem(World& world);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  static EventSystem* current();

  // Takes the queued pointer input and sends the events (runs on the world's update hook).
  void process();
  // The topmost UI object under a frame point, or null.
  GameObject* raycast(Vec2 screen);
  bool over_ui(Vec2 screen) { return raycast(screen) != nullptr; }
  // The pointer is (or, released this frame, was) over a UI element.
  bool is_pointer_over_ui(int pointer_id = 0) const;

  // Pointer presses that no UI element took: world input.
  Event<const PointerEventData&> on_world_pointer_down;
  Event<const PointerEventData&> on_world_pointer_up;
  Event<const PointerEventData&> on_world_click;

  float drag_threshold = 10.0f;  // frame pixels

 private:
  struct PointerState {
    int id = 0;
    bool pressed = false;
    Vec2 position, press_position;
    Handle<GameObject> press, click_target, drag_target, hovered;
    bool dragging = false;
    bool world_press = false;
    bool over_ui = false;
  };
  PointerState& state(int id);
  void down(PointerState& s, Vec2 pos);
  void move(PointerState& s, Vec2 pos);
  void up(PointerState& s, Vec2 pos);
  void hover(PointerState& s, GameObject* now, PointerEventData& e);
  PointerEventData data(PointerState& s, Vec2 pos);

  World& world_;
  std::vector<PointerState> pointers_;
  std::vector<UiItem> cache_;
  bool in_process_ = false;
  ScopedConnection update_;
  EventSystem* previous_ = nullptr;
};

// Handlers of interface I on an object (live components only).
template <class I>
std::vector<I*> handlers_on(GameObject* obj) {
  std::vector<I*> out;
  if (!obj) return out;
  for (auto& c : obj->components())
    if (c->is_active_and_enabled())
      if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
  return out;
}

// The first object from `obj` upwards with a handler of I.
template <class I>
GameObject* handler_object(GameObject* obj) {
  for (GameObject* o = obj; o; o = o->parent())
    if (!handlers_on<I>(o).empty()) return o;
  return nullptr;
}

}  // namespace eng
