/*
 * Connects rigid bodies, or a body and the world, with Box2D wheel, revolute, distance and weld
 * joints. Settings live in the component and outlast the Box2D joint: a change that Box2D fixes at
 * creation goes through rebuild, which destroys the joint and marks it pending, while other
 * changes are written to the live joint. build then finds the bodies, turns the anchors into body
 * frames, calls the type's create and finishes with update_springs. Readings go through b2_joint,
 * which first syncs the physics if a build is pending. Angles are degrees outside and radians in
 * Box2D.
 */
#include "engine/physics/joint2d.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace eng {

namespace {
b2Vec2 v2(Vec2 v) { return {v.x, v.y}; }
}  // namespace

// ---------------- Joint2D ----------------

Joint2D::~Joint2D() = default;

// Looks only among the components of the joint's own object, not up the hierarchy, and passes over
// bodies that are disabled or whose life token reads false.
Rigidbody2D* Joint2D::attached_rigidbody() const {
  for (auto& c : game_object().components())
    if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && *rb->life_token() && rb->is_active_and_enabled()) return rb;
  return nullptr;
}

void Joint2D::on_enable() {
  physics_ = &physics2d(world());
  physics_->add_joint(this);
}

void Joint2D::on_disable() {
  if (!physics_) return;
  destroy_joint();
  physics_->remove_joint(this);
  // Without this, b2_joint on a disabled joint would still ask for a sync.
  pending_ = false;
}

// May return nullptr even after the sync, when the joint could not be built, so callers check the
// result. The live setters use joint_ directly instead: with no joint yet, the stored value is
// enough, as create reads it later.
b2Joint* Joint2D::b2_joint() const {
  if (pending_ && physics_) physics_->sync();
  return joint_;
}

void Joint2D::destroy_joint() {
  if (!joint_) return;
  physics_->b2().DestroyJoint(joint_);
  joint_ = nullptr;
}

void Joint2D::rebuild() {
  // The setters have already stored their value, so an unregistered joint loses nothing by
  // returning here; its next build reads the new settings.
  if (index_ < 0 || !physics_) return;
  destroy_joint();
  pending_ = true;
  physics_->mark_pending();
}

void Joint2D::set_connected_body(Rigidbody2D* body) {
  def_.connected_body = body;
  // Forgetting the old connection makes a nullptr passed here mean "join to the world"; otherwise
  // build would take it for a destroyed body and make no joint.
  had_connected_body_ = false;
  rebuild();
}

void Joint2D::set_anchor(Vec2 anchor) {
  def_.anchor = anchor;
  rebuild();
}

void Joint2D::set_connected_anchor(Vec2 anchor) {
  def_.connected_anchor = anchor;
  rebuild();
}

void Joint2D::set_auto_configure_connected_anchor(bool on) {
  def_.auto_configure_connected_anchor = on;
  rebuild();
}

void Joint2D::set_enable_collision(bool on) {
  def_.enable_collision = on;
  rebuild();
}

// Spring stiffness is computed from the bodies' masses, so it goes stale when they change. This
// compares the versions noted by build with the current ones.
bool Joint2D::masses_changed() const {
  return (body_a_ && body_a_->mass_version() != mass_version_a_) || (body_b_ && body_b_->mass_version() != mass_version_b_);
}

// Clears pending_ on every way out except the wait for bodies, so a joint that cannot be built
// does not cause a sync at each reading. An existing joint is kept as it is, which is why changes
// must go through rebuild and its destroy_joint first.
void Joint2D::build(PhysicsWorld2D& physics) {
  if (joint_) {
    pending_ = false;
    return;
  }
  Rigidbody2D* ra = attached_rigidbody();
  if (!ra) {
    pending_ = false;  // tried again when something changes
    log_warning("{} on {} needs a Rigidbody2D on its object", "Joint2D", game_object().name());
    return;
  }
  Rigidbody2D* rb = def_.connected_body.get();
  // A null connected body has two meanings: never set, which joins to the world's ground body, or
  // gone since the last build, which must not silently pin this body to the world.
  if (!rb && had_connected_body_) {
    pending_ = false;  // its connected body was destroyed: the joint holds nothing
    return;
  }
  if (!ra->body_ || (rb && !rb->body_)) return;  // waits for its bodies (pending stays)
  if (rb == ra) {
    pending_ = false;
    log_warning("Joint2D on {} is connected to its own body", game_object().name());
    return;
  }
  // Anchors go through the objects' whole transforms (scale, mirroring, parents) into the
  // bodies' frames, which match their objects after the sync.
  Frames f;
  f.a = ra->body_;
  f.b = rb ? rb->body_ : physics.ground_;
  Vec3 wa = ra->game_object().transform_point({def_.anchor.x, def_.anchor.y, 0});
  b2Vec2 la = f.a->GetLocalPoint({wa.x, wa.y});
  f.local_a = {la.x, la.y};
  // Both anchors are put on the same world point, so the joint starts without a gap. The result is
  // also written back in the connected object's local space: with unturned, unscaled objects at
  // (2,3) and (5,3), anchor (1,0) lies at (3,3) and connected_anchor becomes (-2,0). Each build
  // measures this anew from the current places.
  if (def_.auto_configure_connected_anchor) {
    b2Vec2 lb = f.b->GetLocalPoint({wa.x, wa.y});
    f.local_b = {lb.x, lb.y};
    def_.connected_anchor = rb ? rb->game_object().inverse_transform_point(wa).xy() : Vec2{wa.x, wa.y};
  } else if (rb) {
    Vec3 wb = rb->game_object().transform_point({def_.connected_anchor.x, def_.connected_anchor.y, 0});
    b2Vec2 lb = f.b->GetLocalPoint({wb.x, wb.y});
    f.local_b = {lb.x, lb.y};
  } else {
    f.local_b = def_.connected_anchor;  // the world, at the origin
  }
  if (!finite(f.local_a) || !finite(f.local_b)) {
    pending_ = false;
    log_error("Joint2D on {}: an anchor is not a finite number; the joint is not built", game_object().name());
    return;
  }
  joint_ = create(physics.b2(), f);
  if (!joint_) {
    pending_ = false;
    return;
  }
  // Leads from a Box2D joint back to its component. The stored pointer is a Joint2D*, so it must
  // be read back as that type, not as a derived one.
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  pending_ = false;
  had_connected_body_ = rb != nullptr;
  body_a_ = ra;
  body_b_ = rb;
  mass_version_a_ = ra->mass_version();
  mass_version_b_ = rb ? rb->mass_version() : 0;
  // Comes last because it needs joint_ set and takes the masses from the joint's two bodies.
  update_springs();
}

Vec2 Joint2D::reaction_force() const {
  b2Joint* j = b2_joint();
  if (!j || !physics_) return {};
  // Box2D keeps the impulse of a step and multiplies it by the inverse step time to give a force:
  // with steps of 0.02 s, an impulse of 0.1 reads as 5.
  b2Vec2 f = j->GetReactionForce(1.0f / physics_->world().time().fixed_delta_time);
  return {f.x, f.y};
}

float Joint2D::reaction_torque() const {
  b2Joint* j = b2_joint();
  if (!j || !physics_) return 0.0f;
  return j->GetReactionTorque(1.0f / physics_->world().time().fixed_delta_time);
}

// ---------------- wheel ----------------

WheelJoint2D::WheelJoint2D(const WheelJointDef2D& def)
    : Joint2D(def), suspension_(def.suspension), use_motor_(def.use_motor), motor_(def.motor) {
  // One number that is not finite resets the whole struct to its defaults; the setters differ,
  // ignoring such a call and keeping the old values.
  if (!finite(suspension_.frequency) || !finite(suspension_.damping_ratio) || !finite(suspension_.angle))
    suspension_ = {};
  if (!finite(motor_.motor_speed) || !finite(motor_.max_motor_torque)) motor_ = {};
}

// The axis is kept in body A's frame across rebuilds. With an angle of 90 and the body turned by
// 30 at the first build, the local axis points at 60, and a rebuild after the body has turned
// further still uses 60.
b2Joint* WheelJoint2D::create(b2World& world, const Frames& f) {
  if (!axis_known_) {
    // The suspension's direction is a world angle when first built; it stays fixed to the
    // body from then on.
    float r = suspension_.angle * kDeg2Rad;
    b2Vec2 local = f.a->GetLocalVector({std::cos(r), std::sin(r)});
    local_axis_ = {local.x, local.y};
    axis_known_ = true;
  }
  b2WheelJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.collideConnected = def_.enable_collision;
  d.localAnchorA = v2(f.local_a);
  d.localAnchorB = v2(f.local_b);
  d.localAxisA = v2(local_axis_.normalized());
  d.enableMotor = use_motor_;
  d.motorSpeed = motor_.motor_speed * kDeg2Rad;
  d.maxMotorTorque = motor_.max_motor_torque;
  return world.CreateJoint(&d);
}

void WheelJoint2D::update_springs() {
  auto* j = static_cast<b2WheelJoint*>(joint_);
  if (!j) return;
  if (suspension_.frequency <= 0.0f) {
    // Box2D's wheel joint has no rigid mode: a spring of stiffness 0 lets the wheel slide
    // freely. Pin the travel with a zero-length limit instead.
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
    j->SetLimits(0.0f, 0.0f);
    j->EnableLimit(true);
    return;
  }
  // Lifts the zero-length limit that an earlier frequency of 0 may have left, which would keep the
  // spring from moving.
  j->EnableLimit(false);
  float stiffness = 0, damping = 0;
  // Turns hertz and damping ratio into stiffness and damping for these masses. A body of mass 2
  // against a static one at 1 Hz gets 2 * (2 pi)^2, about 79.
  b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.damping_ratio, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

void WheelJoint2D::set_suspension(const JointSuspension2D& s) {
  if (!finite(s.frequency) || !finite(s.damping_ratio) || !finite(s.angle)) return;
  bool new_angle = s.angle != suspension_.angle;
  suspension_ = s;
  // The axis is fixed when the Box2D joint is created, so a new angle needs a new joint, and
  // create must measure the axis again from the body's present rotation. Frequency and damping can
  // change on the live joint.
  if (new_angle) {
    axis_known_ = false;
    rebuild();
  } else {
    update_springs();
  }
}

void WheelJoint2D::set_use_motor(bool on) {
  use_motor_ = on;
  if (auto* j = static_cast<b2WheelJoint*>(joint_)) {
    j->EnableMotor(on);
    // Box2D does not simulate sleeping bodies, so a motor switched on while the vehicle rests
    // would have no effect until something else woke it.
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
  }
}

void WheelJoint2D::set_motor(const JointMotor2D& m) {
  if (!finite(m.motor_speed) || !finite(m.max_motor_torque)) return;
  motor_ = m;
  if (auto* j = static_cast<b2WheelJoint*>(joint_)) {
    j->SetMotorSpeed(m.motor_speed * kDeg2Rad);  // Box2D: radians per second
    j->SetMaxMotorTorque(m.max_motor_torque);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
  }
}

float WheelJoint2D::joint_speed() const {
  auto* j = static_cast<b2WheelJoint*>(b2_joint());
  return j ? j->GetJointAngularSpeed() * kRad2Deg : 0.0f;
}

float WheelJoint2D::joint_translation() const {
  auto* j = static_cast<b2WheelJoint*>(b2_joint());
  return j ? j->GetJointTranslation() : 0.0f;
}

// ---------------- hinge ----------------

HingeJoint2D::HingeJoint2D(const HingeJointDef2D& def)
    : Joint2D(def), use_motor_(def.use_motor), use_limits_(def.use_limits), motor_(def.motor), limits_(def.limits) {}

b2Joint* HingeJoint2D::create(b2World& world, const Frames& f) {
  // The relative angle at the first build is the hinge's zero and survives rebuilds. With A at 10
  // and B at 40 degrees it is 30; if B stands at 55 when an anchor is changed, the joint angle
  // reads 15 rather than starting again at 0, and the limits keep their place.
  if (!reference_known_) {
    reference_angle_ = f.b->GetAngle() - f.a->GetAngle();
    reference_known_ = true;
  }
  b2RevoluteJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.collideConnected = def_.enable_collision;
  d.localAnchorA = v2(f.local_a);
  d.localAnchorB = v2(f.local_b);
  d.referenceAngle = reference_angle_;
  d.enableMotor = use_motor_;
  d.motorSpeed = motor_.motor_speed * kDeg2Rad;
  d.maxMotorTorque = motor_.max_motor_torque;
  d.enableLimit = use_limits_;
  // Box2D needs lower <= upper, so limits given as 45 and -30 act as -30 to 45. limits_ itself
  // keeps the order it was given.
  d.lowerAngle = std::min(limits_.min, limits_.max) * kDeg2Rad;
  d.upperAngle = std::max(limits_.min, limits_.max) * kDeg2Rad;
  return world.CreateJoint(&d);
}

void HingeJoint2D::set_use_motor(bool on) {
  use_motor_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
    j->EnableMotor(on);
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
  }
}

void HingeJoint2D::set_motor(const JointMotor2D& m) {
  if (!finite(m.motor_speed) || !finite(m.max_motor_torque)) return;
  motor_ = m;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) {
    j->SetMotorSpeed(m.motor_speed * kDeg2Rad);
    j->SetMaxMotorTorque(m.max_motor_torque);
  }
}

void HingeJoint2D::set_use_limits(bool on) {
  use_limits_ = on;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint_)) j->EnableLimit(on);
}

void HingeJoint2D::set_limits(const JointAngleLimits2D& l) {
  limits_ = l;
  if (auto* j = static_cast<b2RevoluteJoint*>(joint_))
    j->SetLimits(std::min(l.min, l.max) * kDeg2Rad, std::max(l.min, l.max) * kDeg2Rad);
}

float HingeJoint2D::joint_angle() const {
  auto* j = static_cast<b2RevoluteJoint*>(b2_joint());
  return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::joint_speed() const {
  auto* j = static_cast<b2RevoluteJoint*>(b2_joint());
  return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

// ---------------- spring and distance ----------------

namespace {
// Fills only what the spring and distance joints share; each create must set the length and its
// limits itself.
b2DistanceJointDef distance_def(const Joint2D::Frames& f, bool collide) {
  b2DistanceJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.collideConnected = collide;
  d.localAnchorA = v2(f.local_a);
  d.localAnchorB = v2(f.local_b);
  return d;
}
float anchor_distance(const Joint2D::Frames& f) {
  return b2Distance(f.a->GetWorldPoint(v2(f.local_a)), f.b->GetWorldPoint(v2(f.local_b)));
}
}  // namespace

void LengthJoint2D::set_distance(float d) {
  // A negative distance becomes 0, and turning automatic measuring off keeps the next build from
  // overwriting the value.
  distance_ = std::max(0.0f, d);
  auto_distance_ = false;
  rebuild();
}

void LengthJoint2D::set_auto_configure_distance(bool on) {
  auto_distance_ = on;
  // Makes the next build measure again when on; when off, the last distance stays in use.
  measured_ = false;
  rebuild();
}

// Keeping the first measurement stops a rebuild from adopting a stretched length: anchors 3 apart
// at first and 4 apart at a later rebuild still get length 3. The floor of b2_linearSlop covers a
// distance of 0 and anchors that lie on each other.
float LengthJoint2D::length_for(const Frames& f) {
  if (auto_distance_ && !measured_) {
    distance_ = anchor_distance(f);  // measured once, then kept
    measured_ = true;
  }
  return std::max(distance_, b2_linearSlop);
}

SpringJoint2D::SpringJoint2D(const SpringJointDef2D& def)
    : LengthJoint2D(def, def.distance, def.auto_configure_distance),
      frequency_(def.frequency),
      damping_ratio_(def.damping_ratio) {}

// Leaves stiffness at Box2D's default of 0; build calls update_springs right after to set the real
// value.
b2Joint* SpringJoint2D::create(b2World& world, const Frames& f) {
  b2DistanceJointDef d = distance_def(f, def_.enable_collision);
  d.length = length_for(f);
  if (frequency_ > 0.0f) {
    // A spring: free between (almost) zero length and any stretch, pulled towards `length`.
    d.minLength = 0.0f;
    d.maxLength = b2_maxFloat;
  } else {
    d.minLength = d.maxLength = d.length;  // stiffness 0 with equal limits is a rigid rod
  }
  return world.CreateJoint(&d);
}

void SpringJoint2D::update_springs() {
  auto* j = static_cast<b2DistanceJoint*>(joint_);
  if (!j) return;
  float stiffness = 0, damping = 0;
  if (frequency_ > 0.0f)
    b2LinearStiffness(stiffness, damping, frequency_, damping_ratio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

void SpringJoint2D::set_frequency(float hz) {
  bool was_rigid = frequency_ <= 0.0f;
  frequency_ = std::max(0.0f, hz);
  // Going between spring and rigid rod changes the length limits, which only create sets, so it
  // needs a new joint: 2 to 0 Hz rebuilds, 2 to 3 Hz only retunes.
  if (was_rigid != (frequency_ <= 0.0f)) rebuild();
  else update_springs();
}

void SpringJoint2D::set_damping_ratio(float r) {
  damping_ratio_ = std::max(0.0f, r);
  update_springs();
}

DistanceJoint2D::DistanceJoint2D(const DistanceJointDef2D& def)
    : LengthJoint2D(def, def.distance, def.auto_configure_distance), max_only_(def.max_distance_only) {}

b2Joint* DistanceJoint2D::create(b2World& world, const Frames& f) {
  b2DistanceJointDef d = distance_def(f, def_.enable_collision);
  d.length = length_for(f);
  d.maxLength = d.length;
  // With length 5, a rope allows any distance from 0 to 5, while a rod has both limits at 5.
  d.minLength = max_only_ ? 0.0f : d.length;  // a rope only stops stretching
  d.stiffness = 0.0f;
  d.damping = 0.0f;
  return world.CreateJoint(&d);
}

void DistanceJoint2D::set_max_distance_only(bool on) {
  max_only_ = on;
  rebuild();
}

// ---------------- fixed ----------------

FixedJoint2D::FixedJoint2D(const FixedJointDef2D& def)
    : Joint2D(def), frequency_(def.frequency), damping_ratio_(def.damping_ratio) {}

b2Joint* FixedJoint2D::create(b2World& world, const Frames& f) {
  b2WeldJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.collideConnected = def_.enable_collision;
  d.localAnchorA = v2(f.local_a);
  d.localAnchorB = v2(f.local_b);
  // Measured at every build, unlike the hinge's reference: a rebuild welds the bodies in the pose
  // they have at that moment.
  d.referenceAngle = f.b->GetAngle() - f.a->GetAngle();
  return world.CreateJoint(&d);
}

// The weld's spring acts on rotation only, hence the angular formula, which uses rotational
// inertia instead of mass; the anchors stay rigidly together at any frequency.
void FixedJoint2D::update_springs() {
  auto* j = static_cast<b2WeldJoint*>(joint_);
  if (!j) return;
  float stiffness = 0, damping = 0;  // stiffness 0: rigid
  if (frequency_ > 0.0f)
    b2AngularStiffness(stiffness, damping, frequency_, damping_ratio_, j->GetBodyA(), j->GetBodyB());
  j->SetStiffness(stiffness);
  j->SetDamping(damping);
}

// Needs no rebuild even when crossing 0, as the weld joint has no length limits to switch and
// treats stiffness 0 as rigid.
void FixedJoint2D::set_frequency(float hz) {
  frequency_ = std::max(0.0f, hz);
  update_springs();
}

void FixedJoint2D::set_damping_ratio(float r) {
  damping_ratio_ = std::max(0.0f, r);
  update_springs();
}

}  // namespace eng
