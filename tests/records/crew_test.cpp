// Crew progress, its analytics thresholds, skins and clothes, and the crew perks with a seeded
// random source and a hand-moved game clock.
#include <gtest/gtest.h>

#include "records_env.h"

namespace {

using rh::Crew_type;
using rh::Perk_Type;
using PerkItem = rh::Crew_perks_data_sm::PerkItem;

// Keeps the order of reporting. `at` throws if an event lacks the key, so an event without
// progress fails the test instead of being skipped.
std::vector<double> progress_values(const eng::AnalyticsRecorder& rec, const char* name) {
  std::vector<double> out;
  for (const auto& e : rec.named(name)) out.push_back(e.params.at("progress").get<double>());
  return out;
}

// The first threshold is 50, so 48 reports nothing. Going to 73 passes two thresholds at once, and
// each gets its own event with the progress reached, not with the threshold's value.
// `EventProgressId` counts the thresholds already reported.
TEST_F(RecordsTest, ThresholdJumpReportsEachThresholdWithTheSameProgress) {
  auto& driver = dm->Crew.Driver;
  driver.Progress = 48;
  driver.ProgressEvent();
  EXPECT_TRUE(analytics.events.empty());
  driver.Progress = 73;
  eng::LogCapture log;
  driver.ProgressEvent();
  EXPECT_EQ(progress_values(analytics, "driver"), (std::vector<double>{73, 73}));
  EXPECT_EQ(driver.EventProgressId, 2);
  EXPECT_EQ(analytics.flush_count, 2);  // flushed at once, each time
  EXPECT_EQ(log.count("Crew: progress driver 73"), 2);
  for (const auto& e : analytics.events) {
    ASSERT_EQ(e.params.size(), 1u);
    EXPECT_EQ(e.params.begin().key(), "progress");
  }
}

// Each member gains the reputation times a factor of its own: 5 * 10 = 50 for the driver and 5 *
// 12 = 60 for the mechanic. The 5 in the log lines is the reputation, as both start from 0. The
// change signal comes once per call, not once per member.
TEST_F(RecordsTest, CrewProgressAfterAMissionReportsDriverThenMechanicOnceEach) {
  dm->Table.kProgressDriver = 10;
  dm->Table.kProgressMechanic = 12;
  int changes = 0;
  eng::ScopedConnection c = dm->Crew.onProgresChange.connect([&] { ++changes; });
  eng::LogCapture log;
  dm->Crew.addReputation(5);
  EXPECT_EQ(dm->Crew.Driver.Progress, 50);
  EXPECT_EQ(dm->Crew.Mechanic.Progress, 60);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[0].name, "driver");
  EXPECT_EQ(analytics.events[0].params.dump(), R"({"progress":50.0})");
  EXPECT_EQ(analytics.events[1].name, "mechanic");
  EXPECT_EQ(analytics.events[1].params.dump(), R"({"progress":60.0})");
  EXPECT_TRUE(log.contains("crew: прогресс Машиниста 5 + 50"));
  EXPECT_TRUE(log.contains("crew: прогресс Механика 5 + 60"));
  EXPECT_EQ(changes, 1);

  analytics.clear();
  dm->Crew.addReputation(1);  // 60 and 72: below the next thresholds of each
  EXPECT_EQ(progress_values(analytics, "driver"), std::vector<double>{});
  // The mechanic goes from 60 to 72 and passes the second threshold, while the driver goes from 50
  // to 60 and passes none.
  EXPECT_EQ(progress_values(analytics, "mechanic"), std::vector<double>{72});

  analytics.clear();
  dm->Crew.addReputation(100);  // both capped at 100
  EXPECT_EQ(dm->Crew.Driver.Progress, 100);
  // The driver had reported one of four thresholds and now reports the other three; the mechanic
  // had reported two and reports two. After that the index is at its end, so the next call adds no
  // event.
  EXPECT_EQ(progress_values(analytics, "driver"), (std::vector<double>{100, 100, 100}));
  EXPECT_EQ(progress_values(analytics, "mechanic"), (std::vector<double>{100, 100}));
  analytics.clear();
  dm->Crew.addReputation(3);
  EXPECT_TRUE(analytics.events.empty());
  EXPECT_EQ(dm->Crew.Mechanic.Progress, 100);
}

// The index becomes the number of thresholds strictly below the progress, unless the saved index
// is higher: 75 gives 2, but a saved 3 stays 3. Saved values are held within 0 to 4, so 99 becomes
// 4 and -6 has no effect. Progress of exactly 100 gives 3, leaving the last threshold still to be
// reported.
TEST_F(RecordsTest, LoadMergeRecomputesTheThresholdIndexWithoutReporting) {
  struct Case {
    float progress;
    int saved_index, index;
  } cases[] = {{50, 0, 0}, {75, 0, 2}, {75, 3, 3}, {100, 0, 3}, {100, 99, 4}, {95, -6, 3}};
  for (const auto& c : cases) {
    rh::Crew_person_data_sm member, saved;
    saved.Progress = c.progress;
    saved.EventProgressId = c.saved_index;
    member.setParams(saved);
    EXPECT_EQ(member.EventProgressId, c.index) << c.progress << "/" << c.saved_index;
  }
  EXPECT_TRUE(analytics.events.empty());
  rh::Crew_person_data_sm member, saved;
  saved.Progress = 50;
  member.setParams(saved);
  // 50 equals the first threshold and was not counted as passed by the merge, so the event comes
  // now.
  member.ProgressEvent();  // a threshold reached exactly is reported after the load
  EXPECT_EQ(progress_values(analytics, "driver"), std::vector<double>{50});
}

// Skins and clothes are matched by position, as far as both lists reach. Here that is two of the
// three saved skins and one of the three clothes. The saved state supplies what is open and
// selected; names and list sizes stay those of the current data.
TEST_F(RecordsTest, LoadMergeTakesSkinsAndClothesBothListsHave) {
  auto& driver = dm->Crew.Driver;
  driver.Skins.resize(2);
  driver.Skins[0].Wears.resize(3);
  driver.Skins[0].name = "design";
  rh::Crew_data_sm saved;
  saved.Driver.SelectSkin = 1;
  saved.Driver.Skins.resize(3);
  saved.Driver.Skins[0].isOpen = true;
  saved.Driver.Skins[0].SelectClothes = 2;
  saved.Driver.Skins[0].name = "saved";
  saved.Driver.Skins[0].Wears.resize(1);
  saved.Driver.Skins[0].Wears[0].isOpen = true;
  saved.Driver.Skins[2].isOpen = true;  // no such skin here: ignored
  dm->Crew.setParams(&saved);
  EXPECT_EQ(driver.SelectSkin, 1);
  EXPECT_TRUE(driver.Skins[0].isOpen);
  EXPECT_EQ(driver.Skins[0].SelectClothes, 2);
  EXPECT_EQ(driver.Skins[0].name, "design");
  EXPECT_TRUE(driver.Skins[0].Wears[0].isOpen);
  EXPECT_FALSE(driver.Skins[0].Wears[1].isOpen);
  EXPECT_EQ(driver.Skins.size(), 2u);
  dm->Crew.setParams(nullptr);  // nothing saved: nothing changes
  EXPECT_EQ(driver.SelectSkin, 1);
}

// Two checks follow each other: the selected skin must exist and be open, then the selected
// clothes within it. Each logs its own message and gives an empty result, so callers have to test
// the result before using it.
TEST_F(RecordsTest, AvatarNeedsAnOpenSkinAndOpenClothes) {
  auto& driver = dm->Crew.Driver;
  driver.Skins.resize(1);
  driver.Skins[0].Wears.resize(2);
  driver.Skins[0].Wears[1].icon.path = "crew/driver_1.svg";
  driver.Skins[0].SelectClothes = 1;
  eng::LogCapture log;
  EXPECT_FALSE(driver.getAvatar());
  EXPECT_TRUE(log.contains("Скин закрыт или не найден"));
  driver.Skins[0].isOpen = true;
  EXPECT_FALSE(driver.getAvatar());
  EXPECT_TRUE(log.contains("Одежда закрыта или не найдена"));
  driver.Skins[0].Wears[1].isOpen = true;
  ASSERT_TRUE(driver.getAvatar());
  EXPECT_EQ(driver.getAvatar()->path, "crew/driver_1.svg");
  // Position 7 lies outside the two clothes and -1 outside the skins. Both count as not found and
  // are not used as an index.
  driver.Skins[0].SelectClothes = 7;
  EXPECT_FALSE(driver.getAvatar());
  // Without a valid selected skin there is no name to take, so `getName` returns its error text.
  driver.SelectSkin = -1;
  EXPECT_FALSE(driver.getAvatar());
  EXPECT_EQ(driver.getName(), "Ошибка запроса имени команды");
}

// The members may have lists of different lengths. Position 2 exists for the driver, who gets it
// opened and selected; for the mechanic, with one skin, it is logged and passed over. One signal
// covers the whole call.
TEST_F(RecordsTest, OpeningASkinSelectsItForBothMembersThatHaveIt) {
  dm->Crew.Driver.Skins.resize(3);
  dm->Crew.Mechanic.Skins.resize(1);
  int skin_changes = 0;
  eng::ScopedConnection c = dm->Crew.onChangeSkin.connect([&] { ++skin_changes; });
  eng::LogCapture log;
  dm->Crew.Open(2);
  EXPECT_TRUE(dm->Crew.Driver.Skins[2].isOpen);
  EXPECT_EQ(dm->Crew.Driver.SelectSkin, 2);
  EXPECT_TRUE(log.contains("Store: Скин механика отсутствует в данных 2"));
  EXPECT_EQ(skin_changes, 1);
  EXPECT_TRUE(dm->Crew.isOpenSkin(2));
  EXPECT_FALSE(dm->Crew.isOpenSkin(0));
  EXPECT_FALSE(dm->Crew.isOpenSkin(9));
  // A change of clothes on a single skin also reaches the crew's `onChangeSkin` signal.
  dm->Crew.Driver.Skins[0].setSelectClothe(1);
  EXPECT_EQ(skin_changes, 2);
  EXPECT_EQ(dm->Crew.getPersone(Crew_type::Mechanic), &dm->Crew.Mechanic);
  // A value outside the enum gives a null pointer and a log line, so callers must check the
  // result.
  EXPECT_EQ(dm->Crew.getPersone(Crew_type(5)), nullptr);
  EXPECT_TRUE(log.contains("Член экипажа не найден"));
}

// ---- perks ----

class PerkTest : public RecordsTest {
 protected:
  // The base must run first, as it provides `dm`. The three perks cover the kinds the tests tell
  // apart: one that stays on for 5 seconds, one without a timer set here, and one triggered by the
  // player. A chance of 100 percent takes luck out of the tests that are not about chance.
  void SetUp() override {
    RecordsTest::SetUp();
    dm->Crew.Driver.Progress = 60;
    dm->Crew.Mechanic.Progress = 10;
    PerkItem overspeed;
    overspeed.Type = Perk_Type::Overspeed;
    overspeed.Crew_Type = Crew_type::Driver;
    overspeed.openLevel = 50;
    overspeed.Percent = 100;
    overspeed.Timer = 5;
    PerkItem filter;
    filter.Type = Perk_Type::ReplaceFilter;
    filter.Crew_Type = Crew_type::Mechanic;
    filter.openLevel = 20;
    filter.Percent = 100;
    PerkItem repair;
    repair.Type = Perk_Type::RepairTrain;
    repair.Crew_Type = Crew_type::Driver;
    repair.isActivePerk = true;
    repair.Percent = 100;
    repair.Timer = 3;
    dm->Perks.perks = {overspeed, filter, repair};
    on = dm->Perks.onPerkActive.connect([this](PerkItem& p) { activated.push_back(p.Type); });
    off = dm->Perks.onPerkDeactive.connect([this](PerkItem& p) { deactivated.push_back(p.Type); });
  }
  // Dereferences without a check, so it may be used just for the three types set up above. The
  // reference ends with the perk list it points into.
  PerkItem& perk(Perk_Type t) { return *dm->Perks.getPerk(t); }

  std::vector<Perk_Type> activated, deactivated;
  // They disconnect when the fixture goes, which must happen before the lists that the handlers
  // write to are used up; being declared after the lists, they are destroyed first.
  eng::ScopedConnection on, off;
};

TEST_F(PerkTest, ChanceActivationRules) {
  PerkItem& p = perk(Perk_Type::Overspeed);
  struct Case {
    const char* what;
    float percent, progress;
    bool towing, fires;
  } cases[] = {
      {"sure chance, level reached", 100, 60, false, true}, {"no chance", 0, 60, false, false},
      {"below the open level", 100, 49, false, false},      {"level reached exactly", 100, 50, false, true},
      {"tow train present", 100, 60, true, false},
  };
  rh::TowTrain tow;  // the run's tow service, as its scene would hold it
  // The rule looks at a static pointer, which here leads to a local object and is therefore
  // cleared at the end of the test.
  rh::TowTrain::Instance = &tow;
  for (const auto& c : cases) {
    for (int i = 0; i < 20; ++i) {
      // A perk that is already on returns true without a new decision, so it is switched off
      // before every attempt.
      p.Deactive();
      p.Percent = c.percent;
      dm->Crew.Driver.Progress = c.progress;
      tow.isTowing = c.towing;
      EXPECT_EQ(p.Active(false), c.fires) << c.what;
      EXPECT_EQ(p.isActive, c.fires) << c.what;
    }
  }
  rh::TowTrain::Instance = nullptr;
}

TEST_F(PerkTest, ChanceDrawsAreReproducibleWithASeed) {
  PerkItem& p = perk(Perk_Type::Overspeed);
  p.Percent = 50;
  // With no time to run and a `Deactive()` after each attempt, nothing stays on, so every call is
  // a fresh draw.
  p.Timer = 0;
  auto run = [&] {
    std::string s;
    for (int i = 0; i < 40; ++i) {
      s += p.Active(false) ? '1' : '0';
      p.Deactive();
    }
    return s;
  };
  eng::random().seed(99);
  std::string first = run();
  eng::random().seed(99);
  EXPECT_EQ(run(), first);
  // At 50 percent both results must occur in 40 draws. The seed is fixed, so this cannot fail by
  // chance from one run to the next.
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_NE(first.find('0'), std::string::npos);
}

TEST_F(PerkTest, OneTimeAndPlayerTriggeredPerksFireWithoutStayingOn) {
  EXPECT_TRUE(perk(Perk_Type::ReplaceFilter).Active(false) == false);  // mechanic at 10 < 20
  dm->Crew.Mechanic.Progress = 20;
  EXPECT_TRUE(perk(Perk_Type::ReplaceFilter).Active(true));
  // The activation event is sent, yet the perk does not count as on afterwards. Whoever uses such
  // a perk has to react to the event and not to its status.
  EXPECT_FALSE(perk(Perk_Type::ReplaceFilter).isActive);
  EXPECT_TRUE(perk(Perk_Type::RepairTrain).Active(false));
  EXPECT_FALSE(perk(Perk_Type::RepairTrain).isActive);
  // This perk has a `Timer` of 3, but firing by chance does not start it, because it belongs to
  // the player-triggered kind.
  EXPECT_FALSE(perk(Perk_Type::RepairTrain).timerPending());
  EXPECT_EQ(activated, (std::vector<Perk_Type>{Perk_Type::ReplaceFilter, Perk_Type::RepairTrain}));
}

TEST_F(PerkTest, TimedPerkSwitchesOffAfterItsGameTime) {
  EXPECT_TRUE(dm->Perks.ActivePerk(Perk_Type::Overspeed, false));
  EXPECT_TRUE(dm->Perks.getStatus(Perk_Type::Overspeed));
  EXPECT_TRUE(dm->Perks.ActivePerk(Perk_Type::Overspeed, false));  // already on: true, no new timer
  EXPECT_EQ(activated.size(), 1u);
  // 4.9 is just short of the 5 seconds and the next 0.1 completes them. The long step at the end
  // shows that the timer fires once and does not repeat.
  clock.advance(4.9);
  EXPECT_TRUE(dm->Perks.getStatus(Perk_Type::Overspeed));
  clock.advance(0.1);
  EXPECT_FALSE(dm->Perks.getStatus(Perk_Type::Overspeed));
  EXPECT_EQ(deactivated, std::vector<Perk_Type>{Perk_Type::Overspeed});
  clock.advance(100);
  EXPECT_EQ(deactivated.size(), 1u);
}

TEST_F(PerkTest, AnEarlierTimerDoesNotEndALaterActivation) {
  PerkItem& p = perk(Perk_Type::Overspeed);
  ASSERT_TRUE(p.Active(false));  // on until 5
  clock.advance(3);
  // Switching off by hand must also drop the timer due at 5, otherwise it would cut the second
  // activation short.
  p.Deactive();
  clock.advance(1);
  ASSERT_TRUE(p.Active(false));  // t = 4: on until 9
  clock.advance(2);              // t = 6: the first timer would have ended it at 5
  EXPECT_TRUE(p.isActive);
  clock.advance(3);  // t = 9
  EXPECT_FALSE(p.isActive);
  // One for the switching off by hand at 3 and one for the timer at 9; the dropped timer adds
  // none.
  EXPECT_EQ(deactivated.size(), 2u);

  // Switching on without a chance while a timer runs restarts it.
  dm->Perks.ActivePerkNow(Perk_Type::Overspeed);  // t = 9: until 14
  clock.advance(3);
  dm->Perks.ActivePerkNow(Perk_Type::Overspeed);  // t = 12: until 17
  clock.advance(3);
  EXPECT_TRUE(p.isActive);
  clock.advance(2);
  EXPECT_FALSE(p.isActive);
  EXPECT_EQ(clock.pending(), 0u);
}

TEST_F(PerkTest, TypeQueriesAndSwitchingOff) {
  EXPECT_EQ(dm->Perks.getPerks(Crew_type::Driver).size(), 2u);
  EXPECT_EQ(dm->Perks.getPerks(Crew_type::Mechanic).size(), 1u);
  EXPECT_EQ(dm->Perks.getPerk(Perk_Type::Afterburner), nullptr);
  // A type that is not in the list gives null or false from each of these calls and does not fail.
  EXPECT_FALSE(dm->Perks.ActivePerk(Perk_Type::Afterburner, false));
  EXPECT_FALSE(dm->Perks.getStatus(Perk_Type::Afterburner));
  EXPECT_FALSE(dm->Perks.ActivePerk(Perk_Type::ReplaceFilter, false));  // owner below the level
  dm->Perks.ActivePerkNow(Perk_Type::ReplaceFilter);
  EXPECT_FALSE(dm->Perks.getStatus(Perk_Type::ReplaceFilter));
  dm->Perks.ActivePerkNow(Perk_Type::RepairTrain);  // player-triggered, timed
  // Unlike an activation by chance, `ActivePerkNow` does leave this perk on and starts its timer.
  EXPECT_TRUE(dm->Perks.getStatus(Perk_Type::RepairTrain));
  EXPECT_TRUE(activated.empty());  // no event without a chance
  dm->Perks.DeactivePerk(Perk_Type::RepairTrain);
  // The second call finds the perk already off and must not send another event, so one entry is
  // expected.
  dm->Perks.DeactivePerk(Perk_Type::RepairTrain);
  EXPECT_EQ(deactivated, std::vector<Perk_Type>{Perk_Type::RepairTrain});
  EXPECT_EQ(clock.pending(), 0u);  // its timer went with it
}

TEST_F(PerkTest, PerksWithoutAGameStateNeverFire) {
  // A copy that would fire under normal conditions: the chance is 100 percent and the driver's 60
  // is above the level of 50. With `Instance` null there is no crew to ask for a level, so the
  // answer is false.
  PerkItem lone = perk(Perk_Type::Overspeed);
  rh::Data_manager::Instance = nullptr;
  EXPECT_FALSE(lone.Active(false));
  // Put back for the rest of the fixture, which was set up with this instance.
  rh::Data_manager::Instance = dm.get();
}

TEST_F(PerkTest, DestroyedPerksLeaveNoTimerBehind) {
  ASSERT_TRUE(perk(Perk_Type::Overspeed).Active(false));
  EXPECT_EQ(clock.pending(), 1u);
  // Destroying a perk must cancel its pending timer. One left in the clock would act on a perk
  // that no longer exists when the time below passes the 5 seconds.
  dm->Perks.perks.clear();
  EXPECT_EQ(clock.pending(), 0u);
  clock.advance(10);
}

}  // namespace
