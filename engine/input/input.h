#pragma once
// Player input for one frame: keyboard state, pointers (the mouse acts as a touch with id 0;
// SDL touch fingers get ids from 1) and the mouse wheel. Events come from SDL (the frame driver
// feeds them) or are injected by tests and scripted-input drivers through the same calls.
//
// Pointer positions are frame pixels, y down. Pointer changes are also queued for the UI event
// system, which takes them once a frame (take_pointer_events).
#include <SDL2/SDL_scancode.h>

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

union SDL_Event;

namespace eng {

enum class PointerAction { down, move, up };

struct PointerInput {
  int id = 0;
  PointerAction action = PointerAction::move;
  Vec2 position;
};

struct Pointer {
  int id = 0;
  Vec2 position;
  bool pressed = false;
};

class Input {
 public:
  // --- keyboard ---
  bool key(SDL_Scancode k) const { return held_.count(k) != 0; }
  bool key_down(SDL_Scancode k) const { return down_.count(k) != 0; }  // pressed this frame
  bool key_up(SDL_Scancode k) const { return up_.count(k) != 0; }      // released this frame
  bool any_key_down() const { return !down_.empty(); }

  // --- pointers ---
  const std::vector<Pointer>& pointers() const { return pointers_; }
  const Pointer* pointer(int id) const;
  int pressed_count() const;
  bool mouse_button(int button) const;  // 0 left, 1 right, 2 middle
  bool mouse_button_down(int button) const;
  bool mouse_button_up(int button) const;
  Vec2 mouse_position() const { return mouse_; }
  float mouse_wheel() const { return wheel_; }

  // --- injection (tests, scripted input) ---
  void inject_key(SDL_Scancode k, bool down, bool repeat = false);
  void inject_pointer_down(int id, Vec2 position);
  void inject_pointer_move(int id, Vec2 position);
  void inject_pointer_up(int id, Vec2 position);
  void inject_wheel(float amount) { wheel_ += amount; }
  // A whole click: down and up at one place (both reach the UI in the next frame).
  void inject_click(Vec2 position, int id = 0) {
    inject_pointer_down(id, position);
    inject_pointer_up(id, position);
  }

  // SDL events. `to_frame` maps window coordinates to frame pixels; `window_size` is the window
  // in the same units (touch events come as 0..1 of it).
  void handle_sdl_event(const SDL_Event& e, const std::function<Vec2(Vec2)>& to_frame, Vec2 window_size);

  // Per-frame edges are cleared after every frame.
  void end_frame();
  // Everything released and forgotten (tests; focus loss).
  void reset();

  // The pointer changes since the last call, in order (the UI event system takes them).
  std::vector<PointerInput> take_pointer_events();

 private:
  Pointer& pointer_slot(int id);

  std::unordered_set<int> held_, down_, up_;
  std::vector<Pointer> pointers_;
  std::vector<PointerInput> queue_;
  bool mouse_buttons_[3] = {false, false, false};
  bool mouse_down_[3] = {false, false, false};
  bool mouse_up_[3] = {false, false, false};
  Vec2 mouse_;
  float wheel_ = 0.0f;
};

// The process's input.
Input& input();

}  // namespace eng
