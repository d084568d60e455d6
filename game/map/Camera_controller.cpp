/*
 * Turns mouse, wheel and finger input into movement of a target object and a lens size, which
 * Map_follow_camera then applies to the screen camera. Each update handles the mouse first, then
 * fingers, then applies the follow camera, so input shows in the same frame. Both input paths
 * share isUi and end a tap in tapAt, which passes stations under the point to the station manager.
 * The code also fits the view to a rectangle and renders the route picture, whose name goes into
 * the hand-off record.
 */
#include "game/map/Camera_controller.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/memory_picture.h"
#include "engine/render/picking.h"
#include "engine/ui/events.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/TransferData.h"
#include "game/map/Stantion.h"
#include "game/map/Stantion_manager.h"
#include "game/map/UI/Mission_list.h"

namespace rh {

// Runs from Camera_controller::update and again in late_update; the second pass picks up changes
// made to the target in between.
void Map_follow_camera::apply() {
  eng::Camera* cam = camera.get();
  eng::GameObject* t = target.get();
  if (!cam) return;
  cam->orthographic_size = OrthographicSize;
  if (!t) return;
  eng::Vec3 p = t->position();
  if (limits.w > 0 && limits.h > 0) {
    // The centre keeps half the view from the picture's edges (the middle when the view is wider).
    const float hh = OrthographicSize, hw = OrthographicSize * cam->effective_aspect();
    // With limits 0 to 20 and a half view of 6, a centre of 2 becomes 6 and 18 becomes 14. With
    // limits 0 to 10 the view is wider than the picture and the centre is 5; this branch also
    // keeps std::clamp from getting a low bound above its high bound.
    auto keep = [](float v, float lo, float hi, float half) {
      return hi - lo <= 2 * half ? (lo + hi) * 0.5f : std::clamp(v, lo + half, hi - half);
    };
    p.x = keep(p.x, limits.x, limits.x + limits.w, hw);
    p.y = keep(p.y, limits.y, limits.y + limits.h, hh);
    // The limited position goes back to the target, so dragging past an edge builds up no hidden
    // offset that would have to be dragged back.
    t->set_position(p);
  }
  if (eng::FollowCamera* r = rig.get()) {
    r->target = t;
    r->orthographic_size = OrthographicSize;
    r->snap_to_target();
    return;
  }
  // Without a rig the camera is moved directly and keeps its own z.
  eng::Vec3 c = cam->game_object().position();
  cam->game_object().set_position({p.x, p.y, c.z});
}

void Camera_controller::start() { scaleCamera(false); }

void Camera_controller::update() {
  Mouse();
  // Fingers drive the view only while one is down (and once more when the last one lifts).
  const auto& ptrs = eng::input().pointers();
  if (!fingers_.empty() || std::any_of(ptrs.begin(), ptrs.end(), [](const eng::Pointer& p) { return p.id >= 1 && p.pressed; }))
    Touches();
  if (Map_follow_camera* f = Cm_cam.get()) f->apply();
}

void Camera_controller::scaleCamera(bool hide) {
  eng::Camera* cam = RCam.get();
  if (!cam) return;
  float w = 1;
  if (!hide) {
    // The frame's width: the camera's own pixel width is already narrowed by an earlier call.
    const float frame_w = eng::screen_size().x;
    const float k = canvas ? canvas->scale_factor() : 1.0f;
    // The panel width is in canvas units, so it is scaled to pixels first. A 400 unit panel at
    // scale 1.5 in a 1920 pixel frame gives 1 - 600 / 1920 + 0.001 = 0.6885; the 0.001 lets the
    // view overlap the panel slightly.
    w = frame_w > 0 ? 1 - MissionPanelWidth * k / frame_w + 0.001f : 1;
    w = std::clamp(w, 0.05f, 1.0f);
  }
  cam->viewport = {0, 0, w, 1};
}

void Camera_controller::setRectCamera(float lu_x, float lu_y, float rd_x, float rd_y) {
  const float dx = rd_x - lu_x, dy = rd_y - lu_y;
  // Half the diagonal plus a 40% margin: corners (0, 0) and (6, 8) give 10 * 0.5 * 1.4 = 7. The
  // corners may come in either order.
  const float a = std::sqrt(dx * dx + dy * dy) * 0.5f * 1.4f;
  // Written as a negation so that NaN is rejected too; coinciding corners leave the view alone.
  if (!(a > 0)) return;
  const float size = std::clamp(a, MinMaxOrtographicSize.x, MinMaxOrtographicSize.y);
  if (Map_follow_camera* f = Cm_cam.get()) f->OrthographicSize = size;
  const float cx = (lu_x + rd_x) * 0.5f, cy = (lu_y + rd_y) * 0.5f;
  if (eng::Camera* cam = RCam.get()) {
    eng::Vec3 p = cam->game_object().position();
    cam->game_object().set_position({cx, cy, p.z});
  }
  if (eng::GameObject* t = target_cam.get()) t->set_position({cx, cy, 0});
}

// A positive increment zooms in. The world point under (x, y) is measured before and after the
// lens change, and the target is shifted by the difference so that point stays under the pointer.
// For example, a point 3 above the centre at size 6 would sit at 2.5 at size 5, so the target
// moves up 0.5.
void Camera_controller::zoom(float increment, float x, float y) {
  const Data_manager* dm = Data_manager::Instance;
  if (dm && dm->isTutorial()) return;
  eng::Camera* cam = RCam.get();
  Map_follow_camera* f = Cm_cam.get();
  eng::GameObject* t = target_cam.get();
  // A NaN increment would pass through std::clamp and stay in the lens size.
  if (!cam || !f || !t || !std::isfinite(increment)) return;
  const auto clampSize = [this](float s) { return std::clamp(s, MinMaxOrtographicSize.x, MinMaxOrtographicSize.y); };
  const eng::Vec3 before = cam->screen_to_world({x, y});
  f->OrthographicSize = clampSize(f->OrthographicSize - increment);
  const float old = cam->orthographic_size;
  cam->orthographic_size = clampSize(old - increment);
  const eng::Vec3 after = cam->screen_to_world({x, y});
  eng::Vec3 p = t->position();
  t->set_position({p.x + before.x - after.x, p.y + before.y - after.y, p.z});
  // The lens change above serves the measurement; apply() sets the lens from OrthographicSize.
  cam->orthographic_size = clampSize(cam->orthographic_size + increment);
}

// The result is also stored in isUi, which Mouse() reads on later frames of the same press.
bool Camera_controller::IsPointerOverUIElement() {
  eng::EventSystem* es = eng::EventSystem::current();
  isUi = es && es->over_ui(eng::input().mouse_position());
  return isUi;
}

void Camera_controller::tapAt(eng::Vec2 screen) {
  eng::Camera* cam = RCam.get();
  if (!cam) return;
  eng::Vec3 w = cam->screen_to_world(screen);
  for (eng::GameObject* o : eng::objects_at(world(), {w.x, w.y}, "Stantion")) rayToStantion(o);
}

// Two or more fingers pinch, using the first two; one finger pans and selects; with none left, the
// target is brought back to the camera.
void Camera_controller::Touches() {
  try {
    eng::Input& in = eng::input();
    std::vector<eng::Pointer> touches;
    for (const eng::Pointer& p : in.pointers())
      if (p.id >= 1 && p.pressed) touches.push_back(p);
    // Forget lifted fingers; note new ones.
    for (auto it = fingers_.begin(); it != fingers_.end();)
      if (std::none_of(touches.begin(), touches.end(), [&](const eng::Pointer& p) { return p.id == it->first; }))
        it = fingers_.erase(it);
      else
        ++it;
    // Gives the finger's previous position and stores the current one. A new finger reports its
    // own position as previous, so its first frame causes no movement.
    auto moved = [&](const eng::Pointer& p, eng::Vec2& prev, bool& fresh) {
      auto [it, inserted] = fingers_.try_emplace(p.id, Finger{p.position, true});
      prev = inserted ? p.position : it->second.last;
      fresh = inserted;
      it->second.last = p.position;
    };
    eng::Camera* cam = RCam.get();
    eng::GameObject* t = target_cam.get();
    if (touches.size() >= 2) {
      eng::Vec2 q0, q1;
      bool f0, f1;
      moved(touches[0], q0, f0);
      moved(touches[1], q1, f1);
      const eng::Vec2 p0 = touches[0].position, p1 = touches[1].position;
      const float now = (p0 - p1).length(), before = (q0 - q1).length();
      // Scaled by the lens size so a pinch feels alike at each zoom level: spreading the fingers
      // by 50 pixels at size 6 gives 0.3, taking the size to 5.7.
      if (cam) zoom((now - before) * cam->orthographic_size * 0.001f, (p0.x + p1.x) * 0.5f, (p0.y + p1.y) * 0.5f);
      return;  // a pinch never pans
    }
    if (touches.size() == 1) {
      eng::Vec2 prev;
      bool fresh;
      moved(touches[0], prev, fresh);
      eng::EventSystem* es = eng::EventSystem::current();
      isUi = es && es->over_ui(touches[0].position);
      // The finger's position has already been stored, so sliding off the UI later does not make
      // the map jump.
      if (isUi) return;
      if (cam && t) {
        const eng::Vec3 a = cam->screen_to_world(touches[0].position), b = cam->screen_to_world(prev);
        eng::Vec3 p = t->position();
        // The target moves against the finger, so the map appears to follow it.
        t->set_position({p.x - (a.x - b.x), p.y - (a.y - b.y), p.z});
      }
      // A finger selects on touching down, not on lifting. One left over from a pinch is already
      // known and selects nothing.
      if (fresh) tapAt(touches[0].position);
      return;
    }
    if (in.mouse_button(0)) return;  // the mouse drives the target
    if (cam && t) {
      eng::Vec3 c = cam->game_object().position(), p = t->position();
      t->set_position({c.x, c.y, p.z});
    }
  } catch (const std::exception& e) {
    eng::log_error("Camera_controller: error {}", e.what());
  }
}

void Camera_controller::Mouse() {
  eng::Input& in = eng::input();
  eng::Camera* cam = RCam.get();
  eng::GameObject* t = target_cam.get();
  const eng::Vec2 m = in.mouse_position();
  if (in.mouse_button_down(0)) {
    touchStart = {m.x, m.y, 0};
    IsPointerOverUIElement();
  }
  // The press frame is skipped, and touchStart advances every dragged frame, so each step covers
  // only the movement since the last one.
  if (in.mouse_button(0) && !in.mouse_button_down(0) && !isUi && cam && t) {
    const eng::Vec3 a = cam->screen_to_world(m), b = cam->screen_to_world({touchStart.x, touchStart.y});
    eng::Vec3 p = t->position();
    t->set_position({p.x - (a.x - b.x), p.y - (a.y - b.y), p.z});
    touchStart = {m.x, m.y, 0};
  }
  if (in.mouse_button_up(0) && !isUi) {
    if (cam && t) {
      eng::Vec3 c = cam->game_object().position(), p = t->position();
      // Aligns the target with where the camera really is, keeping the target's own z.
      t->set_position({c.x, c.y, p.z});
    }
    touchStart = {};
    tapAt(m);
  }
  // SDL counts one per notch where the engine's wheel axis gave 0.1.
  const float wheel = in.mouse_wheel();
  // The UI is tested afresh because isUi belongs to the last press, and the wheel needs none. One
  // notch at size 6 and sensitivity 1 changes the size by 0.6.
  if (wheel != 0 && cam && !(eng::EventSystem::current() && eng::EventSystem::current()->over_ui(m)))
    zoom(wheel * 0.1f * cam->orthographic_size * Mouse_scroll_sensitive, m.x, m.y);
}

void Camera_controller::rayToStantion(eng::GameObject* hit) {
  if (!hit || !hit->compare_tag("Stantion")) return;
  Stantion* st = nullptr;
  // The tagged object may be a child of the station, so the search climbs through its parents.
  for (eng::GameObject* o = hit; o && !st; o = o->parent()) st = o->get_component<Stantion>();
  if (st)
    if (Stantion_manager* sm = Stantion_Manager.get()) sm->Select_stantion(st);
}

void Camera_controller::setTextureRender() {
  const int w = int(pathRenderTexture.x), h = int(pathRenderTexture.y);
  // The map camera is switched off, not destroyed: the view is left right after, and the
  // loader's pass must not draw the map over the loading screen.
  if (eng::Camera* cam = RCam.get()) cam->set_enabled(false);
  eng::Camera* add = AddMissionCamera.get();
  if (!add) {
    eng::log_error("Camera_controller: нет камеры картинки маршрута");
    return;
  }
  add->viewport = {0, 0, 1, 1};
  if (Mission_list* board = mission_List.get()) board->cameraLook();
  // The add-on camera sees the fitted rectangle.
  if (Map_follow_camera* f = Cm_cam.get()) {
    // Size and centre come from the follow camera and its target, the values setRectCamera writes,
    // so no apply() has to run first.
    add->orthographic_size = f->OrthographicSize;
    if (eng::GameObject* t = target_cam.get()) {
      eng::Vec3 p = t->position(), a = add->game_object().position();
      add->game_object().set_position({p.x, p.y, a.z});
    }
  }
  add->aspect = h > 0 ? float(w) / float(h) : 0.0f;
  // On failure the record keeps its earlier ScreenshotPath.
  if (!eng::render_camera_to_picture(world(), *add, w, h, kRoutePicture)) return;
  eng::log_info("RRToT Support: true");
  if (TransferData* td = TransferData::Instance) td->ScreenshotPath = eng::AssetRef{kRoutePicture, 0};
}

}  // namespace rh
