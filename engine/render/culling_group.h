#pragma once
// Visibility of many bounding spheres to one camera, for a world far larger than the screen
// (the whole track of a run is built at once). The group tells its owner, through
// on_state_changed, each time a sphere comes into the camera's view or leaves it; the owner
// switches that object's renderers on or off. Nothing is reported for spheres that keep their
// state, and every sphere starts out invisible.
//
// The group evaluates once a frame in the world's late-update hooks (after the cameras and
// tweens have moved, before the frame is drawn), or when evaluate() is called. The spheres are
// kept sorted along x, and the group looks only at those whose centres lie within the view
// widened by the largest radius, plus those it reported visible last time, so its cost follows
// what is near the camera, not the length of the world.
//
// The callback may destroy the group's owner (and so the group), or give it new spheres: the
// evaluation stops there.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"

namespace eng {

class Camera;
class World;

struct BoundingSphere {
  Vec3 position;
  float radius = 0.0f;
};

struct CullingGroupEvent {
  int index = 0;  // into the spheres as given
  bool is_visible = false;
  bool was_visible = false;
  bool has_become_visible() const { return is_visible && !was_visible; }
  bool has_become_invisible() const { return !is_visible && was_visible; }
};

class CullingGroup {
 public:
  explicit CullingGroup(World& world);
  CullingGroup();  // in the current world
  ~CullingGroup();
  CullingGroup(const CullingGroup&) = delete;
  CullingGroup& operator=(const CullingGroup&) = delete;

  // The spheres to watch (copied). Every sphere is invisible again until the next evaluation.
  void set_bounding_spheres(const BoundingSphere* spheres, int count);
  void set_bounding_spheres(const std::vector<BoundingSphere>& spheres) {
    set_bounding_spheres(spheres.data(), int(spheres.size()));
  }
  int count() const { return int(spheres_.size()); }

  // The camera whose view decides (weak). Without a live camera the states stay as they are.
  void set_target_camera(Camera* camera) { camera_ = camera; }
  Camera* target_camera() const { return camera_.get(); }

  std::function<void(const CullingGroupEvent&)> on_state_changed;
  // Off: no evaluation, the states stay as they are.
  bool enabled = true;

  bool is_visible(int index) const;
  // Compares the spheres with the camera's view now and reports the changes.
  void evaluate();

 private:
  bool touches(const BoundingSphere& s, const Rect& view) const;
  bool report(int index, bool visible);  // false: the group went away or changed in the callback

  std::vector<BoundingSphere> spheres_;
  std::vector<uint8_t> visible_;        // by the caller's index
  std::vector<int> order_;              // indices sorted by centre x
  std::vector<float> sorted_x_;         // centre x in that order
  float max_radius_ = 0.0f;
  int window_begin_ = 0, window_end_ = 0;  // the sorted range looked at last time
  Handle<Camera> camera_;
  ScopedConnection hook_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  unsigned generation_ = 0;
};

}  // namespace eng
