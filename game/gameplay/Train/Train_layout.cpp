/*
 * Turns JSON layout text into locomotive, car and track records, and tests locomotive and car
 * records against the designers' ranges. The two stages are kept apart: a strict read fills a
 * record or leaves it alone, and the checks then expect a record that was read. Both stages append
 * to a problem list owned by the caller and never clear it, so one list can gather the faults of
 * many files. The checks carry on after a fault, so one pass reports as much as it can. The entry
 * points at the end join the stages, or run the read alone for a whole content pack.
 */
#include "game/gameplay/Train/Train_layout.h"

#include <cmath>
#include <fmt/format.h>

#include "engine/core/outside_file.h"
#include "game/content/StrictRead.h"

namespace rh {

namespace {

namespace fs = std::filesystem;

// The reader shared by the three record types. The output is assigned in the last step, after the
// text has parsed and its members have passed, so a caller's record survives any failure whole.
template <class R>
bool read_layout(const fs::path& root, const std::string& rel, R& out, std::vector<ContentProblem>& problems) {
  eng::outside::FileText read = eng::outside::read_file(root / rel, eng::outside::kMaxContentBytes, "Layout file");
  if (!read.ok()) {
    // A refused file keeps its own reason in the message; any other failed read is reported as
    // missing.
    problems.push_back({rel, "", read.refused() ? "cannot be read: " + read.problem : "missing"});
    return false;
  }
  auto j = eng::saved::parse(read.text);
  // Text that does not parse and valid JSON with another top level, such as an array, end in the
  // same message.
  if (!j || !j->is_object()) {
    problems.push_back({rel, "", "the layout file is not a JSON object"});
    return false;
  }
  // The list may already hold problems of earlier files, so success is judged by growth, not
  // emptiness: with 3 entries before and 3 after, this file passed.
  const size_t before = problems.size();
  strict::KindChecker kc{rel, problems, /*required=*/true};
  kc.template record<R>(*j, "");
  if (problems.size() != before) return false;
  // Filled apart from the output, after the kinds are known to be right.
  R r{};
  eng::saved::from_json(*j, r);
  out = std::move(r);
  return true;
}

// Carries what each rule needs to name a fault. It holds references, so the root, the file name
// and the list must outlive it; the checks below build it as a local.
struct Rules {
  const fs::path& root;
  const std::string& file;
  std::vector<ContentProblem>& out;

  void range(const std::string& field, double v, double lo, double hi) {
    // Both bounds are allowed values. The finite test is needed because a NaN compares false with
    // either bound and would otherwise pass.
    if (!std::isfinite(v) || v < lo || v > hi)
      out.push_back({file, field, fmt::format("{} is outside {}..{}", v, lo, hi)});
  }
  void sprite(const std::string& field, const eng::AssetRef& ref) {
    // The error code overload makes a failed file system query count as a missing sprite instead
    // of throwing.
    std::error_code ec;
    // Two dots in a row are refused anywhere in the path, even within a file name such as
    // a..b.png.
    if (ref.path.empty() || ref.path.find("..") != std::string::npos || !fs::is_regular_file(root / ref.path, ec))
      out.push_back({file, field, "names the missing sprite \"" + ref.path + "\""});
  }
  void spring(const std::string& field, const Layout_spring& s) {
    range(field + ".frequency", s.frequency, 0.5, 60);
    range(field + ".damping", s.damping, 0, 1);
  }
  void inside(const std::string& field, eng::Vec2 p, eng::Vec2 size) {
    range(field + ".x", p.x, 0, size.x);
    // A point may lie up to a metre below the rail top, but not above the template's height.
    range(field + ".y", p.y, -1, size.y);
  }
  // Both coupling points at the common coupling height, at the template's two ends, so that a
  // car's front point meets the point of the body ahead.
  void coupling(eng::Vec2 left, eng::Vec2 right, eng::Vec2 size) {
    // The height has a tolerance for float rounding: 1.0005 passes, 1.01 is reported. The first
    // element is spelled as a pair so that the list's type can be deduced.
    for (auto [name, p] : {std::pair{"connector_left", left}, {"connector_right", right}})
      if (std::fabs(p.y - kCouplingHeight) > 1e-3f)
        out.push_back({file, std::string(name) + ".y",
                       fmt::format("{} must be the coupling height {}: every template couples there", p.y,
                                   kCouplingHeight)});
    if (std::fabs(left.x) > 0.3f) out.push_back({file, "connector_left.x", "the rear coupling point is at the left end"});
    // With a size of 12, a front point at x = 11.8 passes and one at 11.6 is reported.
    if (std::fabs(right.x - size.x) > 0.3f)
      out.push_back({file, "connector_right.x", "the front coupling point is at the right end"});
  }
  void optional_sprite(const std::string& field, const eng::AssetRef& ref) {
    if (!ref.path.empty()) sprite(field, ref);
  }
  void box(const std::string& field, const Layout_box& b, eng::Vec2 size) {
    range(field + ".w", b.w, 0.1, size.x);
    range(field + ".h", b.h, 0.1, size.y + 2);
    inside(field, {b.x, b.y}, size);
    // Width and corner can each be in range while the box still sticks out: x = 8 and w = 5 on a
    // 12 metre body give 13, which is reported here.
    range(field + ".x + w", b.x + b.w, 0, size.x);
  }
  // The wheels stand on the rail top (y = radius), in order along the body, at least two.
  void wheels(const std::vector<eng::Vec2>& w, float radius, eng::Vec2 size) {
    if (w.size() < 2) out.push_back({file, "wheels", "a template stands on at least two wheels"});
    for (size_t i = 0; i < w.size(); ++i) {
      std::string at = fmt::format("wheels[{}]", i);
      inside(at, w[i], size);
      if (std::fabs(w[i].y - radius) > 0.01f)
        out.push_back({file, at + ".y", fmt::format("{} must equal the wheel radius {}: the wheel stands on the rail",
                                                    w[i].y, radius)});
      // One test finds both faults, as a wheel out of order gives a negative distance. With radius
      // 0.45, centres at 1 and 1.8 are 0.8 apart, less than 0.9, and are reported.
      if (i > 0 && w[i].x - w[i - 1].x < 2 * radius)
        out.push_back({file, at + ".x", "wheels overlap or are out of order"});
    }
  }
};

}  // namespace

bool read_train_layout(const fs::path& root, const std::string& rel, Train_layout& out,
                       std::vector<ContentProblem>& problems) {
  return read_layout(root, rel, out, problems);
}

bool read_car_layout(const fs::path& root, const std::string& rel, Car_layout& out,
                     std::vector<ContentProblem>& problems) {
  return read_layout(root, rel, out, problems);
}

bool read_rig_layout(const fs::path& root, const std::string& rel, Rig_layout& out,
                     std::vector<ContentProblem>& problems) {
  return read_layout(root, rel, out, problems);
}

void check_train_layout(const fs::path& root, const std::string& rel, const Train_layout& l,
                        std::vector<ContentProblem>& problems) {
  Rules r{root, rel, problems};
  r.range("pixels_per_metre", l.pixels_per_metre, 8, 128);
  r.range("size.x", l.size.x, 2, 40);
  r.range("size.y", l.size.y, 1, 10);
  r.sprite("body", l.body);
  r.sprite("detail", l.detail);
  r.sprite("wheel", l.wheel);
  r.sprite("rod", l.rod);
  r.range("wheel_radius", l.wheel_radius, 0.2, 1.5);
  // The upper bound is the layout's own wheel radius, which keeps the crank pin on the wheel.
  r.range("crank", l.crank, 0, l.wheel_radius);
  r.wheels(l.wheels, l.wheel_radius, l.size);
  r.inside("smoke", l.smoke, l.size);
  r.inside("lamp", l.lamp, l.size);
  for (size_t i = 0; i < l.sand_jets.size(); ++i) r.inside(fmt::format("sand_jets[{}]", i), l.sand_jets[i], l.size);
  r.inside("connector_left", l.connector_left, l.size);
  r.inside("connector_right", l.connector_right, l.size);
  r.coupling(l.connector_left, l.connector_right, l.size);
  r.inside("spawn_point", l.spawn_point, l.size);
  r.inside("target_cam", l.target_cam, l.size);
  r.range("body_mass", l.body_mass, 0.5, 100);
  r.range("wheel_mass", l.wheel_mass, 0.01, 10);
  r.spring("suspension", l.suspension);
  r.range("wheel_friction", l.wheel_friction, 0.05, 5);
  r.range("broken_wheel_friction", l.broken_wheel_friction, 0, 5);
  r.range("MaxSpeed", l.MaxSpeed, 10, 5000);
  // The probe starts at the wheel's lowest point: it must reach the rail through Box2D's skin
  // (two linear slops, 0.01) with the wheel sunk a little on its spring, and must not reach
  // the ground from a wheel that really is in the air.
  r.range("LengthRay", l.LengthRay, 0.03, 0.5);
  r.range("minDeltaVelocitySpark", l.minDeltaVelocitySpark, 0, 10);
  r.range("engine.Maxheals", l.engine.Maxheals, 1, 1000);
  r.range("engine.MinimalTemperature", l.engine.MinimalTemperature, 0, 140);
  r.range("engine.DemagePer100L", l.engine.DemagePer100L, 0, 100);
  r.range("engine.damageMaxTempMinus20", l.engine.damageMaxTempMinus20, 0, 100);
  // The lower bound is the figure checked just before, so this rate can't be below that one: 1
  // then 3 passes, 3 then 1 is reported.
  r.range("engine.damageMaxTempMinus10", l.engine.damageMaxTempMinus10, l.engine.damageMaxTempMinus20, 100);
  for (auto [name, box] : {std::pair{"fuel_tank", &l.fuel_tank}, {"water_tank", &l.water_tank}, {"sand_box", &l.sand_box}}) {
    r.range(std::string(name) + ".w", box->w, 0.1, l.size.x);
    r.range(std::string(name) + ".h", box->h, 0.1, l.size.y);
    r.inside(name, {box->x, box->y}, l.size);
  }
}

void check_car_layout(const fs::path& root, const std::string& rel, const Car_layout& l,
                      std::vector<ContentProblem>& problems) {
  Rules r{root, rel, problems};
  r.range("pixels_per_metre", l.pixels_per_metre, 8, 128);
  r.range("size.x", l.size.x, 2, 40);
  r.range("size.y", l.size.y, 1, 10);
  r.sprite("body", l.body);
  r.sprite("wheel", l.wheel);
  r.range("wheel_radius", l.wheel_radius, 0.2, 1.5);
  r.wheels(l.wheels, l.wheel_radius, l.size);
  r.optional_sprite("interior", l.interior);
  r.box("cargo_area", l.cargo_area, l.size);
  const Layout_box& a = l.cargo_area;
  for (size_t i = 0; i < l.slots.size(); ++i) {
    const auto& set = l.slots[i];
    const std::string at = fmt::format("slots[{}]", i);
    if (set.poses.empty()) problems.push_back({rel, at + ".poses", "a slot cargo has one pose at least"});
    for (size_t k = 0; k < set.poses.size(); ++k) {
      const Layout_pose& p = set.poses[k];
      const std::string pk = fmt::format("{}.poses[{}]", at, k);
      // Tests the pose's centre, edges included; the piece's own extent plays no part.
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < a.x || p.x > a.x + a.w || p.y < a.y || p.y > a.y + a.h)
        problems.push_back({rel, pk, fmt::format("({}, {}) is outside the cargo area", p.x, p.y)});
      r.range(pk + ".angle", p.angle, -180, 180);
    }
    // Compares with earlier lists only, so a pair is reported once, at the later entry. A cargo
    // listed three times gives three problems: one at the second entry, two at the third.
    for (size_t j = 0; j < i; ++j)
      if (l.slots[j].cargo == set.cargo)
        problems.push_back({rel, at + ".cargo", fmt::format("cargo {} has two slot lists", set.cargo)});
  }
  if (l.doors.size() > 8) problems.push_back({rel, "doors", "at most 8 leaves"});
  for (size_t i = 0; i < l.doors.size(); ++i) {
    const std::string at = fmt::format("doors[{}]", i);
    r.sprite(at + ".sprite", l.doors[i].sprite);
    // Hinges may sit up to a metre above the body's height.
    r.inside(at + ".hinge", l.doors[i].hinge, {l.size.x, l.size.y + 1});
    r.range(at + ".size.x", l.doors[i].size.x, 0.05, l.size.x);
    r.range(at + ".size.y", l.doors[i].size.y, 0.05, l.size.y);
    r.range(at + ".pivot.x", l.doors[i].pivot.x, 0, 1);
    r.range(at + ".pivot.y", l.doors[i].pivot.y, 0, 1);
  }
  if (l.load_zones.size() > 4) problems.push_back({rel, "load_zones", "at most 4 load zones"});
  for (size_t i = 0; i < l.load_zones.size(); ++i) r.box(fmt::format("load_zones[{}]", i), l.load_zones[i], l.size);
  // The marker is required once there is a zone to draw it on. Without zones it may be left empty,
  // but a path that is given must still exist.
  if (!l.load_zones.empty()) r.sprite("load_zone", l.load_zone);
  else r.optional_sprite("load_zone", l.load_zone);
  // An empty sprite means no picture, so its box is then left unchecked.
  if (!l.loaded.sprite.path.empty()) {
    r.sprite("loaded.sprite", l.loaded.sprite);
    r.box("loaded.box", l.loaded.box, l.size);
  }
  r.inside("connector_left", l.connector_left, l.size);
  r.inside("connector_right", l.connector_right, l.size);
  r.coupling(l.connector_left, l.connector_right, l.size);
  r.range("empty_mass", l.empty_mass, 0.1, 50);
  r.range("wheel_mass", l.wheel_mass, 0.01, 10);
  r.spring("suspension", l.suspension);
  r.spring("coupling", l.coupling);
  r.range("wheel_friction", l.wheel_friction, 0.05, 5);
  r.range("LengthRay", l.LengthRay, 0.03, 0.5);
}

void read_template_layouts(const fs::path& root, const ContentPack& pack, std::vector<ContentProblem>& problems) {
  // The size test asks for at least one character before the extension; templates with other paths
  // are skipped.
  auto is_layout = [](const eng::AssetRef& r) { return r.path.size() > 5 && r.path.ends_with(".json"); };
  for (const auto& t : pack.Trains)
    if (is_layout(t.trainTemplate)) {
      // The record is thrown away, since the problems are the result. A layout named by two
      // records is read twice and its faults are listed twice.
      Train_layout l;
      read_train_layout(root, t.trainTemplate.path, l, problems);
    }
  for (const auto& c : pack.TrainCars)
    if (is_layout(c.carTemplate)) {
      Car_layout l;
      read_car_layout(root, c.carTemplate.path, l, problems);
    }
}

void check_template_layout(const fs::path& root, const std::string& rel, std::vector<ContentProblem>& problems) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  if (rel.rfind("sprites/trains/", 0) == 0) {
    Train_layout l;
    // The rules run only after a good read. A failed one leaves the defaults, whose empty sprite
    // paths would add faults the file doesn't have.
    if (read_train_layout(root, rel, l, problems)) check_train_layout(root, rel, l, problems);
  } else if (rel.rfind("sprites/cars/", 0) == 0) {
    Car_layout l;
    if (read_car_layout(root, rel, l, problems)) check_car_layout(root, rel, l, problems);
  } else {
    problems.push_back({rel, "", "a template layout lives in sprites/trains/ or sprites/cars/"});
  }
}

}  // namespace rh
