// Employers, stations, regions, missions and cargo: progress, reputation and offer texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "records_env.h"

namespace {

// Stands for a failed calculation. Every comparison with it is false, so a plain clamp need not
// catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The cap comes from the shared table and not from the station. A sum outside 0 to 100 is cut, so
// 10 - 1000 gives 0 and 40 plus infinity gives 100, while NaN leaves the old value alone.
TEST_F(RecordsTest, StationProgressStaysWithinItsCap) {
  dm->Table.maxStantionProgress = 100;
  struct Case {
    float start, add, result;
  } cases[] = {
      {10, -1000, 0}, {10, 1000, 100}, {10, 25, 35}, {40, kNaN, 40}, {40, std::numeric_limits<float>::infinity(), 100}};
  for (const auto& c : cases) {
    rh::Stantion_data_sm s;
    s.progress = c.start;
    s.addProgress(c.add);
    EXPECT_EQ(s.progress, c.result) << c.start << " + " << c.add;
  }
  eng::LogCapture log;
  // A new station starts at 0. The NaN is logged and changes nothing, so the next call logs a step
  // from 0 to 5.
  rh::Stantion_data_sm s;
  s.addProgress(kNaN);
  EXPECT_TRUE(log.contains("Добавление не корректного прогресса для станции: NaN"));
  s.addProgress(5);
  EXPECT_TRUE(log.contains("Прогресс станции был 0"));
  EXPECT_TRUE(log.contains("Стал 5"));
}

TEST_F(RecordsTest, RegionProgressStaysWithinItsCap) {
  dm->Table.maxRegionProgress = 50;
  rh::Region_data_sm r;
  // 0 + 70 is cut to the cap of 50, then 50 - 80 to 0. The second result would differ if the uncut
  // 70 had been stored.
  r.addProgress(70);
  EXPECT_EQ(r.progress, 50);
  r.addProgress(-80);
  EXPECT_EQ(r.progress, 0);
  r.addProgress(kNaN);
  EXPECT_EQ(r.progress, 0);
  rh::Region_data_sm saved;
  saved.progress = 12;
  saved.isOpenNextRegion = true;
  saved.isActive = false;
  saved.temereature = -5;
  // Takes the progress and both flags from the saved record but not its temperature, which keeps
  // this region's own value of 30 instead of -5.
  r.setParams(saved);
  EXPECT_EQ(r.progress, 12);
  EXPECT_TRUE(r.isOpenNextRegion);
  EXPECT_FALSE(r.isActive);
  EXPECT_EQ(r.temereature, 30);
}

// The result is a random pick among the given ids that the station imports, and -1 if there is
// none. Being an export does not count as an import: 8 is found by `isExportCargo` alone.
TEST_F(RecordsTest, CargoTransferWeighsRepeatedIds) {
  rh::Stantion_data_sm s;
  s.id_cargo_import = {3, 5};
  s.id_cargo_export = {8};
  EXPECT_EQ(s.returnCargoTransfer({1, 2}), -1);
  EXPECT_EQ(s.returnCargoTransfer({}), -1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(s.returnCargoTransfer({5, 5}), 5);
  std::set<int> seen;
  // 200 draws make it practically certain that both 3 and 5 turn up. The 9 is not imported and
  // must not appear.
  for (int i = 0; i < 200; ++i) seen.insert(s.returnCargoTransfer({3, 5, 9}));
  EXPECT_EQ(seen, (std::set<int>{3, 5}));
  EXPECT_TRUE(s.isImportCargo(5));
  EXPECT_FALSE(s.isImportCargo(8));
  EXPECT_TRUE(s.isExportCargo(8));
}

// The factor grows evenly from the lower to the upper table value while reputation goes from 0 to
// 1000: 500 gives 1 + 0.5 * 500 / 1000 = 1.25. Outside that range the factor stays at its end
// values.
TEST_F(RecordsTest, EmployerReputationAndRewardFactor) {
  dm->Table.minMaxKReputation = {1, 1.5f};
  rh::Employer_data_sm e;
  struct Case {
    float reputation, k;
  } cases[] = {{500, 1.25f}, {0, 1}, {-300, 1}, {1000, 1.5f}, {5000, 1.5f}};
  for (const auto& c : cases) {
    e.setParams(c.reputation);
    EXPECT_FLOAT_EQ(e.getK(), c.k) << c.reputation;
  }
  e.setParams(990);
  eng::LogCapture log;
  // 990 + 30 is stored as 1020. The limit of 1000 applies to the factor and not to the reputation
  // itself. NaN is ignored again.
  e.addReputation(30);  // no upper bound
  EXPECT_EQ(e.reputation, 1020);
  EXPECT_TRUE(log.contains("Репутация была 990"));
  EXPECT_TRUE(log.contains("Стала 1020"));
  e.addReputation(kNaN);
  EXPECT_EQ(e.reputation, 1020);
}

// The two arguments of `getDialog` choose the set: commerce or not, then inside the region or out
// of it. An index is drawn within that set, and an empty set gives the placeholder text.
TEST_F(RecordsTest, OfferTextsComeFromTheChosenSetIncludingItsLastText) {
  rh::Employer_data_sm e;
  e.id = 4;
  e.commerce_inRegion_texts = {"cr0", "cr1", "cr2"};
  e.commerce_OutRegion_texts = {"cor0"};
  e.NonCommerce_inRegion_texts = {"ncr0"};
  e.NonCommerce_OutRegion_texts = {};
  e.addMission_texts = {"add0", "add1"};
  std::set<std::string> seen;
  // With 300 draws from three texts, missing one is practically impossible, so a draw that left
  // out the last text would show up here.
  for (int i = 0; i < 300; ++i) seen.insert(e.getDialog(true, true));
  EXPECT_EQ(seen, (std::set<std::string>{"cr0", "cr1", "cr2"}));
  EXPECT_EQ(e.getDialog(true, false), "cor0");
  EXPECT_EQ(e.getDialog(false, true), "ncr0");
  EXPECT_EQ(e.getDialog(false, false), "НЕТ ЗАПИСИ");
  // Drawing must not move or remove texts, so the set still holds all three after 300 draws.
  EXPECT_EQ(e.commerce_inRegion_texts.size(), 3u);  // the other sets are untouched
  seen.clear();
  for (int i = 0; i < 100; ++i) seen.insert(e.getAddDialog());
  EXPECT_EQ(seen, (std::set<std::string>{"add0", "add1"}));
  e.addMission_texts.clear();
  EXPECT_EQ(e.getAddDialog(), "НЕТ ЗАПИСИ");

  // With a language the texts come from the terms of the set's code and index.
  loc.add_language("English", "en");
  loc.add_term("Emplayer_4_COR_0", "Take it out of the region.");
  loc.add_term("Emplayer_4_NCR_0", "");  // empty: the set's own text
  EXPECT_EQ(e.getDialog(true, false), "Take it out of the region.");
  EXPECT_EQ(e.getDialog(false, true), "ncr0");
}

// The draws use the global generator, so seeding it with the same number must repeat the whole
// sequence of 12 texts, not just the first.
TEST_F(RecordsTest, OfferDrawsAreReproducibleWithASeed) {
  rh::Employer_data_sm e;
  e.NonCommerce_OutRegion_texts = {"a", "b", "c", "d"};
  auto draw = [&] {
    std::string s;
    for (int i = 0; i < 12; ++i) s += e.getDialog(false, false);
    return s;
  };
  eng::random().seed(7);
  std::string first = draw();
  eng::random().seed(7);
  EXPECT_EQ(draw(), first);
}

// Only the number of points in the path counts: 2 against 4 gives -1, the reverse gives 1, and
// equal lengths give 0. The -1 in a new mission's `employer` and `start` means that neither has
// been set, as 0 is a valid index.
TEST_F(RecordsTest, MissionsOrderByTheirRouteLength) {
  rh::Mission_data_sm a, b, c;
  a.path.resize(2);
  b.path.resize(4);
  c.path.resize(2);
  EXPECT_EQ(a.CompareTo(b), -1);
  EXPECT_EQ(b.CompareTo(a), 1);
  EXPECT_EQ(a.CompareTo(c), 0);
  EXPECT_TRUE(a.isLock);
  EXPECT_EQ(a.employer, -1);
  EXPECT_EQ(a.start, -1);
}

TEST_F(RecordsTest, CargoPieceTakesTheTemplateOfItsKind) {
  rh::Cargo_data_sm cargo;
  cargo.pieceTemplate.path = "cargo/coal_physics.svg";
  cargo.pieceTemplate_without_physics.path = "cargo/coal.svg";
  cargo.weight = 0.3f;
  // The last argument picks the template and is also passed on in the result, with id, position,
  // rotation and the cargo's weight as mass. The angle is compared with a tolerance, since it goes
  // through a quaternion and back.
  auto with = cargo.Instantiate(3, {1, 2, 0}, eng::Quat::from_z_degrees(90), true);
  EXPECT_EQ(with.templ.path, "cargo/coal_physics.svg");
  EXPECT_EQ(with.id_data, 3);
  EXPECT_EQ(with.position, eng::Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(with.rotation.z_degrees(), 90);
  EXPECT_TRUE(with.physics);
  EXPECT_EQ(with.mass, 0.3f);
  auto without = cargo.Instantiate(3, {}, {}, false);
  EXPECT_EQ(without.templ.path, "cargo/coal.svg");
  EXPECT_FALSE(without.physics);
}

}  // namespace
