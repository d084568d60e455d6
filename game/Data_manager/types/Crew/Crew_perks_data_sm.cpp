/*
 * Rolls, switches on and times out perks, each gated by the progress of its owner in the global
 * game state. Active makes the chance roll and raises onPerkActive, while ActivePerk switches a
 * perk on directly. Both can start the game-clock timer, which ends in Deactive. The list methods
 * pick perks by type and pass the call on.
 */
#include "game/Data_manager/types/Crew/Crew_perks_data_sm.h"

#include "engine/core/random.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/TowTrain.h"

namespace rh {

void Perk_timer::start(double seconds, std::function<void()> fn) {
  cancel();
  clock_ = &game_clock();
  ticket_ = clock_->schedule(seconds, [this, f = std::move(fn)] {
    // Cleared before the callback runs, because the callback may call cancel() or start() and this
    // ticket has already fired.
    ticket_ = 0;
    f();
  });
}

void Perk_timer::cancel() {
  // A clock that was replaced since (tests swap theirs) is not touched any more.
  if (ticket_ != 0 && clock_ && clock_ == &game_clock()) clock_->cancel(ticket_);
  ticket_ = 0;
}

using PerkItem = Crew_perks_data_sm::PerkItem;

const Crew_person_data_sm* PerkItem::owner() const {
  if (!Data_manager::Instance) return nullptr;
  return Data_manager::Instance->Crew.getPersone(Crew_Type);
}

bool PerkItem::ownerReached() const {
  const Crew_person_data_sm* o = owner();
  // The level is inclusive: progress 50 opens a perk whose openLevel is 50.
  return o && o->Progress >= openLevel;
}

void PerkItem::startTimer() {
  // A new activation replaces the pending switch-off of an earlier one, so that timer cannot
  // end this activation early.
  timer_.start(Timer, [this] { Deactive(); });
}

bool PerkItem::Active(bool OneTime) {
  // A perk already in force counts as fired without a new roll, and its timer is not extended.
  if (isActive) return true;
  const Crew_person_data_sm* o = owner();
  if (!o) return false;
  if (o->Progress < openLevel || TowTrain::towingNow()) return false;
  int r = eng::Random::Range(0, 100);
  // Percent 30 fires on a roll of 29 but not of 30, and Percent 0 never fires on a roll of 0 or
  // more.
  if (!(Percent > float(r))) return false;
  // A perk with isActivePerk set stays off here and only the event goes out; ActivePerk is what
  // switches it on.
  if (!OneTime && !isActivePerk) isActive = true;
  if (Timer > 0 && !isActivePerk) startTimer();
  if (Data_manager::Instance) Data_manager::Instance->Perks.onPerkActive.raise(*this);
  return true;
}

void PerkItem::ActivePerk() {
  isActive = true;
  if (Timer > 0) startTimer();
}

void PerkItem::Deactive() {
  timer_.cancel();
  if (!isActive) return;
  // Raised while isActive is still true, so listeners see the perk in its old state.
  if (Data_manager::Instance) Data_manager::Instance->Perks.onPerkDeactive.raise(*this);
  isActive = false;
}

std::vector<PerkItem*> Crew_perks_data_sm::getPerks(Crew_type type) {
  std::vector<PerkItem*> out;
  for (auto& p : perks)
    if (p.Crew_Type == type) out.push_back(&p);
  return out;
}

PerkItem* Crew_perks_data_sm::getPerk(Perk_Type type) {
  for (auto& p : perks)
    if (p.Type == type) return &p;
  return nullptr;
}

bool Crew_perks_data_sm::ActivePerk(Perk_Type type, bool OneTime) {
  // The first perk of the type whose owner has reached it decides the result; if its roll fails,
  // no later entry is tried.
  for (auto& p : perks)
    if (p.Type == type && p.ownerReached()) return p.Active(OneTime);
  return false;
}

void Crew_perks_data_sm::ActivePerkNow(Perk_Type type) {
  for (auto& p : perks)
    if (p.Type == type && p.ownerReached()) p.ActivePerk();
}

void Crew_perks_data_sm::DeactivePerk(Perk_Type type) {
  for (auto& p : perks)
    if (p.Type == type) p.Deactive();
}

bool Crew_perks_data_sm::getStatus(Perk_Type type) const {
  for (const auto& p : perks)
    if (p.Type == type) return p.isActive;
  return false;
}

}  // namespace rh
