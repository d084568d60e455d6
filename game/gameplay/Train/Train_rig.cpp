/*
 * Lays a test track from a list of slopes and puts a locomotive with cars on it. build collects
 * the track as points running left to right; the same points make the edge collider and answer
 * height, which sets the bodies down on the rail. The objects are created in the world, and the
 * returned rig only points to them.
 */
#include "game/gameplay/Train/Train_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_builder.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

namespace {

void set_level(Train_data_sm& r, int level) {
  // A level of 5 in a table of 4 becomes 3. The inner max covers an empty table, where clamp would
  // otherwise get an upper bound of -1, below its lower one; the level is then 0.
  auto clampTo = [level](int n) { return std::clamp(level, 0, std::max(0, n - 1)); };
  r.wheelsLevel = clampTo(int(r.wheels.size()));
  r.engineLevel = clampTo(int(r.engine.size()));
  r.filterLevel = clampTo(int(r.filter.size()));
  r.waterLevel = clampTo(int(r.water.size()));
  r.sandLevel = clampTo(int(r.sand.size()));
  r.fuelLevel = clampTo(int(r.fuel.size()));
}

}  // namespace

float Train_rig::height(float x) const {
  if (points_.empty()) return 0;
  if (x <= points_.front().x) return points_.front().y;
  for (size_t i = 1; i < points_.size(); ++i)
    if (x <= points_[i].x) {
      // Here a.x < x <= b.x, since earlier segments were passed over, so the divisor is above
      // zero.
      const eng::Vec2 a = points_[i - 1], b = points_[i];
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  return points_.back().y;
}

int Train_rig::carsForMaxWeight(const Train_data_sm& record, float fullCarMass) {
  // Written as a negation so that NaN is turned away too.
  if (!(fullCarMass > 0)) return 0;
  return std::max(0, int(std::lround(record.GetWeight().max_weight / fullCarMass)));
}

Train_rig Train_rig::build(const Options& o) {
  Train_rig rig;
  setup_physics_layers();
  std::vector<ContentProblem> problems;
  if (!read_rig_layout(eng::paths::content_dir(), o.rig, rig.layout, problems)) {
    for (const auto& p : problems) eng::log_error("{}", p.text());
    rig.layout.slopes = {3, 6, 10};
  }
  // The track: flat from -300, then each slope's climb and descent, joined by short flats and
  // eased over 8 m at each change of grade so long bodies ride the crests.
  auto& pts = rig.points_;
  pts.push_back({-300, 0});
  pts.push_back({rig.layout.flat_length, 0});
  auto run = [&](float degrees, float length) {
    const eng::Vec2 p = pts.back();
    const float a = degrees * 0.017453292f;
    // A slope of 200 is eased over 8 at each end with 184 between; one of 20 over 5 with 10
    // between, so the full grade keeps at least half the length.
    const float ease = std::min(8.0f, length / 4);
    // Half the grade over the easing stretch at each end.
    const float ah = a * 0.5f;
    eng::Vec2 q{p.x + ease * std::cos(ah), p.y + ease * std::sin(ah)};
    pts.push_back(q);
    const float mid = length - 2 * ease;
    eng::Vec2 r{q.x + mid * std::cos(a), q.y + mid * std::sin(a)};
    pts.push_back(r);
    pts.push_back({r.x + ease * std::cos(ah), r.y + ease * std::sin(ah)});
  };
  auto flat = [&](float length) { pts.push_back({pts.back().x + length, pts.back().y}); };
  // Flats of 200 m between the slopes hold the longest train (Titan with eleven cars).
  for (float s : rig.layout.slopes) {
    flat(200);
    rig.climbStart.push_back(pts.back().x);
    run(s, rig.layout.slope_length);
    rig.climbEnd.push_back(pts.back().x);
    flat(60);
    // The descent mirrors the climb in length and angle, so the next flat is back at the level of
    // the first.
    run(-s, rig.layout.slope_length);
  }
  flat(400);

  eng::World& world = eng::world();
  rig.ground = world.create_object("Ground");
  rig.ground->set_layer(kLayerGround);
  rig.ground->set_tag("ground");
  eng::EdgeColliderDef2D ed;
  ed.points = pts;
  ed.material = std::make_shared<eng::PhysicsMaterial2D>("rail", rig.layout.ground_friction);
  rig.ground->add_component<eng::EdgeCollider2D>(ed);

  Train_data_sm record = o.locomotive;
  if (o.level >= 0) set_level(record, o.level);
  rig.train = build_locomotive(record, {o.start_x, rig.height(o.start_x)});
  if (!rig.train) return rig;
  std::vector<Options::Car> list = o.carList;
  if (list.empty())
    for (int i = 0; i < o.cars; ++i) list.push_back({o.car, o.load});
  for (size_t i = 0; i < list.size(); ++i) {
    // Cars stand 20 apart to the left, at -20, -40 and so on for a start of 0. Their height is
    // taken at start_x, so the whole train has to start on level track.
    TrainCar_controller* car = build_car(list[i].record, {o.start_x - 20.0f * float(i + 1), rig.height(o.start_x)});
    if (!car) break;
    if (car->rb) car->rb->set_mass(car->rb->mass() + list[i].load);
    couple_car(*car, *rig.train);
    rig.cars.push_back(car);
  }
  rig.train->Init(nullptr, nullptr, record.id_data);
  return rig;
}

}  // namespace rh
