#pragma once
// The game state: the player record, the designers' content lists, the economy table and the
// events through which screens learn that money, locomotives, loading or the tutorial changed.
// One lives across all scenes on a kept object, reachable through Instance; the scene keeper
// (TD_cheker) settles it, keeps it and makes it load the saved game once.
//
// The saved game is the stored setting "Save" (the JSON of the saved fields below, the hand-off
// record nested as text in transferDataString) with its check text "Save2"; both are written in
// one flush of the stored settings, so a crash leaves either the old pair or the new one.
// Loading takes the player record whole and merges the changing fields of the other records
// into the design records by list position, checking every value it takes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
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
class Live_train;
class Routine_game_clock;

class Data_manager : public eng::Component {
 public:
  // The one game state (set by the scene keeper; tests set it themselves). Cleared when that
  // object goes.
  static Data_manager* Instance;

  // The check constant used when the content folder's save_check.json names none.
  static constexpr uint16_t kDefaultSalt = 0x5A3C;

  Data_manager();
  ~Data_manager() override;

  // Takes the installed content pack's records (the designers' data of this build).
  void awake() override;
  void on_destroy() override;

  bool isLoad = false;                       // the saved game has been loaded in this run
  eng::Handle<TransferData> transferData;    // the hand-off record (not saved), set by the keeper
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

  // --- queries and changes ---
  // id -1: the player's current locomotive (locomotive 0 when that is -1 too). nullptr when
  // there is no record with that id_data.
  Train_data_sm* GetTrain(int32_t id = -1);
  // Any locomotive painted away from its standard colours.
  bool isPaintExecute() const;
  int getCountStantionInRegion(int32_t region) const;
  // Mean progress of the region's stations (a NaN station is reset to 0 and left out), written
  // into Regions[region]; -1 for a region without stations or out of the list.
  float getRegionProgress(int32_t region);
  // Opens at most one region, in the order 2, 0, 6, 3, once its predecessor passed 0.6 of the
  // region progress cap; reports "Open_region".
  void OpenNextRegion();
  void openTrain(int32_t id);
  // The first locomotive by sorting_id that is neither owned nor a store one; -1 when none.
  int32_t getNextTrain() const;
  bool isAvaibleOpenNextTrain() const;

  // The live locomotive of a run (nullptr once its object is gone). setTrain also applies the
  // saved part state to it (loadTrain). nullptr clears it.
  void setTrain(Live_train* train);
  Live_train* Train() const;
  void loadTrain();

  bool isTutorial() const { return _isTutorial; }
  void setTutorialState(bool act);
  // Cloud saves are used (true); benchmarks and tools switch them off.
  void setCloudSaves(bool on) { GooglePlayServices = on; }
  bool isAuthTry() const { return _isAuthTry; }
  bool isCloudLoadTry() const { return _isCloudLoadTry; }

  // The cloud-save step: sign in with the stored account and, when the player has not taken a
  // cloud game on this install (or signed in with another account), offer the picker.
  void InitLoadCloud();
  // Reports "low_memory" with the active scene.
  void lowMemoryCallBack();

  // --- the saved game ---
  // Writes "Save" and "Save2" (and the cloud copy when asked, signed in and out of the
  // tutorial). Does nothing before the first load.
  void SaveJson(bool sendCloud = true);
  // With an empty text: loads the local saved game, once per run. With a cloud text: parses it
  // first and merges it only when it is a saved game; otherwise the state stays as it was.
  // True when a saved game was taken (a cloud text merged, or the local one loaded now).
  bool LoadJson(const std::string& CloudJson = "");

  // XORs every UTF-16 code unit of `text` with `key` (applying it twice gives the text back).
  // Texts are UTF-8; code units that fall into the surrogate range are kept as 3-byte
  // sequences, so the round trip holds for every text.
  static std::string EncodeDecrypt(const std::string& text, uint16_t key);
  static char16_t TopSecret(char16_t c, uint16_t key) { return char16_t(c ^ key); }
  // The check text "Save2" of a saved game text under this game state's constant.
  std::string checkText(const std::string& saveText) const;
  // The hash behind the check text: 32-bit FNV-1a over the UTF-16 code units.
  static int32_t textHash(const std::string& text);

  // Keeps this object across scene loads and runs the records' timers on it (the keeper
  // calls it once the game state is settled).
  void keepAcrossScenes();

 private:
  // The check constant: content folder's save_check.json {"salt": n}, else kDefaultSalt.
  static uint16_t loadSalt();
  // Takes the changing fields of `saved` (a parsed saved game) into the design records.
  void merge(Data_manager& saved);
  void validatePlayer();
  // Parses a saved game text into `out`; false when it is not a JSON object.
  static bool parseSave(const std::string& text, Data_manager& out);
  // The hand-off record: the one the keeper gave, else the long-lived one (may be null).
  TransferData* transferRecord() const;

  uint16_t salt;
  bool _isTutorial = false;
  bool GooglePlayServices = true;
  bool _isAuthTry = false;
  bool _isCloudLoadTry = false;
  Live_train* train_ = nullptr;
  std::shared_ptr<bool> trainAlive_;
  std::unique_ptr<Routine_game_clock> clock_;
  eng::ScopedConnection authTry_, cloudTry_, cloudOnTutorialDone_, cloudAfterLoad_, bankToUi_;
  eng::Event<> onTutorialDone;
};

}  // namespace rh
