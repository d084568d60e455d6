/*
 * Turns SDL events into input state that game code polls, plus an ordered queue of pointer events.
 * Window positions are converted with to_frame and passed to the inject functions, which update
 * lasting state (held keys, pressed pointers) and one-frame edges (down, up). end_frame clears the
 * edges, so it belongs after the frame's readers and before the next events. It leaves the queue
 * alone; take_pointer_events empties that.
 */
#include "engine/input/input.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace eng {

Input& input() {
  static Input in;
  return in;
}

const Pointer* Input::pointer(int id) const {
  for (auto& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

int Input::pressed_count() const {
  return int(std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.pressed; }));
}

bool Input::mouse_button(int b) const { return b >= 0 && b < 3 && mouse_buttons_[b]; }
bool Input::mouse_button_down(int b) const { return b >= 0 && b < 3 && mouse_down_[b]; }
bool Input::mouse_button_up(int b) const { return b >= 0 && b < 3 && mouse_up_[b]; }

// Finds the pointer or adds it unpressed. The reference points into the vector, so it must not be
// kept once another pointer is added or removed.
Pointer& Input::pointer_slot(int id) {
  for (auto& p : pointers_)
    if (p.id == id) return p;
  pointers_.push_back(Pointer{id, {}, false});
  return pointers_.back();
}

void Input::inject_key(SDL_Scancode k, bool down, bool repeat) {
  if (down) {
    // The held_ check comes before the insert, so a second down for a held key is no new press. An
    // auto-repeat makes no press either, but still marks the key as held.
    if (!repeat && !held_.count(k)) down_.insert(k);
    held_.insert(k);
  } else {
    // erase returns 0 for a key that was not held, so a stray release makes no up edge.
    if (held_.erase(k)) up_.insert(k);
  }
}

void Input::inject_pointer_down(int id, Vec2 position) {
  Pointer& p = pointer_slot(id);
  p.position = position;
  p.pressed = true;
  // Id 0 is the mouse pointer, which also drives mouse button 0.
  if (id == 0) {
    mouse_ = position;
    if (!mouse_buttons_[0]) mouse_down_[0] = true;
    mouse_buttons_[0] = true;
  }
  queue_.push_back({id, PointerAction::down, position});
}

void Input::inject_pointer_move(int id, Vec2 position) {
  Pointer& p = pointer_slot(id);
  p.position = position;
  if (id == 0) mouse_ = position;
  queue_.push_back({id, PointerAction::move, position});
}

void Input::inject_pointer_up(int id, Vec2 position) {
  Pointer& p = pointer_slot(id);
  p.position = position;
  // The slot stays until end_frame, so the release position can still be read this frame.
  p.pressed = false;
  if (id == 0) {
    mouse_ = position;
    if (mouse_buttons_[0]) mouse_up_[0] = true;
    mouse_buttons_[0] = false;
  }
  queue_.push_back({id, PointerAction::up, position});
}

void Input::handle_sdl_event(const SDL_Event& e, const std::function<Vec2(Vec2)>& to_frame, Vec2 window_size) {
  switch (e.type) {
    case SDL_KEYDOWN:
      inject_key(e.key.keysym.scancode, true, e.key.repeat != 0);
      break;
    case SDL_KEYUP:
      inject_key(e.key.keysym.scancode, false);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry these
      Vec2 p = to_frame({float(e.button.x), float(e.button.y)});
      int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (b == 0) {
        if (down) inject_pointer_down(0, p);
        else inject_pointer_up(0, p);
      } else if (b > 0) {
        // Right and middle buttons change button state but add nothing to the pointer queue.
        if (down && !mouse_buttons_[b]) mouse_down_[b] = true;
        if (!down && mouse_buttons_[b]) mouse_up_[b] = true;
        mouse_buttons_[b] = down;
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      inject_pointer_move(0, to_frame({float(e.motion.x), float(e.motion.y)}));
      break;
    case SDL_MOUSEWHEEL:
      inject_wheel(e.wheel.preciseY);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Adding 1 keeps touches off id 0, the mouse's. SDL gives finger positions as fractions of
      // the window, so x 0.5 in a window 800 wide becomes 400.
      int id = 1 + int(e.tfinger.fingerId & 0xffff);
      Vec2 p = to_frame({e.tfinger.x * window_size.x, e.tfinger.y * window_size.y});
      if (e.type == SDL_FINGERDOWN) inject_pointer_down(id, p);
      else if (e.type == SDL_FINGERUP) inject_pointer_up(id, p);
      else inject_pointer_move(id, p);
      break;
    }
    default:
      break;
  }
}

void Input::end_frame() {
  down_.clear();
  up_.clear();
  for (int i = 0; i < 3; ++i) mouse_down_[i] = mouse_up_[i] = false;
  wheel_ = 0.0f;
  // Released touches are forgotten; the mouse pointer stays (it still has a position).
  std::erase_if(pointers_, [](const Pointer& p) { return !p.pressed && p.id != 0; });
}

void Input::reset() {
  held_.clear();
  down_.clear();
  up_.clear();
  pointers_.clear();
  queue_.clear();
  for (int i = 0; i < 3; ++i) mouse_buttons_[i] = mouse_down_[i] = mouse_up_[i] = false;
  wheel_ = 0.0f;
}

std::vector<PointerInput> Input::take_pointer_events() {
  std::vector<PointerInput> out;
  out.swap(queue_);
  return out;
}

}  // namespace eng
