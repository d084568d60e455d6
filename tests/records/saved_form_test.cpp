// Every record writes its saved fields in order with its defaults, reads every one of them
// back, and leaves the fields a text lacks as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/saved_text.h"
#include "game/Cargo_loading/TrainCar_cargo_settings.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/Generator_settings.h"
#include "game/gameplay/Train/Details/Sand.h"
#include "records_env.h"

using eng::Json;

namespace {

// Changes every value of a written record: numbers move, flags flip, texts grow. Asset
// references are left alone (a save never reads them back).
void mutate(Json& j) {
  // Works in place through references and recurses into containers, so keys, their order and list
  // lengths stay the same. An empty list has nothing to change, which is why the samples below
  // fill theirs.
  if (j.is_object()) {
    if (j.contains("instanceID")) return;
    for (auto& [k, v] : j.items()) mutate(v);
  } else if (j.is_array()) {
    for (auto& v : j) mutate(v);
  } else if (j.is_boolean()) {
    j = !j.get<bool>();
  } else if (j.is_number_integer()) {
    // Whole numbers are handled apart from floats so that they stay whole: 3 becomes 4, and 1.0
    // becomes 1.5.
    j = j.get<int64_t>() + 1;
  } else if (j.is_number_float()) {
    j = j.get<double>() + 0.5;
  } else if (j.is_string()) {
    // An empty text becomes "x", so even a default text differs after the change.
    j = j.get<std::string>() + "x";
  }
}

// Structural equality with floats compared in single precision.
bool same(const Json& a, const Json& b, std::string path, std::string& where) {
  // A record's float widened to double need not equal the double in the text: 0.1f and 0.1 differ
  // as doubles but match as floats. One float side is enough to choose this comparison, so a whole
  // number may match a float of equal value.
  if (a.is_number_float() || b.is_number_float()) {
    if (!a.is_number() || !b.is_number() || float(a.get<double>()) != float(b.get<double>())) {
      where = path;
      return false;
    }
    return true;
  }
  if (a.type() != b.type()) {
    where = path;
    return false;
  }
  if (a.is_object()) {
    // Equal sizes are checked first because the loop below advances both iterators but tests only
    // the first for its end.
    if (a.size() != b.size()) {
      where = path;
      return false;
    }
    auto ia = a.begin();
    auto ib = b.begin();
    // Walks both objects in step, so the same members in another order count as a difference.
    for (; ia != a.end(); ++ia, ++ib) {
      if (ia.key() != ib.key()) {
        where = path + "." + ia.key() + " (order)";
        return false;
      }
      // The path grows on the way down, for example ".engine.heals". The innermost mismatch fills
      // in where, and the outer calls only pass the failure up.
      if (!same(ia.value(), ib.value(), path + "." + ia.key(), where)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) {
      where = path;
      return false;
    }
    // List elements are compared by position and add their index to the path, as in ".wheels[0]".
    for (size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i], path + "[" + std::to_string(i) + "]", where)) return false;
    return true;
  }
  // Flags, whole numbers, texts and nulls end here. On a match, where is left as it was.
  if (a != b) where = path;
  return a == b;
}

// Built once for each type in RecordTypes, with the game state and services of RecordsTest set up
// around each run.
template <class T>
class SavedFormTest : public RecordsTest {};

// One filled-in sample of each record, so that nested lists are not empty.
template <class T>
T sample() {
  // Records without a specialisation below are tested with their default values.
  return T{};
}
// The specialisations must stand before the typed test that calls sample, because C++ requires
// them to be declared before first use.
template <>
rh::Train_data_sm sample() {
  rh::Train_data_sm t;
  // The new elements hold defaults, which is enough: mutate changes their values later. Lists of
  // one and of two elements are both covered.
  t.engine.resize(2);
  t.wheels.resize(1);
  t.filter.resize(1);
  t.water.resize(1);
  t.sand.resize(1);
  t.fuel.resize(1);
  t.Weight.resize(2);
  return t;
}
template <>
rh::Player_data_sm sample() {
  rh::Player_data_sm p;
  // These lists sit inside nested records, so the test also reaches elements two levels below the
  // player.
  p.wheels.wheels.resize(2);
  p.wheels.wheels_suspension.resize(1);
  p.sand.particles.resize(1);
  return p;
}
template <>
rh::Crew_data_sm sample() {
  rh::Crew_data_sm c;
  c.Driver.Skins.resize(2);
  // Only the first skin gets clothes, so a filled list and an empty one are written side by side
  // within the same parent.
  c.Driver.Skins[0].Wears.resize(2);
  c.Mechanic.Skins.resize(1);
  return c;
}
template <>
rh::Crew_perks_data_sm sample() {
  rh::Crew_perks_data_sm p;
  p.perks.resize(2);
  return p;
}
template <>
rh::Employer_data_sm sample() {
  rh::Employer_data_sm e;
  // Lists of plain numbers and texts are covered here, besides the lists of records above.
  e.cargos = {1, 2};
  e.commerce_inRegion_texts = {"a"};
  e.addMission_texts = {"b", "c"};
  return e;
}
template <>
rh::Generator_settings sample() {
  rh::Generator_settings g;
  g.Stantions.resize(2);
  g.Region_Containers.resize(1);
  return g;
}
template <>
rh::TrainCar_cargo_settings sample() {
  rh::TrainCar_cargo_settings s;
  s.cargo.resize(2);
  return s;
}
template <>
rh::Mission_data_sm sample() {
  rh::Mission_data_sm m;
  m.path.resize(2);
  m.messages = {"m"};
  m.missions_open = {4};
  return m;
}
template <>
rh::TableVar_data_sm sample() {
  rh::TableVar_data_sm t;
  // The values differ from each other, so elements read back in the wrong order would show.
  t.repairTrainKlevel = {0, 1, 2};
  t.upgradeTrainKlevel = {0, 1};
  return t;
}
template <>
rh::Stantion_data_sm sample() {
  rh::Stantion_data_sm s;
  s.id_cargo_import = {1};
  s.id_cargo_export = {2, 3};
  return s;
}

using RecordTypes = ::testing::Types<
    rh::Player_data_sm, rh::Cargo_data_sm, rh::Employer_data_sm, rh::Mission_data_sm, rh::Region_data_sm,
    rh::Stantion_data_sm, rh::Dialog_data_sm, rh::Event_drive_data_sm, rh::Event_stantion_data_sm,
    rh::Minigames_data_sm, rh::TrainStats_data_sm, rh::Detail_data_sm, rh::Train_data_sm, rh::TrainCar_data_sm,
    rh::Engine_data_sm, rh::Wheels_data_sm, rh::Filter_data_sm, rh::Water_data_sm, rh::Sand_data_sm, rh::Fuel_data_sm,
    rh::Weight_data_sm, rh::Crew_data_sm, rh::Crew_person_data_sm, rh::Crew_person_skin_data_sm,
    rh::Crew_person_clothes_data_sm, rh::Crew_perks_data_sm, rh::TableVar_data_sm, rh::Engine, rh::Wheels, rh::Fuel,
    rh::Filter, rh::Water, rh::Sand, rh::Generator_settings, rh::Gen_set_region_container, rh::Barrier_percent,
    rh::Stantion_data, rh::WeatherSetting, rh::TrainCar_cargo_settings, rh::Cargo_type_saver>;
// A record type added to the list gets the whole test below; if it has lists, it also needs a
// sample that fills them.
TYPED_TEST_SUITE(SavedFormTest, RecordTypes);

TYPED_TEST(SavedFormTest, EveryFieldReadsBackAndTheWrittenFormKeepsItsOrder) {
  const TypeParam original = sample<TypeParam>();
  Json written = eng::saved::to_json(original);

  // The plain copy reads back to an equal record.
  TypeParam copy{};
  // This round goes through real text, while the changed copy further down is read straight from
  // the Json value.
  ASSERT_TRUE(eng::saved::from_text(eng::saved::to_text(original), copy));
  EXPECT_EQ(copy, original);

  // Every member changed in the text is taken, and written again in the same order.
  Json changed = written;
  mutate(changed);
  // Starts from the original values. Since mutate altered each saved value, a field the reader
  // skips keeps its old value and shows up as a difference.
  TypeParam read = sample<TypeParam>();
  ASSERT_TRUE(eng::saved::from_json(changed, read));
  std::string where;
  // On a failure the message names the path of the first difference, so the faulty member can be
  // found without comparing whole records.
  EXPECT_TRUE(same(eng::saved::to_json(read), changed, "", where)) << "differs at " << where;

  // A text without members leaves the record as it was.
  TypeParam untouched = read;
  // The record holds the changed values by now, so a reader that reset absent fields to defaults
  // would be caught.
  ASSERT_TRUE(eng::saved::from_text("{}", untouched));
  EXPECT_EQ(untouched, read);
}

// Returns the member names in the order the object holds them. It takes objects only, as list
// elements have no keys.
std::vector<std::string> keys(const Json& j) {
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

TEST_F(RecordsTest, PlayerRecordWritesItsSavedFieldsInOrderWithItsDefaults) {
  rh::Player_data_sm p;
  p.safeSilver = 77.0f;  // masked balances never reach the text
  // Set without calling pack_dates, so the date does not reach TimerDataString, which is still
  // expected to be 0 below.
  p.TimerToOpenTrain = rh::DateTime::Make(2030, 1, 1);
  Json j = eng::saved::to_json(p);
  // The names are compared letter by letter, odd spellings included. They are the keys of the
  // saved form, so a renamed key would no longer find its value in older saves.
  EXPECT_EQ(keys(j), (std::vector<std::string>{"silver",
                                               "gold",
                                               "blueprint",
                                               "scene",
                                               "id_data",
                                               "engine",
                                               "wheels",
                                               "fuel",
                                               "water",
                                               "filter",
                                               "sand",
                                               "TimerDataString",
                                               "waitOpenTrain",
                                               "AvaibleFreeUpgrade",
                                               "AvaibleFreeStore",
                                               "FreeStoreAdsUsed",
                                               "AvaibleGudok",
                                               "Offer_blueprint",
                                               "MusicOn",
                                               "SoundOn",
                                               "MusicVolume",
                                               "SoundVolume",
                                               "SandBusterCount",
                                               "WaterBusterCount",
                                               "EngineBusterCount",
                                               "CurrentDay",
                                               "EventDay",
                                               "LastSession",
                                               "isCloudLoad",
                                               "Accaunt"}));
  // Still zero although the masked balance is 77: writing a record does not copy masked values to
  // plain ones.
  EXPECT_EQ(j["silver"], 0.0);
  EXPECT_EQ(j["id_data"], -1);
  EXPECT_EQ(j["MusicOn"], true);
  EXPECT_EQ(j["SoundOn"], true);
  EXPECT_EQ(j["MusicVolume"], 1.0);
  EXPECT_EQ(j["SoundVolume"], 1.0);
  EXPECT_EQ(j["CurrentDay"], 1);
  EXPECT_EQ(j["SandBusterCount"], -29);
  EXPECT_EQ(j["WaterBusterCount"], -29);
  EXPECT_EQ(j["EngineBusterCount"], -29);
  EXPECT_EQ(j["Accaunt"], "");
  EXPECT_EQ(j["TimerDataString"], 0);
  EXPECT_EQ(keys(j["engine"]).front(), "heals");
  // An empty list is written as [] and not left out.
  EXPECT_EQ(j["wheels"]["wheels"], Json::array());
}

TEST_F(RecordsTest, TextLackingMembersLeavesThoseFieldsUntouched) {
  rh::Player_data_sm p;
  p.silver = 10;
  p.scene = "Map";
  p.engine.heals = 42;
  // The engine object names only Maxheals, so nested records are merged field by field: heals
  // stays 42 and is not reset. The text for MusicOn does not make the whole read fail.
  ASSERT_TRUE(eng::saved::from_text(R"({"gold": 5.5, "engine": {"Maxheals": 90}, "MusicOn": "yes"})", p));
  EXPECT_EQ(p.gold, 5.5f);
  EXPECT_EQ(p.silver, 10);
  EXPECT_EQ(p.scene, "Map");
  EXPECT_EQ(p.engine.heals, 42);
  EXPECT_EQ(p.engine.Maxheals, 90);
  EXPECT_TRUE(p.MusicOn);  // a member of the wrong kind is skipped
}

TEST_F(RecordsTest, CarContentsHaveTheirDocumentedText) {
  rh::TrainCar_cargo_settings s;
  // The empty rotation stands for no turn, which the text shows as x, y and z of 0.0 and w of 1.0.
  s.cargo.push_back(rh::Cargo_type_saver(3, {0.5f, 1.25f, 0}, {}));
  EXPECT_EQ(
      eng::saved::to_text(s),
      R"({"cargo":[{"id_data":3,"position":{"x":0.5,"y":1.25,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0}}],"trainCar_id_data":2,"isAddmission":false})");
}

TEST_F(RecordsTest, SkinChoiceKeepsItsCyrillicKey) {
  rh::Crew_person_skin_data_sm skin;
  skin.SelectClothes = 2;
  Json j = eng::saved::to_json(skin);
  // The seventh letter of this key is a Cyrillic one that looks like a Latin C, while the field in
  // code is all Latin. Retyping the key on a Latin keyboard gives a different name, and the saved
  // choice would not be found.
  EXPECT_EQ(keys(j), (std::vector<std::string>{"name", "isOpen", "SelectСlothes", "Wears"}));
  EXPECT_EQ(j["SelectСlothes"], 2);
  EXPECT_FALSE(j.contains("SelectClothes"));
  rh::Crew_person_skin_data_sm back;
  // Both spellings are given with different values. The result must be 4 although the Latin one
  // comes later, so that one is ignored.
  ASSERT_TRUE(eng::saved::from_text(R"({"SelectСlothes": 4, "SelectClothes": 9})", back));
  EXPECT_EQ(back.SelectClothes, 4);
}

TEST_F(RecordsTest, RouteAndRegionRecordsStartWithTheirSlots) {
  rh::Gen_set_region_container c;
  // Stops the test here if the size is wrong, since the next lines index element 0.
  ASSERT_EQ(c.WeatherSettings.size(), 1u);
  EXPECT_EQ(c.WeatherSettings[0].type, rh::WeatherSwitcher::Sunny);
  EXPECT_EQ(c.WeatherSettings[0].percent, 100);
  EXPECT_EQ(c.WeatherSettings[0].MinMaxTimeActive, eng::Vec2(10, 60));
  EXPECT_EQ(c.Barrier_percents.size(), 3u);
  EXPECT_TRUE(c.Active);
  EXPECT_EQ(c.max_height, -1);
  rh::Region_data_sm r;
  EXPECT_EQ(r.WeatherSettings.size(), 1u);
  EXPECT_EQ(r.Barrier_percents.size(), 3u);
  EXPECT_EQ(r.temereature, 30);
  rh::Stantion_data s;
  // The defaults "null" are ordinary four-letter texts, not Json nulls, so code that checks for an
  // empty name will not catch them.
  EXPECT_EQ(
      eng::saved::to_text(s),
      R"({"name":"null","description":"null","FabricName":"null","id":"","id_data":-1,"num":0,"type":3,"dist":0.0,"mission":false,"AMission":false,"Comerce":false})");
}

TEST_F(RecordsTest, GameStateWritesItsSavedMembersInOrder) {
  // Taken from the fixture's fresh Data_manager, so the list shows what a new game would write.
  Json j = eng::saved::to_json(*dm);
  EXPECT_EQ(keys(j),
            (std::vector<std::string>{"isLoad", "transferDataString", "TrainString", "Player", "Cargos", "Details",
                                      "Employers", "Crew", "Perks", "Events_drive", "Events_stantion", "Minigames",
                                      "Missions", "Stantions", "Regions", "Trains", "TrainCars", "Dialogs", "Table"}));
  // The test sets no type itself, so the mechanic gets this value when the crew is built.
  EXPECT_EQ(j["Crew"]["Mechanic"]["Type"], 1);
}

TEST_F(RecordsTest, CargoPiecesSortHigherFirst) {
  // The second coordinate is the height: 2, 1 and 2.
  rh::Cargo_type_saver high(1, {0, 2, 0}, {}), low(1, {0, 1, 0}, {}), level(2, {5, 2, 0}, {});
  EXPECT_EQ(high.CompareTo(low), -1);
  EXPECT_EQ(low.CompareTo(high), 1);
  // Equal heights tie even though the id and the first coordinate differ. A sort that is not
  // stable may therefore reorder pieces on the same level.
  EXPECT_EQ(high.CompareTo(level), 0);
}

}  // namespace
