#pragma once
// The game clock of the records on the engine's world: "now" is the world's game time, and a
// scheduled callback is a routine of `owner` that waits the game seconds (so it stands still
// while the game is paused, and stops with its owner, as the game state's routines do).
//
//   rh::Routine_game_clock clock(*data_manager_component);
//   rh::install_game_clock(&clock);
#include <map>

#include "engine/core/world.h"
#include "game/Data_manager/Game_clock.h"

namespace rh {

class Routine_game_clock : public Game_clock {
 public:
  explicit Routine_game_clock(eng::Component& owner) : owner_(&owner) {}
  ~Routine_game_clock() override;

  double now() const override;
  Ticket schedule(double delay, std::function<void()> fn) override;
  void cancel(Ticket ticket) override;

 private:
  eng::Component* owner_;
  Ticket last_ = 0;
  std::map<Ticket, eng::RoutineHandle> running_;
};

}  // namespace rh
