/*
 * Tracks which spheres a camera can see and calls back on each change. Setting the spheres sorts
 * their indices by x; each evaluation then finds the range near the view by binary search, turns
 * off what left the previous range and tests the rest exactly. The callback may destroy or refill
 * the group, so after each report the loops go on only if nothing of the kind happened.
 */
#include "engine/render/culling_group.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace eng {

CullingGroup::CullingGroup(World& world) {
  hook_ = world.on_late_update.connect([this] { evaluate(); });
}

CullingGroup::CullingGroup() : CullingGroup(eng::world()) {}

// report() holds its own reference to this flag, so it can still read it after the group is gone.
CullingGroup::~CullingGroup() { *alive_ = false; }

void CullingGroup::set_bounding_spheres(const BoundingSphere* spheres, int count) {
  ++generation_;
  count = spheres ? std::max(count, 0) : 0;
  spheres_.assign(spheres, spheres + count);
  for (BoundingSphere& s : spheres_) {
    // A sphere with a broken position or size is never visible (and must not upset the sort).
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !(s.radius >= 0.0f) || !std::isfinite(s.radius)) {
      // NaN has no place in an ordering, so the position is reset before the sort. The negative
      // radius marks the sphere for touches() and does not affect the maximum, which starts at 0.
      s.position = {};
      s.radius = -1.0f;
    }
  }
  visible_.assign(size_t(count), 0);
  order_.resize(size_t(count));
  std::iota(order_.begin(), order_.end(), 0);
  std::stable_sort(order_.begin(), order_.end(),
                   [&](int a, int b) { return spheres_[size_t(a)].position.x < spheres_[size_t(b)].position.x; });
  sorted_x_.resize(size_t(count));
  max_radius_ = 0.0f;
  for (size_t i = 0; i < order_.size(); ++i) {
    const BoundingSphere& s = spheres_[size_t(order_[i])];
    sorted_x_[i] = s.position.x;
    if (s.radius > max_radius_) max_radius_ = s.radius;
  }
  window_begin_ = window_end_ = 0;
}

bool CullingGroup::is_visible(int index) const {
  return index >= 0 && index < int(visible_.size()) && visible_[size_t(index)] != 0;
}

// Reaching the edge counts as visible: for a view from 0 to 10 on both axes, a sphere at (13, 5)
// with radius 3 has dx 3 and dy 0, and 9 <= 9 holds.
bool CullingGroup::touches(const BoundingSphere& s, const Rect& view) const {
  // The distance from the centre to the nearest point of the view rectangle.
  if (s.radius < 0.0f) return false;
  const float dx = std::max({view.x - s.position.x, 0.0f, s.position.x - (view.x + view.w)});
  const float dy = std::max({view.y - s.position.y, 0.0f, s.position.y - (view.y + view.h)});
  return dx * dx + dy * dy <= s.radius * s.radius;
}

bool CullingGroup::report(int index, bool visible) {
  // Stored before the callback, so is_visible() called from there already gives the new state.
  visible_[size_t(index)] = visible ? 1 : 0;
  if (!on_state_changed) return true;
  std::shared_ptr<bool> alive = alive_;
  const unsigned generation = generation_;
  on_state_changed(CullingGroupEvent{index, visible, !visible});
  // The flag is tested first because generation_ may be read only while the group exists.
  return *alive && generation == generation_;
}

void CullingGroup::evaluate() {
  Camera* cam = camera_.get();
  if (!enabled || !cam || !cam->is_active_and_enabled() || spheres_.empty()) return;
  const Rect view = cam->world_rect();
  // Centres that can reach the view lie within the largest radius of it along x.
  const int begin = int(std::lower_bound(sorted_x_.begin(), sorted_x_.end(), view.x - max_radius_) - sorted_x_.begin());
  const int end = int(std::upper_bound(sorted_x_.begin(), sorted_x_.end(), view.x + view.w + max_radius_) - sorted_x_.begin());
  const int old_begin = window_begin_, old_end = window_end_;
  // Stored before any callback runs: a callback may give new spheres, which resets the range, or
  // destroy the group. For a view from x 10 to 20 and a largest radius of 2, the range covers
  // centres from 8 to 22 inclusive.
  window_begin_ = begin;
  window_end_ = end;
  // What was looked at last time and is now out of reach goes invisible.
  for (int k = old_begin; k < old_end; ++k) {
    if (k >= begin && k < end) continue;
    const int i = order_[size_t(k)];
    if (visible_[size_t(i)] && !report(i, false)) return;
  }
  for (int k = begin; k < end; ++k) {
    const int i = order_[size_t(k)];
    const bool now = touches(spheres_[size_t(i)], view);
    if (now != (visible_[size_t(i)] != 0) && !report(i, now)) return;
  }
}

}  // namespace eng
