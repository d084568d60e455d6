#pragma once
// The scene hand-off record: the run's set-up carried from scene to scene (the chosen
// locomotive, the route, the mission and add-on mission, the cars with their cargo, the next
// scene and a few flags). One copy lives across all scenes, reachable through Instance; the
// scene keeper (TD_cheker) settles it.
//
// It holds values only: the six part records are copies (of the player's at toJson, or of the
// live locomotive's when a run saves its train), never references into a scene.
//
// Its JSON is written into the saved game at every save ("transferDataString") and, before a
// mission is driven, kept as the restart point under the stored setting "RestartData".
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/saved_text.h"
#include "game/Cargo_loading/TrainCar_cargo_settings.h"
#include "game/Data_manager/types/Mission_data_sm.h"
#include "game/gameplay/Generator_settings.h"
#include "game/gameplay/Train/Details/Engine.h"
#include "game/gameplay/Train/Details/Filter.h"
#include "game/gameplay/Train/Details/Fuel.h"
#include "game/gameplay/Train/Details/Sand.h"
#include "game/gameplay/Train/Details/Water.h"
#include "game/gameplay/Train/Details/Wheels.h"

namespace rh {

class Data_manager;

// The saved values of the hand-off record, in their saved order.
struct TransferData_record {
  bool isDefault = true;       // a scene's own copy that has not been through a scene change
  bool isLoadRestart = false;  // restored from the restart point; cleared once the run applied it
  std::string scene;           // the scene the loading scene opens next
  int32_t id_train = 0;        // locomotive chosen in the garage
  bool train_save = false;     // TrainCars and the part records hold a train saved during a run
  int32_t saved_id_train = 0;  // locomotive that saved train state belongs to
  Wheels wheels;
  Engine engine;
  Filter filter;
  Water water;
  Sand sand;
  Fuel fuel;
  std::vector<TrainCar_cargo_settings> TrainCars;  // one per car, in train order
  bool isAutoLoad = false;                         // loading skipped by an advert
  Generator_settings generator_settings;           // the route
  int32_t activeMenu = 0;                          // garage tab opened on arrival
  std::string current_station_id;
  std::string mission_station_id;
  eng::AssetRef ScreenshotPath;  // picture of the route (in memory only)
  Mission_data_sm Mission_Data;
  Mission_data_sm AddMission_Data;  // employer -1: none

  RH_SAVED_FIELDS(isDefault, isLoadRestart, scene, id_train, train_save, saved_id_train, wheels, engine, filter, water,
                  sand, fuel, TrainCars, isAutoLoad, generator_settings, activeMenu, current_station_id,
                  mission_station_id, ScreenshotPath, Mission_Data, AddMission_Data)
  bool operator==(const TransferData_record&) const = default;

  // Checks values read from a saved text against the game state's lists (locomotive ids, car
  // and cargo kinds, route stations, mission employers and stations); a bad value is put back
  // to `fallback`'s, dropped or cleared, with a log line. Without a game state nothing is
  // checked.
  void validate(const Data_manager* data, const TransferData_record& fallback);
};

class TransferData : public eng::Component, public TransferData_record {
 public:
  // The long-lived record (set by the keeper; cleared when that object goes).
  static TransferData* Instance;

  static constexpr const char* kRestartKey = "RestartData";

  void on_destroy() override;

  // Copies the player's six part records into this record, then returns its JSON text.
  std::string toJson();
  // Stores toJson() under "RestartData" and flushes the stored settings.
  void saveRestartData();
  // Reads "RestartData": false (logged "Не чего перезагружать", record unchanged) when there is
  // none; false (logged) when it is not a hand-off record. Otherwise takes the members the text
  // holds, sets isLoadRestart and returns true.
  bool loadRestartData();
  // Deletes "RestartData".
  void clearRestartData();
  // Overwrites the members that `text` holds, checked against the game state; false (record
  // unchanged) when the text is not a JSON object.
  bool fromJson(const std::string& text, const Data_manager* data);

  // The train assembly calls this once it has applied the restart point's part state, so that
  // later runs take the player's part state again.
  void restartApplied() { isLoadRestart = false; }

  bool isMissionComplited() const { return isMissionComlited; }
  void setMissionComplited(bool v) { isMissionComlited = v; }
  bool isMissionRestart() const { return isMissionRst; }
  void setMissionRestart(bool v) { isMissionRst = v; }

  // The saved values, as a copyable record.
  TransferData_record& record() { return *this; }
  const TransferData_record& record() const { return *this; }

 private:
  bool isMissionComlited = false;
  bool isMissionRst = false;
};

}  // namespace rh
