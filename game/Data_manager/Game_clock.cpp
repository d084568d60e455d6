/*
 * The clock is looked up afresh on each call, so replace an installed one before destroying it.
 */
#include "game/Data_manager/Game_clock.h"

namespace rh {

namespace {
Manual_game_clock g_builtin;
Game_clock* g_installed = nullptr;
}  // namespace

Game_clock& game_clock() { return g_installed ? *g_installed : g_builtin; }
void install_game_clock(Game_clock* clock) { g_installed = clock; }

}  // namespace rh
