// The upgrade window, paint, crew, daily bonus and achievements.
#include "tests/garage/garage_env.h"

namespace garage_test {
namespace {

// Returns the first row of the given part, or null if there is none. The row still belongs to the
// menu, so the pointer is good only while the menu lives.
rh::item_detail_upgrade* row(rh::Menu& m, rh::Detail_type t) {
  for (auto& r : m.upgrades)
    if (r->type == t) return r.get();
  return nullptr;
}

// One part is raised from the second step to the last, then bought once more at the top. Money,
// blueprints and the panel are followed along the way.
TEST_F(GarageTest, UpgradeWindowLevelsExactMoneyLastStepAndGiveBack) {
  open_garage();
  auto* up = find<rh::Upgrade_window>();
  rh::Train_data_sm& t = dm().Trains[0];
  // Shortened to four steps so the end is close. Levels are stored from 0 and shown from 1: index
  // 1 reads as level 2 of 4, with 3 next.
  t.engine.resize(4);
  t.engineLevel = 1;
  up->openUpgrade(row(menu(), rh::Detail_type::engine), false);
  EXPECT_EQ(up->current_level, 2);
  EXPECT_EQ(up->next_level, 3);
  EXPECT_EQ(up->max_level, 4);
  EXPECT_EQ(up->levels->text, "2 / 4");
  EXPECT_EQ(up->curLevel->text, "Level 2");
  EXPECT_FALSE(up->BuyADS_btn->game_object().active_self());  // not the free row

  // Asked before buying, because the cost depends on the current level. The player gets exactly
  // this sum, which must be enough.
  const int price = dm().Table.getCostsUpgrade(rh::Detail_type::engine, t);
  player().safeSilver = float(price);
  player().safeBlueprint = 1;
  up->BuySilver(false);
  EXPECT_EQ(t.engineLevel, 2);
  EXPECT_FLOAT_EQ(float(player().safeSilver), 0.0f);
  EXPECT_EQ(int(player().safeBlueprint), 0);
  // One more step can still be bought, so the window stays open.
  EXPECT_TRUE(up->panel->active_self());

  // The last step closes the window.
  player().safeSilver = 1e5f;
  player().safeBlueprint = 5;
  up->BuySilver(false);
  // Index 3 is the last of four steps.
  EXPECT_EQ(t.engineLevel, 3);
  EXPECT_FALSE(up->panel->active_self());

  // At the top already: money and blueprint come back.
  const float silver = float(player().safeSilver);
  const int blueprints = int(player().safeBlueprint);
  up->openUpgrade(row(menu(), rh::Detail_type::engine), false);
  // The purchase is tried although no step is left, so both balances must end where they began and
  // the log must say why.
  up->BuySilver(false);
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver);
  EXPECT_EQ(int(player().safeBlueprint), blueprints);
  EXPECT_TRUE(log.contains("деньги вернули"));
}

TEST_F(GarageTest, FreeUpgradeThroughAnAdvertNeedsNoMoney) {
  open_garage();
  auto* up = find<rh::Upgrade_window>();
  // Which part is free is chosen by the menu, so the row has to be searched for and its type read
  // from it.
  rh::item_detail_upgrade* free = nullptr;
  for (auto& r : menu().upgrades)
    if (r->freeAvaible) free = r.get();
  ASSERT_TRUE(free);
  // With both balances at 0, only the advert can have paid for the step.
  player().safeSilver = 0.0f;
  player().safeBlueprint = 0;
  const int before = dm().Trains[0].getCurrentLevel(free->type);
  // The row and the flag both mark the offer as free, and the advert button then appears. In the
  // test above it stays hidden for a row opened with false.
  up->openUpgrade(free, true);
  EXPECT_TRUE(up->BuyADS_btn->game_object().active_self());
  up->BuyADS();
  EXPECT_EQ(placements.back(), "upgrade");
  EXPECT_EQ(dm().Trains[0].getCurrentLevel(free->type), before + 1);
  EXPECT_FALSE(up->panel->active_self());
  // The game must not stay paused after the advert.
  EXPECT_EQ(world->time().time_scale, 1.0f);
}

// Sliders change the model at once, but the record changes only on payment. Each part checks both
// sides and the gold.
TEST_F(GarageTest, PaintUnpaidIsDroppedSmokeOnlyFreeResetAndPayButton) {
  open_garage();
  auto* paint = find<rh::Train_color>();
  rh::Train_data_sm& t = dm().Trains[0];
  // A copy, while t is a reference, so it still holds the old colour after the record changes.
  const eng::Color stored = t.ColorBody;
  player().safeGold = 1000.0f;
  menu().goPaintColor();
  paint->windowTrainPaint(true);
  EXPECT_FALSE(paint->PayColorBtn->interactable());  // until a slider moves
  paint->onRed(0.9f);
  EXPECT_TRUE(paint->PayColorBtn->interactable());
  EXPECT_FLOAT_EQ(paint->train_Controller->ColorBody->color.r, 0.9f);
  saves();
  // Leaving the page must bring the model back to the stored colour too, or the garage would show
  // a paint that was never bought.
  menu().goGarage();  // left unpaid
  EXPECT_EQ(t.ColorBody, stored);
  EXPECT_FLOAT_EQ(paint->train_Controller->ColorBody->color.r, stored.r);
  EXPECT_GE(saves(), 1);

  // Paying in smoke mode changes only the smoke.
  menu().goPaintColor();
  paint->windowSmokePaint(true);
  paint->onBlue(1.0f);
  paint->saveColorTrain();
  EXPECT_EQ(t.ColorBody, stored);
  EXPECT_FLOAT_EQ(t.ColorSmoke.b, 1.0f);
  // The price is taken once for the smoke, with nothing for the untouched body.
  EXPECT_FLOAT_EQ(float(player().safeGold), 1000.0f - float(t.costPaint));

  // A paid body colour, then the factory colours for free.
  paint->windowSmokePaint(false);
  paint->windowTrainPaint(true);
  paint->onGreen(0.1f);
  paint->saveColorTrain();
  EXPECT_FLOAT_EQ(t.ColorBody.g, 0.1f);
  const float gold = float(player().safeGold);
  paint->RevertColorTrain(true);
  EXPECT_EQ(t.ColorBody, t.ColorBodyStandart);
  EXPECT_FLOAT_EQ(float(player().safeGold), gold);
}

// Window 0 is the driver and 1 the mechanic. Changes made directly to the record show only after
// OpenWindow() draws it again.
TEST_F(GarageTest, CrewTrainingSetsProgressAndTheClothesRules) {
  open_garage();
  auto* crew = find<rh::Crew_Window>();
  rh::Crew_person_data_sm& driver = dm().Crew.Driver;
  player().safeGold = 100.0f;
  player().safeSilver = 1e5f;
  // 60 is above what each training offer leads to, so none has anything to give and all three are
  // closed.
  driver.Progress = 60;
  crew->OpenWindow(0);
  EXPECT_FALSE(crew->GoldLerningButton->interactable());
  EXPECT_FALSE(crew->SilverLerningButton->interactable());
  EXPECT_FALSE(crew->AdsLerningButton->interactable());
  driver.Progress = 40;
  crew->OpenWindow(0);
  crew->GoldLerning();
  // The gold training costs 100 and leads to a fixed 50. Added to 40 it would have given 90.
  EXPECT_FLOAT_EQ(driver.Progress, 50);  // set to, not raised by
  EXPECT_FLOAT_EQ(float(player().safeGold), 0.0f);
  EXPECT_EQ(crew->Skill_level->PercentOrigText->text, "50%");

  // A perk at 70 % stays locked at 69.9 % and opens at 70 %.
  const auto* perk = dm().Perks.getPerk(rh::Perk_Type::ReplaceWheel);
  ASSERT_TRUE(perk);
  ASSERT_FLOAT_EQ(perk->openLevel, 70);
  rh::PerkItemList* perk_row = nullptr;
  for (auto& r : crew->PerksList)
    if (r->Type == rh::Perk_Type::ReplaceWheel) perk_row = r.get();
  ASSERT_TRUE(perk_row);
  // Just under the limit, to show that the comparison uses the exact value and not the rounded 70
  // %.
  dm().Crew.Mechanic.Progress = 69.9f;
  crew->OpenWindow(1);
  EXPECT_TRUE(perk_row->LockText->active_self());
  EXPECT_EQ(perk_row->Percent->text, "70%");
  dm().Crew.Mechanic.Progress = 70;
  crew->OpenWindow(1);
  EXPECT_FALSE(perk_row->LockText->active_self());
  EXPECT_TRUE(perk_row->Description->game_object().active_self());

  // Clothes: an id outside the list does nothing; owned ones are chosen, not paid again.
  crew->OpenWindow(0);
  player().safeGold = 500.0f;
  // One id above the list and one below; neither may take gold.
  crew->BuyClothe(7);
  crew->BuyClothe(-1);
  EXPECT_FLOAT_EQ(float(player().safeGold), 500.0f);
  EXPECT_TRUE(log.contains("одежды 7 нет"));
  crew->BuyClothe(1);
  EXPECT_TRUE(driver.Skins[0].Wears[1].isOpen);
  const float after = float(player().safeGold);
  EXPECT_FLOAT_EQ(after, 500.0f - driver.Skins[0].Wears[1].CostGold);
  // Changes to the first clothes and back, so the return to 1 is a choice of something already
  // paid for.
  crew->BuyClothe(0);
  crew->BuyClothe(1);
  EXPECT_FLOAT_EQ(float(player().safeGold), after);
  EXPECT_EQ(driver.Skins[0].SelectClothes, 1);
  // With four slots and two clothes the last two slots have no buy button.
  EXPECT_FALSE(crew->ClothesList[2]->button->game_object().active_self());

  // The skins wrap and skip the closed one.
  crew->nextSkin();
  // Skin 1 is closed, so the search passes it and comes back to 0.
  EXPECT_EQ(driver.SelectSkin, 0);
  driver.Skins[1].isOpen = true;
  crew->nextSkin();
  EXPECT_EQ(driver.SelectSkin, 1);
  crew->nextSkin();
  EXPECT_EQ(driver.SelectSkin, 0);
}

// Each step is a new start of the game on a given date. The streak grows by one per calendar day,
// starts over after a gap and stops at seven.
TEST_F(GarageTest, DailyStreakBreaksCapsAndPaysOnce) {
  // Starts at noon on consecutive days and after a gap; the calendar has seven days.
  clock.set(at(2026, 3, 1));
  open_garage();  // first start: the session is now, the streak breaks to 0
  EXPECT_EQ(player().CurrentDay, 0);
  EXPECT_EQ(metrics.events.size(), 3u);
  EXPECT_EQ(metrics.events[0].name, "lowvalue_enter0_01");
  // The restart comes before the clock moves, so the old session never sees the new day, and the
  // events are cleared before the garage sends its own.
  auto next_day = [&](int day, int hour = 12) {
    restart();
    clock.set(at(2026, 3, day, hour));
    metrics.events.clear();
    open_garage();
  };
  // Day 3 comes twice: the second start keeps 2 and shows no panel. From day 4 to day 7 there is a
  // gap, so the streak falls to 0, and day 8 begins again with 1.
  struct Step {
    int day;
    int expect;
    bool panel;
  } steps[] = {{2, 1, true}, {3, 2, true}, {3, 2, false}, {4, 3, true}, {7, 0, false}, {8, 1, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.day);
    next_day(s.day);
    EXPECT_EQ(player().CurrentDay, s.expect);
    EXPECT_EQ(find<rh::DailyBonus>()->panel->active_self(), s.panel);
  }
  // Weekly events went on day 1 (due again from day 7): sent on day 7 or 8 only once.
  // The give button pays once.
  auto* daily = find<rh::DailyBonus>();
  // The streak stands at 1 here, which pays calendar[0]: day n takes entry n - 1.
  const float silver = float(player().safeSilver);
  daily->Give();
  daily->Give();
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver + float(rh::Garage_settings::get().calendar[0].Silver));
  EXPECT_FALSE(daily->panel->active_self());
  EXPECT_FALSE(daily->GiveButton->interactable());

  // Eight days in a row keep day 7.
  for (int d = 9; d <= 16; ++d) next_day(d);
  EXPECT_EQ(player().CurrentDay, 7);
}

// A full seven days must pass. After March 1 the 7th is only six days on and sends nothing, the
// 8th sends all three, and the 9th counts from the 8th.
TEST_F(GarageTest, WeeklyEventsGoOnceAWeek) {
  clock.set(at(2026, 3, 1));
  open_garage();
  EXPECT_EQ(metrics.events.size(), 3u);
  for (auto [day, sent] : {std::pair{2, 0u}, {7, 0u}, {8, 3u}, {9, 0u}}) {
    SCOPED_TRACE(day);
    restart();
    metrics.events.clear();
    clock.set(at(2026, 3, day));
    open_garage();
    EXPECT_EQ(metrics.events.size(), sent);
  }
}

TEST_F(GarageTest, AchievementsLockedRegionsStationsLeftOutAndClampWrittenBack) {
  open_garage();
  auto* a = find<rh::Achivments_ui>();
  dm().Regions[1].isActive = false;
  // Progress is given to the closed region, so the "0%" below must come from the lock and not from
  // an empty record.
  dm().Regions[1].progress = 25;
  dm().Stantions[0].progress = 500;
  a->Open();
  EXPECT_EQ(analytics.named("open_achivments").size(), 1u);
  // Rows are built while the game runs, so the container is read only after a short wait.
  run(0.05);
  auto rows = a->Container->children();
  ASSERT_EQ(rows.size(), dm().Regions.size());
  bool locked_seen = false;
  // The rows carry no region number, so the closed one is found by its translated name in
  // capitals.
  for (auto* r : rows) {
    auto* item = r->get_component<rh::item_achivments>();
    if (item->Name->text == eng::localization().to_upper(dm().Regions[1].getName())) {
      locked_seen = true;
      EXPECT_EQ(item->progress_percent->text, "0%");
    }
  }
  // Without this the test would pass even if no row matched and the percentage was never compared.
  EXPECT_TRUE(locked_seen);
  a->DrawStantionItems();
  run(0.05);
  size_t shown = 0;
  // Counts the stations that should be listed. The region number is checked against both ends
  // before it is used as an index.
  for (const auto& s : dm().Stantions)
    if (s.region >= 0 && size_t(s.region) < dm().Regions.size() && dm().Regions[size_t(s.region)].isActive) ++shown;
  EXPECT_EQ(a->Container->child_count(), shown);
  // Drawing the list also writes the limit back to the record, so 500 does not stay in the data.
  EXPECT_FLOAT_EQ(dm().Stantions[0].progress, dm().Table.maxStantionProgress);
  a->Close();
  // The stations tab was open on closing, yet the window comes back on its first tab.
  a->Open();
  EXPECT_EQ(a->shownTab(), 0);
}

}  // namespace
}  // namespace garage_test
