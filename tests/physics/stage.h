/*
 * Builds small physics scenes and advances them in fixed steps for the tests. A test makes a
 * Stage, fills it through the helpers, which return the component the test goes on to drive, and
 * then calls steps or seconds. A Recorder added to an object turns contact callbacks into lines of
 * a log the test owns, and count_of counts them. The layer table lies outside the world, so Stage
 * resets it at both ends of its life.
 */
#pragma once
// A test world for the physics: one frame of 0.02 s is one physics step.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics2d.h"

namespace physics_test {

using namespace eng;

constexpr double kStep = 0.02;

struct Stage {
  World world;
  Stage() { physics_layers().reset(); }
  ~Stage() { physics_layers().reset(); }

  void steps(int n) {
    for (int i = 0; i < n; ++i) world.step(kStep);
  }
  // Rounds because the quotient can land just under a whole number, where a plain cast would lose
  // a step: 1.2 s gives 60 steps.
  void seconds(double s) { steps(int(std::lround(s / kStep))); }

  GameObject* object(const std::string& name, Vec2 at = {}, GameObject* parent = nullptr) {
    GameObject* o = world.create_object(name, parent);
    // The position is in world space even under a parent: tests give a nozzle the same (-5, 2) as
    // its hose.
    o->set_position({at.x, at.y, 0});
    return o;
  }
  // A static polyline on its own object.
  EdgeCollider2D* line(const std::string& name, std::vector<Vec2> points, GameObject* parent = nullptr) {
    EdgeColliderDef2D def;
    def.points = std::move(points);
    return object(name, {}, parent)->add_component<EdgeCollider2D>(def);
  }
  Rigidbody2D* box(const std::string& name, Vec2 at, Vec2 size = {1, 1}, float mass = 1.0f) {
    GameObject* o = object(name, at);
    BoxColliderDef2D def;
    def.size = size;
    o->add_component<BoxCollider2D>(def);
    RigidbodyDef2D bd;
    bd.mass = mass;
    return o->add_component<Rigidbody2D>(bd);
  }
  Rigidbody2D* ball(const std::string& name, Vec2 at, float radius = 0.5f, float mass = 1.0f) {
    GameObject* o = object(name, at);
    CircleColliderDef2D def;
    def.radius = radius;
    o->add_component<CircleCollider2D>(def);
    RigidbodyDef2D bd;
    bd.mass = mass;
    return o->add_component<Rigidbody2D>(bd);
  }
  // A car: a box body with two wheels on wheel joints (motor on, speed 0).
  struct Car {
    Rigidbody2D* body;
    Rigidbody2D* wheels[2];
    WheelJoint2D* joints[2];
  };
  Car car(Vec2 at, float wheel_radius = 0.4f) {
    Car c{};
    c.body = box("car", at, {3.0f, 0.6f}, 4.0f);
    for (int i = 0; i < 2; ++i) {
      float dx = i == 0 ? -1.0f : 1.0f;
      c.wheels[i] = ball("wheel" + std::to_string(i), {at.x + dx, at.y - 0.6f}, wheel_radius, 0.5f);
      WheelJointDef2D wd;
      wd.connected_body = c.wheels[i];
      // The anchor is local to the car body and matches the wheel's centre: for a car at (0, 2),
      // wheel 0 sits at (-1, 1.4).
      wd.anchor = {dx, -0.6f};
      wd.suspension.frequency = 4.0f;
      wd.use_motor = true;
      wd.motor = {0.0f, 200.0f};
      c.joints[i] = c.body->game_object().add_component<WheelJoint2D>(wd);
    }
    return c;
  }
};

// Writes every contact call it receives as "kind:other" (other = the other object's name).
struct Recorder : Component {
  std::vector<std::string>* log = nullptr;
  std::function<void(const std::string& kind, GameObject& other)> also;
  void note(const char* kind, GameObject& other) {
    // The receiver's name comes first, as in "zone.trigger_stay:a", so recorders on different
    // objects can share one log.
    if (log) log->push_back(game_object().name() + "." + kind + ":" + other.name());
    if (also) also(kind, other);
  }
  void on_collision_enter(const Collision2D& c) override { note("enter", *c.game_object); }
  void on_collision_stay(const Collision2D& c) override { note("stay", *c.game_object); }
  void on_collision_exit(const Collision2D& c) override { note("exit", *c.game_object); }
  void on_trigger_enter(Collider2D& c) override { note("trigger_enter", c.game_object()); }
  void on_trigger_stay(Collider2D& c) override { note("trigger_stay", c.game_object()); }
  void on_trigger_exit(Collider2D& c) override { note("trigger_exit", c.game_object()); }
};

inline int count_of(const std::vector<std::string>& log, const std::string& entry) {
  int n = 0;
  // Adds 1 for an exact match of the whole entry; part of a name does not count.
  for (auto& e : log) n += e == entry;
  return n;
}

}  // namespace physics_test
