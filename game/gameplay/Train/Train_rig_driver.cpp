/*
 * Starts a drive on the test rig from the current game state and reports on it. start picks the
 * locomotive and cars, builds the rig, points the camera at it and draws the track; update then
 * handles the sand, water and beep keys and the readout. If start stops early, rig.train stays
 * null and update does nothing.
 */
#include "game/gameplay/Train/Train_rig_driver.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/follow_camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Input_controller.h"
#include "game/gameplay/TargetCam.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

void Train_rig_driver::start() {
  Data_manager* dm = Data_manager::Instance;
  // Both tables must hold an entry, as index 0 is the fallback for unknown ids below.
  if (!dm || dm->Trains.empty() || dm->TrainCars.empty()) {
    eng::log_error("TrainRig: no game state with locomotives and cars");
    return;
  }
  Train_rig::Options o;
  const int id = TransferData::Instance ? TransferData::Instance->id_train : dm->Player.id_data;
  const Train_data_sm* rec = dm->GetTrain(id);
  o.locomotive = rec ? *rec : dm->Trains[0];
  const TransferData* td = TransferData::Instance;
  if (td && !td->TrainCars.empty()) {
    for (const auto& c : td->TrainCars) {
      // A negative id becomes 0, and one past the end falls back to 0 as well, so the saved car
      // still appears, as the first kind.
      const size_t k = size_t(std::max(0, c.trainCar_id_data));
      Train_rig::Options::Car car{dm->TrainCars[k < dm->TrainCars.size() ? k : 0], 0};
      // Pieces become plain mass here: weights 5, 5 and 8 load the car with 18, and a piece of
      // unknown cargo adds nothing.
      for (const auto& piece : c.cargo)
        if (piece.id_data >= 0 && size_t(piece.id_data) < dm->Cargos.size()) car.load += dm->Cargos[size_t(piece.id_data)].weight;
      o.carList.push_back(car);
    }
  } else {
    o.car = dm->TrainCars[0];
    o.cars = 2;
    o.load = dm->Table.MaxWeightCargoInOneCar;
  }
  rig = Train_rig::build(o);
  Train_controller* t = rig.train;
  if (!t) return;
  t->isInit = true;
  dm->setTrain(t);
  if (camera && t->targetCam) {
    camera->target = &t->targetCam->game_object();
    camera->snap_to_target();
  }
  game_object().add_component<Input_controller>()->Train = t;
  drawTrack();
  eng::log_info("TrainRig: {} with {} cars", o.locomotive.name, rig.cars.size());
}

void Train_rig_driver::drawTrack() {
  // The ground as a filled band under the rail, and the rail itself.
  std::vector<eng::Vec2> top;
  for (float x = -300; x < rig.climbEnd.back() + 800; x += 4) top.push_back({x, rig.height(x)});
  auto band = [&](const char* name, float below, eng::Color c, int order) {
    std::vector<eng::Vec2> pts = top;
    // The upper edge is followed back from right to left, lowered by below, to close the outline:
    // A, B are followed by B and A at the lower level.
    for (auto it = top.rbegin(); it != top.rend(); ++it) pts.push_back({it->x, it->y - below});
    auto* shape = world().create_object(name)->add_component<eng::SpriteShape>();
    shape->set_points(pts);
    shape->color = c;
    shape->order_in_layer = order;
  };
  // The three bands share one upper edge and overlap, so their order numbers decide which is in
  // front.
  band("Earth", 40, {0.42f, 0.33f, 0.22f, 1}, 1);
  band("Ballast", 0.35f, {0.55f, 0.52f, 0.48f, 1}, 2);
  band("Rail", 0.08f, {0.2f, 0.21f, 0.23f, 1}, 3);
}

// Reads rig.train without a check, so the caller must have found it non-null, as update does.
std::string Train_rig_driver::line() const {
  const Train_controller* t = rig.train;
  const float x = t->Train_rb ? t->Train_rb->position().x : 0;
  return fmt::format("TrainRig t={:.0f} x={:.1f} v={:.1f} km/h T={:.1f} fuel={:.0f} water={:.0f} sand={:.0f} "
                     "wheels={:.0f} state={} slide={:.1f}",
                     t->time_raund, x, t->engine.CurrentSpeedKMH, t->engine.CurrentTemperature, t->fuel.currentFuel,
                     t->water.currentWater, t->sand.currentSand, t->wheels.getHeals(), int(t->State),
                     t->wheels.deltaVelocity);
}

void Train_rig_driver::update() {
  Train_controller* t = rig.train;
  if (!t) return;
  const eng::Input& in = eng::input();
  if (in.key_down(SDL_SCANCODE_Z)) t->sand.setPressure(t->sand.pressure > 0 ? 0 : 1, false);
  if (in.key_down(SDL_SCANCODE_X)) t->water.setPressure(t->water.pressure > 0 ? 0 : 1, false);
  if (in.key_down(SDL_SCANCODE_H)) t->BeepEvent.raise(1);
  if (readout) readout->text = line();
  if (eng::time().time >= nextLog_) {
    // Moves on from the old value, not from the present time, so lines do not drift apart. After a
    // stall, say time 5.2 against 3, three frames in a row log.
    nextLog_ += 1;
    eng::log_info("{}", line());
  }
}

}  // namespace rh
