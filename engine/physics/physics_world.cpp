/*
 * Keeps a Box2D world in step with the engine's objects and reports back what touched. A step
 * syncs first (filters, moved objects, pending bodies, colliders, masses and joints, then
 * materials), runs Box2D, adds the sensor overlaps Box2D leaves out, writes the bodies' places to
 * their objects and calls the game's handlers last. The Box2D callbacks only edit a list of
 * collider pairs; enter, stay and exit calls are made from that list once the solver is done.
 * Queries sync too, so they see changes made since the last step.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/hierarchy_clock.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/frames.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

namespace {

// Rays of "infinite" length stop here: far beyond any track (Box2D needs an end point).
constexpr float kLongestRay = 1.0e6f;
// Grid of the edge-end index: twice the join tolerance, looked up 3 × 3 cells around a point.
constexpr float kEdgeCell = 2.0f * EdgeCollider2D::kJoinTolerance;

Collider2D* collider_of(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// The smaller id goes in the upper half, so both orders of a pair give one key: ids 7 and 3 become
// 3 << 32 | 7 either way round.
uint64_t pair_key(const Collider2D* a, const Collider2D* b) {
  uint32_t x = uint32_t(a->instance_id()), y = uint32_t(b->instance_id());
  if (x > y) std::swap(x, y);
  return uint64_t(x) << 32 | y;
}

// The casts to 32 bits stop a negative iy from spreading its sign over ix's half: (0, -1) gives
// 0x00000000ffffffff.
uint64_t cell_key(int ix, int iy) { return uint64_t(uint32_t(ix)) << 32 | uint32_t(iy); }
// Floor, not truncation: truncating would make cell 0 twice as wide, as values just below and just
// above zero would share it.
int cell_of(float v) { return int(std::floor(v / kEdgeCell)); }

bool passes(const Collider2D& c, uint32_t mask, bool hit_triggers) {
  int layer = c.game_object().layer();
  // The range is tested before the shift, because shifting by a negative count or by 32 and more
  // is undefined. A layer out of range matches no mask.
  if (layer < 0 || layer >= kLayerCount || !(mask >> layer & 1u)) return false;
  return hit_triggers || !c.is_trigger();
}

}  // namespace

// Box2D calls these from inside its step (or from fixture and body removal); they only note
// what happened, the game's code runs later.
class detail::Box2DListeners : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  explicit Box2DListeners(PhysicsWorld2D& physics) : physics_(physics) {}

  void BeginContact(b2Contact* contact) override { physics_.begin_contact(contact); }
  void EndContact(b2Contact* contact) override { physics_.end_contact(contact); }

  // Box2D's own filter has 16 category bits; the layer matrix has 32 layers.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider2D* ca = collider_of(a);
    const Collider2D* cb = collider_of(b);
    if (!ca || !cb) return false;
    // Uses the layer recorded for the fixtures, not the object's present one; refresh_filters
    // brings the record up to date and has Box2D ask again.
    if (!physics_layers().collides(ca->built_layer_, cb->built_layer_)) return false;
    // A line is two chains, one solid on each side; only the one facing the other shape
    // takes part, so a wheel on a line costs one contact, not two.
    if (ca->is_edge_ != cb->is_edge_) {
      b2Fixture* chain = ca->is_edge_ ? a : b;
      b2Fixture* other = ca->is_edge_ ? b : a;
      auto* edge = static_cast<const EdgeCollider2D*>(ca->is_edge_ ? ca : cb);
      const b2AABB& box = other->GetAABB(0);
      // The centre of the other fixture's first box decides which side of the line it is on. Two
      // lines against each other skip this and are left to the matrix.
      return edge->faces(chain, box.GetCenter());
    }
    return true;
  }

  // Box2D destroys a body's joints with it.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) {
      // Box2D frees the joint after this call, so the pointer has to go now. Marked pending, the
      // joint has build() called on it in the next sync.
      j->joint_ = nullptr;
      j->pending_ = true;
      physics_.mark_pending();
    }
  }
  void SayGoodbye(b2Fixture* fixture) override {
    // A fixture that dies with its body must leave the collider's list here, or refresh_filters
    // would call Refilter on freed memory.
    if (auto* c = collider_of(fixture)) std::erase(c->fixtures_, fixture);
  }

 private:
  PhysicsWorld2D& physics_;
};

PhysicsWorld2D& physics2d() { return physics2d(world()); }
PhysicsWorld2D& physics2d(World& w) { return w.system<PhysicsWorld2D>(); }

PhysicsWorld2D::PhysicsWorld2D(World& world)
    : world_(&world),
      b2world_(std::make_unique<b2World>(b2Vec2(0.0f, kDefaultGravityY))),
      listeners_(std::make_unique<detail::Box2DListeners>(*this)) {
  b2world_->SetContactListener(listeners_.get());
  b2world_->SetContactFilter(listeners_.get());
  b2world_->SetDestructionListener(listeners_.get());
  // A default b2BodyDef makes a static body at the origin. It belongs to the world itself and to
  // no Rigidbody2D, so body_count takes one off.
  b2BodyDef ground;
  ground_ = b2world_->CreateBody(&ground);
  layers_version_ = physics_layers().version();
  material_clock_ = detail::g_material_clock;
  fixed_connection_ = world.on_fixed_step.connect([this] { fixed_step(); });
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // The exit list and the index hold plain pointers into pairs_, so they are emptied before the
  // records go. The Box2D world follows while the listeners it points to still exist.
  exits_.clear();
  pair_index_.clear();
  pairs_.clear();
  b2world_.reset();
}

Vec2 PhysicsWorld2D::gravity() const {
  b2Vec2 g = b2world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld2D::set_gravity(Vec2 g) {
  // A value that is not finite is dropped without a message and the old gravity stays.
  if (finite(g)) b2world_->SetGravity({g.x, g.y});
}

int PhysicsWorld2D::body_count() const { return b2world_->GetBodyCount() - 1; }

// Counts trigger pairs too. A pair leaves the index the moment it ends, even while its exit call
// is still waiting.
int PhysicsWorld2D::touching_pair_count() const { return int(pair_index_.size()); }

bool PhysicsWorld2D::touching(const Collider2D& a, const Collider2D& b) const {
  return pair_index_.count(pair_key(&a, &b)) != 0;
}

// ---------------- stepping ----------------

void PhysicsWorld2D::fixed_step() {
  if (auto_simulation_) step(world_->time().fixed_delta_time);
}

void PhysicsWorld2D::simulate(float dt) { step(dt); }

// The order matters. Sensor overlaps are tested at the places the bodies have just reached, and
// the objects are moved before the contact calls, so handlers read positions that belong to this
// step. The negated test also turns away a NaN time step.
void PhysicsWorld2D::step(float dt) {
  if (!(dt > 0.0f)) return;
  sync();
  b2world_->Step(dt, kVelocityIterations, kPositionIterations);
  update_still_sensors();
  write_transforms();
  deliver_contacts();
  on_after_step.raise();
}

void PhysicsWorld2D::sync() {
  // A query made while something is being built comes back in here; it returns and works with what
  // exists so far.
  if (syncing_) return;
  syncing_ = true;
  refresh_filters();
  // Has to run before the build loop, since a changed scale removes fixtures and marks colliders
  // and joints pending.
  move_moved_bodies();
  // Building one thing can ask for another (a collider's body, an edge's neighbour): loop
  // until nothing is pending.
  for (int round = 0; pending_ && round < 4; ++round) {
    // Cleared before building, so that a request made during this round starts another one. After
    // four rounds whatever is still pending waits for the next sync.
    pending_ = false;
    // Walked by index, which stays valid if a build makes the list grow. Bodies come before
    // colliders, and joints last, as they need both bodies.
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (bodies_[i]->pending_) bodies_[i]->create_body(*this);
    for (size_t i = 0; i < colliders_.size(); ++i)
      if (colliders_[i]->pending_) colliders_[i]->build(*this);
    // Masses are settled before the joints are built, because spring stiffness is worked out from
    // them.
    for (auto* b : bodies_)
      if (b->mass_dirty_) b->apply_mass();
    for (size_t i = 0; i < joints_.size(); ++i)
      if (joints_[i]->pending_) joints_[i]->build(*this);
  }
  for (auto* j : joints_)
    if (j->joint_ && j->masses_changed()) {
      // The versions are stored after the update, so each mass change costs one recalculation. A
      // side without a Rigidbody2D counts as version 0.
      j->update_springs();
      j->mass_version_a_ = j->body_a_ ? j->body_a_->mass_version_ : 0;
      j->mass_version_b_ = j->body_b_ ? j->body_b_->mass_version_ : 0;
    }
  refresh_materials();
  // Released before the exits go out, so that a handler which casts a ray or moves an object gets
  // a full sync of its own.
  syncing_ = false;
  flush_exits();
}

void PhysicsWorld2D::refresh_filters() {
  bool all = physics_layers().version() != layers_version_;
  layers_version_ = physics_layers().version();
  for (auto* c : colliders_) {
    if (c->fixtures_.empty()) continue;
    int layer = c->game_object().layer();
    // A new matrix concerns every collider with fixtures; otherwise only those whose object
    // changed its layer are filtered again.
    if (!all && layer == c->built_layer_) continue;
    c->built_layer_ = layer;
    // Refilter only flags the contacts and touches the proxies; ShouldCollide is asked during the
    // next Step, so the layer must be stored first.
    for (b2Fixture* f : c->fixtures_) f->Refilter();
  }
}

void PhysicsWorld2D::refresh_materials() {
  // One comparison spares the walk over the colliders in the usual case where no material has
  // changed since the last sync.
  if (detail::g_material_clock == material_clock_) return;
  material_clock_ = detail::g_material_clock;
  for (auto* c : colliders_) {
    if (c->fixtures_.empty()) continue;
    const PhysicsMaterial2D* m = c->def_.material.get();
    if (m != c->applied_material_ || (m && m->version() != c->material_version_)) c->apply_material();
  }
}

void PhysicsWorld2D::move_moved_bodies() {
  for (auto* b : bodies_) {
    if (!b->body_) continue;
    GameObject& obj = b->game_object();
    uint64_t stamp = obj.transform_stamp();
    // write_transforms records the stamp left by its own writes, so a different stamp means that
    // something else moved, turned or scaled the object or a parent.
    if (stamp == b->written_stamp_) continue;
    b->written_stamp_ = stamp;
    Vec3 scale = obj.lossy_scale();
    if (!(scale == b->built_scale_)) {
      // A scaled body needs its shapes (and joint anchors) made again.
      b->built_scale_ = scale;
      // Copied, so the walk does not depend on the body's own list staying unchanged while
      // fixtures are removed.
      std::vector<Collider2D*> attached = b->colliders_;
      for (auto* c : attached) {
        c->remove_fixtures();
        c->pending_ = true;
      }
      for (auto* j : joints_)
        if (j->body_a_ == b || j->body_b_ == b) j->rebuild();
      pending_ = true;
    }
    // The angle nearest the body's own, so joint angles and limits do not jump by 360°.
    Vec3 p = obj.position();
    // A body that has turned to 725° and whose object now reads 10° is set to 730°, not back to
    // 10°.
    float angle = physics_frames::unwrap_near(physics_frames::object_angle(obj), b->body_->GetAngle() * kRad2Deg);
    // The stamp is already stored, so a bad place is logged once for each move and not again at
    // every step.
    if (!finite(p.xy()) || !finite(angle)) {
      log_error("Rigidbody2D on {}: its object was moved to a place that is not finite; the body stays", obj.name());
      continue;
    }
    b->body_->SetTransform({p.x, p.y}, angle * kDeg2Rad);
    // SetTransform does not wake a sleeping body; left asleep, one moved into the air would hang
    // there.
    if (b->body_->GetType() != b2_staticBody) b->body_->SetAwake(true);
  }
  for (auto* c : colliders_) {
    // Only colliders that carry a Box2D body of their own; the rest moved with their Rigidbody2D
    // in the loop above.
    if (!c->own_body_ || !c->body_) continue;
    GameObject& obj = c->game_object();
    uint64_t stamp = obj.transform_stamp();
    if (stamp == c->written_stamp_) continue;
    c->written_stamp_ = stamp;
    // A line is built again even after a plain move, because its ends are filed by world position
    // and neighbours are looked up there. Other shapes need it only when the scale changes.
    if (dynamic_cast<EdgeCollider2D*>(c) || !(obj.lossy_scale() == c->built_scale_)) {
      c->remove_fixtures();
      c->pending_ = true;
      pending_ = true;
      continue;
    }
    Vec3 p = obj.position();
    float angle = physics_frames::object_angle(obj);
    if (!finite(p.xy()) || !finite(angle)) continue;  // stays where it was
    c->body_->SetTransform({p.x, p.y}, angle * kDeg2Rad);
  }
}

namespace {
int depth_of(const GameObject& obj) {
  int depth = 0;
  for (GameObject* o = obj.parent(); o; o = o->parent()) ++depth;
  return depth;
}
}  // namespace

void PhysicsWorld2D::write_transforms() {
  if (hierarchy_version_ != detail::g_hierarchy_clock) {
    // An object changed its parent (a piece picked up under the loader): depths again.
    hierarchy_version_ = detail::g_hierarchy_clock;
    for (auto* b : bodies_) {
      int depth = depth_of(b->game_object());
      if (depth != b->depth_) {
        b->depth_ = depth;
        bodies_order_dirty_ = true;
      }
    }
  }
  if (bodies_order_dirty_) {
    // A copy is sorted, because index_ is a body's place in bodies_ and reordering that list would
    // break leave().
    write_order_ = bodies_;
    std::stable_sort(write_order_.begin(), write_order_.end(),
                     [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->depth_ < y->depth_; });
    bodies_order_dirty_ = false;
  }
  // Parents first: a child body's object moves with its parent's, then takes its own place.
  for (auto* b : write_order_) {
    // Static bodies are not moved by a step, so their objects are left alone.
    if (!b->body_ || b->body_->GetType() == b2_staticBody) continue;
    GameObject& obj = b->game_object();
    const b2Transform& xf = b->body_->GetTransform();
    // Box2D knows no z, so the object's own is read and put back.
    float z = obj.position().z;
    obj.set_position({xf.p.x, xf.p.y, z});
    physics_frames::set_object_angle(obj, b->body_->GetAngle() * kRad2Deg);
  }
  // Stamps are read in a second pass, once the places are written; otherwise the next sync would
  // take these writes for moves made by the game.
  for (auto* b : write_order_)
    if (b->body_) b->written_stamp_ = b->game_object().transform_stamp();
}

// ---------------- registration ----------------

// Each list keeps its members' places in them (index_), so leaving is a swap with the last.
template <class T>
void PhysicsWorld2D::join(std::vector<T*>& list, T* item) {
  // Nothing is built here: the item is flagged and the next sync makes its Box2D side.
  item->index_ = int(list.size());
  list.push_back(item);
  item->pending_ = true;
  pending_ = true;
}

// Taking B out of [A, B, C, D] gives [A, D, C], with D's index now 1, so the order of a list is
// not kept. An item that is in no list has index -1 and is left alone, which allows a second
// removal.
template <class T>
void PhysicsWorld2D::leave(std::vector<T*>& list, T* item) {
  if (item->index_ < 0) return;
  size_t i = size_t(item->index_);
  list[i] = list.back();
  list[i]->index_ = int(i);
  list.pop_back();
  // Written last: when the item is itself the last in the list, the lines above have just given it
  // a valid index again.
  item->index_ = -1;
}

void PhysicsWorld2D::add_body(Rigidbody2D* body) {
  join(bodies_, body);
  body->depth_ = depth_of(body->game_object());
  bodies_order_dirty_ = true;
}

void PhysicsWorld2D::remove_body(Rigidbody2D* body) {
  leave(bodies_, body);
  // write_order_ still holds the removed body's pointer; the flag has write_transforms copy the
  // list anew before it walks it.
  bodies_order_dirty_ = true;
}

void PhysicsWorld2D::add_collider(Collider2D* collider) { join(colliders_, collider); }
void PhysicsWorld2D::remove_collider(Collider2D* collider) { leave(colliders_, collider); }
void PhysicsWorld2D::add_joint(Joint2D* joint) { join(joints_, joint); }
void PhysicsWorld2D::remove_joint(Joint2D* joint) { leave(joints_, joint); }

void PhysicsWorld2D::reattach_colliders_under(GameObject& root) {
  for (auto* c : root.get_components_in_children<Collider2D>()) {
    if (c->index_ < 0) continue;
    Rigidbody2D* now = c->attached_rigidbody();
    // A collider whose body is still the right one keeps its fixtures. One with no Box2D body yet,
    // or with another Rigidbody2D above it now, is queued to be built again.
    if (c->body_ && now == c->rigidbody_) continue;
    c->remove_fixtures();
    c->pending_ = true;
    pending_ = true;
  }
}

// ---------------- contacts ----------------

detail::ContactPair* PhysicsWorld2D::pair_for(Collider2D* a, Collider2D* b, bool* made_now) {
  // Two colliders share one record however many of their fixtures touch, so the game gets one
  // enter and one exit for them.
  const uint64_t key = pair_key(a, b);
  auto it = pair_index_.find(key);
  if (made_now) *made_now = it == pair_index_.end();
  if (it != pair_index_.end()) return it->second;
  auto made = std::make_unique<detail::ContactPair>();
  detail::ContactPair* pair = made.get();
  pair->a = a;
  pair->b = b;
  // Handles are kept beside the plain pointers so that delivery, which comes later, can tell
  // whether a collider or body has been destroyed.
  pair->a_handle = a;
  pair->b_handle = b;
  pair->a_body = a->rigidbody_;
  pair->b_body = b->rigidbody_;
  pair->trigger = a->is_trigger() || b->is_trigger();
  pairs_.push_back(std::move(made));
  pair_index_.emplace(key, pair);
  return pair;
}

// Leaving the index at once lets a new touch open a fresh record, while this one stays in pairs_
// until flush_exits. An exit is queued only after an enter: a pair that met and parted before
// delivery makes no calls.
void PhysicsWorld2D::end_pair(detail::ContactPair* pair) {
  pair->ended = true;
  pair_index_.erase(pair_key(pair->a, pair->b));
  if (pair->announced) exits_.push_back(pair);
}

void PhysicsWorld2D::begin_contact(b2Contact* contact) {
  Collider2D* a = collider_of(contact->GetFixtureA());
  Collider2D* b = collider_of(contact->GetFixtureB());
  if (!a || !b) return;
  bool made_now = false;
  detail::ContactPair* pair = pair_for(a, b, &made_now);
  if (made_now) {
    // Measured when the pair opens, as B's velocity less A's. If A falls at (0, -5) onto a resting
    // B this is (0, 5), which side a receives as it is and side b negated.
    b2Vec2 dv = contact->GetFixtureB()->GetBody()->GetLinearVelocity() - contact->GetFixtureA()->GetBody()->GetLinearVelocity();
    pair->begin_velocity = contact->GetFixtureA()->GetUserData().pointer == reinterpret_cast<uintptr_t>(a) ? Vec2{dv.x, dv.y} : Vec2{-dv.x, -dv.y};
  }
  pair->contacts.push_back(contact);
}

void PhysicsWorld2D::end_contact(b2Contact* contact) {
  Collider2D* a = collider_of(contact->GetFixtureA());
  Collider2D* b = collider_of(contact->GetFixtureB());
  if (!a || !b) return;
  auto it = pair_index_.find(pair_key(a, b));
  // The pair may already have been ended and taken out of the index.
  if (it == pair_index_.end()) return;
  detail::ContactPair* pair = it->second;
  std::erase(pair->contacts, contact);
  // The pair lasts until its last contact is gone, so a wheel rolling from one piece of a collider
  // to the next causes no exit. An overlap found by update_still_sensors also keeps it open.
  if (!pair->contacts.empty() || pair->still_overlap) return;
  end_pair(pair);
}

namespace {
// Box2D makes no contact between two bodies when neither is dynamic, so a kinematic platform would
// never set off a static trigger. This callback finds such overlaps by testing the shapes;
// returning true carries the query on.
struct StillSensorQuery : b2QueryCallback {
  b2Fixture* fixture = nullptr;
  int32 child = 0;
  std::vector<std::pair<b2Fixture*, b2Fixture*>>* found = nullptr;
  bool ReportFixture(b2Fixture* other) override {
    b2Body* body = fixture->GetBody();
    b2Body* ob = other->GetBody();
    if (ob == body || ob->GetType() == b2_dynamicBody) return true;  // Box2D's own contacts
    if (!fixture->IsSensor() && !other->IsSensor()) return true;
    // A kinematic pair is seen from both sides: take it once, from the lower address.
    if (ob->GetType() == b2_kinematicBody && ob < body) return true;
    // The query matches boxes only, so the shapes themselves are tested. One overlapping child is
    // enough for the pair of fixtures.
    for (int32 k = 0; k < other->GetShape()->GetChildCount(); ++k)
      if (b2TestOverlap(fixture->GetShape(), child, other->GetShape(), k, body->GetTransform(), ob->GetTransform())) {
        found->emplace_back(fixture, other);
        break;
      }
    return true;
  }
};
}  // namespace

// Every run has its own stamp and puts it on the overlaps it finds. A pair seen in run 7 but not
// in run 8 still carries 7, and the last loop lets go of it.
void PhysicsWorld2D::update_still_sensors() {
  ++sensor_stamp_;
  std::vector<std::pair<b2Fixture*, b2Fixture*>> found;
  StillSensorQuery query;
  query.found = &found;
  for (auto* rb : bodies_) {
    b2Body* body = rb->body_;
    if (!body || body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      query.fixture = f;
      for (int32 c = 0; c < f->GetShape()->GetChildCount(); ++c) {
        query.child = c;
        b2world_->QueryAABB(&query, f->GetAABB(c));
      }
    }
  }
  for (auto& [fa, fb] : found) {
    // Box2D's filter is not consulted for these overlaps, so the layer matrix and the facing rule
    // of lines are applied here.
    if (!listeners_->ShouldCollide(fa, fb)) continue;
    Collider2D* a = collider_of(fa);
    Collider2D* b = collider_of(fb);
    if (!a || !b || a == b) continue;
    detail::ContactPair* pair = pair_for(a, b, nullptr);
    pair->still_overlap = true;
    pair->seen = sensor_stamp_;
  }
  for (auto& p : pairs_) {
    detail::ContactPair* pair = p.get();
    if (pair->ended || !pair->still_overlap || pair->seen == sensor_stamp_) continue;
    pair->still_overlap = false;
    // Real Box2D contacts may still hold the pair; then end_contact closes it later.
    if (pair->contacts.empty()) end_pair(pair);
  }
}

// Box2D sends no EndContact for overlaps it never knew of, so pairs held open by still_overlap
// alone have to be closed by hand for a collider.
void PhysicsWorld2D::forget_still_pairs(const Collider2D* collider) {
  for (auto& p : pairs_) {
    detail::ContactPair* pair = p.get();
    if (pair->ended || !pair->still_overlap || (pair->a != collider && pair->b != collider)) continue;
    pair->still_overlap = false;
    if (pair->contacts.empty()) end_pair(pair);
  }
}

// An object counts as gone as soon as it or a parent is waiting to be destroyed, so no handler
// runs on something about to disappear.
bool PhysicsWorld2D::gone(const GameObject& obj) {
  if (!*obj.life_token() || !obj.active_in_hierarchy()) return true;
  for (const GameObject* o = &obj; o; o = o->parent())
    if (o->destroy_pending()) return true;
  return false;
}

void PhysicsWorld2D::send_side(detail::ContactPair& pair, CallKind kind, bool side_a) {
  Collider2D* self = side_a ? pair.a_handle.get() : pair.b_handle.get();
  Collider2D* other = side_a ? pair.b_handle.get() : pair.a_handle.get();
  if (!self || !other) return;
  Rigidbody2D* self_body = (side_a ? pair.a_body : pair.b_body).get();
  Rigidbody2D* other_body = (side_a ? pair.b_body : pair.a_body).get();
  // The call goes to the collider's object and to its body's object, for example a wheel shape on
  // a child and the car above it. When both are the same object it is called once.
  GameObject* receivers[2] = {&self->game_object(), self_body ? &self_body->game_object() : nullptr};
  if (receivers[1] == receivers[0]) receivers[1] = nullptr;

  Collision2D collision;
  if (!pair.trigger) {
    collision.collider = other;
    collision.other_collider = self;
    collision.rigidbody = other_body;
    collision.other_rigidbody = self_body;
    collision.game_object = &other->game_object();
    // An enter carries the speeds the two met with; Box2D's solver has already stopped them.
    Vec2 vo = other_body ? other_body->velocity() : Vec2{};
    Vec2 vs = self_body ? self_body->velocity() : Vec2{};
    collision.relative_velocity = kind == CallKind::Enter ? (side_a ? pair.begin_velocity : -pair.begin_velocity) : vo - vs;
    // Without a pair an exit reports no contact points; the Box2D contacts are gone by then.
    collision.pair_ = kind == CallKind::Exit ? nullptr : &pair;
    collision.receiver_is_a_ = side_a;
  }

  for (GameObject* obj : receivers) {
    if (!obj || gone(*obj)) continue;
    const auto& comps = obj->components();
    // The count is fixed first, so a component added by a handler waits for the next call; the
    // second test in the loop covers components that were removed.
    const size_t count = comps.size();
    for (size_t i = 0; i < count && i < comps.size(); ++i) {
      // A handler may have parted the pair (then its exit follows), destroyed either side
      // or switched this object off.
      if (kind != CallKind::Exit && pair.ended) return;
      // Ends only this receiver's turn; the loop goes on to the body's object, which is checked
      // afresh.
      if (!pair.a_handle || !pair.b_handle || gone(*obj)) break;
      Component* c = comps[i].get();
      if (!*c->life_token() || !c->is_active_and_enabled()) continue;
      if (pair.trigger) {
        switch (kind) {
          case CallKind::Enter: c->on_trigger_enter(*other); break;
          case CallKind::Stay: c->on_trigger_stay(*other); break;
          case CallKind::Exit: c->on_trigger_exit(*other); break;
        }
      } else {
        switch (kind) {
          case CallKind::Enter: c->on_collision_enter(collision); break;
          case CallKind::Stay: c->on_collision_stay(collision); break;
          case CallKind::Exit: c->on_collision_exit(collision); break;
        }
      }
    }
  }
}

void PhysicsWorld2D::dispatch(detail::ContactPair& pair, CallKind kind) {
  if (world_->shutting_down()) return;
  send_side(pair, kind, true);
  send_side(pair, kind, false);
}

void PhysicsWorld2D::deliver_contacts() {
  // A handler may call simulate(); the inner step then delivers nothing, and its pairs are
  // reported by a later delivery.
  if (delivering_) return;
  delivering_ = true;
  // Pairs opened by handlers lie beyond n and get their enter next time. The list can grow but not
  // shrink here, since flush_exits does nothing while delivering_ is set, and the records keep
  // their addresses.
  const size_t n = pairs_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::ContactPair& pair = *pairs_[i];
    if (pair.ended) continue;
    CallKind kind = pair.announced ? CallKind::Stay : CallKind::Enter;
    // Set before the calls, so that a handler which parts the pair during its enter still has an
    // exit queued.
    pair.announced = true;
    dispatch(pair, kind);
  }
  delivering_ = false;
  flush_exits();
}

void PhysicsWorld2D::flush_exits() {
  if (delivering_) return;
  delivering_ = true;
  // The size is read on each turn because an exit handler can end further pairs, which are then
  // sent in the same flush.
  for (size_t i = 0; i < exits_.size(); ++i) dispatch(*exits_[i], CallKind::Exit);
  exits_.clear();
  delivering_ = false;
  // The only place where ended records are freed, after exits_ no longer points at them.
  std::erase_if(pairs_, [](const std::unique_ptr<detail::ContactPair>& p) { return p->ended; });
}

// ---------------- queries ----------------

namespace {

// Box2D reports fixtures in no order of distance, and the returned number steers it: -1 skips the
// fixture, 1 goes on along the whole ray, and a fraction cuts the ray off at that point. With the
// cut, each later hit is nearer and replaces the one held.
struct RayCollector : b2RayCastCallback {
  uint32_t mask;
  bool triggers;
  bool all;
  std::vector<RaycastHit2D> hits;
  float length;

  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    Collider2D* c = collider_of(fixture);
    if (!c || !passes(*c, mask, triggers)) return -1.0f;
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->attached_rigidbody();
    hit.point = {point.x, point.y};
    hit.normal = {normal.x, normal.y};
    hit.distance = fraction * length;
    hit.fraction = fraction;
    if (all) {
      hits.push_back(hit);
      return 1.0f;
    }
    hits.assign(1, hit);
    return fraction;  // only nearer hits from now on
  }
};

struct PointCollector : b2QueryCallback {
  b2Vec2 point;
  uint32_t mask;
  bool triggers;
  bool all;
  std::vector<Collider2D*> found;

  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = collider_of(fixture);
    // TestPoint is false for Box2D's chain shapes, so a line is never found to hold a point.
    if (!c || !passes(*c, mask, triggers) || !fixture->TestPoint(point)) return true;
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return all;
  }
};

}  // namespace

std::vector<RaycastHit2D> PhysicsWorld2D::raycast_all(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask) {
  return ray(origin, direction, distance, layer_mask, true);
}

RaycastHit2D PhysicsWorld2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layer_mask) {
  auto hits = ray(origin, direction, distance, layer_mask, false);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> PhysicsWorld2D::ray(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool all) {
  sync();
  std::vector<RaycastHit2D> out;
  Vec2 dir = direction.normalized();
  // The negated comparison also turns away a NaN distance. An infinite one passes and is cut to
  // kLongestRay below.
  if (!finite(origin) || !finite(dir) || dir.sqr_length() == 0.0f || !(distance >= 0.0f)) return out;
  float length = std::min(distance, kLongestRay);
  b2Vec2 p1(origin.x, origin.y);

  // Box2D's ray casts ignore a shape that holds the ray's start: look for those first.
  PointCollector inside;
  inside.point = p1;
  inside.mask = mask;
  inside.triggers = queries_hit_triggers_;
  inside.all = all;
  // The small box only gathers candidates from the tree; TestPoint then decides on the exact
  // point.
  b2AABB box;
  box.lowerBound = p1 - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = p1 + b2Vec2(b2_linearSlop, b2_linearSlop);
  b2world_->QueryAABB(&inside, box);
  for (Collider2D* c : inside.found) {
    RaycastHit2D hit;
    hit.collider = c;
    hit.rigidbody = c->attached_rigidbody();
    hit.point = origin;
    // Inside a shape there is no surface to take a normal from, so it points back along the ray;
    // distance and fraction stay 0.
    hit.normal = -dir;
    out.push_back(hit);
  }
  // Nothing can be nearer than a hit at distance 0, so a search for a single hit ends here.
  if (!all && !out.empty()) return out;
  // Box2D asserts on a ray without length; a distance of 0 therefore finds only what holds the
  // origin.
  if (length <= 0.0f) return out;

  RayCollector rays;
  rays.mask = mask;
  rays.triggers = queries_hit_triggers_;
  rays.all = all;
  rays.length = length;
  b2world_->RayCast(&rays, p1, b2Vec2(origin.x + dir.x * length, origin.y + dir.y * length));
  std::stable_sort(rays.hits.begin(), rays.hits.end(),
                   [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
  // Each collider once, at its nearest hit (a polygon's pieces, a line's two chains).
  for (auto& h : rays.hits) {
    // The hits are sorted, so the first one met for a collider is its nearest. A collider that
    // holds the origin is already in the list at distance 0.
    bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastHit2D& o) { return o.collider == h.collider; });
    if (!seen) out.push_back(h);
  }
  return out;
}

Collider2D* PhysicsWorld2D::overlap_point(Vec2 point, uint32_t layer_mask) {
  sync();
  if (!finite(point)) return nullptr;
  PointCollector q;
  q.point = {point.x, point.y};
  q.mask = layer_mask;
  q.triggers = queries_hit_triggers_;
  q.all = false;
  b2AABB box;
  box.lowerBound = q.point - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = q.point + b2Vec2(b2_linearSlop, b2_linearSlop);
  b2world_->QueryAABB(&q, box);
  // Where several colliders cover the point, the one Box2D's tree reports first is returned.
  return q.found.empty() ? nullptr : q.found.front();
}

std::vector<Collider2D*> PhysicsWorld2D::overlap_circle_all(Vec2 center, float radius, uint32_t layer_mask) {
  sync();
  struct Query : b2QueryCallback {
    b2CircleShape circle;
    b2Transform at;
    uint32_t mask;
    bool triggers;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* fixture) override {
      Collider2D* c = collider_of(fixture);
      // A collider made of several fixtures is listed once, and those already found skip the shape
      // test.
      if (!c || !passes(*c, mask, triggers) || std::find(found.begin(), found.end(), c) != found.end()) return true;
      for (int32 i = 0; i < fixture->GetShape()->GetChildCount(); ++i)
        if (b2TestOverlap(fixture->GetShape(), i, &circle, 0, fixture->GetBody()->GetTransform(), at)) {
          found.push_back(c);
          break;
        }
      return true;
    }
  } q;
  std::vector<Collider2D*> none;
  // Zero, negative, NaN and infinite radii give an empty result, and so does a centre that is not
  // finite.
  if (!(radius > 0.0f) || !finite(radius) || !finite(center)) return none;
  q.circle.m_radius = radius;
  q.at.Set({center.x, center.y}, 0.0f);
  q.mask = layer_mask;
  q.triggers = queries_hit_triggers_;
  b2AABB box;
  box.lowerBound = {center.x - radius, center.y - radius};
  box.upperBound = {center.x + radius, center.y + radius};
  b2world_->QueryAABB(&q, box);
  return q.found;
}

// ---------------- edges joined end to end ----------------

void PhysicsWorld2D::register_edge(EdgeCollider2D* edge) {
  // Filed once for each end; a line shorter than a cell can stand twice in the same one.
  for (Vec2 p : {edge->world_start_, edge->world_end_})
    edge_ends_.emplace(cell_key(cell_of(p.x), cell_of(p.y)), edge);
}

// Must run while the line still has the world ends it was registered with, because the cells are
// worked out from them again; after a change the old entries would stay behind.
void PhysicsWorld2D::unregister_edge(EdgeCollider2D* edge) {
  for (Vec2 p : {edge->world_start_, edge->world_end_}) {
    auto range = edge_ends_.equal_range(cell_key(cell_of(p.x), cell_of(p.y)));
    for (auto it = range.first; it != range.second;) {
      if (it->second == edge) it = edge_ends_.erase(it);
      else ++it;
    }
  }
}

// A cell is twice the tolerance t wide, so an end within t of the point lies in its cell or a
// neighbouring one: a point at 1.9t is in cell 0, an end at 2.3t in cell 1. When nothing is found,
// at_start is left unwritten.
EdgeCollider2D* PhysicsWorld2D::edge_end_at(Vec2 point, const EdgeCollider2D* except, bool* at_start) const {
  const float tol2 = EdgeCollider2D::kJoinTolerance * EdgeCollider2D::kJoinTolerance;
  int cx = cell_of(point.x), cy = cell_of(point.y);
  EdgeCollider2D* best = nullptr;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      auto range = edge_ends_.equal_range(cell_key(cx + dx, cy + dy));
      for (auto it = range.first; it != range.second; ++it) {
        EdgeCollider2D* e = it->second;
        // Of several lines meeting here the one with the lowest id wins, so the answer does not
        // depend on the order of the map.
        if (e == except || (best && e->instance_id() > best->instance_id())) continue;
        if ((e->world_start_ - point).sqr_length() <= tol2) {
          best = e;
          *at_start = true;
        } else if ((e->world_end_ - point).sqr_length() <= tol2) {
          best = e;
          *at_start = false;
        }
      }
    }
  return best;
}

}  // namespace eng
