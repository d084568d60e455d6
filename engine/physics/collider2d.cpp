/*
 * Turns box, circle, polygon and edge colliders into Box2D fixtures and keeps those in step with
 * changes to shape and material. build() picks the body, either that of the nearest enabled
 * Rigidbody2D or a static one of its own, asks the subclass's make_shapes() for shapes in that
 * body's frame and creates a fixture for each. A change of shape drops the fixtures at once and
 * leaves the collider pending; reading fixtures() syncs the world first, so queries do not work on
 * the emptied list. Edge colliders go further: each makes two one-sided chains, and fixed lines
 * whose ends meet exchange ghost vertices through the hooks run after build and before removal.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/convex_split.h"
#include "engine/physics/frames.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

using physics_frames::into_body;
using physics_frames::object_angle;

namespace {

// Box2D cannot tell points closer than this apart (and asserts on them).
constexpr float kWeld = 2.0f * b2_linearSlop;

// A convex Box2D polygon from points already in the body's frame; false for a piece too
// small or thin for Box2D (it would replace it with a unit box).
bool make_polygon(const std::vector<Vec2>& pts, b2PolygonShape& out) {
  for (Vec2 p : pts)
    if (!finite(p)) return false;
  std::vector<b2Vec2> v;
  for (Vec2 p : pts) {
    bool near = std::any_of(v.begin(), v.end(), [&](const b2Vec2& q) {
      // The limit is half of kWeld, that is one b2_linearSlop, compared squared to avoid a root.
      // Points closer than that to one already kept are merged, so the count below is of distinct
      // corners.
      return b2DistanceSquared(q, b2Vec2(p.x, p.y)) < 0.25f * kWeld * kWeld;
    });
    if (!near) v.emplace_back(p.x, p.y);
  }
  if (v.size() < 3 || v.size() > size_t(b2_maxPolygonVertices)) return false;
  std::vector<Vec2> back;
  for (auto& q : v) back.push_back({q.x, q.y});
  // The absolute value accepts either winding, as a mirrored transform produces; Set() orders the
  // hull itself.
  if (std::fabs(twice_signed_area(back)) * 0.5f < b2_epsilon * 100.0f) return false;
  out.Set(v.data(), int32(v.size()));
  return true;
}

}  // namespace

// ---------------- Collider2D ----------------

Collider2D::~Collider2D() = default;

void Collider2D::on_enable() {
  physics_ = &physics2d(world());
  physics_->add_collider(this);
}

void Collider2D::on_disable() {
  // Null means the collider was never enabled, so there is nothing to take down.
  if (!physics_) return;
  remove_fixtures();
  physics_->remove_collider(this);
  pending_ = false;
  // Destroying the fixtures above noted exits. They are flushed only now, when the collider has
  // left the world and is no longer pending.
  physics_->flush_exits();
}

// Searches this object first and then its ancestors, so the nearest live, enabled body wins and a
// disabled one is passed over in favour of one higher up.
Rigidbody2D* Collider2D::attached_rigidbody() const {
  for (const GameObject* o = &game_object(); o; o = o->parent())
    for (auto& c : o->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && *rb->life_token() && rb->is_active_and_enabled())
        return rb;
  return nullptr;
}

const std::vector<b2Fixture*>& Collider2D::fixtures() const {
  if (pending_ && physics_) physics_->sync();
  return fixtures_;
}

void Collider2D::shape_changed() {
  if (index_ < 0 || !physics_) return;  // built when enabled
  // The old fixtures go now but the new ones wait for the next build, so several changes in a row
  // cost one rebuild.
  remove_fixtures();
  pending_ = true;
  physics_->mark_pending();
  physics_->flush_exits();
}

void Collider2D::refresh() { shape_changed(); }

void Collider2D::set_offset(Vec2 offset) {
  def_.offset = offset;
  shape_changed();
}

void Collider2D::set_is_trigger(bool on) {
  if (def_.is_trigger == on) return;
  def_.is_trigger = on;
  shape_changed();
}

void Collider2D::set_shared_material(std::shared_ptr<PhysicsMaterial2D> material) {
  def_.material = std::move(material);
  ++detail::g_material_clock;  // the world looks at the colliders' materials before its next step
}

float Collider2D::friction() const {
  return def_.material ? def_.material->friction() : PhysicsMaterial2D::kDefaultFriction;
}

float Collider2D::bounciness() const {
  return def_.material ? def_.material->bounciness() : PhysicsMaterial2D::kDefaultBounciness;
}

void Collider2D::build(PhysicsWorld2D& physics) {
  pending_ = false;
  // A body is set only while the collider is built, which makes a second call harmless.
  if (body_) return;
  GameObject& obj = game_object();
  Rigidbody2D* rb = attached_rigidbody();
  // The collider may be built before its Rigidbody2D has a body, so the body is made on demand. If
  // that yields none, the collider falls back to a static body of its own.
  if (rb && !rb->body_) rb->create_body(physics);
  if (rb && !rb->body_) rb = nullptr;

  Affine2D to_world = physics_frames::world_affine(obj);
  Affine2D to_body;
  if (rb) {
    GameObject& bo = rb->game_object();
    // A Box2D body carries only position and angle. Scale, and the collider's placement relative
    // to the rigidbody's object, therefore go into the shape's points through to_body.
    to_body = into_body(to_world, bo.position().xy(), object_angle(bo));
    body_ = rb->body_;
    rigidbody_ = rb;
    own_body_ = false;
  } else {
    Vec3 p = obj.position();
    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.position = {p.x, p.y};
    bd.angle = object_angle(obj) * kDeg2Rad;
    body_ = physics.b2().CreateBody(&bd);
    to_body = into_body(to_world, p.xy(), object_angle(obj));
    own_body_ = true;
    written_stamp_ = obj.transform_stamp();
    built_scale_ = obj.lossy_scale();
  }

  // CreateFixture() clones the shape it is given, so these originals can die at the end of the
  // function.
  std::vector<std::unique_ptr<b2Shape>> shapes;
  make_shapes(to_body, shapes);
  built_layer_ = obj.layer();
  for (auto& shape : shapes) {
    b2FixtureDef fd;
    fd.shape = shape.get();
    fd.density = def_.is_trigger ? 0.0f : 1.0f;  // triggers add no mass
    fd.friction = friction();
    fd.restitution = bounciness();
    fd.isSensor = def_.is_trigger;
    // Lets a contact or query lead from a fixture back to its collider; collider_of_fixture_is()
    // reads the same pointer.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body_->CreateFixture(&fd));
  }
  applied_material_ = def_.material.get();
  material_version_ = def_.material ? def_.material->version() : 0;
  if (rigidbody_) {
    rigidbody_->colliders_.push_back(this);
    // The added fixtures change the mass distribution of a body that several colliders may share.
    rigidbody_->mass_dirty_ = true;
  }
  // Runs last because the hook reads fixtures_, body_, own_body_ and rigidbody_.
  fixtures_made();
}

void Collider2D::remove_fixtures() {
  if (!body_) return;
  // The hook runs while the fixtures and the body still exist.
  fixtures_removed();
  physics_->forget_still_pairs(this);
  // Each removal ends the fixture's touching contacts (noted as exits).
  for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
  fixtures_.clear();
  // Only a body made by build() is destroyed here. A rigidbody's body stays; it loses this
  // collider from its list and has its mass marked for recomputing.
  if (own_body_) {
    physics_->b2().DestroyBody(body_);
  } else if (rigidbody_) {
    std::erase(rigidbody_->colliders_, this);
    rigidbody_->mass_dirty_ = true;
    physics_->mark_pending();
  }
  body_ = nullptr;
  rigidbody_ = nullptr;
  own_body_ = false;
}

// Writes the new values into the existing fixtures instead of rebuilding them, so contacts and
// what rests on them survive a change of material.
void Collider2D::apply_material() {
  float f = friction(), r = bounciness();
  applied_material_ = def_.material.get();
  material_version_ = def_.material ? def_.material->version() : 0;
  for (b2Fixture* fx : fixtures_) {
    fx->SetFriction(f);
    fx->SetRestitution(r);
  }
  // Box2D mixes a contact's friction once, when it begins: mix again for those touching now.
  if (!body_) return;
  for (b2ContactEdge* ce = body_->GetContactList(); ce; ce = ce->next) {
    b2Contact* k = ce->contact;
    // The list covers the whole body, which may carry other colliders too, so contacts without a
    // fixture of this one are passed over.
    if (collider_of_fixture_is(k->GetFixtureA()) || collider_of_fixture_is(k->GetFixtureB())) {
      k->ResetFriction();
      k->ResetRestitution();
      // A body asleep on a surface that just turned slippery must find out.
      if (k->IsTouching()) {
        k->GetFixtureA()->GetBody()->SetAwake(true);
        k->GetFixtureB()->GetBody()->SetAwake(true);
      }
    }
  }
}

bool Collider2D::collider_of_fixture_is(const b2Fixture* f) const {
  return reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) == this;
}

bool Collider2D::is_touching(const Collider2D& other) const {
  return physics_ && physics_->touching(*this, other);
}

// Joins the world boxes of all fixtures into x, y, width and height: corners (1, 2) and (4, 6)
// give {1, 2, 3, 4}. A collider without fixtures gives an empty Rect.
Rect Collider2D::bounds() const {
  bool any = false;
  b2AABB box;
  for (b2Fixture* f : fixtures()) {
    // A chain has one child per segment, so its box must be gathered child by child; circles and
    // polygons have one.
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB child;
      f->GetShape()->ComputeAABB(&child, f->GetBody()->GetTransform(), i);
      if (any) box.Combine(child);
      else box = child;
      any = true;
    }
  }
  if (!any) return {};
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

bool Collider2D::overlap_point(Vec2 world_point) const {
  // Chains enclose no area and Box2D's point test on them is false, so an edge collider does not
  // contain any point.
  for (b2Fixture* f : fixtures())
    if (f->TestPoint({world_point.x, world_point.y})) return true;
  return false;
}

// ---------------- box ----------------

BoxCollider2D::BoxCollider2D(const BoxColliderDef2D& def) : Collider2D(def), size_(def.size) {}

void BoxCollider2D::set_size(Vec2 size) {
  size_ = size;
  shape_changed();
}

void BoxCollider2D::make_shapes(const Affine2D& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  // Size (2, 1) with offset (0.5, 0) gives corners from (-0.5, -0.5) to (1.5, 0.5). Mapping all
  // four, rather than just the extents, keeps rotation and skew.
  Vec2 h = size_ * 0.5f, o = def_.offset;
  std::vector<Vec2> corners = {m.apply({o.x - h.x, o.y - h.y}), m.apply({o.x + h.x, o.y - h.y}),
                               m.apply({o.x + h.x, o.y + h.y}), m.apply({o.x - h.x, o.y + h.y})};
  auto shape = std::make_unique<b2PolygonShape>();
  if (make_polygon(corners, *shape)) out.push_back(std::move(shape));
  else log_warning("BoxCollider2D on {}: size {}×{} is too small for the physics", game_object().name(), size_.x, size_.y);
}

// ---------------- circle ----------------

CircleCollider2D::CircleCollider2D(const CircleColliderDef2D& def) : Collider2D(def), radius_(def.radius) {}

void CircleCollider2D::set_radius(float radius) {
  radius_ = radius;
  shape_changed();
}

void CircleCollider2D::make_shapes(const Affine2D& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  // Box2D has no ellipses, so uneven scale uses the larger axis: radius 0.5 with axis lengths 2
  // and 3 becomes 1.5.
  float r = radius_ * std::max(sx, sy);
  Vec2 c = m.apply(def_.offset);
  // Written as a negated comparison so that a NaN radius is refused as well; the finite test then
  // catches infinity.
  if (!(r > b2_linearSlop) || !finite(r) || !finite(c)) {
    log_warning("CircleCollider2D on {}: radius {} is too small for the physics", game_object().name(), radius_);
    return;
  }
  auto shape = std::make_unique<b2CircleShape>();
  shape->m_p = {c.x, c.y};
  shape->m_radius = r;
  out.push_back(std::move(shape));
}

// ---------------- polygon ----------------

PolygonCollider2D::PolygonCollider2D(const PolygonColliderDef2D& def) : Collider2D(def) { set_points(def.points); }

// Splits the outline once, in local space, so a later build only has to map the pieces. points_
// keeps the outline as given, while non-finite points are left out of the split.
void PolygonCollider2D::set_points(std::vector<Vec2> points) {
  points_ = std::move(points);
  std::vector<Vec2> usable;
  for (Vec2 p : points_)
    if (finite(p)) usable.push_back(p);
  if (!split_convex(usable, b2_maxPolygonVertices, pieces_))
    log_warning("PolygonCollider2D: the outline of {} points crosses itself or has no area; {} pieces kept",
                points_.size(), pieces_.size());
  shape_changed();
}

void PolygonCollider2D::make_shapes(const Affine2D& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  for (const auto& piece : pieces_) {
    std::vector<Vec2> pts;
    for (Vec2 p : piece) pts.push_back(m.apply(p + def_.offset));
    auto shape = std::make_unique<b2PolygonShape>();
    // A piece that scale has made too small is dropped by itself and the others still form the
    // collider.
    if (make_polygon(pts, *shape)) out.push_back(std::move(shape));
  }
}

// ---------------- edge ----------------

EdgeCollider2D::EdgeCollider2D(const EdgeColliderDef2D& def)
    : Collider2D(def), points_(def.points), adjacent_start_(def.adjacent_start), adjacent_end_(def.adjacent_end) {
  is_edge_ = true;
}

// Tells which of the two chains is responsible for a point: while both exist, exactly one of them
// answers true. Without the pair there is nothing to choose between, and the answer is true.
bool EdgeCollider2D::faces(const b2Fixture* chain, const b2Vec2& world_point) const {
  if (fixtures_.size() != 2 || !body_) return true;
  const auto* forward = static_cast<const b2ChainShape*>(fixtures_[0]->GetShape());
  const b2Vec2* v = forward->m_vertices;
  const int n = forward->m_count;
  b2Vec2 p = body_->GetLocalPoint(world_point);
  // The forward chain is solid on the right of its direction.
  bool right;
  // Bisection needs x to run strictly one way and the point to lie within the line's span. A point
  // beyond either end goes to the nearest-segment search, even for a height line.
  if (x_order_ != 0 && p.x >= std::min(v[0].x, v[n - 1].x) && p.x <= std::max(v[0].x, v[n - 1].x)) {
    // A height line: the segment under the point by bisection, then above or below it. This
    // runs for every shape near the line on every step, so it must be cheap.
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
      int mid = (lo + hi) / 2;
      // Multiplying by the order lets one test serve both directions. For x = 0, 1, 2, 3 and p.x =
      // 1.5, mid 1 moves lo to 1 and mid 2 moves hi to 2, leaving the segment from 1 to 2.
      if ((v[mid].x - p.x) * float(x_order_) <= 0) lo = mid;
      else hi = mid;
    }
    // A cross product of zero or less means right of the direction: for (0, 0) to (1, 0) the point
    // (0.5, -1) gives -1. A point exactly on the line counts as right, so it goes to the forward
    // chain.
    right = b2Cross(v[hi] - v[lo], p - v[lo]) <= 0;
  } else {
    // Any other line: the nearest segment decides.
    float best = b2_maxFloat, side = 0;
    for (int i = 0; i + 1 < n; ++i) {
      b2Vec2 e = v[i + 1] - v[i];
      // Clamping keeps the nearest point on the segment, and the epsilon prevents division by zero
      // for a segment of no length.
      float t = b2Clamp(b2Dot(p - v[i], e) / b2Max(b2Dot(e, e), b2_epsilon), 0.0f, 1.0f);
      float d = b2DistanceSquared(p, v[i] + t * e);
      // The strict comparison lets the earlier segment decide when two are equally near, as at a
      // shared corner.
      if (d < best) {
        best = d;
        side = b2Cross(e, p - v[i]);
      }
    }
    right = side <= 0;
  }
  return chain == fixtures_[0] ? right : !right;
}

void EdgeCollider2D::set_points(std::vector<Vec2> points) {
  points_ = std::move(points);
  shape_changed();
}

void EdgeCollider2D::set_adjacent_start(std::optional<Vec2> p) {
  adjacent_start_ = p;
  shape_changed();
}

void EdgeCollider2D::set_adjacent_end(std::optional<Vec2> p) {
  adjacent_end_ = p;
  shape_changed();
}

void EdgeCollider2D::make_shapes(const Affine2D& m, std::vector<std::unique_ptr<b2Shape>>& out) const {
  std::vector<b2Vec2> v;
  for (Vec2 p : points_) {
    Vec2 q = m.apply(p + def_.offset);
    if (!finite(q)) continue;  // a broken point is left out
    // Only the last kept point is compared, since Box2D needs distance between neighbours; a line
    // may still come back to an earlier place.
    if (!v.empty() && b2DistanceSquared(v.back(), b2Vec2(q.x, q.y)) <= kWeld * kWeld) continue;
    v.emplace_back(q.x, q.y);
  }
  if (v.size() < 2) {
    log_warning("EdgeCollider2D on {}: fewer than two distinct points", game_object().name());
    return;
  }
  const size_t n = v.size();
  // Ghosts: the given adjacent points, else the line continued straight.
  auto ghost = [&](const std::optional<Vec2>& given, b2Vec2 end, b2Vec2 inner) {
    if (given) {
      Vec2 q = m.apply(*given + def_.offset);
      if (finite(q)) return b2Vec2(q.x, q.y);
    }
    // With the end at (4, 0) and its inner neighbour at (3, 0), the ghost is (5, 0), so nothing
    // catches on a corner at the end. A given point that maps to a non-finite place ends up here
    // too.
    return end + (end - inner);
  };
  b2Vec2 prev = ghost(adjacent_start_, v[0], v[1]);
  b2Vec2 next = ghost(adjacent_end_, v[n - 1], v[n - 2]);
  // One chain per direction: each is solid on its right-hand side only.
  auto forward = std::make_unique<b2ChainShape>();
  forward->CreateChain(v.data(), int32(n), prev, next);
  std::vector<b2Vec2> r(v.rbegin(), v.rend());
  auto backward = std::make_unique<b2ChainShape>();
  // Reversing the points swaps the ends, so the two ghosts change places as well.
  backward->CreateChain(r.data(), int32(n), next, prev);
  out.push_back(std::move(forward));
  out.push_back(std::move(backward));
}

// Caches what faces() and the joining of lines need. State from an earlier build is reset first,
// so a line that yielded no chains is neither joinable nor treated as a height line.
void EdgeCollider2D::fixtures_made() {
  joinable_ = false;
  x_order_ = 0;
  if (fixtures_.size() != 2) return;
  auto* chain = static_cast<b2ChainShape*>(fixtures_[0]->GetShape());
  const int n = chain->m_count;
  int order = chain->m_vertices[1].x > chain->m_vertices[0].x ? 1 : -1;
  bool strict = true;
  // One step of zero or opposite sign is enough to fail: x = 0, 1, 1 is no height line, because a
  // vertical part has no single height at its x.
  for (int i = 0; i + 1 < n && strict; ++i) strict = (chain->m_vertices[i + 1].x - chain->m_vertices[i].x) * float(order) > 0;
  x_order_ = strict ? order : 0;
  // Neighbouring lines belong to different bodies, so their ends can be compared only in world
  // coordinates.
  b2Vec2 w0 = body_->GetWorldPoint(chain->m_vertices[0]);
  b2Vec2 w1 = body_->GetWorldPoint(chain->m_vertices[1]);
  b2Vec2 wn = body_->GetWorldPoint(chain->m_vertices[n - 1]);
  b2Vec2 wm = body_->GetWorldPoint(chain->m_vertices[n - 2]);
  world_start_ = {w0.x, w0.y};
  world_second_ = {w1.x, w1.y};
  world_end_ = {wn.x, wn.y};
  world_before_end_ = {wm.x, wm.y};
  // Only lines that stay where they are join their neighbours.
  joinable_ = own_body_ || (rigidbody_ && rigidbody_->body_type() == RigidbodyType2D::Static);
  if (!joinable_) return;
  for (bool at_start : {true, false}) {
    if (at_start ? adjacent_start_.has_value() : adjacent_end_.has_value()) continue;
    bool other_at_start = false;
    EdgeCollider2D* other = physics()->edge_end_at(at_start ? world_start_ : world_end_, this, &other_at_start);
    if (!other) continue;
    // Each line takes the other's next vertex as its ghost. If this line runs (0, 0) to (1, 0) and
    // the other (1, 0) to (2, 1), this end gets (2, 1) and the other's start gets (0, 0), unless
    // its adjacent point was given explicitly.
    set_ghost(at_start, other_at_start ? other->world_second_ : other->world_before_end_);
    bool other_fixed = other_at_start ? other->adjacent_start_.has_value() : other->adjacent_end_.has_value();
    if (!other_fixed) other->set_ghost(other_at_start, at_start ? world_second_ : world_before_end_);
  }
  physics()->register_edge(this);
}

void EdgeCollider2D::fixtures_removed() {
  // Set only for a line that was registered. Clearing it below makes a repeated call do nothing.
  if (!joinable_) return;
  joinable_ = false;
  physics()->unregister_edge(this);
  // Neighbours that leant on this line go back to continuing straight.
  for (bool at_start : {true, false}) {
    bool other_at_start = false;
    EdgeCollider2D* other = physics()->edge_end_at(at_start ? world_start_ : world_end_, this, &other_at_start);
    if (!other) continue;
    bool other_fixed = other_at_start ? other->adjacent_start_.has_value() : other->adjacent_end_.has_value();
    if (other_fixed) continue;
    Vec2 end = other_at_start ? other->world_start_ : other->world_end_;
    Vec2 inner = other_at_start ? other->world_second_ : other->world_before_end_;
    // A neighbour from (1, 0) to (2, 1) gets its start ghost back at (0, -1), the mirror image of
    // its second point.
    other->set_ghost(other_at_start, end + (end - inner));
  }
}

void EdgeCollider2D::set_ghost(bool at_start, Vec2 world_ghost) {
  if (fixtures_.size() != 2 || !body_ || !finite(world_ghost)) return;
  // The ghost arrives in world coordinates because it may come from another body's line, while
  // chain vertices are local to this body.
  b2Vec2 g = body_->GetLocalPoint({world_ghost.x, world_ghost.y});
  // Box2D builds each segment's ghost vertices from the chain's on every collision test, so
  // changing them in place keeps the contacts (and the wheels resting on the line).
  auto* forward = static_cast<b2ChainShape*>(fixtures_[0]->GetShape());
  auto* backward = static_cast<b2ChainShape*>(fixtures_[1]->GetShape());
  if (at_start) {
    forward->m_prevVertex = g;
    // The backward chain runs the other way, so the vertex before the line's start is the one
    // after its end.
    backward->m_nextVertex = g;
  } else {
    forward->m_nextVertex = g;
    backward->m_prevVertex = g;
  }
}

}  // namespace eng
