/*
 * Moves the player's daily streak forward at start-up and pays the bonus of the day reached. Once
 * the data has loaded, Init sends the periodic metrics events, then compares the stored session
 * day with today to restart, extend or keep the streak. It marks the calendar buttons up to the
 * current day and remembers the last one in marked_, which Give later uses to pick the bonus.
 * Session days are stored as midnights, so the comparisons count calendar days and not hours since
 * the last visit.
 */
#include "game/menu/DailyBonus.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/metrics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/DateTime.h"
#include "game/Utils.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/map/UI/DrawBank.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"

namespace rh {

namespace {

constexpr int64_t kDay = 86400 * DateTime::kTicksPerSecond;

// Cuts off the time of day by rounding the ticks down to a whole day, which relies on tick 0 being
// a midnight.
DateTime midnight(DateTime t) {
  t.ticks -= t.ticks % kDay;
  return t;
}

}  // namespace

void DailyBonusButton::setState(BonusButtonState s) {
  // Close changes nothing; the other two states show one set of objects and hide the other.
  if (s == BonusButtonState::Close) return;
  const bool current = s == BonusButtonState::Current;
  for (auto& o : PrevDayObjs) garage::show(o, !current);
  for (auto& o : CurrentDayObjs) garage::show(o, current);
}

void DailyBonusButton::ApplyBonus() {
  Data_manager* dm = Data_manager::Instance;
  if (!dm) return;
  Player_data_sm& p = dm->Player;
  p.SandBusterCount += SandBonus;
  p.WaterBusterCount += WaterBonus;
  p.EngineBusterCount += EngineBonus;
  p.safeGold = float(p.safeGold) + float(Gold);
  p.safeSilver = float(p.safeSilver) + float(Silver);
  p.safeBlueprint = int32_t(p.safeBlueprint) + blueprint;
  dm->SaveJson(true);
  // The displays are refreshed after the record has been changed, and each is skipped when it does
  // not exist in the current scene.
  if (DrawBank* b = DrawBank::Instance) b->setValues();
  if (Menu::Instance) Menu::Instance->UpdateMoney();
  if (BustersBank::Instance) BustersBank::Instance->reDrawBonuses();
}

void DailyBonus::start() {
  TD_cheker* tD = TD_cheker::Instance;
  eng::log_info("daily: start");
  if (!tD) {
    eng::log_warning("daily: td is not found");
    return;
  }
  loaded_ = tD->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void DailyBonus::Init(Data_manager& dm) {
  data = &dm;
  Player_data_sm& p = dm.Player;
  const DateTime now = DateTime::Now();
  const DateTime today = midnight(now);
  if (p.LastSession == 0) p.LastSession = now.ToBinary();
  eng::log_info("daily: {} +++++++++++++++++++++++++++++++++++++", world().active_scene_name());

  const DateTime eventDay = p.EventDay == 0 ? DateTime{} : DateTime::FromBinary(p.EventDay);
  // The stored day is the last one without events. Sent on the 1st, they store the 7th, so the
  // next sending is on the 8th. This runs before the tutorial check, so tutorial players send them
  // too.
  if (midnight(eventDay).ticks < today.ticks) {
    const std::pair<const char*, double> events[] = {
        {"lowvalue_enter0_01", 0.01}, {"lowvalue_enter0_03", 0.03}, {"lowvalue_enter0_16", 0.16}};
    for (const auto& [name, value] : events)
      eng::metrics().log_event(name, {eng::MetricParam{"value", value}, eng::MetricParam{"currency", std::string("USD")}});
    eng::log_info("daily: недельные события отправлены");
    DateTime next = today;
    next.ticks += 6 * kDay;
    p.EventDay = next.ToBinary();
    dm.SaveJson(true);
  }
  if (dm.isTutorial()) return;

  const DateTime last = DateTime::FromBinary(p.LastSession);
  eng::log_info("daily: Последний день {}", last.ticks);
  eng::log_info("daily: сейчас {}", today.ticks);
  eng::log_info("daily: разница {}", (today.ticks - last.ticks) / DateTime::kTicksPerSecond);
  // With Monday's midnight stored, any time on Wednesday after midnight has skipped Tuesday and
  // resets the streak. The second test catches a stored time later than today's midnight, as on a
  // first run, where LastSession was just set to now, or after the clock was set back.
  if (last.ticks + 2 * kDay < now.ticks || last.ticks > today.ticks) {
    p.CurrentDay = 0;
    eng::log_info("daily: Пропуск дня. запуск заново");
    p.LastSession = today.ToBinary();
    dm.SaveJson(true);
    return;
  }
  // With Monday stored, Tuesday at 09:00 extends the streak and opens the panel. A second start
  // that day finds Tuesday stored and does neither.
  if (last.ticks + kDay < now.ticks) {
    p.CurrentDay += 1;
    garage::show(panel, true);
    eng::log_info("daily: Следующий день");
    p.LastSession = today.ToBinary();
    dm.SaveJson(true);
  }
  // A streak longer than the calendar stays on its last day: with 7 bonuses, day 8 becomes 7 and
  // index 6 is marked.
  p.CurrentDay = std::clamp<int32_t>(p.CurrentDay, 0, int32_t(Bonuses.size()));
  eng::log_info("daily: +++++++++++++++++++++++++++++++++++++");
  marked_ = -1;
  // Each step turns the previous mark into a past day. For CurrentDay 3, buttons 0 and 1 end as
  // Prev, 2 as Current, and marked_ is 2.
  for (int32_t i = 0; i < p.CurrentDay; ++i) {
    if (marked_ >= 0)
      if (DailyBonusButton* b = Bonuses[size_t(marked_)].get()) b->setState(DailyBonusButton::BonusButtonState::Prev);
    marked_ = i;
    if (DailyBonusButton* b = Bonuses[size_t(i)].get()) b->setState(DailyBonusButton::BonusButtonState::Current);
  }
  paid_ = false;
  Utils::setInteractable(GiveButton.get(), marked_ >= 0, false);
}

void DailyBonus::Give() {
  if (paid_ || marked_ < 0 || size_t(marked_) >= Bonuses.size()) return;
  paid_ = true;
  if (DailyBonusButton* b = Bonuses[size_t(marked_)].get()) b->ApplyBonus();
  Utils::setInteractable(GiveButton.get(), false, false);
  CloseDailyBonusPanel();
}

void DailyBonus::CloseDailyBonusPanel() {
  garage::show(panel, false);
  if (Data_manager::Instance) Data_manager::Instance->SaveJson(true);
}

}  // namespace rh
