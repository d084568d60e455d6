/*
 * Applies a slope's effects to bodies entering its area. set_from loads the values and start finds
 * out which end of the slope this is; on_trigger_enter then sets the drag and passes a locomotive
 * on to train_entered, which handles heating, push, perks and slope state.
 */
#include "game/gameplay/SlowZone.h"

#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"

namespace rh {

void SlowZone::set_from(const SlowZone_area& a) {
  lineDrag = a.lineDrag;
  k_Temperature = a.k_Temperature;
  lineDragLeft = a.lineDragLeft;
  k_TemperatureLeft = a.k_TemperatureLeft;
  velocity = {a.velocity.x, a.velocity.y, 0};
  velocityLeft = {a.velocityLeft.x, a.velocityLeft.y, 0};
}

void SlowZone::start() {
  chunk = game_object().get_component_in_parent<Chunk_view>();
  // An area to the right of its chunk's position is the end of the slope; without a chunk it stays
  // a start area.
  if (chunk && game_object().position().x > chunk->game_object().position().x) StartZone = false;
}

void SlowZone::on_trigger_enter(eng::Collider2D& other) {
  eng::Rigidbody2D* body = other.attached_rigidbody();
  if (!body) return;
  float v = body->velocity().x;
  body->set_linear_damping(v > 0 ? lineDrag : lineDragLeft);
  if (other.game_object().compare_tag("Train")) {
    train = other.game_object().get_component_in_parent<Train_controller>();
    // Direction is judged by the locomotive's main body, since the collider that entered may
    // belong to another body; v is the fallback.
    eng::Rigidbody2D* main = train ? train->Train_rb.get() : nullptr;
    train_entered(main ? main->velocity().x : v);
  } else if (other.game_object().compare_tag("TrainCar")) {
    trainCar = other.game_object().get_component_in_parent<TrainCar_controller>();
    if (trainCar) {
      eng::Rigidbody2D* cb = trainCar->rb.get();
      trainCar->addVelocity = (cb ? cb->velocity().x : v) > 0 ? velocity : velocityLeft;
    }
  }
}

void SlowZone::train_entered(float u) {
  float angle = chunk && chunk->data ? chunk->data->ascentAngle : 0;
  Crew_perks_data_sm* perks = Data_manager::Instance ? &Data_manager::Instance->Perks : nullptr;
  if (u > 0) {
    if (train) {
      // Worked out from the base rate, so repeated entries do not pile up: a base of 2 with a
      // factor of 1.5 gives 3 each time.
      train->engine.curentTempPerSec = train->engine.TemperaturePerSec * k_Temperature;
      train->addVelocity = velocity;
    }
    // The flag lets only the first rightward entry through, so further colliders of the same
    // locomotive do not start the perks again. A positive angle climbs to the right. On level
    // ground the flag is still spent, but nothing else changes.
    if (StartZone && OneTime) {
      OneTime = false;
      if (perks && angle > 0) perks->ActivePerk(Perk_Type::Afterburner, false);
      if (perks && angle < 0) perks->ActivePerk(Perk_Type::Overspeed, false);
      if (angle > 0) {
        if (perks) {
          perks->ActivePerk(Perk_Type::DegressHeatEngine, false);
          perks->ActivePerk(Perk_Type::MoreFriction, false);
        }
        if (train) train->setUphillStatus(true);
      } else if (angle < 0 && train) {
        train->isDownHill = true;
      }
    } else if (!StartZone && OneTime2) {
      OneTime2 = false;
      if (angle > 0) {
        if (perks) {
          perks->DeactivePerk(Perk_Type::Afterburner);
          perks->DeactivePerk(Perk_Type::DegressHeatEngine);
        }
        if (train) train->setUphillStatus(false);
      } else if (angle < 0 && train) {
        train->isDownHill = false;
      }
    }
  } else {
    if (train) {
      train->engine.curentTempPerSec = train->engine.TemperaturePerSec * k_TemperatureLeft;
      train->addVelocity = velocityLeft;
    }
    // Entering leftwards, or at a standstill, re-arms the start area, so the next rightward entry
    // starts the perks again.
    if (StartZone) {
      OneTime = true;
      OneTime2 = true;
    }
  }
}

}  // namespace rh
