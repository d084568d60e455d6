#pragma once
// The designers' content: every record list the game state starts from (locomotives, cars,
// cargo, employers, regions, stations, crew, perks, the economy table, the new player), read
// from the content folder's content/ files at start-up, before the saved game is merged over it.
//
//   rh::ContentPack pack;
//   std::vector<std::string> problems;
//   if (!rh::ContentPack::read(eng::paths::content_dir() / "content", pack, problems)) { ...exit }
//   rh::ContentPack::install(&pack);
//   ...
//   pack.apply(data_manager);   // the game state copies the design lists
#include <filesystem>
#include <string>
#include <vector>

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

class Data_manager;

struct ContentPack {
  Player_data_sm Player;  // the new player's record
  std::vector<Cargo_data_sm> Cargos;
  std::vector<Detail_data_sm> Details;
  std::vector<Employer_data_sm> Employers;
  Crew_data_sm Crew;
  Crew_perks_data_sm Perks;
  std::vector<Event_drive_data_sm> Events_drive;
  std::vector<Event_stantion_data_sm> Events_stantion;
  std::vector<Minigames_data_sm> Minigames;
  std::vector<Mission_data_sm> Missions;
  std::vector<Stantion_data_sm> Stantions;
  std::vector<Region_data_sm> Regions;
  std::vector<Train_data_sm> Trains;
  std::vector<TrainCar_data_sm> TrainCars;
  std::vector<Dialog_data_sm> Dialogs;
  TableVar_data_sm Table;

  // Reads every file of the pack from `dir`. On any problem returns false, with one line per
  // problem naming the file (and field where known); `out` is then unspecified.
  static bool read(const std::filesystem::path& dir, ContentPack& out, std::vector<std::string>& problems);

  // The pack the game started with (nullptr until installed; tests may install their own).
  static void install(const ContentPack* pack);
  static const ContentPack* installed();

  // Copies the design lists and the new player's record into the game state.
  void apply(Data_manager& into) const;
};

}  // namespace rh
