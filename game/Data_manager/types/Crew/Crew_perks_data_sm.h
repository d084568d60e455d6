#pragma once
// The crew's perks: passive chances and player-triggered actions, each owned by the driver or
// the mechanic and unlocked by that member's progress.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/Data_manager/Game_clock.h"
#include "game/Data_manager/types/Crew/Crew_enums.h"
#include "game/Data_manager/types/Record_event.h"

namespace rh {

struct Crew_person_data_sm;

// The pending switch-off of a timed perk. Copies start without one; destroying it cancels it.
class Perk_timer {
 public:
  Perk_timer() = default;
  Perk_timer(const Perk_timer&) {}
  Perk_timer& operator=(const Perk_timer&) { return *this; }
  ~Perk_timer() { cancel(); }
  bool operator==(const Perk_timer&) const { return true; }

  // Cancels the pending callback, if any, and schedules `fn` `seconds` of game time ahead.
  void start(double seconds, std::function<void()> fn);
  void cancel();
  bool pending() const { return ticket_ != 0; }

 private:
  Game_clock* clock_ = nullptr;
  Game_clock::Ticket ticket_ = 0;
};

struct Crew_perks_data_sm {
  struct PerkItem {
    eng::AssetRef icon;
    std::string PerkName;
    float openLevel = 0;  // owner progress at which it opens
    float Percent = 0;    // chance in percent of a passive perk
    float Value = 0;      // strength, read by the part that applies it
    float Timer = 0;      // seconds active once fired; 0: no limit
    Perk_Type Type = Perk_Type::Afterburner;
    Crew_type Crew_Type = Crew_type::Driver;
    bool isActivePerk = false;    // player-triggered (a button)
    bool isMomentumPerk = false;  // one-shot, read by the crew panel
    bool isActive = false;        // in force now; not saved

    RH_SAVED_FIELDS(icon, PerkName, openLevel, Percent, Value, Timer, Type, Crew_Type, isActivePerk, isMomentumPerk)
    bool operator==(const PerkItem&) const = default;

    // The owning crew member of the game state; nullptr when there is none.
    const Crew_person_data_sm* owner() const;
    bool ownerReached() const;

    // A chance activation; true when the perk fired.
    bool Active(bool OneTime);
    // Switched on without a chance (no event).
    void ActivePerk();
    // Switched off (raises onPerkDeactive when it was on).
    void Deactive();
    bool getStatus() const { return isActive; }
    bool timerPending() const { return timer_.pending(); }

   private:
    void startTimer();
    Perk_timer timer_;
  };

  std::vector<PerkItem> perks;
  Record_event<PerkItem&> onPerkActive;
  Record_event<PerkItem&> onPerkDeactive;

  RH_SAVED_FIELDS(perks)
  bool operator==(const Crew_perks_data_sm&) const = default;

  std::vector<PerkItem*> getPerks(Crew_type type);
  PerkItem* getPerk(Perk_Type type);
  bool ActivePerk(Perk_Type type, bool OneTime);
  void ActivePerkNow(Perk_Type type);
  void DeactivePerk(Perk_Type type);
  bool getStatus(Perk_Type type) const;
};

}  // namespace rh
