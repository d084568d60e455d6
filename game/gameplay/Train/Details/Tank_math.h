#pragma once
// What the tanks (fuel, water, sand) share: the body mass that follows the fill, the refill
// volume from the locomotive's tuning, and the check of a saved amount.
#include <functional>
#include <string>

namespace rh {

class Train_controller;

// A tank body weighs current x massaPerUnit, within 0..volume x massaPerUnit.
float tank_mass(float current, float volume, float massaPerUnit);
// Writes the mass through the setter (when there is one) and returns it.
float apply_tank_mass(const std::function<void(float)>& setter, float current, float volume, float massaPerUnit);

struct Train_data_sm;
// The amount a tank is refilled to: the volume of the current level's tuning record of the
// locomotive (the linked locomotive's record, else the game state's current one). Without a
// record (the tow locomotive, no game state) the tank's own volume, logged with the part's name.
float refill_volume(const Train_controller* train, float own, const char* part, float (*tuned)(const Train_data_sm&));

// A saved amount as read back: NaN or negative amounts are put back to the range 0..volume
// (logged with the part's name); an amount above the tank is kept to the tank.
float checked_amount(float value, float volume, const char* part);

}  // namespace rh
