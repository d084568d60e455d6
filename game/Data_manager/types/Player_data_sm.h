#pragma once
// The player record: balances, the current locomotive's part state, the new-train timer, sound
// settings, booster counts, daily-bonus counters, feature flags and the cloud-save account.
// It is the one record restored whole on load; all money moves through its operations.
#include <string>

#include "engine/core/saved_text.h"
#include "game/Data_manager/types/DateTime.h"
#include "game/Defense/SafeFloat.h"
#include "game/Defense/SafeInt.h"
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Details/Filter.h"
#include "game/gameplay/Train/Details/Fuel.h"
#include "game/gameplay/Train/Details/Sand.h"
#include "game/gameplay/Train/Details/Water.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace rh {

struct Player_data_sm {
  // Plain copies of the balances: valid only around a save or a load (Data_manager copies
  // between them and the masked ones).
  float silver = 0;
  float gold = 0;
  int32_t blueprint = 0;
  // The working balances; never saved.
  SafeFloat safeSilver;
  SafeFloat safeGold;
  SafeInt safeBlueprint;
  std::string scene;     // last scene asked for
  int32_t id_data = -1;  // locomotive whose part state the six records hold (-1: none yet)
  Engine engine;
  Wheels wheels;
  Fuel fuel;
  Water water;
  Filter filter;
  Sand sand;
  int64_t TimerDataString = 0;  // TimerToOpenTrain, packed
  DateTime TimerToOpenTrain;    // not saved
  bool waitOpenTrain = false;
  bool AvaibleFreeUpgrade = false;
  bool AvaibleFreeStore = false;
  bool FreeStoreAdsUsed = false;
  bool AvaibleGudok = false;
  int32_t Offer_blueprint = 0;
  bool MusicOn = true;
  bool SoundOn = true;
  float MusicVolume = 1;
  float SoundVolume = 1;
  int32_t SandBusterCount = -29;  // -29: never set
  int32_t WaterBusterCount = -29;
  int32_t EngineBusterCount = -29;
  int32_t CurrentDay = 1;
  int64_t EventDay = 0;     // packed date
  int64_t LastSession = 0;  // packed date
  bool isCloudLoad = false;
  std::string Accaunt;

  RH_SAVED_FIELDS(silver, gold, blueprint, scene, id_data, engine, wheels, fuel, water, filter, sand, TimerDataString,
                  waitOpenTrain, AvaibleFreeUpgrade, AvaibleFreeStore, FreeStoreAdsUsed, AvaibleGudok, Offer_blueprint,
                  MusicOn, SoundOn, MusicVolume, SoundVolume, SandBusterCount, WaterBusterCount, EngineBusterCount,
                  CurrentDay, EventDay, LastSession, isCloudLoad, Accaunt)

  // Equal saved fields, working balances and timer date.
  bool operator==(const Player_data_sm& other) const;

  // Adds a reward (negative amounts take money away). Silver and gold are rounded half to even
  // first. Raises Data_manager::onBankUpdate. A non-finite amount, or one that would take a
  // balance out of its range, is refused whole (logged).
  void addReward(float silver_add, float gold_add, int32_t blueprint_add);

  // Pay operations: true when paid. With `minus` the balance may go below zero. Negative and
  // non-finite costs are refused.
  bool getSilver(float cost, bool minus = false);
  bool getGold(float cost, bool minus = false);
  bool getBlueprint(int32_t cost, bool minus = false);
  // Both or neither.
  bool getSilverBlueprint(float silver_cost, int32_t blueprint_cost);

  // Plain <-> masked, around a save and after a load.
  void copy_masked_to_plain();
  void copy_plain_to_masked();
  // Booster counts as the garage, the store and the run use them: the "never set" mark -29
  // becomes the starting 2, any other negative count 0 (logged). Runs once per load, for a
  // saved and for a new game.
  void normaliseBoosters();

  // TimerToOpenTrain <-> TimerDataString.
  void pack_dates();
  void unpack_dates();
};

}  // namespace rh
