#pragma once
// What the game state needs of the live locomotive during a run: its identity, its wheel count,
// its six parts in both directions, and the cargo of its cars. The locomotive component
// implements it and registers itself with Data_manager::setTrain; the game state reads it only
// while the component is alive.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "game/Cargo_loading/TrainCar_cargo_settings.h"
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Details/Filter.h"
#include "game/gameplay/Train/Details/Fuel.h"
#include "game/gameplay/Train/Details/Sand.h"
#include "game/gameplay/Train/Details/Water.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace rh {

class Live_train {
 public:
  virtual ~Live_train() = default;

  // The scene object whose life is the locomotive's (usually the implementing component).
  virtual const eng::Object& live_object() const = 0;
  // id_data of the locomotive's Train_data_sm record.
  virtual int32_t live_id_data() const = 0;
  virtual size_t live_wheel_count() const = 0;

  // Copies the live parts into the records, capacities included; the wheel record gets one
  // entry per live wheel.
  virtual void save_parts(Engine& engine, Wheels& wheels, Water& water, Filter& filter, Fuel& fuel,
                          Sand& sand) const = 0;
  // Applies saved part state, in the order engine, wheels, water, filter, fuel, sand. Water,
  // filter, fuel and sand take only their current amounts and keep the capacities of their
  // fresh tuning.
  virtual void load_parts(const Engine& engine, const Wheels& wheels, const Water& water, const Filter& filter,
                          const Fuel& fuel, const Sand& sand) = 0;
  // The saved cargo of every car in train order, each with its add-on-mission flag.
  virtual std::vector<TrainCar_cargo_settings> save_cars() const = 0;
};

}  // namespace rh
