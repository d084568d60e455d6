/*
 * Turns queued pointer input into handler calls on UI objects, or into world events when a press
 * hits no UI. On each world update process() takes the input, collects the UI items once and feeds
 * every event to down(), move() or up(), which share a PointerState per pointer id. That state
 * remembers the objects that took the press, click and drag, so a later move or release reaches
 * them even when the pointer is elsewhere.
 */
#include "engine/ui/events.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace eng {

namespace {
EventSystem* g_events = nullptr;

// The handlers are gathered before the first call. A null target is ignored, so callers can pass a
// failed handler lookup straight in.
template <class I, class F>
void send(GameObject* target, F&& f) {
  if (!target) return;
  for (I* h : handlers_on<I>(target)) f(*h);
}
}  // namespace

EventSystem* EventSystem::current() { return g_events; }

// Systems nest: the newest one becomes current, and its destructor hands the role back to the one
// before it.
EventSystem::EventSystem(World& world) : world_(world) {
  previous_ = g_events;
  g_events = this;
  update_ = world.on_update.connect([this] { process(); });
}

EventSystem::~EventSystem() {
  if (g_events == this) g_events = previous_;
}

// Adds a state the first time an id is seen. Adding may move the vector's storage, so a reference
// returned earlier must not be kept across a call for a new id.
EventSystem::PointerState& EventSystem::state(int id) {
  for (auto& s : pointers_)
    if (s.id == id) return s;
  pointers_.push_back(PointerState{});
  pointers_.back().id = id;
  return pointers_.back();
}

bool EventSystem::is_pointer_over_ui(int id) const {
  for (auto& s : pointers_)
    if (s.id == id) return s.over_ui;
  return false;
}

// Items are in drawing order, so the search runs backwards to meet the topmost first. Outside
// process() each call lays out and collects the whole UI again.
GameObject* EventSystem::raycast(Vec2 screen) {
  // Within one pass of process() the layout is taken once.
  std::vector<UiItem> fresh;
  if (!in_process_) fresh = ui::collect(world_);
  const std::vector<UiItem>& items = in_process_ ? cache_ : fresh;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->raycastable || !it->graphic->raycast_target) continue;
    if (it->clipped && !it->clip.contains(screen)) continue;
    if (it->graphic->hit(screen)) return &it->graphic->game_object();
  }
  return nullptr;
}

// The delta is measured from s.position, so call this before storing the new position there.
PointerEventData EventSystem::data(PointerState& s, Vec2 pos) {
  PointerEventData e;
  e.pointer_id = s.id;
  e.position = pos;
  e.delta = pos - s.position;
  e.press_position = s.press_position;
  e.pointer_press = s.press.get();
  e.dragging = s.dragging;
  e.over_ui = s.over_ui;
  if (Camera* cam = Camera::main()) e.world_position = cam->screen_to_world(pos);
  return e;
}

// Moving from button A to button B under the same panel exits A and enters B; the panel contains
// both and hears nothing. A null `now` exits the whole chain up to the root.
void EventSystem::hover(PointerState& s, GameObject* now, PointerEventData& e) {
  GameObject* before = s.hovered.get();
  if (before == now) return;
  // Exit what is no longer under the pointer (and its parents that are not shared), enter the new.
  for (GameObject* o = before; o; o = o->parent()) {
    if (now && (now == o || now->is_child_of(o))) break;
    send<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.on_pointer_exit(e); });
  }
  for (GameObject* o = now; o; o = o->parent()) {
    if (before && (before == o || before->is_child_of(o))) break;
    send<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.on_pointer_enter(e); });
  }
  s.hovered = now;
}

void EventSystem::down(PointerState& s, Vec2 pos) {
  GameObject* hit = raycast(pos);
  s.position = pos;
  s.press_position = pos;
  s.pressed = true;
  s.dragging = false;
  s.world_press = false;
  s.over_ui = hit != nullptr;
  PointerEventData e = data(s, pos);
  e.raycast = hit;
  e.delta = {};
  hover(s, hit, e);
  if (!hit) {
    s.press = nullptr;
    s.click_target = nullptr;
    s.drag_target = nullptr;
    s.world_press = true;
    on_world_pointer_down.raise(e);
    return;
  }
  GameObject* press = handler_object<IPointerDownHandler>(hit);
  GameObject* click = handler_object<IPointerClickHandler>(hit);
  // An object that only handles clicks still counts as the pressed one, so it is reported in
  // pointer_press and gets the up event if it handles that.
  s.press = press ? press : click;
  s.click_target = click;
  s.drag_target = handler_object<IDragHandler>(hit);
  e.pointer_press = s.press.get();
  e.eligible_for_click = true;
  send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.on_pointer_down(e); });
}

void EventSystem::move(PointerState& s, Vec2 pos) {
  PointerEventData e = data(s, pos);
  s.position = pos;
  // Pointer 0 hovers without being pressed; other pointers do so only during a press. over_ui is
  // frozen while pressed, so it keeps telling where the press began.
  if (s.id == 0 || s.pressed) {
    GameObject* hit = raycast(pos);
    e.raycast = hit;
    if (!s.pressed) s.over_ui = hit != nullptr;
    hover(s, hit, e);
  }
  if (!s.pressed) return;
  GameObject* drag = s.drag_target.get();
  if (!drag) return;
  // With the default threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly
  // 10 pixels and starts the drag. The same event then also sends on_drag.
  if (!s.dragging && Vec2::distance(pos, s.press_position) >= drag_threshold) {
    s.dragging = true;
    e.dragging = true;
    send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.on_begin_drag(e); });
  }
  if (s.dragging) send<IDragHandler>(drag, [&](IDragHandler& h) { h.on_drag(e); });
}

void EventSystem::up(PointerState& s, Vec2 pos) {
  if (!s.pressed) return;
  // A release at a new place is first handled as a move, so hover and a drag crossing the
  // threshold are up to date before the up event.
  if (!(pos == s.position)) move(s, pos);
  PointerEventData e = data(s, pos);
  GameObject* hit = raycast(pos);
  e.raycast = hit;
  s.pressed = false;
  if (s.world_press) {
    on_world_pointer_up.raise(e);
    if (Vec2::distance(pos, s.press_position) < drag_threshold) on_world_click.raise(e);
  } else {
    send<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.on_pointer_up(e); });
    GameObject* click_now = handler_object<IPointerClickHandler>(hit);
    // A click needs the release to resolve to the same click object as the press, and no drag in
    // between.
    if (!s.dragging && s.click_target.get() && click_now == s.click_target.get())
      send<IPointerClickHandler>(click_now, [&](IPointerClickHandler& h) { h.on_pointer_click(e); });
    if (s.dragging) send<IEndDragHandler>(s.drag_target.get(), [&](IEndDragHandler& h) { h.on_end_drag(e); });
  }
  s.dragging = false;
  s.world_press = false;
  s.press = nullptr;
  s.click_target = nullptr;
  s.drag_target = nullptr;
  // Other pointers stop existing on release, so they leave everything they hovered; pointer 0
  // stays where it is.
  if (s.id != 0) {
    hover(s, nullptr, e);
  }
  // over_ui keeps telling, for the rest of the frame, where the release happened.
  s.over_ui = hit != nullptr;
}

void EventSystem::process() {
  // Released pointers are dropped at the next pass rather than in up(), which keeps their over_ui
  // readable until then.
  std::erase_if(pointers_, [](const PointerState& s) { return s.id != 0 && !s.pressed; });
  std::vector<PointerInput> events = input().take_pointer_events();
  float wheel = input().mouse_wheel();
  if (events.empty() && wheel == 0.0f) return;
  // All events of this pass are tested against this one snapshot, including raycasts made from
  // inside handlers.
  cache_ = ui::collect(world_);
  in_process_ = true;
  for (const PointerInput& in : events) {
    PointerState& s = state(in.id);
    switch (in.action) {
      case PointerAction::down:
        // A second down without an up closes the earlier press first, so its handlers still get
        // their release.
        if (s.pressed) up(s, in.position);
        down(s, in.position);
        break;
      case PointerAction::move:
        move(s, in.position);
        break;
      case PointerAction::up:
        up(s, in.position);
        break;
    }
  }
  if (wheel != 0.0f) {
    PointerState& s = state(0);
    GameObject* hit = raycast(input().mouse_position());
    PointerEventData e = data(s, input().mouse_position());
    send<IScrollHandler>(handler_object<IScrollHandler>(hit), [&](IScrollHandler& h) { h.on_scroll(e, wheel); });
  }
  in_process_ = false;
  cache_.clear();
}

}  // namespace eng
