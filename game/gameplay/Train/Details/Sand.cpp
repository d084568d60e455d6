#include "game/gameplay/Train/Details/Sand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Train/Details/Tank_math.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

namespace {

// A running booster may make the box endless (it counts as 100 for the call) or scale the sand's
// friction; the scope puts both back.
class Booster_scope {
 public:
  Booster_scope(Sand& s, const Busters::Buster* b)
      : s_(s), endless_(b && b->infinitySand), scaled_(b && b->Friction != 0) {
    if (endless_) {
      s_.standartValue = s_.currentSand;
      s_.currentSand = 100;
    }
    if (scaled_) {
      s_.standartValue2 = s_.k_Friction;
      s_.k_Friction *= b->Friction;
    }
  }
  ~Booster_scope() {
    if (endless_) s_.currentSand = s_.standartValue;
    if (scaled_) s_.k_Friction = s_.standartValue2;
  }
  bool endless() const { return endless_; }

 private:
  Sand& s_;
  bool endless_, scaled_;
};

}  // namespace

void Sand::init(Train_controller* train) {
  Train = train;
  currentSand = volume;
  sand_Fxes.clear();
  for (const Jet& j : *jets) {
    sand_fx fx;
    fx.startEmission = j.rate;
    fx.rate = j.rate;
    fx.setRate = j.setRate;
    sand_Fxes.push_back(std::move(fx));
  }
  setPressure(0, false);
}

void Sand::pour(float dt) {
  Train_controller* t = *Train;
  Booster_scope scope(*this, t ? t->runningBuster() : nullptr);
  if (currentSand > 0) {
    soundShot = false;
    if (!(t && t->autoPilot) && !scope.endless()) currentSand -= sandPerSec * pressure * dt;
    tankMass = apply_tank_mass(*setTankMass, currentSand, volume, massaPerUnit);
    return;
  }
  if (soundShot) return;
  // Empty, the first time: the valve closes (with its event, which the HUD's slider follows),
  // one try of the refill perk, the sand's friction comes off and the jets stop.
  if (t) t->SandEvent.raise(0.0f, true);
  soundShot = true;
  if (Data_manager::Instance) Data_manager::Instance->Perks.ActivePerk(Perk_Type::WaterSandFulling, false);
  currentSand = 0;
  pressure = 0;
  if (t) t->wheels.setFriction(k_Friction, 0);
  for (auto& fx : sand_Fxes) {
    fx.rate = 0;
    if (*fx.setRate) (*fx.setRate)(0);
  }
}

void Sand::setPressure(float p, bool nosound) {
  Train_controller* t = *Train;
  Booster_scope scope(*this, t ? t->runningBuster() : nullptr);
  if (!nosound && t) t->SandEvent.raise(p, true);
  if (!std::isfinite(p)) p = 0;
  p = std::clamp(p, 0.0f, 1.0f);
  if (p == 0 || currentSand > 0) {
    pressure = p;
    if (t) t->wheels.setFriction(k_Friction, p);
    for (auto& fx : sand_Fxes) {
      fx.rate = fx.startEmission * p;
      if (*fx.setRate) (*fx.setRate)(fx.rate);
    }
  }
}

void Sand::repair() {
  currentSand = refill_volume(*Train, volume, "Sand", [](const Train_data_sm& t) { return t.GetSand().volume; });
}

void Sand::setParams(const Sand& other, bool without_maxheals) {
  if (!without_maxheals) volume = other.volume;
  currentSand = checked_amount(other.currentSand, volume, "Sand");
}

}  // namespace rh
