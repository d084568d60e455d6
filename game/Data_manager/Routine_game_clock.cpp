/*
 * Timed callbacks run as routines of the owner, tracked by ticket so that one can be cancelled
 * alone or the rest stopped at destruction. The owner must outlive any running entry, since
 * stopping goes through its raw pointer.
 */
#include "game/Data_manager/Routine_game_clock.h"

#include "engine/core/log.h"

namespace rh {

namespace {

// Both parameters are taken by value because the coroutine resumes after schedule() has returned,
// when references would dangle.
eng::Routine wait_then_call(float delay, std::function<void()> fn) {
  co_await eng::wait_seconds(delay);
  if (fn) fn();
}

}  // namespace

Routine_game_clock::~Routine_game_clock() {
  for (auto& [ticket, handle] : running_)
    if (handle.running()) owner_->stop_routine(handle);
}

double Routine_game_clock::now() const { return eng::time().time; }

Game_clock::Ticket Routine_game_clock::schedule(double delay, std::function<void()> fn) {
  // Finished routines leave their tickets behind; drop them as new ones come.
  std::erase_if(running_, [](const auto& entry) { return !entry.second.running(); });
  Ticket t = ++last_;
  eng::RoutineHandle h = owner_->start_routine(wait_then_call(float(delay > 0 ? delay : 0), std::move(fn)));
  // The ticket returned here has no map entry, so cancelling it later does nothing.
  if (!h.running()) {
    eng::log_warning("Game clock: the owner cannot run routines; a timed callback is dropped");
    return t;
  }
  running_.emplace(t, std::move(h));
  return t;
}

void Routine_game_clock::cancel(Ticket ticket) {
  auto it = running_.find(ticket);
  if (it == running_.end()) return;
  if (it->second.running()) owner_->stop_routine(it->second);
  running_.erase(it);
}

}  // namespace rh
