/*
 * Fills the transfer record with a ready-made loading mission and opens the cargo yard. The writer
 * checks stations and cargo before it touches the record, so a refused request leaves the old
 * mission intact, and the starter loads the scene only after a successful write.
 */
#include "game/scenes/Cargo_fixtures.h"

#include "engine/core/log.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"

namespace rh::scenes {

bool write_load_fixture(const Load_fixture_button& f, TransferData& td, const Data_manager& data) {
  const auto& st = data.Stantions;
  if (st.size() < 2) {
    eng::log_error("CargoFixture: {}: нужны две станции", f.button);
    return false;
  }
  int cargo = -1;
  // The loop ends at the first cargo of the wanted kind, so catalogue order decides between
  // several.
  for (size_t i = 0; i < data.Cargos.size() && cargo < 0; ++i)
    if (static_cast<int>(data.Cargos[i].type) == f.kind) cargo = int(i);
  if (cargo < 0) {
    eng::log_error("CargoFixture: {}: нет груза вида {}", f.button, f.kind);
    return false;
  }
  // An unknown current station falls back to the first one.
  int here = 0;
  for (size_t i = 0; i < st.size(); ++i)
    if (st[i].id == td.current_station_id) here = int(i);
  // The neighbour in the list is only a fallback: of five stations, index 1 leads to 2 and the
  // last, 4, goes back to 3. The first valid connection to another station replaces it.
  int there = here + 1 < int(st.size()) ? here + 1 : here - 1;
  for (int32_t c : st[size_t(here)].stantion_connected)
    if (c >= 0 && size_t(c) < st.size() && c != here) {
      there = c;
      break;
    }
  Mission_data_sm m;
  m.name = f.button;
  m.active = true;
  m.employer = 0;
  m.start = here;
  m.finish = there;
  m.region = st[size_t(here)].region;
  for (int i : {here, there}) m.path.push_back(eng::AssetRef{"stations/" + st[size_t(i)].id, 0});
  m.id_cargo = cargo;
  m.percent_cargo = f.percent_cargo;
  m.reward_softmoney = f.reward_softmoney;
  m.reward_hardmoney = f.reward_hardmoney;
  td.Mission_Data = m;
  // A blank record removes any additional mission left from an earlier trip.
  td.AddMission_Data = Mission_data_sm{};
  td.current_station_id = st[size_t(here)].id;
  td.mission_station_id = st[size_t(here)].id;
  td.generator_settings = make_route_settings(st, data.Regions, {here, there}, false);
  td.TrainCars.clear();
  td.isAutoLoad = false;
  td.scene = Scene_names::Cargo_manipulator;
  // Stored after the fields above are set, so that a restart returns to this mission.
  td.saveRestartData();
  eng::log_info("CargoFixture: {}: груз {} ({} вагона) от {} до {}", f.button, cargo, f.percent_cargo, st[size_t(here)].id,
                st[size_t(there)].id);
  return true;
}

void start_load_fixture(const Load_fixture_button& f) {
  TransferData* td = TransferData::Instance;
  const Data_manager* data = Data_manager::Instance;
  if (!td || !data) {
    eng::log_error("Map: нет TransferData, миссия не начата");
    return;
  }
  if (write_load_fixture(f, *td, *data)) Scene_manager::load_scene(Scene_names::Cargo_manipulator);
}

}  // namespace rh::scenes
