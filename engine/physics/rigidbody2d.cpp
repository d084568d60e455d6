/*
 * Ties a component's settings to a Box2D body that exists only while the component is enabled and
 * a sync has built it. Enabling merely registers the component; create_body later copies def_ into
 * the new body, and destroy_body saves the velocities back so that a rebuilt body moves on as
 * before. Setters store into def_ first and then update the body if there is one, so values set
 * early are not lost. Forces and mass queries go through b2_body(), which syncs first when a build
 * is pending. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/frames.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics_world.h"

namespace eng {

namespace {
// Lowest mass a body can have. Box2D would silently turn a dynamic body's mass of 0 into 1.
constexpr float kMinMass = 0.0001f;

b2BodyType to_b2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    case RigidbodyType2D::Dynamic: break;
  }
  return b2_dynamicBody;
}

// Values Box2D refuses: not finite, negative damping.
void sanitize(RigidbodyDef2D& d) {
  // A mass of −5 becomes 0.0001, while NaN or infinity becomes 1.
  d.mass = finite(d.mass) ? std::max(kMinMass, d.mass) : 1.0f;
  if (!finite(d.gravity_scale)) d.gravity_scale = 1.0f;
  d.linear_damping = finite(d.linear_damping) ? std::max(0.0f, d.linear_damping) : 0.0f;
  d.angular_damping = finite(d.angular_damping) ? std::max(0.0f, d.angular_damping) : 0.0f;
  if (!finite(d.velocity)) d.velocity = {};
  if (!finite(d.angular_velocity)) d.angular_velocity = 0.0f;
}

// The result is always true, so a setter can write `!finite(x) && refuse(...)` and both log and
// return in one condition.
bool refuse(const char* what, const GameObject& obj) {
  log_error("Rigidbody2D on {}: {} is not a finite number; ignored", obj.name(), what);
  return true;
}
}  // namespace

Rigidbody2D::Rigidbody2D(const RigidbodyDef2D& def) : def_(def) { sanitize(def_); }

Rigidbody2D::~Rigidbody2D() = default;

// The solver changes the velocities without touching def_, so the copy takes the live ones.
RigidbodyDef2D Rigidbody2D::def() const {
  RigidbodyDef2D d = def_;
  d.velocity = velocity();
  d.angular_velocity = angular_velocity();
  return d;
}

// May build the body on the spot through sync(). Null while the component has no body.
b2Body* Rigidbody2D::b2_body() const {
  if (pending_ && physics_) physics_->sync();
  return body_;
}

void Rigidbody2D::on_enable() {
  physics_ = &physics2d(world());
  physics_->add_body(this);
}

// The body must go while the world still knows the component. Exits come last, so their handlers
// run after the component has left the world's list.
void Rigidbody2D::on_disable() {
  if (!physics_) return;
  destroy_body();
  physics_->remove_body(this);
  pending_ = false;
  physics_->flush_exits();
}

void Rigidbody2D::create_body(PhysicsWorld2D& physics) {
  pending_ = false;
  if (body_) return;
  GameObject& obj = game_object();
  Vec3 p = obj.position();
  float angle = physics_frames::object_angle(obj);
  // Only x, y and the angle matter to the body; z is not checked.
  if (!finite(p.xy()) || !finite(angle)) {
    log_error("Rigidbody2D on {}: its object's place is not finite; the body starts at the origin", obj.name());
    p = {};
    angle = 0.0f;
  }
  b2BodyDef bd;
  bd.type = to_b2(def_.body_type);
  bd.position = {p.x, p.y};
  bd.angle = angle * kDeg2Rad;
  bd.linearVelocity = {def_.velocity.x, def_.velocity.y};
  bd.angularVelocity = def_.angular_velocity * kDeg2Rad;
  bd.linearDamping = def_.linear_damping;
  bd.angularDamping = def_.angular_damping;
  bd.allowSleep = def_.sleep_mode != SleepMode2D::NeverSleep;
  bd.awake = def_.sleep_mode != SleepMode2D::StartAsleep;
  bd.fixedRotation = def_.freeze_rotation;
  bd.bullet = def_.collision_detection == CollisionDetectionMode2D::Continuous;
  bd.enabled = def_.simulated;
  bd.gravityScale = def_.gravity_scale;
  // Leads from the Box2D body back to this component.
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = physics.b2().CreateBody(&bd);
  // Marks the object's current transform as the one the body already matches. set_position and
  // set_rotation renew it the same way.
  written_stamp_ = obj.transform_stamp();
  built_scale_ = obj.lossy_scale();
  // The new body has no fixtures yet, so its mass can't be worked out here; apply_mass clears the
  // flag.
  mass_dirty_ = true;
  // Colliders below that were static or on a body further up now belong here; joints on the
  // object that had no body can be built now.
  physics.reattach_colliders_under(obj);
  for (auto* j : obj.get_components<Joint2D>())
    if (j->index_ >= 0 && !j->joint_) j->pending_ = true;
  physics.mark_pending();
}

void Rigidbody2D::read_back() {
  if (!body_) return;
  b2Vec2 v = body_->GetLinearVelocity();
  def_.velocity = {v.x, v.y};
  def_.angular_velocity = body_->GetAngularVelocity() * kRad2Deg;
}

void Rigidbody2D::destroy_body() {
  if (!body_) return;
  read_back();
  // The colliders go first (their contacts end), then the body and with it its joints.
  std::vector<Collider2D*> attached = colliders_;
  // Walks a copy, so changes to colliders_ during the loop do no harm.
  for (auto* c : attached) {
    c->remove_fixtures();
    if (c->index_ >= 0) c->pending_ = true;  // to the next body up, or static
  }
  colliders_.clear();
  // Box2D forbids destroying a body while it is stepping, so this must not run from inside one of
  // its callbacks.
  physics_->b2().DestroyBody(body_);
  body_ = nullptr;
  physics_->mark_pending();
}

void Rigidbody2D::apply_mass() {
  mass_dirty_ = false;
  ++mass_version_;
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Box2D's mass comes from fixture densities (1 here, 0 for triggers); keep its centre and
  // the shape of its inertia, scaled to the mass asked for. Box2D's I is about the body
  // origin: I_origin = I_centre + m |c|².
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  b2MassData out;
  out.mass = def_.mass;
  out.center = md.center;
  float c2 = b2Dot(md.center, md.center);
  // Example: fixtures give mass 4, c² = 1 and I = 8, and the mass asked for is 2. Then i_centre =
  // (8 − 4·1)·(2/4) = 2 and out.I = 2 + 2·1 = 4. The max with 0 catches rounding just below zero.
  if (md.mass > 0.0f) {
    float i_centre = std::max(md.I - md.mass * c2, 0.0f) * (def_.mass / md.mass);
    // A body whose colliders have no area (lines only) still needs some inertia to turn.
    if (i_centre <= 1e-9f) i_centre = def_.mass * 1e-4f;
    out.I = i_centre + def_.mass * c2;
  } else {
    // Also reached when the only colliders are triggers, as their density is 0. The body still
    // gets def_.mass and can be pushed.
    out.center = {0.0f, 0.0f};
    out.I = 0.0f;  // no colliders: the body does not turn
  }
  body_->SetMassData(&out);
}

void Rigidbody2D::set_body_type(RigidbodyType2D type) {
  if (type == def_.body_type) return;
  def_.body_type = type;
  if (!body_) return;
  body_->SetType(to_b2(type));  // ends the body's contacts; they begin again next step
  // SetType recomputes the mass from the densities: a 2 × 3 box with a set mass of 10 would weigh
  // 6 without this.
  apply_mass();
  physics_->flush_exits();
}

void Rigidbody2D::set_mass(float mass) {
  if (!finite(mass) && refuse("mass", game_object())) return;
  def_.mass = std::max(kMinMass, mass);
  if (body_) apply_mass();
}

// Takes the m |c|² term off again, giving the inertia about the centre of mass: in apply_mass's
// example, 4 − 2·1 = 2.
float Rigidbody2D::inertia() const {
  b2Body* b = b2_body();
  return b ? b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter()) : 0.0f;
}

// In the body's local frame; world_center_of_mass gives the same point in world space.
Vec2 Rigidbody2D::center_of_mass() const {
  b2Body* b = b2_body();
  if (!b) return {};
  b2Vec2 c = b->GetLocalCenter();
  return {c.x, c.y};
}

Vec2 Rigidbody2D::world_center_of_mass() const {
  b2Body* b = b2_body();
  if (!b) return game_object().position().xy();
  b2Vec2 c = b->GetWorldCenter();
  return {c.x, c.y};
}

void Rigidbody2D::set_gravity_scale(float scale) {
  if (!finite(scale) && refuse("gravity scale", game_object())) return;
  def_.gravity_scale = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // Box2D does not wake a body for a new scale, so a sleeping one would hang where it is.
    body_->SetAwake(true);
  }
}

void Rigidbody2D::set_linear_damping(float damping) {
  if (!finite(damping) && refuse("linear damping", game_object())) return;
  def_.linear_damping = std::max(0.0f, damping);
  if (body_) body_->SetLinearDamping(def_.linear_damping);
}

void Rigidbody2D::set_angular_damping(float damping) {
  if (!finite(damping) && refuse("angular damping", game_object())) return;
  def_.angular_damping = std::max(0.0f, damping);
  if (body_) body_->SetAngularDamping(def_.angular_damping);
}

void Rigidbody2D::set_freeze_rotation(bool freeze) {
  def_.freeze_rotation = freeze;
  if (body_) {
    body_->SetFixedRotation(freeze);  // resets the mass data
    apply_mass();
  }
}

void Rigidbody2D::set_simulated(bool on) {
  if (def_.simulated == on) return;
  def_.simulated = on;
  if (!body_) return;
  body_->SetEnabled(on);  // off: out of the broad phase, its contacts end
  // Pairs found by the still-sensor pass are not Box2D contacts, so SetEnabled does not end them.
  if (!on)
    for (Collider2D* c : colliders_) physics_->forget_still_pairs(c);
  physics_->flush_exits();
}

void Rigidbody2D::set_collision_detection(CollisionDetectionMode2D mode) {
  def_.collision_detection = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

// StartAsleep has its effect only in create_body; on a live body it just allows sleep. NeverSleep
// also wakes the body.
void Rigidbody2D::set_sleep_mode(SleepMode2D mode) {
  def_.sleep_mode = mode;
  if (body_) body_->SetSleepingAllowed(mode != SleepMode2D::NeverSleep);
}

// Reads body_ without a sync: until the body is built, def_ holds the velocity it will start with.
Vec2 Rigidbody2D::velocity() const {
  if (!body_) return def_.velocity;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::set_velocity(Vec2 v) {
  if (!finite(v) && refuse("velocity", game_object())) return;
  def_.velocity = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angular_velocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : def_.angular_velocity;
}

void Rigidbody2D::set_angular_velocity(float degrees_per_second) {
  if (!finite(degrees_per_second) && refuse("angular velocity", game_object())) return;
  def_.angular_velocity = degrees_per_second;
  if (body_) body_->SetAngularVelocity(degrees_per_second * kDeg2Rad);
}

// Adds the turning part to the linear velocity: at (1, 0) and 2 rad/s, a point 1 above the centre
// of mass moves at (−1, 0). Without a body only the linear part is known.
Vec2 Rigidbody2D::get_point_velocity(Vec2 world_point) const {
  if (!body_) return def_.velocity;
  b2Vec2 v = body_->GetLinearVelocityFromWorldPoint({world_point.x, world_point.y});
  return {v.x, v.y};
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return game_object().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

// The body's angle is not wrapped, so two full turns read as 720.
float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * kRad2Deg : physics_frames::object_angle(game_object());
}

// Moves object and body together, keeping z and the angle. The stamp is taken after the object has
// moved; an earlier one would make this look like a separate move by code.
void Rigidbody2D::set_position(Vec2 p) {
  if (!finite(p) && refuse("position", game_object())) return;
  GameObject& obj = game_object();
  obj.set_position({p.x, p.y, obj.position().z});
  if (body_) {
    body_->SetTransform({p.x, p.y}, body_->GetAngle());
    written_stamp_ = obj.transform_stamp();
  }
}

void Rigidbody2D::set_rotation(float degrees) {
  if (!finite(degrees) && refuse("rotation", game_object())) return;
  GameObject& obj = game_object();
  physics_frames::set_object_angle(obj, degrees);
  if (body_) {
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    written_stamp_ = obj.transform_stamp();
  }
}

// A force acts over the next step, an impulse changes the velocity at once: 6 on a mass of 2 adds
// 3. Both wake the body, Box2D ignores both unless it is dynamic, and without a body they are
// dropped.
void Rigidbody2D::add_force(Vec2 force, ForceMode2D mode) {
  if (!finite(force) && refuse("force", game_object())) return;
  b2Body* b = b2_body();
  if (!b) return;
  if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else b->ApplyForceToCenter({force.x, force.y}, true);
}

// Off the centre of mass this also turns the body: (0, 3) applied 2 to its right gives a torque of
// 6.
void Rigidbody2D::add_force_at_position(Vec2 force, Vec2 world_point, ForceMode2D mode) {
  if ((!finite(force) || !finite(world_point)) && refuse("force", game_object())) return;
  b2Body* b = b2_body();
  if (!b) return;
  if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulse({force.x, force.y}, {world_point.x, world_point.y}, true);
  else b->ApplyForce({force.x, force.y}, {world_point.x, world_point.y}, true);
}

// Positive turns counterclockwise. An impulse of 4 on an inertia of 2 adds 2 rad/s, which
// angular_velocity() reports as about 114.6 more.
void Rigidbody2D::add_torque(float torque, ForceMode2D mode) {
  if (!finite(torque) && refuse("torque", game_object())) return;
  b2Body* b = b2_body();
  if (!b) return;
  if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(torque, true);
  else b->ApplyTorque(torque, true);
}

bool Rigidbody2D::is_awake() const {
  b2Body* b = b2_body();
  return b && b->IsAwake();
}

// Box2D zeroes the velocities and pending forces of a body put to sleep, so wake_up() does not
// bring the motion back.
void Rigidbody2D::sleep() {
  if (b2Body* b = b2_body()) b->SetAwake(false);
}

void Rigidbody2D::wake_up() {
  if (b2Body* b = b2_body()) b->SetAwake(true);
}

}  // namespace eng
