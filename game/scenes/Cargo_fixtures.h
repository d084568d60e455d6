#pragma once
// The map's developer loadings: each writes a two-station mission at the current station with the
// first cargo of its kind, empties the train's cars, stores the restart point and opens the
// cargo yard.
#include "game/scenes/Scene_ui.h"

namespace rh {
class Data_manager;
class TransferData;
}  // namespace rh

namespace rh::scenes {

// Writes the mission into `td` (false, logged, when the game state has no station or no cargo
// of that kind); the restart point is stored.
bool write_load_fixture(const Load_fixture_button& f, TransferData& td, const Data_manager& data);
// write_load_fixture on the live records, then "Cargo_manipulator".
void start_load_fixture(const Load_fixture_button& f);

}  // namespace rh::scenes
