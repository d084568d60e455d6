/*
 * Lays a fixed track from settings and answers questions about its surface. build turns the pieces
 * into one polyline, which serves the rail collider, the pictures, the buffer stop and the later
 * height and flat-spot queries alike. It has to run before Init, which hands over the zones that
 * build prepares.
 */
#include "game/gameplay/Test_line.h"

#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/Train_layout.h"
#include "game/gameplay/UI/SpeedLimiter.h"

namespace rh {

Test_line* Test_line::Instance = nullptr;

void Test_line::awake() {
  // The first line to wake keeps the slot, and only that one clears it on destruction.
  if (!Instance) Instance = this;
}

void Test_line::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void Test_line::build(const Test_line_settings& s) {
  points.clear();
  flat_.clear();
  eng::Vec2 at{s.startX, s.startY};
  points.push_back(at);
  for (const auto& p : s.pieces) {
    // Besides being useless, a piece without length would leave two points at the same x and make
    // heightAt divide by zero.
    if (!(p.length > 0) || !std::isfinite(p.rise)) continue;
    // A climb is eased in and out over a few short segments so that a train does not hit a kink.
    const int steps = p.rise == 0 ? 1 : 8;
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      // Smoothstep: the slope is zero at both ends. For a rise of 4 the first of 8 steps climbs
      // about 0.17 and the fourth reaches 2.
      const float ease = t * t * (3 - 2 * t);
      points.push_back({at.x + p.length * t, at.y + p.rise * ease});
      // One entry per segment, so flat_[i] describes the stretch from points[i] to points[i + 1]
      // and the list is one shorter than points.
      flat_.push_back(p.rise == 0);
    }
    // The next piece starts at the last point laid, so pieces join without a gap.
    at = points.back();
  }
  speed_Zones.clear();
  for (const auto& z : s.zones) speed_Zones.push_back(speed_zone{z.start, z.end, z.speed, 0, "test"});

  eng::GameObject& self = game_object();
  eng::World& w = self.world();
  setup_physics_layers();
  eng::GameObject* rail = w.create_object("Rail", &self);
  rail->set_layer(kLayerGround);
  rail->set_tag("ground");
  eng::EdgeColliderDef2D edge;
  edge.points = points;
  edge.material = std::make_shared<eng::PhysicsMaterial2D>("rail", Rig_layout{}.ground_friction);
  rail->add_component<eng::EdgeCollider2D>(edge);
  eng::RigidbodyDef2D still;
  still.body_type = eng::RigidbodyType2D::Static;
  rail->add_component<eng::Rigidbody2D>(still);

  // The embankment in chunks (each a simple polygon down to a floor), then the rail on top.
  const float floor = -40.0f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    eng::GameObject* g = w.create_object("Ground", &self);
    auto* shape = g->add_component<eng::SpriteShape>();
    const eng::Vec2 a = points[i], b = points[i + 1];
    shape->set_points({{a.x, floor}, {a.x, a.y}, {b.x, b.y}, {b.x, floor}});
    shape->color = {0.42f, 0.34f, 0.24f, 1};
    shape->order_in_layer = -10;
    eng::GameObject* top = w.create_object("Ballast", &self);
    auto* ballast = top->add_component<eng::SpriteShape>();
    ballast->set_points({{a.x, a.y - 0.35f}, {a.x, a.y}, {b.x, b.y}, {b.x, b.y - 0.35f}});
    ballast->color = {0.35f, 0.36f, 0.38f, 1};
    ballast->order_in_layer = -9;
  }
  // The buffer stop: a solid block at the line's end.
  eng::GameObject* stop = w.create_object("BufferStop", &self);
  stop->set_layer(kLayerGround);
  // Half the height lifts the block onto the rail: an end at (500, 2) with height 3 puts the
  // centre at (499, 3.5).
  stop->set_position({endX() - 1.0f, points.back().y + s.bufferStopHeight / 2, 0});
  eng::BoxColliderDef2D box;
  box.size = {1.0f, s.bufferStopHeight};
  stop->add_component<eng::BoxCollider2D>(box);
  stop->add_component<eng::Rigidbody2D>(still);
  auto* pic = stop->add_component<eng::SpriteShape>();
  const float h = s.bufferStopHeight;
  pic->set_points({{-0.5f, -h / 2}, {-0.5f, h / 2}, {0.5f, h / 2}, {0.5f, -h / 2}});
  pic->color = {0.72f, 0.26f, 0.18f, 1};
}

void Test_line::Init(SpeedLimiter* limiter) {
  if (limiter) limiter->Init(&speed_Zones, Train.get());
}

// On a flat from 0 to 100, minPosX 40 answers x 40; if 40 falls on a climb ending at 60, the
// answer is the start of the next flat at or after 60. Past the last flat there is none.
std::optional<eng::Vec2> Test_line::getPositionFlat(float minPosX) const {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    if (!flat_[i] || points[i + 1].x < minPosX) continue;
    const float x = std::max(minPosX, points[i].x);
    return eng::Vec2{x, points[i].y};
  }
  return std::nullopt;
}

float Test_line::heightAt(float x) const {
  if (points.empty()) return 0;
  if (x <= points.front().x) return points.front().y;
  for (size_t i = 0; i + 1 < points.size(); ++i)
    if (x <= points[i + 1].x) {
      // Linear between the two ends: from (0, 0) to (10, 2), x 5 gives height 1. The check against
      // the first point above guarantees x lies inside this segment.
      const float t = (x - points[i].x) / (points[i + 1].x - points[i].x);
      return points[i].y + (points[i + 1].y - points[i].y) * t;
    }
  return points.back().y;
}

}  // namespace rh
