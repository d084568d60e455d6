/*
 * Implements object lifetime tokens, component switching, the parent/child tree and the transform
 * arithmetic. Objects store only local values; world position, rotation and scale are worked out
 * on request by walking the parents. Activity is instead cached per object, so set_active and
 * set_parent push changes down the subtree through refresh_active, which tells the World about
 * each affected component. Transform setters stamp the object from a global clock, which lets
 * readers detect movement.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/hierarchy_clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

namespace {
int g_next_instance_id = 1;
}

Object::Object() : alive_(std::make_shared<bool>(true)), instance_id_(g_next_instance_id++) {}
// Handles share this flag and keep it allocated, so they can still read false after the object's
// memory is gone.
Object::~Object() { *alive_ = false; }

// ---------------- Component ----------------

Component::~Component() = default;

World& Component::world() const { return game_object_->world(); }

bool Component::is_active_and_enabled() const {
  return enabled_ && game_object_ && game_object_->active_in_hierarchy() && !destroy_pending_;
}

bool Component::live() const { return started_ && *alive_ && is_active_and_enabled(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // A component not yet attached just remembers the flag.
  if (!game_object_) return;
  if (on) game_object_->world().activate_component(this);
  else game_object_->world().deactivate_component(this);
}

RoutineHandle Component::start_routine(Routine routine) {
  if (!routine.valid()) return {};
  if (!is_active_and_enabled()) {
    log_warning("Routine not started: {} is inactive or disabled", game_object_ ? game_object_->name() : "?");
    return {};
  }
  return world().start_routine(this, std::move(routine));
}

void Component::stop_routine(const RoutineHandle& handle) {
  // Only marks the shared state as stopped; an expired or empty handle does nothing.
  if (auto s = handle.state().lock()) s->stopped = true;
}

void Component::stop_all_routines() {
  for (auto& w : routines_)
    if (auto s = w.lock()) s->stopped = true;
  routines_.clear();
}

// ---------------- GameObject ----------------

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

Component* GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer must be set before the World is told, because world() and the activity test
  // go through it.
  raw->game_object_ = this;
  components_.push_back(std::move(c));
  world_->component_attached(raw);
  return raw;
}

void GameObject::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// An object is active only if its own flag and its parent's result are both true. A child with
// active_self_ true goes inactive with its parent and comes back with it; one switched off itself
// stays off.
void GameObject::refresh_active(bool parent_active) {
  bool now = parent_active && active_self_;
  if (now != active_in_hierarchy_) {
    // Stored before the World is called, since is_active_and_enabled() reads it.
    active_in_hierarchy_ = now;
    // Components of this object first, then the children.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (now) world_->activate_component(c);
      else world_->deactivate_component(c);
    }
  }
  // Indexing with a fresh size check keeps the loop valid if the calls add children, where
  // iterators could dangle.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->refresh_active(active_in_hierarchy_);
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  // A cycle would make every walk up the parents endless.
  if (parent && parent->is_child_of(this)) {
    log_error("{} cannot become a child of its own descendant {}", name_, parent->name_);
    return;
  }
  // Read before relinking, because these values depend on the old parent chain.
  Vec3 wpos = position();
  float wrot = rotation();
  Vec3 wscale = lossy_scale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  ++detail::g_hierarchy_clock;
  touch_transform();
  if (parent_) {
    parent_->children_.push_back(this);
    // Detaching to no parent leaves the scene as it was.
    scene_ = parent_->scene_;
  }
  if (keep_world) {
    set_position(wpos);
    set_rotation(wrot);
    // Local scale is the world scale divided per axis by the new parent's: 6 under a parent of 2
    // becomes 3. A zero parent axis cannot be divided by, so the world value is kept.
    Vec3 ps = parent_ ? parent_->lossy_scale() : Vec3{1, 1, 1};
    local_scale_ = {ps.x != 0 ? wscale.x / ps.x : wscale.x, ps.y != 0 ? wscale.y / ps.y : wscale.y,
                    ps.z != 0 ? wscale.z / ps.z : wscale.z};
  }
  // Children follow their parent's scene.
  std::vector<GameObject*> stack(children_.begin(), children_.end());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = scene_;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

// With a slash, each part must match a direct child of the previous match: "a/b" takes child "a",
// then its child "b". Among equal names the first sibling wins, and a missing part gives null.
GameObject* GameObject::find(std::string_view path) const {
  if (path.find('/') != std::string_view::npos) {
    const GameObject* at = this;
    size_t start = 0;
    while (at && start <= path.size()) {
      size_t slash = path.find('/', start);
      std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      const GameObject* next = nullptr;
      for (auto* ch : at->children_)
        if (ch->name_ == part) {
          next = ch;
          break;
        }
      at = next;
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    return const_cast<GameObject*>(at);
  }
  for (auto* ch : children_)
    if (ch->name_ == path) return ch;
  // Reached only when no direct child matches, so a near match beats a deeper one; below that the
  // search is depth first.
  for (auto* ch : children_)
    if (auto* f = ch->find(path)) return f;
  return nullptr;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool GameObject::is_child_of(const GameObject* other) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == other) return true;
  return false;
}

int GameObject::sibling_index() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return int(it - parent_->children_.begin());
}

void GameObject::set_sibling_index(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Values out
  // of range land at either end.
  index = std::clamp(index, 0, int(v.size()));
  v.insert(v.begin() + index, this);
}

GameObject::Affine GameObject::world_affine() const {
  float r = local_rotation_ * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  // Scale applies first, then rotation, then translation. At 90 degrees with scale (2, 1), the x
  // axis maps to (0, 2) and the y axis to (-1, 0).
  Affine local{cs * local_scale_.x, sn * local_scale_.x, -sn * local_scale_.y, cs * local_scale_.y,
               local_position_.x, local_position_.y};
  if (!parent_) return local;
  Affine p = parent_->world_affine();
  return Affine{p.a * local.a + p.c * local.b, p.b * local.a + p.d * local.b,
                p.a * local.c + p.c * local.d, p.b * local.c + p.d * local.d,
                p.a * local.tx + p.c * local.ty + p.tx, p.b * local.tx + p.d * local.ty + p.ty};
}

Vec3 GameObject::position() const {
  if (!parent_) return local_position_;
  return parent_->transform_point(local_position_);
}

void GameObject::set_position(Vec3 world) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
  touch_transform();
}

// Angles are summed without wrapping, so 350 under a parent at 20 gives 370.
float GameObject::rotation() const { return parent_ ? parent_->rotation() + local_rotation_ : local_rotation_; }

void GameObject::set_rotation(float degrees) {
  local_rotation_ = parent_ ? degrees - parent_->rotation() : degrees;
  touch_transform();
}

// Taking the maximum lets a moved parent show in its descendants without touching them: own 5 and
// parent 9 give 9. Reparenting stamps the object afresh, so a chain of older values cannot lower
// the result.
uint64_t GameObject::transform_stamp() const {
  uint64_t stamp = transform_version_;
  for (const GameObject* o = parent_; o; o = o->parent_) stamp = o->transform_version_ > stamp ? o->transform_version_ : stamp;
  return stamp;
}

// Multiplies the scales axis by axis and ignores rotation, so the shear of a rotated child under
// an unevenly scaled parent is not represented.
Vec3 GameObject::lossy_scale() const {
  Vec3 s = local_scale_;
  for (const GameObject* o = parent_; o; o = o->parent_) s = Vec3::scale(s, o->local_scale_);
  return s;
}

Vec2 GameObject::right() const {
  float r = rotation() * kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 GameObject::up() const {
  float r = rotation() * kDeg2Rad;
  return {-std::sin(r), std::cos(r)};
}

Vec3 GameObject::transform_point(Vec3 p) const {
  Affine m = world_affine();
  float z = p.z;
  // Depth stays outside the 2D matrix: the local z values are simply added, unaffected by scale.
  for (const GameObject* o = this; o; o = o->parent_) z += o->local_position_.z;
  return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty, z};
}

Vec3 GameObject::inverse_transform_point(Vec3 w) const {
  Affine m = world_affine();
  float det = m.a * m.d - m.b * m.c;
  float z = w.z;
  for (const GameObject* o = this; o; o = o->parent_) z -= o->local_position_.z;
  // A zero scale on an axis flattens the plane and has no inverse; x and y then read 0, while z is
  // still valid.
  if (std::fabs(det) < 1e-20f) return {0, 0, z};
  float x = w.x - m.tx, y = w.y - m.ty;
  // Inverts the 2x2 part after removing the translation. With scale (2, 1) and offset (3, 0),
  // world (7, 5) becomes (4, 5), then local (2, 5).
  return {(m.d * x - m.c * y) / det, (-m.b * x + m.a * y) / det, z};
}

}  // namespace eng
