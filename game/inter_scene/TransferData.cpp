/*
 * Moves the hand-off record to and from its JSON text and keeps one such text as the restart
 * point. Writing goes through toJson, which first refreshes the part records from the player.
 * Reading goes through fromJson, which parses into a scratch copy, has validate repair it against
 * the game state's lists, and only then replaces the live record. loadRestartData takes the same
 * path and adds the restart flag at the end.
 */
#include "game/inter_scene/TransferData.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "game/Data_manager/Data_manager.h"

namespace rh {

TransferData* TransferData::Instance = nullptr;

namespace {

constexpr size_t kMaxCars = 64;
constexpr size_t kMaxWheels = 64;

// Car, cargo, station and employer ids are positions in their lists; locomotives are instead
// looked up by id_data.
bool in_list(int32_t index, size_t size) { return index >= 0 && size_t(index) < size; }
bool has_train(const Data_manager& d, int32_t id) {
  return std::any_of(d.Trains.begin(), d.Trains.end(), [&](const Train_data_sm& t) { return t.id_data == id; });
}

// A mission read from a saved text: its employer and stations must exist.
bool mission_ok(const Mission_data_sm& m, const Data_manager& d) {
  // Employer -1 means no mission, so the finish is checked only when an employer is set, while a
  // start of -1 passes either way. With stations loaded, employer 2 and finish -1 fails; employer
  // -1 and finish -1 passes.
  if (m.employer != -1 && !d.Employers.empty() && !in_list(m.employer, d.Employers.size())) return false;
  if (!d.Stantions.empty()) {
    if (m.start != -1 && !in_list(m.start, d.Stantions.size())) return false;
    if (m.employer != -1 && !in_list(m.finish, d.Stantions.size())) return false;
  }
  return true;
}

}  // namespace

// The tab and size limits come before the test for a game state, so they hold even when `data` is
// null.
void TransferData_record::validate(const Data_manager* data, const TransferData_record& fallback) {
  if (activeMenu < 0) {
    eng::log_warning("Передача: вкладка {} исправлена на 0", activeMenu);
    activeMenu = 0;
  }
  if (wheels.wheels.size() > kMaxWheels) {
    eng::log_warning("Передача: {} колёс, оставлено {}", wheels.wheels.size(), kMaxWheels);
    wheels.wheels.resize(kMaxWheels);
  }
  if (TrainCars.size() > kMaxCars) {
    eng::log_warning("Передача: {} вагонов, оставлено {}", TrainCars.size(), kMaxCars);
    TrainCars.resize(kMaxCars);
  }
  if (!data) return;
  const Data_manager& d = *data;

  // Checks run against the design lists; an empty list (no design data) checks nothing.
  if (!d.Trains.empty()) {
    if (!has_train(d, id_train)) {
      eng::log_warning("Передача: нет локомотива {}, оставлен {}", id_train, fallback.id_train);
      id_train = fallback.id_train;
    }
    // The saved locomotive matters only while train_save is set. Clearing the flag leaves the cars
    // and part records as they are.
    if (train_save && !has_train(d, saved_id_train)) {
      eng::log_warning("Передача: сохранённый поезд локомотива {} отброшен", saved_id_train);
      train_save = false;
    }
  }
  if (!d.TrainCars.empty()) {
    // remove_if keeps the order of the remaining cars, which is the train order.
    auto bad = std::remove_if(TrainCars.begin(), TrainCars.end(), [&](const TrainCar_cargo_settings& c) {
      return !in_list(c.trainCar_id_data, d.TrainCars.size());
    });
    if (bad != TrainCars.end()) {
      eng::log_warning("Передача: отброшено вагонов неизвестного вида: {}", TrainCars.end() - bad);
      TrainCars.erase(bad, TrainCars.end());
    }
  }
  if (!d.Cargos.empty()) {
    for (auto& car : TrainCars) {
      auto bad = std::remove_if(car.cargo.begin(), car.cargo.end(),
                                [&](const Cargo_type_saver& c) { return !in_list(c.id_data, d.Cargos.size()); });
      if (bad != car.cargo.end()) {
        eng::log_warning("Передача: отброшено грузов неизвестного вида: {}", car.cargo.end() - bad);
        car.cargo.erase(bad, car.cargo.end());
      }
    }
  }
  if (!d.Stantions.empty()) {
    // Station -1 counts as unset and passes. One bad station resets the whole route, not just that
    // entry.
    bool route_ok = std::all_of(generator_settings.Stantions.begin(), generator_settings.Stantions.end(),
                                [&](const Stantion_data& s) { return s.id_data == -1 || in_list(s.id_data, d.Stantions.size()); });
    if (!route_ok) {
      eng::log_warning("Передача: маршрут со станцией вне списка сброшен");
      generator_settings = Generator_settings{};
    }
  }
  if (!mission_ok(Mission_Data, d)) {
    eng::log_warning("Передача: миссия с неизвестным заказчиком или станцией, оставлена прежняя");
    // The fallback mission must pass the same check; otherwise a blank mission is used.
    Mission_Data = mission_ok(fallback.Mission_Data, d) ? fallback.Mission_Data : Mission_data_sm{};
  }
  if (!mission_ok(AddMission_Data, d)) {
    eng::log_warning("Передача: доп. миссия с неизвестным заказчиком или станцией, оставлена прежняя");
    AddMission_Data = mission_ok(fallback.AddMission_Data, d) ? fallback.AddMission_Data : Mission_data_sm{};
  }
}

void TransferData::on_destroy() {
  // A duplicate being destroyed must not clear the pointer to the kept record.
  if (Instance == this) Instance = nullptr;
}

// This changes the record as well as reading it: the player's parts overwrite the ones held here.
// Without a game state the held parts are written.
std::string TransferData::toJson() {
  if (Data_manager* d = Data_manager::Instance) {
    engine = d->Player.engine;
    wheels = d->Player.wheels;
    filter = d->Player.filter;
    sand = d->Player.sand;
    water = d->Player.water;
    fuel = d->Player.fuel;
  }
  return eng::saved::to_text(record());
}

void TransferData::saveRestartData() {
  eng::prefs().set_string(kRestartKey, toJson());
  eng::prefs().flush();
}

bool TransferData::fromJson(const std::string& text, const Data_manager* data) {
  // Starting from a copy of the current record lets members absent from the text keep their
  // values, and a failed parse leaves the live record untouched.
  TransferData_record next = record();
  if (!eng::saved::from_text(text, next)) return false;
  // The live record still holds the old values here, so it can serve as the fallback; it must not
  // be replaced before this call.
  next.validate(data, record());
  record() = std::move(next);
  return true;
}

bool TransferData::loadRestartData() {
  std::string text = eng::prefs().get_string(kRestartKey, "");
  if (text.empty()) {
    eng::log_info("Не чего перезагружать");
    return false;
  }
  if (!fromJson(text, Data_manager::Instance)) {
    eng::log_error("Точка перезапуска не читается, перезапуск отменён");
    return false;
  }
  // Set after fromJson because the text carries its own isLoadRestart value, which would overwrite
  // an earlier one.
  isLoadRestart = true;
  return true;
}

void TransferData::clearRestartData() {
  eng::prefs().erase(kRestartKey);
  eng::prefs().flush();
}

}  // namespace rh
