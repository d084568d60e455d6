/*
 * Keeps one process-wide pointer to the current content pack and assigns a pack's tables, member
 * by member, into a Data_manager.
 */
#include "game/content/ContentPack.h"

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"

namespace rh {

namespace {
// Not owned: nothing here copies or frees the pack, so it must outlive its installation; null
// until install() is called.
const ContentPack* g_installed = nullptr;
}

void ContentPack::install(const ContentPack* pack) { g_installed = pack; }
const ContentPack* ContentPack::installed() { return g_installed; }

// Overwrites whatever these members of `into` held; a table added to the pack needs its own line
// here to reach the manager.
void ContentPack::apply(Data_manager& into) const {
  into.Player = Player;
  into.Cargos = Cargos;
  into.Details = Details;
  into.Employers = Employers;
  into.Crew = Crew;
  into.Perks = Perks;
  into.Events_drive = Events_drive;
  into.Events_stantion = Events_stantion;
  into.Minigames = Minigames;
  into.Missions = Missions;
  into.Stantions = Stantions;
  into.Regions = Regions;
  into.Trains = Trains;
  into.TrainCars = TrainCars;
  into.Dialogs = Dialogs;
  into.Table = Table;
}

}  // namespace rh
