#pragma once
// The game state: the player record, the designers' content lists, the economy table and the
// events through which screens learn that money, locomotives, loading or the tutorial changed.
// One lives across all scenes, reachable through Instance. Saving and loading live in
// SaveJson/LoadJson.
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/saved_text.h"
#include "game/Data_manager/types/Cargo_data_sm.h"
#include "game/Data_manager/types/Crew/Crew_data_sm.h"
#include "game/Data_manager/types/Crew/Crew_perks_data_sm.h"
#include "game/Data_manager/types/Detail_data_sm.h"
#include "game/Data_manager/types/Dialog_data_sm.h"
#include "game/Data_manager/types/Employer_data_sm.h"
#include "game/Data_manager/types/Event_drive_data_sm.h"
#include "game/Data_manager/types/Event_stantion_data_sm.h"
#include "game/Data_manager/types/Minigames_data_sm.h"
#include "game/Data_manager/types/Mission_data_sm.h"
#include "game/Data_manager/types/Player_data_sm.h"
#include "game/Data_manager/types/Region_data_sm.h"
#include "game/Data_manager/types/Stantion_data_sm.h"
#include "game/Data_manager/types/TableVar_data_sm.h"
#include "game/Data_manager/types/Train/TrainCar_data_sm.h"
#include "game/Data_manager/types/Train/Train_data_sm.h"

namespace rh {

class TransferData;
class Train_controller;

class Data_manager {
 public:
  // The one game state (set by the scene keeper; tests set it themselves).
  static Data_manager* Instance;

  Data_manager() = default;
  Data_manager(const Data_manager&) = delete;
  Data_manager& operator=(const Data_manager&) = delete;
  ~Data_manager() {
    if (Instance == this) Instance = nullptr;
  }

  bool isLoad = false;                   // the saved game has been loaded in this run
  TransferData* transferData = nullptr;  // the hand-off record (not saved)
  Train_controller* Train = nullptr;     // the live locomotive during a run (not saved)
  std::string transferDataString;        // the hand-off record's JSON at the last save
  std::string TrainString;               // never set; written empty
  Player_data_sm Player;
  std::vector<Cargo_data_sm> Cargos;
  std::vector<Detail_data_sm> Details;
  std::vector<Employer_data_sm> Employers;
  Crew_data_sm Crew;
  Crew_perks_data_sm Perks;
  std::vector<Event_drive_data_sm> Events_drive;
  std::vector<Event_stantion_data_sm> Events_stantion;
  std::vector<Minigames_data_sm> Minigames;
  std::vector<Mission_data_sm> Missions;
  std::vector<Stantion_data_sm> Stantions;  // index = id_data
  std::vector<Region_data_sm> Regions;      // index = id
  std::vector<Train_data_sm> Trains;
  std::vector<TrainCar_data_sm> TrainCars;
  std::vector<Dialog_data_sm> Dialogs;
  TableVar_data_sm Table;
  std::string json;  // the last saved game text written or read (not saved)

  eng::Event<> onBankUpdate;             // balances changed
  eng::Event<int> onTrainAvaibleUpdate;  // a locomotive was opened (its id)
  eng::Event<> onLoadDone;               // end of every load
  eng::Event<> onGPAuth;                 // the cloud-save sign-in answered
  eng::Event<> onGPLoadedData;           // the cloud-save step is over
  // Raised when the tutorial ends; connect through this accessor.
  eng::Event<>& tutorialDoneEvent() { return onTutorialDone; }

  // The saved members of the game state, in order.
  RH_SAVED_FIELDS(isLoad, transferDataString, TrainString, Player, Cargos, Details, Employers, Crew, Perks,
                  Events_drive, Events_stantion, Minigames, Missions, Stantions, Regions, Trains, TrainCars, Dialogs,
                  Table)

 private:
  eng::Event<> onTutorialDone;
};

}  // namespace rh
