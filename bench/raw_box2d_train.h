#pragma once
// The reference train for physics benchmarks, built on plain Box2D 2.4 with nothing of the
// engine: a locomotive on 4 wheels (wheel joints with motors) and 10 cars on 4 wheels each,
// coupled by springs, on an 8 km waving track of edge chains — 55 moving bodies and the
// track's static body, 56 in all. Benchmarks of the engine's physics, the locomotive and the
// cars build the same train from their own parts (TrainParams holds every number) and compare
// their time per step with this one.
//
//   raw_train::RawTrain train(raw_train::TrainParams{});
//   for (...) train.step();
//   bool ok = train.on_track();
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

namespace raw_train {

struct TrainParams {
  // World
  float gravity = -9.81f;
  float step = 0.02f;
  int velocity_iterations = 8;
  int position_iterations = 3;
  // Track: pieces laid end to end, each an edge chain sampled every `sample` units.
  float track_length = 8000.0f;
  float piece_length = 50.0f;
  float sample = 2.0f;
  float friction = 0.9f;  // track and wheels alike
  // Locomotive
  float loco_length = 8.0f, loco_height = 1.6f, loco_mass = 10.0f;
  float loco_wheel_radius = 0.6f, loco_wheel_mass = 0.5f;
  float motor_speed = -720.0f;  // degrees per second; negative drives towards +x
  float motor_torque = 300.0f;
  // Cars
  int cars = 10;
  float car_length = 6.0f, car_height = 1.2f, car_mass = 2.0f;
  float car_wheel_radius = 0.5f, car_wheel_mass = 0.2f;
  float gap = 1.0f;  // between a car and the body ahead, coupling point to coupling point
  // Springs
  float suspension_frequency = 6.0f, suspension_damping = 0.7f;
  float coupling_frequency = 4.0f, coupling_damping = 0.5f;
  // Where the train starts (the locomotive's centre x) and how high it floats at first.
  float start_x = 100.0f;
  float start_clearance = 0.15f;
  static constexpr int kWheels = 4;
};

// The track's height at x: two waves, up to about 2.5 units from 0.
inline float track_height(float x) { return 2.0f * std::sin(x / 60.0f) + 0.5f * std::sin(x / 13.0f); }

// The points of one track piece in world coordinates, left to right.
inline std::vector<b2Vec2> track_piece(const TrainParams& s, int piece) {
  std::vector<b2Vec2> pts;
  float x0 = float(piece) * s.piece_length;
  int n = int(std::lround(s.piece_length / s.sample));
  for (int k = 0; k <= n; ++k) {
    float x = x0 + s.piece_length * float(k) / float(n);
    pts.emplace_back(x, track_height(x));
  }
  return pts;
}

inline int piece_count(const TrainParams& s) { return int(std::lround(s.track_length / s.piece_length)); }

// Where each body of the train starts: centre x of the locomotive, then each car's.
inline float body_x(const TrainParams& s, int index) {
  if (index == 0) return s.start_x;
  float x = s.start_x - s.loco_length * 0.5f - s.gap - s.car_length * 0.5f;
  return x - float(index - 1) * (s.car_length + s.gap);
}

// Wheel k's offset along a body of `length` (4 wheels spread evenly, inset a wheel's radius).
inline float wheel_offset(float length, float radius, int k) {
  float span = length - 3.0f * radius;
  return -span * 0.5f + span * float(k) / float(TrainParams::kWheels - 1);
}

class RawTrain {
 public:
  explicit RawTrain(const TrainParams& params) : params_(params), world_(b2Vec2(0.0f, params.gravity)) {
    build_track();
    for (int i = 0; i <= params_.cars; ++i) build_vehicle(i);
    for (int i = 1; i <= params_.cars; ++i) couple(i);
  }

  void step() { world_.Step(params_.step, params_.velocity_iterations, params_.position_iterations); }

  b2World& world() { return world_; }
  b2Body* locomotive() const { return bodies_.front(); }
  const std::vector<b2Body*>& bodies() const { return bodies_; }  // locomotive, then cars
  const std::vector<b2Body*>& wheels() const { return wheels_; }
  int body_count() const { return world_.GetBodyCount(); }

  // Every body above the track and not far above it, none turned over.
  bool on_track() const {
    for (b2Body* b : bodies_) {
      b2Vec2 p = b->GetPosition();
      float h = track_height(p.x);
      if (p.y < h || p.y > h + 6.0f || std::cos(b->GetAngle()) < 0.5f) return false;
    }
    return true;
  }

 private:
  void build_track() {
    b2BodyDef bd;
    track_ = world_.CreateBody(&bd);
    const int pieces = piece_count(params_);
    for (int i = 0; i < pieces; ++i) {
      std::vector<b2Vec2> pts = track_piece(params_, i);
      // Box2D's chains are solid on the right of their direction: run right to left so the
      // top is solid. Ghosts are the neighbouring pieces' points (or the line continued).
      std::vector<b2Vec2> rev(pts.rbegin(), pts.rend());
      b2Vec2 right_ghost = i + 1 < pieces ? track_piece(params_, i + 1)[1] : rev[0] + (rev[0] - rev[1]);
      b2Vec2 left_ghost = i > 0 ? track_piece(params_, i - 1).rbegin()[1] : rev.back() + (rev.back() - rev[rev.size() - 2]);
      b2ChainShape chain;
      chain.CreateChain(rev.data(), int32(rev.size()), right_ghost, left_ghost);
      b2FixtureDef fd;
      fd.shape = &chain;
      fd.friction = params_.friction;
      track_->CreateFixture(&fd);
    }
  }

  // Box2D's mass from density: density = mass / area gives the body exactly `mass`.
  static void add_box(b2Body* b, float w, float h, float mass, float friction) {
    b2PolygonShape box;
    box.SetAsBox(w * 0.5f, h * 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = mass / (w * h);
    fd.friction = friction;
    b->CreateFixture(&fd);
  }

  void build_vehicle(int index) {
    bool loco = index == 0;
    float length = loco ? params_.loco_length : params_.car_length;
    float height = loco ? params_.loco_height : params_.car_height;
    float r = loco ? params_.loco_wheel_radius : params_.car_wheel_radius;
    float x = body_x(params_, index);
    float ground = track_height(x);
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position = {x, ground + params_.start_clearance + 2.0f * r + height * 0.5f};
    b2Body* body = world_.CreateBody(&bd);
    add_box(body, length, height, loco ? params_.loco_mass : params_.car_mass, params_.friction);
    bodies_.push_back(body);
    for (int k = 0; k < TrainParams::kWheels; ++k) {
      float dx = wheel_offset(length, r, k);
      b2BodyDef wd;
      wd.type = b2_dynamicBody;
      wd.position = {x + dx, bd.position.y - height * 0.5f - r};
      b2Body* wheel = world_.CreateBody(&wd);
      b2CircleShape circle;
      circle.m_radius = r;
      b2FixtureDef fd;
      fd.shape = &circle;
      float mass = loco ? params_.loco_wheel_mass : params_.car_wheel_mass;
      fd.density = mass / (b2_pi * r * r);
      fd.friction = params_.friction;
      wheel->CreateFixture(&fd);
      wheels_.push_back(wheel);
      b2WheelJointDef jd;
      jd.Initialize(body, wheel, wheel->GetPosition(), b2Vec2(0.0f, 1.0f));
      jd.enableMotor = true;
      jd.motorSpeed = loco ? params_.motor_speed * b2_pi / 180.0f : 0.0f;
      jd.maxMotorTorque = loco ? params_.motor_torque : 0.0f;
      b2LinearStiffness(jd.stiffness, jd.damping, params_.suspension_frequency, params_.suspension_damping, body, wheel);
      world_.CreateJoint(&jd);
    }
  }

  // A car's front coupling point to the back coupling point of the body ahead.
  void couple(int index) {
    b2Body* car = bodies_[size_t(index)];
    b2Body* ahead = bodies_[size_t(index - 1)];
    float ahead_length = index == 1 ? params_.loco_length : params_.car_length;
    b2DistanceJointDef jd;
    jd.bodyA = car;
    jd.bodyB = ahead;
    jd.localAnchorA = {params_.car_length * 0.5f, 0.0f};
    jd.localAnchorB = {-ahead_length * 0.5f, 0.0f};
    jd.length = params_.gap;
    jd.minLength = 0.0f;
    jd.maxLength = b2_maxFloat;
    b2LinearStiffness(jd.stiffness, jd.damping, params_.coupling_frequency, params_.coupling_damping, car, ahead);
    world_.CreateJoint(&jd);
  }

  TrainParams params_;
  b2World world_;
  b2Body* track_ = nullptr;
  std::vector<b2Body*> bodies_;
  std::vector<b2Body*> wheels_;
};

}  // namespace raw_train
