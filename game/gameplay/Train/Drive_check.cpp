/*
 * Simulates the locomotives of a content pack on a test rig and turns the measurements into
 * problems and result rows. For a locomotive, a level and a car count, drive_check builds a Run,
 * drives it for a minute at full throttle and reads speed, heat, fuel and wheel health. These
 * readings come before the brake test, which carries on in the same world and would change them.
 * The climb uses a second Run with its own world and start position. drive_summary formats the
 * finished rows and judges nothing.
 */
#include "game/gameplay/Train/Drive_check.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_rig.h"

namespace rh {

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kAmbient = 20;

// One simulated drive. Member order matters: the world is constructed before the rig that is built
// in it, and destroyed after it.
struct Run {
  eng::World world;  // current while it lives
  Train_rig rig;
  Train_controller* t = nullptr;

  Run(const Train_data_sm& loco, int level, const TrainCar_data_sm& car, int cars, float load, float start_x) {
    // The fixed seed makes the random draws repeat from run to run, so results for the same
    // content stay comparable.
    eng::random().seed(1);
    Train_rig::Options o;
    o.locomotive = loco;
    o.level = level;
    o.car = car;
    o.cars = cars;
    o.load = load;
    o.start_x = start_x;
    rig = Train_rig::build(o);
    t = rig.train;
    // A failed build leaves t null, and full, x and vx dereference it, so the caller has to test t
    // first.
    if (!t) return;
    t->filter.TempWather = kAmbient;
    seconds(1);  // settle on the springs
    t->isInit = true;
  }
  void seconds(float s) {
    // Rounded because the float quotient may land just below a whole number: one second must give
    // 60 steps, not 59.
    for (int i = 0, n = int(std::lround(s / kFrame)); i < n; ++i) world.step(kFrame);
  }
  void full() {
    t->setState(Train_controller::state_type::Drive);
    t->setTargetSpeed(1);
    t->Accelerate();
  }
  float x() const { return t->Train_rb->position().x; }
  float vx() const { return t->Train_rb->velocity().x; }
};

}  // namespace

std::vector<Drive_result> drive_check(const std::filesystem::path& root, std::vector<ContentProblem>& problems) {
  std::vector<Drive_result> out;
  ContentPack pack;
  if (!read_content(root / "content", pack, problems)) return out;
  const std::filesystem::path before = eng::paths::content_dir();
  eng::paths::set_content_dir(root);
  const auto previous = eng::LogLevel::info;
  eng::log::set_min_level(eng::LogLevel::error);
  if (pack.TrainCars.empty()) return out;
  const TrainCar_data_sm& car = pack.TrainCars[0];
  const float load = pack.Table.MaxWeightCargoInOneCar;
  const float fullCar = 1.5f + load;
  const std::string file = "content/trains.json";

  for (size_t li = 0; li < pack.Trains.size(); ++li) {
    const Train_data_sm& loco = pack.Trains[li];
    // Without engine levels top is 0. With a single level both passes use level 0 and its rows
    // appear twice.
    const int top = std::max(0, int(loco.engine.size()) - 1);
    for (int level : {0, top}) {
      Train_data_sm at = loco;
      at.wheelsLevel = at.engineLevel = at.filterLevel = at.waterLevel = at.sandLevel = at.fuelLevel = level;
      const Weight_data_sm w = at.GetWeight();
      // Limits become the nearest whole number of full cars: with a load of 3 a full car weighs
      // 4.5, so a limit of 20 gives 4.44 and therefore 4 cars.
      const int normalCars = std::max(0, int(std::lround(w.normal_weight / fullCar)));
      const int maxCars = std::max(0, int(std::lround(w.max_weight / fullCar)));
      const std::string where = fmt::format("[{}] level {}", li, level);
      for (int cars : {0, normalCars, maxCars}) {
        Drive_result r;
        r.locomotive = loco.name;
        r.level = level;
        r.cars = cars;
        Run run(loco, level, car, cars, load, 0);
        if (!run.t) {
          problems.push_back({file, where, "the locomotive cannot be built"});
          continue;
        }
        Train_controller& t = *run.t;
        r.wantKMH = t.engine.MaxSpeedKMH;
        run.full();
        // Heat: the filter's balance integrated from the mode of each frame.
        float T = t.engine.CurrentTemperature;
        const float fuel0 = t.fuel.currentFuel;
        for (int i = 0; i < 60 * 60; ++i) {
          run.world.step(kFrame);
          // Heating is added and cooling taken off in proportion to the distance from ambient: at
          // T = 120 the filter works at (120 - 20) / 200 = 0.5 of temperaturePerSec, and 3.5 times
          // that outside Drive. The state is read after the step, so a mode change counts from its
          // own frame.
          T = std::clamp(T, 0.0f, 140.0f) + t.engine.curentTempPerSec * t.engine.TargetSpeed * kFrame;
          const float k = t.State == Train_controller::state_type::Drive ? 1.0f : 3.5f;
          T -= t.filter.temperaturePerSec * std::clamp((T - kAmbient) / 200, -1.0f, 1.0f) * kFrame * k;
        }
        r.topKMH = t.engine.CurrentSpeedKMH;
        r.wheelsAfter = t.wheels.getHeals();
        r.T60 = t.engine.CurrentTemperature;
        r.wantT60 = T;
        const float burnt = fuel0 - t.fuel.currentFuel;
        // Extrapolates the minute's consumption: 6 burnt from a volume of 60 is 0.1 per second, or
        // 600 s. No consumption gives 1e9, which passes the minimum.
        r.fuelSeconds = burnt > 0 ? t.fuel.volume / (burnt / 60) : 1e9f;
        // Computed from the tuning value, not driven: a DemagePerSec of 5 empties a pool of 100 in
        // 20 s. Zero wear gives 1e9 and is reported as too long.
        r.poolSeconds = t.wheels.DemagePerSec > 0 ? 100 / t.wheels.DemagePerSec : 1e9f;
        const std::string what = fmt::format("{} with {} cars", where, cars);
        if (std::fabs(r.topKMH - r.wantKMH) > r.wantKMH * 0.05f)
          problems.push_back({file, what, fmt::format("top speed {:.1f} km/h, not {:.1f} within 5 %", r.topKMH, r.wantKMH)});
        if (std::fabs(r.T60 - r.wantT60) > 2)
          problems.push_back({file, what, fmt::format("temperature {:.1f} after a minute, the heat balance gives {:.1f}",
                                                      r.T60, r.wantT60)});
        if (cars == 0 && r.fuelSeconds < 400)
          problems.push_back({file, where, fmt::format("a full tank lasts {:.0f} s at full throttle, not 400", r.fuelSeconds)});
        if (cars == 0 && (r.poolSeconds < 12 || r.poolSeconds > 25))
          problems.push_back({file, where, fmt::format("a wheel pool lasts {:.1f} s of full slide, not 12..25", r.poolSeconds)});
        // Starts from whatever speed the minute reached. The loop gives up after 60 simulated
        // seconds, and the distance covered by then is judged.
        if (cars == normalCars) {
          t.setTargetSpeed(0);
          t.setState(Train_controller::state_type::Break);
          t.Break(1, true);
          const float from = run.x();
          for (int i = 0; i < 60 * 60 && std::fabs(run.vx()) > 0.1f; ++i) run.world.step(kFrame);
          r.brakeMetres = run.x() - from;
          if (r.brakeMetres > 150)
            problems.push_back({file, what, fmt::format("stops in {:.0f} m from top speed, not within 150", r.brakeMetres)});
        }
        if (cars == maxCars) {
          // Climbing: from the flat over the first (gentlest) climb at full throttle.
          const float climb = run.rig.climbStart.front(), crest = run.rig.climbEnd.front();
          // Starts 40 before the climb for a run-up and succeeds 10 beyond the crest, with 180
          // simulated seconds to get there.
          Run c(loco, level, car, cars, load, climb - 40);
          c.full();
          for (int i = 0; i < 180 * 60 && c.x() < crest + 10; ++i) c.world.step(kFrame);
          r.climbed = c.x() >= crest + 10;
          if (!r.climbed)
            problems.push_back({file, what, fmt::format("stalls on the {}° climb at its maximum load", run.rig.layout.slopes.front())});
        }
        out.push_back(r);
      }
    }
  }
  eng::log::set_min_level(previous);
  eng::paths::set_content_dir(before);
  return out;
}

// Tab-separated, one line per run. A dash marks a run with no braking distance, while the climb
// column also reads yes where no climb was tried, because climbed starts true.
std::string drive_summary(const std::vector<Drive_result>& results) {
  std::string s = "locomotive\tlevel\tcars\ttop km/h (want)\tT after 60 s (balance)\tbrake m\tclimb\tfuel s\tpool s\twheels\n";
  for (const auto& r : results)
    s += fmt::format("{}\t{}\t{}\t{:.1f} ({:.0f})\t{:.1f} ({:.1f})\t{}\t{}\t{:.0f}\t{:.1f}\t{:.0f}\n", r.locomotive, r.level, r.cars,
                     r.topKMH, r.wantKMH, r.T60, r.wantT60, r.brakeMetres > 0 ? fmt::format("{:.0f}", r.brakeMetres) : "-",
                     r.climbed ? "yes" : "NO", r.fuelSeconds, r.poolSeconds, r.wheelsAfter);
  return s;
}

}  // namespace rh
