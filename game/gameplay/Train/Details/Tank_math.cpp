/*
 * Holds the arithmetic that Fuel, Water and Sand share: mass from fill, the refill amount and the
 * repair of a saved amount. None of it keeps state.
 */
#include "game/gameplay/Train/Details/Tank_math.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

float tank_mass(float current, float volume, float massaPerUnit) {
  // With volume 1000 and massaPerUnit 0.002, a fill of 500 gives a mass of 1.
  return Utils::remap(0, volume, 0, volume * massaPerUnit, current);
}

float apply_tank_mass(const std::function<void(float)>& setter, float current, float volume, float massaPerUnit) {
  float m = tank_mass(current, volume, massaPerUnit);
  if (setter) setter(m);
  return m;
}

float refill_volume(const Train_controller* train, float own, const char* part, float (*tuned)(const Train_data_sm&)) {
  const int id = train ? train->id_data : -1;
  const Train_data_sm* rec = Data_manager::Instance ? Data_manager::Instance->GetTrain(id) : nullptr;
  if (!rec) {
    eng::log_warning("{}: no locomotive record {}; refilled to its own volume", part, id);
    return own;
  }
  return tuned(*rec);
}

float checked_amount(float value, float volume, const char* part) {
  // A negative volume counts as 0, because std::clamp needs a lower bound no greater than the
  // upper one.
  float top = std::max(volume, 0.0f);
  if (std::isfinite(value) && value >= 0 && value <= top) return value;
  // For a volume of 1000, -5 becomes 0 and 1200 becomes 1000; NaN or infinity becomes a full 1000.
  float fixed = std::isfinite(value) ? std::clamp(value, 0.0f, top) : top;
  eng::log_warning("{}: saved amount {} is outside 0..{}; using {}", part, value, top, fixed);
  return fixed;
}

}  // namespace rh
