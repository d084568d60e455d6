// The line-up, the new-train timer, the upgrade rows with their free row, and the repairs.
#include "tests/garage/garage_env.h"

#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "game/SliderAdd.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Train/Wheel_rods.h"

namespace garage_test {
namespace {

// Local x is relative to the parent, so comparisons with multiples of delta_X hold wherever the
// line-up itself stands.
float entry_x(const eng::Handle<eng::GameObject>& o) { return o->local_position().x; }

// Places come from the sorted record number and not from the index in the list. With record 1 left
// out, entry 1 holds id 2 and stands at 2 * dx, and entry 4 holds id 5 and stands at 5 * dx. A gap
// therefore stays where the skipped locomotive would have been.
TEST_F(GarageTest, LineupSpacesBySortedPositionSkipsModelessAndStoreEntriesAndWraps) {
  // The pack has to be changed before open_garage(), because the line-up is already built when
  // that call returns.
  pack.Trains[1].trainTemplate.path.clear();  // Kestrel: no model
  open_garage();
  auto& l = lineup();
  // Sorted 0..7; 1 has no model; 6 and 7 are store locomotives not owned.
  ASSERT_EQ(l.trains_id, (std::vector<int32_t>{0, 2, 3, 4, 5}));
  const float dx = rh::Garage_settings::get().lineup.delta_X;
  l.respawnTrains(-1);  // positions before any slide
  EXPECT_FLOAT_EQ(entry_x(l.trains[0]), 0);
  EXPECT_FLOAT_EQ(entry_x(l.trains[1]), 2 * dx);  // k counts the skipped record too
  EXPECT_FLOAT_EQ(entry_x(l.trains[4]), 5 * dx);

  // Start from a known entry, so the wrap to the left is certain to be tested.
  l.selectTrain(0, false);
  l.Left();  // Left on the first entry wraps to the last
  EXPECT_EQ(l.Selected, 4);
  // Selected is an index into the line-up while id_train is a locomotive id. They differ here
  // because id 1 is missing: index 4 is id 5.
  EXPECT_EQ(td().id_train, 5);
  l.Right();  // and back: Right on the last wraps to the first
  EXPECT_EQ(l.Selected, 0);
  EXPECT_EQ(td().id_train, 0);
}

// Entries are real locomotive objects with the driving part switched off and no rigid bodies, so
// they can stand in the menu without physics. The second half follows the smoke preview from the
// paint page down to the particle emitter.
TEST_F(GarageTest, LineupEntriesAreDisplayLocomotivesTintedAndSmokingOnlyInThePreview) {
  open_garage();
  auto& l = lineup();
  ASSERT_GE(l.trains.size(), 2u);
  // The colour checks below need one owned and one locked locomotive among the first two entries.
  // If the test data changes, these asserts stop the test before it compares the wrong colours.
  ASSERT_TRUE(dm().Trains[0].isOpen);
  ASSERT_FALSE(dm().Trains[1].isOpen);
  for (auto& e : l.trains) {
    auto* t = e->get_component_in_children<rh::Train_controller>(true);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->enabled());
    EXPECT_TRUE(e->get_components_in_children<eng::Rigidbody2D>(true).empty());
    auto* rods = e->get_component_in_children<rh::Wheel_rods>(true);
    ASSERT_TRUE(rods);
    // Rods join neighbouring wheels, so there is one fewer: 3 rods go with 4 wheels.
    EXPECT_EQ(rods->rods.size() + 1, rods->wheels.size());
  }
  // Looks the body up again on each call, so it reads whatever object the line-up holds at that
  // moment.
  auto body = [&](size_t i) { return l.trains[i]->get_component_in_children<rh::Train_controller>(true)->ColorBody->color; };
  EXPECT_EQ(body(0), dm().Trains[0].ColorBody);
  EXPECT_EQ(body(1), rh::Garage_settings::get().lineup.NotAvailableColor);

  // The chimney smokes in the smoke colour only while the paint page previews the smoke.
  l.selectTrain(0, false);
  auto* paint = find<rh::Train_color>();
  // Taken after selectTrain(0), so the paint page already points at the selected entry. The raw
  // pointer must not be kept across a rebuild of the line-up.
  rh::Train_controller* t = paint->train_Controller.get();
  ASSERT_TRUE(t && t->smokeController);
  auto* chimney = t->smokeController->smokeBig.get();
  ASSERT_TRUE(chimney);
  // A frame has to pass before each emission check, because the switch reaches the emitter during
  // the update and not inside the menu call.
  frames(1);
  EXPECT_FALSE(chimney->emission_enabled);
  menu().goPaintColor();
  paint->windowSmokePaint(true);
  paint->onBlue(1.0f);
  frames(1);
  EXPECT_TRUE(chimney->emission_enabled);
  // The slider works in 0 to 1 and the stored colour in bytes, so 1.0 becomes 255.
  EXPECT_EQ(t->smokeController->blackSmokeColor.b, 255);  // the colour the hot smoke turns to
  paint->windowSmokePaint(false);
  frames(1);
  EXPECT_FALSE(chimney->emission_enabled);
}

// Covers three ways in which the selection is corrected without the player: the watchdog, a queued
// request and the tutorial.
TEST_F(GarageTest, LineupTutorialWatchdogAndQueuedSelection) {
  open_garage();
  auto& l = lineup();
  // The watchdog rebuilds a line-up left with nothing visible within 0.1 s of real time.
  l.selectTrainId(99, false);
  // Id 99 matches no entry, so the selection hides them all. This is the broken state the watchdog
  // has to notice.
  for (auto& t : l.trains) EXPECT_FALSE(t->active_self());
  // Twice the watchdog's limit, which leaves room for frame rounding.
  run(0.2);
  int visible = 0;
  for (auto& t : l.trains) visible += t->active_self() ? 1 : 0;
  EXPECT_GE(visible, 1);
  // A selection asked for while the line-up is empty waits for the next call.
  l.trains.clear();
  // trains and trains_id run in parallel, index by index, so they must be emptied together.
  l.trains_id.clear();
  l.selectTrain(3, false);
  EXPECT_EQ(l.QueryIDTrain, 3);
  l.respawnTrains(-1);
  // The queued 3 wins over the 0 passed here, and the queue then returns to -1, its mark for
  // nothing waiting.
  l.selectTrain(0, false);
  EXPECT_EQ(l.Selected, 3);
  EXPECT_EQ(l.QueryIDTrain, -1);
  // In the tutorial the first entry is shown after every rebuild.
  dm().setTutorialState(true);
  // Moves away from entry 0 first; otherwise the rebuild could leave the selection alone and still
  // pass.
  l.selectTrain(2, false);
  l.respawnTrains(-1);
  EXPECT_EQ(l.Selected, 0);
}

// Follows one timer through a refused payment, an exact payment and the case where no locomotive
// is left to wait for.
TEST_F(GarageTest, TimerOpensForExactGoldNeverWhenAllOwnedAndShowsTotalMinutes) {
  open_garage();
  auto* timer = menu().newTrainTimer.get();
  ASSERT_TRUE(timer);
  // Minutes do not roll over into hours: 3900 seconds give "65:00". Both parts are padded to two
  // digits, so 425 seconds give "07:05".
  EXPECT_EQ(rh::NewTrainTimer::format(65 * 60), "65:00");
  EXPECT_EQ(rh::NewTrainTimer::format(7 * 60 + 5), "07:05");

  timer->StartTimer();
  ASSERT_TRUE(player().waitOpenTrain);
  // One gold short: the timer keeps waiting.
  player().safeGold = 49.0f;
  timer->goldOpenTrain();
  EXPECT_TRUE(player().waitOpenTrain);
  // The comparison includes the exact price: 50 pays and leaves 0, and the next closed locomotive,
  // id 1, opens.
  player().safeGold = 50.0f;
  timer->goldOpenTrain();
  EXPECT_FALSE(player().waitOpenTrain);
  EXPECT_FLOAT_EQ(float(player().safeGold), 0.0f);
  EXPECT_TRUE(dm().Trains[1].isOpen);
  // One event for the two attempts, so the refused one reported nothing.
  EXPECT_EQ(analytics.named("skin_unlock").size(), 1u);

  // With nothing left to open, StartTimer() must leave the waiting flag down.
  for (auto& t : dm().Trains) t.isOpen = true;
  timer->StartTimer();
  EXPECT_FALSE(player().waitOpenTrain);
}

// The timer runs for 50 minutes. Moving the clock 51 minutes between two sessions puts its end in
// the past before the garage opens again.
TEST_F(GarageTest, TimerEndPassedWhileClosedOpensAtStartOnceAndSaves) {
  open_garage();
  menu().newTrainTimer->StartTimer();
  frames(2);
  restart();
  clock.advance(std::chrono::minutes(51));
  // The log and the save counter are reset here, so the save checked below belongs to the second
  // session.
  log.clear();
  saves_seen = 0;
  open_garage();
  run(0.1);
  EXPECT_FALSE(player().waitOpenTrain);
  EXPECT_TRUE(dm().Trains[1].isOpen);
  EXPECT_EQ(analytics.named("skin_unlock").size(), 1u);
  EXPECT_GE(saves(), 1);
}

// Unlike an end that has really passed, a senseless end must not hand out the locomotive. The
// timer starts again with its full length instead.
TEST_F(GarageTest, BadSavedTimerEndsRestartTheTimer) {
  // Zero lies far in the past and 2099 lies far beyond one 50-minute wait, so both sides of the
  // valid range are tried.
  for (int64_t end : {int64_t(0), rh::DateTime::Make(2099, 1, 1, 0, 0, 0, rh::DateTimeKind::Local).ToBinary()}) {
    SCOPED_TRACE(end);
    open_garage();
    player().waitOpenTrain = true;
    // The saved number and the live time are set together, so the save cannot carry two different
    // ends.
    player().TimerDataString = end;
    player().TimerToOpenTrain = rh::DateTime::FromBinary(end);
    dm().SaveJson(false);
    restart();
    open_garage();
    EXPECT_TRUE(player().waitOpenTrain);
    EXPECT_TRUE(log.contains("таймер начат заново"));
    // Both times are turned to UTC before subtracting, since the end may be kept as local time. A
    // fresh timer leaves more than 2940 and at most 3000 seconds.
    const auto left = player().TimerToOpenTrain.ToUniversalTime().UnixSeconds() - rh::DateTime::UtcNow().UnixSeconds();
    EXPECT_LE(left, 50 * 60);
    EXPECT_GT(left, 49 * 60);
    restart();
  }
}

// Both faults go into one save, and loading must repair them without refusing the save.
TEST_F(GarageTest, ASaveWithAnUnknownLocomotiveAndLevelsAboveTheTableOpensClamped) {
  open_garage();
  td().id_train = 99;
  dm().Trains[0].engineLevel = 50;
  dm().SaveJson(false);
  restart();
  open_garage();
  run(0.3);
  // Levels are stored from 0, so the last valid one is size - 1. With five steps, 50 becomes 4,
  // which the row shows as "5/5".
  EXPECT_EQ(dm().Trains[0].engineLevel, int(dm().Trains[0].engine.size()) - 1);
  EXPECT_TRUE(log.contains("уровень engine локомотива 0 = 50"));
  // Which locomotive replaces id 99 is left open; it has to exist and be owned.
  ASSERT_TRUE(dm().GetTrain(td().id_train));
  EXPECT_TRUE(dm().GetTrain(td().id_train)->isOpen);
  EXPECT_EQ(menu().upgrades[1]->Level->text, "5/5");
}

TEST_F(GarageTest, FreeRowIsKeptRedrawnNeverATopLevelRowAndNoneInTheTutorial) {
  open_garage();
  // Set before the scene loads, because the menu reads it on arrival to decide which page to show.
  td().activeMenu = 1;  // arriving on the workshop
  world->load_scene("Menu");
  frames(3);
  EXPECT_TRUE(menu().workshop->active_self());
  auto free_rows = [&] {
    std::vector<std::string> out;
    for (auto& r : menu().upgrades)
      if (r->freeAvaible) out.push_back(r->game_object().name());
    return out;
  };
  ASSERT_EQ(free_rows().size(), 1u);
  const auto first = free_rows();
  // Each visit redraws the rows. A free row chosen anew on each redraw would soon move, so two
  // visits are made.
  menu().goWorkshop();
  menu().goWorkshop();
  EXPECT_EQ(free_rows(), first);  // the same row while the screen lives

  // Every part but wheels at the top: "5/5", price 0, never free.
  rh::Train_data_sm& t = dm().Trains[0];
  // Level 4 is the fifth and last step. Wheels are left out, which makes them the single candidate
  // for the free offer.
  t.engineLevel = t.fuelLevel = t.filterLevel = t.waterLevel = t.sandLevel = 4;
  for (int i = 0; i < 5; ++i) {
    menu().UpdataUpgrade(true);
    EXPECT_EQ(free_rows(), std::vector<std::string>{"Upgrade_wheels"});
  }
  EXPECT_EQ(menu().upgrades[1]->Level->text, "5/5");
  EXPECT_EQ(menu().upgrades[1]->Price->text, "0");
  EXPECT_TRUE(menu().upgrades[1]->Button_off->active_self());

  dm().setTutorialState(true);
  // Clears the mark left from before, so an empty list shows that the tutorial redraw gave out no
  // new one.
  for (auto& r : menu().upgrades) r->setFree(false);
  menu().UpdataUpgrade(true);
  EXPECT_TRUE(free_rows().empty());
}

// Goes from no wear, through a real repair, to the price sum of a single row.
TEST_F(GarageTest, RepairsWithoutSavedWearShortSilverAndTheRepairRow) {
  open_garage();
  menu().updateDataButton();
  EXPECT_EQ(menu().AllRepairCost, 0);
  EXPECT_FALSE(menu().MoneyRepair->interactable());
  EXPECT_FALSE(menu().AdsRepair->interactable());

  // The player's own worn locomotive: repairs paid with too little silver still repair.
  td().train_save = true;
  player().id_data = td().id_train;
  player().engine.heals = 10;
  player().fuel.currentFuel = 0;
  menu().updateDataButton();
  ASSERT_GT(menu().AllRepairCost, 0);
  player().safeSilver = 5.0f;
  menu().updateDataButton();
  EXPECT_FALSE(menu().MoneyRepair->interactable());
  EXPECT_TRUE(menu().AdsRepair->interactable());
  // Copied first, because RepairAll() brings AllRepairCost back to 0.
  const int total = menu().AllRepairCost;
  // The full cost is taken without a look at the balance, which can go below zero: 5 silver and a
  // cost of 120 would leave -115. The disabled button is what holds the player back.
  menu().RepairAll(false);
  EXPECT_FLOAT_EQ(player().engine.heals, player().engine.Maxheals);
  EXPECT_FLOAT_EQ(float(player().safeSilver), 5.0f - float(total));
  EXPECT_EQ(menu().AllRepairCost, 0);

  auto* row = world->create_object("Row")->add_component<rh::Item_detail_garage>();
  auto* price = world->create_object("Price")->add_component<eng::Text>();
  auto* btn = world->create_object("Btn")->add_component<eng::Button>();
  row->Price = price;
  row->ButtonOnBtn = btn;
  // The price is the missing share of the full price, with the percentage held within 0 to 100. At
  // 40 % of 250, 60 % is missing, so 150 is shown. 103 counts as 100 and costs 0, while -10 counts
  // as 0 and costs the full 100. A row with nothing to repair cannot be pressed.
  struct Case {
    float per, price;
    const char* shown;
    bool usable;
  } cases[] = {{40, 250, "150", true}, {100, 250, "0", false}, {103, 250, "0", false}, {-10, 100, "100", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.per);
    row->setData(c.per, c.price);
    EXPECT_EQ(price->text, c.shown);
    EXPECT_GE(row->cost, 0);
    EXPECT_EQ(btn->interactable(), c.usable);
  }
}

TEST_F(GarageTest, RepairForAnAdvertAndTheTutorialRepairAtOnce) {
  open_garage();
  td().train_save = true;
  player().id_data = td().id_train;
  player().engine.heals = 10;
  menu().OpenRepairWindow();
  EXPECT_TRUE(menu().RepairPanel->active_self());
  // Read before the advert, to show that this way of repairing leaves the silver alone.
  const float silver = float(player().safeSilver);
  menu().RepairAllAds();
  EXPECT_EQ(placements.back(), "menu_repair_train");
  EXPECT_FLOAT_EQ(player().engine.heals, player().engine.Maxheals);
  EXPECT_FLOAT_EQ(float(player().safeSilver), silver);
  EXPECT_FALSE(menu().RepairPanel->active_self());

  player().engine.heals = 10;
  // In the tutorial OpenRepairWindow() does the repair itself, so the panel stays closed and no
  // button has to be pressed.
  dm().setTutorialState(true);
  menu().OpenRepairWindow();
  EXPECT_FALSE(menu().RepairPanel->active_self());
  EXPECT_FLOAT_EQ(player().engine.heals, player().engine.Maxheals);
}

}  // namespace
}  // namespace garage_test
