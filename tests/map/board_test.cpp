// The mission board (cards, the choice with its add-on mission, the start, fast travel) and the
// route hand-off to the run.
#include "engine/core/prefs.h"
#include "game/gameplay/Generator_settings.h"
#include "game/map/UI/Mission_list_item.h"
#include "map_env.h"

namespace {

using map_test::ids;
using map_test::MapTest;
using map_test::StationSpec;

// 0 - 1 - 2 - 3 in a row (region 0, 0, 1, 1 of different kinds); 2 exports; 4 links nowhere.
const std::vector<StationSpec> kRow = {
    {0, 0, 0, {1}, {0}, {}, 0}, {1, 0, 0, {0, 2}, {}, {}, 1}, {2, 0, 1, {1, 3}, {1}, {}, 2},
    {3, 0, 1, {2}, {}, {0, 1}, 3}, {9, 9, 0, {}, {}, {}, 0},
};

class BoardTest : public MapTest {
 protected:
  rh::Mission_list_item* card(int start, int finish) {
    auto* c = world->create_object("Card")->add_component<rh::Mission_list_item>();
    c->mission.start = start;
    c->mission.finish = finish;
    c->mission.employer = 0;
    return c;
  }
  eng::Button* startButton() {
    auto* b = world->create_object("Start")->add_component<eng::Button>();
    board->startButton = b;
    return b;
  }
};

TEST(MissionCard, Texts) {
  EXPECT_EQ(rh::Mission_list_item::cargoAmount(1.25f, 10), "125.00");
  EXPECT_EQ(rh::Mission_list_item::cargoAmount(1.0f / 3, 3), "10.00");
  EXPECT_EQ(rh::Mission_list_item::bonusPercent(1.2f), "+20%");
  EXPECT_EQ(rh::Mission_list_item::plusWhole(37.9f), "+37");
  EXPECT_EQ(rh::Mission_list_item::plusWhole(std::nanf("")), "+0");
}

TEST_F(BoardTest, CardContents) {
  build(kRow, 2);
  loc.add_language("English", "en");
  loc.set_language_code("en", false);
  loc.add_term("Map_cargo_line", "#cargoName#, #cargoCount#");
  dm->Cargos[1].name = "Cargo 1";
  dm->Employers[0].reputation = 1500;
  auto* item = card(0, 3);
  auto mk = [&](const char* n) { return world->create_object(n)->add_component<eng::Text>(); };
  item->cargo = mk("cargo");
  item->em_rep = mk("rep");
  item->path_to = mk("to");
  item->reward_soft = mk("soft");
  item->reward_rem = mk("rem");
  item->FirePanel = world->create_object("Fire");
  rh::Mission_data_sm m;
  m.start = 0;
  m.finish = 3;
  m.employer = 0;
  m.id_cargo = 1;
  m.percent_cargo = 1.25f;
  m.reward_softmoney = 120.6f;
  m.progress_stantion = 2.5f;
  m.progress_stantion2 = 2.6f;
  m.isFire = true;
  item->setData(m, *dm, true, nullptr);
  // Capacity 3: 1.25 × 3 × 10 = 37.50, and every "," of the line becomes ".".
  EXPECT_EQ(item->cargo->text, "Cargo 1. 37.50");
  EXPECT_FLOAT_EQ(dm->Employers[0].reputation, 1000);  // clamped and written back
  EXPECT_EQ(item->em_rep->text, "1000/1000");
  EXPECT_EQ(item->path_to->text, "S3");
  EXPECT_EQ(item->reward_soft->text, "+120");
  EXPECT_EQ(item->reward_rem->text, "+5");
  EXPECT_TRUE(item->FirePanel->active_self());
  // Unlocked by the advert's reward: the lock goes and the card's click chooses the mission.
  bool clicked = false;
  item->button = world->create_object("Button")->add_component<eng::Button>();
  item->button->on_click.connect([&] { clicked = true; });
  item->unlockReward();
  EXPECT_FALSE(item->mission.isLock);
  EXPECT_FALSE(item->FirePanel->active_self());
  EXPECT_TRUE(clicked);
}

TEST_F(BoardTest, ChoiceDrawsTheRouteAndAnAddOnMission) {
  // Second leg 0 → 1 → 2 → 3? No: the start is 1, so the second leg is 1, 2, 3 with 2 exporting.
  build(kRow, 2);
  auto* start = startButton();
  init();
  board->getDirections(card(1, 3));
  EXPECT_EQ(ids(board->path), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(board->AMissionStart.get(), stations[2]);
  EXPECT_EQ(board->AMissionEnd.get(), stations[3]);
  EXPECT_TRUE(start->interactable());
  EXPECT_EQ(td->Mission_Data.start, 1);
  // A second leg of two stations: no add-on mission.
  board->getDirections(card(2, 3));
  EXPECT_EQ(ids(board->path), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(board->AMissionStart);
  // Intermediate stations that export nothing: none after a hundred tries.
  dm->Stantions[2].id_cargo_export.clear();
  board->getDirections(card(1, 3));
  EXPECT_FALSE(board->AMissionStart);
}

TEST_F(BoardTest, ALockedUrgentMissionIsChosenOnlyAfterItsAdvert) {
  build(kRow, 2);
  auto* start = startButton();
  init();
  rh::Mission_list_item* urgent = card(1, 3);
  urgent->isFire = true;
  urgent->mission.isFire = true;  // and locked, as every mission starts
  board->getDirections(urgent);
  EXPECT_TRUE(board->path.empty());
  EXPECT_FALSE(start->interactable());
  urgent->mission.isLock = false;  // what the advert's reward does before it clicks the card
  board->getDirections(urgent);
  EXPECT_EQ(ids(board->path), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_TRUE(start->interactable());
}

TEST_F(BoardTest, AChoiceThatCannotBeDrivenIsDropped) {
  build(kRow, 2);
  auto* start = startButton();
  init();
  board->getDirections(card(1, 3));
  ASSERT_TRUE(start->interactable());
  struct Case {
    int start, finish;
    const char* log;
  };
  for (const Case& c : {Case{1, 42, "Конечная станция из задания не найдена 42"}, Case{42, 3, "Начальная станция из задания не найдена 42"},
                        Case{4, 3, "нет пути до начальной"}, Case{1, 4, "нет пути от начальной"}}) {
    board->getDirections(card(1, 3));
    eng::LogCapture logs;
    board->getDirections(card(c.start, c.finish));
    EXPECT_TRUE(logs.contains(c.log)) << c.log;
    EXPECT_TRUE(board->path.empty()) << c.log;  // not the previous route under the new mission
    EXPECT_FALSE(start->interactable()) << c.log;
  }
}

TEST_F(BoardTest, StartHandsTheRouteOver) {
  build(kRow, 2);
  init();
  // From elsewhere: the run drives to the start first.
  board->getDirections(card(1, 3));
  board->Go();
  ASSERT_EQ(loaded, (std::vector<std::string>{"Gameplay"}));
  EXPECT_EQ(td->mission_station_id, "st_1");
  EXPECT_EQ(prefs->get_int("level_start_count", 0), 1);
  EXPECT_EQ(td->AddMission_Data.start, 2);  // plenty of memory: the add-on mission goes along
  // From here: loading first. A small device gets no add-on mission.
  memory = 512;
  board->getDirections(card(0, 2));
  board->Go();
  EXPECT_EQ(loaded.back(), "Cargo_manipulator");
  EXPECT_EQ(td->AddMission_Data.start, -1);
  for (const auto& sd : td->generator_settings.Stantions) EXPECT_FALSE(sd.AMission);
}

TEST_F(BoardTest, FastTravel) {
  build(kRow, 2);
  init();
  // Nothing selected but the current station: no payment, nothing happens.
  board->FastTravel(false);
  EXPECT_EQ(float(dm->Player.safeGold), 2000);
  EXPECT_EQ(sm->current_stantion.get(), stations[0]);
  // Too little gold.
  sm->Select_stantion(stations[2]);
  dm->Player.safeGold = 999;
  board->FastTravel(false);
  EXPECT_EQ(sm->current_stantion.get(), stations[0]);
  EXPECT_EQ(float(dm->Player.safeGold), 999);
  dm->isLoad = true;  // the game state is loaded: fast travel saves
  // Enough: the gold falls by the price, the station changes and the board is made around it.
  dm->Player.safeGold = 1500;
  board->FastTravel(false);
  EXPECT_EQ(float(dm->Player.safeGold), 500);
  EXPECT_EQ(sm->current_stantion.get(), stations[2]);
  EXPECT_EQ(td->current_station_id, "st_2");
  for (const auto& m : *board->missions) EXPECT_NE(m.finish, 2);
  EXPECT_TRUE(prefs->has("Save"));
}

TEST_F(BoardTest, BoardStartUp) {
  // The tutorial: its own missions with their employers' texts.
  build(kRow, 2);
  prefs->set_int("tutorial_done", 0);
  rh::Mission_data_sm t;
  t.start = 0;
  t.finish = 2;
  t.employer = 1;
  board->tutorial_missions = {t};
  init();
  ASSERT_EQ(board->missions->size(), 1u);
  EXPECT_EQ((*board->missions)[0].description.substr(0, 1), "n");  // a non-commerce in-region text
  // In debt: the commerce board; the mission-length button reports itself.
  build(kRow, 2);
  dm->Player.safeSilver = -5;
  init();
  EXPECT_TRUE(board->isComerce);
  board->inRegionSwitch();
  EXPECT_EQ(analytics.events.back().name, "Mission_length_switch");
}

TEST_F(BoardTest, TeleportPanelAndThePlaceholderCard) {
  build(kRow, 2);
  auto obj = [&](const char* n) { return world->create_object(n); };
  board->TeleportPanel = obj("Teleport");
  board->TeleportPanel->set_active(false);
  board->Teleport_info_panel = obj("Info");
  board->Teleport_buttons = obj("Buttons");
  board->GoldButton = obj("Gold")->add_component<eng::Button>();
  board->contents = obj("Contents");
  board->null_mission = world->create_object("Placeholder", board->contents.get());
  board->List_item_prefab = [this](eng::GameObject* parent) {
    eng::GameObject* c = world->create_object("Card", parent);
    c->add_component<rh::Mission_list_item>();
    return c;
  };
  init();
  // Opened on the current station: no information and no buttons.
  board->SwitchTeleportPanel(1);
  EXPECT_FALSE(board->Teleport_info_panel->active_self());
  EXPECT_FALSE(board->Teleport_buttons->active_self());
  // Another station: shown, and the gold button works with gold enough for the price.
  sm->Select_stantion(stations[3]);
  EXPECT_TRUE(board->Teleport_info_panel->active_self());
  EXPECT_TRUE(board->GoldButton->interactable());
  dm->Player.safeGold = 10;
  board->setStantion(3);
  EXPECT_FALSE(board->GoldButton->interactable());
  // Fewer than three missions: the placeholder card closes the list.
  board->missions->resize(std::min<size_t>(board->missions->size(), 2));
  board->DrawMissionsList();
  EXPECT_TRUE(board->null_mission->active_self());
  EXPECT_EQ(board->null_mission->sibling_index(), int(board->contents->child_count()) - 1);
  EXPECT_EQ(board->CurrentMissionItemPanel.size(), board->missions->size());
}

// --- the hand-off ---

TEST_F(BoardTest, HandOffRecords) {
  build(kRow, 2);
  dm->Regions[0].type = rh::Region_type::Forest;
  dm->Regions[1].type = rh::Region_type::Desert;
  dm->Regions[1].temereature = 40;
  dm->Regions[1].NameRegion = "Пески";
  init();
  td->Mission_Data.start = 1;
  td->Mission_Data.finish = 3;
  td->Mission_Data.comerce = true;
  td->TrainCars.resize(2);
  sm->setPath({stations[0], stations[1], stations[2], stations[3]}, "st_1");
  sm->SavePathAndLoad("");
  EXPECT_EQ(loaded.back(), "Menu");  // an empty name opens the garage
  const auto& gs = td->generator_settings;
  EXPECT_EQ(gs.Finish_stantion_id, "st_3");
  ASSERT_EQ(gs.Stantions.size(), 4u);
  // 500 track units per map unit; legs up to the mission's start at half length.
  const float legs[] = {0, 250, 500, 500};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(gs.Stantions[i].dist, legs[i]) << i;
    EXPECT_EQ(gs.Stantions[i].num, int(i));
  }
  EXPECT_TRUE(gs.Stantions[1].mission && gs.Stantions[1].Comerce);
  EXPECT_TRUE(gs.Stantions[3].mission);
  EXPECT_FALSE(gs.Stantions[2].mission);
  // Sections: the first one, then where the kind changes (after station 1), from the later station's region.
  ASSERT_EQ(gs.Region_Containers.size(), 2u);
  EXPECT_EQ(gs.Region_Containers[0].id_stantion_switch_region, 0);
  EXPECT_EQ(gs.Region_Containers[0].type, rh::Region_type::Forest);
  EXPECT_EQ(gs.Region_Containers[1].id_stantion_switch_region, 1);
  EXPECT_EQ(gs.Region_Containers[1].type, rh::Region_type::Desert);
  EXPECT_FLOAT_EQ(gs.Region_Containers[1].Tempereture, 40);
  EXPECT_EQ(gs.Region_Containers[1].name_region, "Пески");
  EXPECT_EQ(td->AddMission_Data.start, -1);
  EXPECT_TRUE(td->TrainCars.empty());
  EXPECT_FALSE(td->isDefault);
  EXPECT_TRUE(prefs->has("RestartData"));

  // The tutorial: every leg a hundredth; a route of one station: one record and one section.
  prefs->set_int("tutorial_done", 0);
  sm->setPath({stations[0], stations[1]}, "");
  sm->SavePathAndLoad("Gameplay");
  EXPECT_FLOAT_EQ(td->generator_settings.Stantions[1].dist, 5);
  sm->setPath({stations[3]}, "");
  sm->SavePathAndLoad("Gameplay");
  ASSERT_EQ(td->generator_settings.Stantions.size(), 1u);
  EXPECT_FLOAT_EQ(td->generator_settings.Stantions[0].dist, 0);
  EXPECT_EQ(td->generator_settings.Region_Containers.size(), 1u);

  // An empty route hands nothing over.
  const size_t before = loaded.size();
  eng::LogCapture logs;
  sm->setPath({}, "");
  sm->SavePathAndLoad("Gameplay");
  EXPECT_EQ(loaded.size(), before);
  EXPECT_TRUE(logs.contains("пустой маршрут"));
}

TEST_F(BoardTest, AddOnMissionRecord) {
  build(kRow, 2);
  init();
  // A piece of a full car: always one car, active; the price from the straight distance (1 map unit)
  // times 3 at locomotive level 0.
  dm->Cargos[1].weight = 3;
  dm->Cargos[1].k_silver = 2;
  dm->Table.AddMissionCostK = 1.5f;
  sm->setAddMission(stations[2], stations[3]);
  sm->setPath({stations[0], stations[1], stations[2], stations[3]}, "st_1");
  sm->SavePathAndLoad("Gameplay");
  const auto& a = td->AddMission_Data;
  EXPECT_EQ(a.start, 2);
  EXPECT_EQ(a.finish, 3);
  EXPECT_EQ(a.employer, 2);
  EXPECT_EQ(a.description, "add");
  EXPECT_FLOAT_EQ(a.percent_cargo, 1);
  EXPECT_TRUE(a.active);
  EXPECT_FLOAT_EQ(a.reward_softmoney, 1.5f * 1 * 1 * 100 * 2 * 3);
  EXPECT_TRUE(td->generator_settings.Stantions[2].AMission && td->generator_settings.Stantions[3].AMission);
  // A quarter-car piece: 0.5, 0.75 or 1.
  dm->Cargos[1].weight = 0.75f;
  for (int i = 0; i < 20; ++i) {
    sm->SavePathAndLoad("Gameplay");
    const float p = td->AddMission_Data.percent_cargo;
    EXPECT_TRUE(p == 0.5f || p == 0.75f || p == 1.0f) << p;
  }
  // A cargo of weight 0 cannot be counted in pieces: no cargo, logged, no endless or NaN price.
  dm->Cargos[1].weight = 0;
  {
    eng::LogCapture logs;
    sm->SavePathAndLoad("Gameplay");
    EXPECT_FALSE(td->AddMission_Data.active);
    EXPECT_FLOAT_EQ(td->AddMission_Data.reward_softmoney, 0);
    EXPECT_TRUE(logs.contains("доп миссия без груза"));
  }
  // A start that exports nothing: the add-on mission keeps its ends but carries nothing.
  dm->Stantions[2].id_cargo_export.clear();
  eng::LogCapture logs;
  sm->SavePathAndLoad("Gameplay");
  EXPECT_EQ(td->AddMission_Data.start, 2);
  EXPECT_FALSE(td->AddMission_Data.active);
  EXPECT_TRUE(logs.contains("Доп миссия не создалась"));
}

}  // namespace
