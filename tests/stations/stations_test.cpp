// The run's stations: the zone's entry and exit cases, the station menu (open and close, cut,
// repairs, the add-on offer, the condition status) and the route bar, on the pack's content with
// the pack's locomotive built on the test line.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/core/pause_requests.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/services/analytics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Data_manager/Data_manager.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Gameplay_settings.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Stantion/Stantion_gp_base.h"
#include "game/gameplay/Stantion/Stantion_gp_zone.h"
#include "game/gameplay/Test_line.h"
#include "game/gameplay/Train/TrainCar_controller.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/UI/Cab_train.h"
#include "game/gameplay/UI/Mission_Complited_UI.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/gameplay/UI/gameplay_pause.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Menu.h"

namespace {

// Comes from the build, so the tests find the game's data whatever directory they are run from.
const std::filesystem::path kData = std::filesystem::path(RAILHAUL_SOURCE_DIR) / "data";

// station(4, 0) gives id and name "st_4", id_data 4 and num 0. id_data is the index of the
// station's design record and num its place on the route; a test can shift one without the other.
rh::Stantion_data station(int id_data, int num, float dist = 100) {
  rh::Stantion_data d;
  d.id = "st_" + std::to_string(id_data);
  d.name = d.id;
  d.id_data = id_data;
  d.num = num;
  d.dist = dist;
  return d;
}

// A run with the pack's first locomotive on the test line, the station menu (with its six rows,
// the add-on button and the result screen), the route bar and one station piece per route
// station at x 100, 200, ...
struct Stage {
  eng::Prefs store;
  rh::ContentPack pack;
  eng::AnalyticsRecorder events;
  // The component pointers below point into this world and are filled in while the scene is built,
  // so they hold from load_scene() until world.reset().
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  rh::Data_manager* dm = nullptr;
  rh::TransferData* td = nullptr;
  rh::Train_manager* manager = nullptr;
  rh::Test_line* line = nullptr;
  rh::Stantion_ui* ui = nullptr;
  rh::Map_track_slider* bar = nullptr;
  rh::Mission_Complited_UI* result = nullptr;
  rh::gameplay_pause* pause = nullptr;
  rh::Train_controller* train = nullptr;
  std::vector<rh::Stantion_gp_zone*> zones;

  explicit Stage(bool tutorial = false) {
    eng::install_prefs(&store);
    eng::install_analytics(&events);
    // Stored before the scene is loaded, since Data_manager reads the flag then and keeps it for
    // the run.
    store.set_int("tutorial_done", tutorial ? 0 : 1);
    eng::paths::set_content_dir(kData);
    std::vector<std::string> problems;
    EXPECT_TRUE(rh::ContentPack::read(kData / "content", pack, problems));
    rh::ContentPack::install(&pack);
    world->register_scene("run", [this](eng::Scene& s) {
      td = s.create_object("TransferData")->add_component<rh::TransferData>();
      dm = s.create_object("Data_manager")->add_component<rh::Data_manager>();
      line = s.create_object("Test_line")->add_component<rh::Test_line>();
      manager = s.create_object("Train_manager")->add_component<rh::Train_manager>();
      pause = s.create_object("gameplay_pause")->add_component<rh::gameplay_pause>();
      result = s.create_object("Result")->add_component<rh::Mission_Complited_UI>();
      eng::GameObject* menu = s.create_object("Stantion_ui");
      ui = menu->add_component<rh::Stantion_ui>();
      ui->Menu_object = eng::Handle<eng::GameObject>(s.create_object("StationMenu"));
      eng::GameObject* panel = s.create_object("Panel", ui->Menu_object.get());
      panel->set_active(false);
      ui->Menu_panel = eng::Handle<eng::GameObject>(panel);
      // Pointers to the menu's own handles, so the loop below can give each of the six a row of
      // its own.
      eng::Handle<rh::Item_detail_garage>* rows[] = {&ui->water_button, &ui->sand_button, &ui->fuel_button,
                                                     &ui->engine_button, &ui->filter_button, &ui->wheels_button};
      for (auto* r : rows) *r = eng::Handle<rh::Item_detail_garage>(s.create_object("Row")->add_component<rh::Item_detail_garage>());
      eng::GameObject* add = s.create_object("AddMission_Open");
      add->add_component<eng::RectTransform>();
      ui->AddMissionButton = eng::Handle<eng::Button>(add->add_component<eng::Button>());
      eng::GameObject* all = s.create_object("Repair_All");
      all->add_component<eng::RectTransform>();
      ui->repair_all_button = eng::Handle<eng::Button>(all->add_component<eng::Button>());
      ui->cargoIconHolder = eng::Handle<eng::GameObject>(s.create_object("CargoIcon"));
      ui->cargoIconHolder->add_component<eng::RectTransform>();
      bar = s.create_object("RouteBar")->add_component<rh::Map_track_slider>();
    });
    world->load_scene("run");
    world->step(1.0 / 60);
    // Both singletons are pointed at this stage's components, so game code that goes through
    // Instance meets the same objects the test changes.
    rh::TransferData::Instance = td;
    rh::Data_manager::Instance = dm;
    dm->isLoad = true;  // a loaded game: saves reach the stored settings
    rh::Gameplay_settings settings;
    std::vector<rh::ContentProblem> pr;
    EXPECT_TRUE(rh::read_gameplay_settings(kData / "scenes/gameplay.json", settings, pr));
    // The track has to be there before route() calls manager->Init(), which puts the locomotive on
    // it.
    line->build(settings.test_line);
    ui->statuses = settings.stations.statuses;
    for (const auto& r : settings.FullCarsCargo) manager->FullCarsCargo.push_back({r.name, r.id_data_cargo, r.id_data_car, r.pieces});
  }
  // The world goes first, while the settings, the analytics and the pack are still installed for
  // its components. After that the globals are cleared, so the next Stage starts without pointers
  // into this one.
  ~Stage() {
    world.reset();
    rh::TransferData::Instance = nullptr;
    rh::Data_manager::Instance = nullptr;
    rh::set_cab_locomotive(nullptr);
    rh::ContentPack::install(nullptr);
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
    // The hooks live outside the world and may capture a test's local variables, so they are
    // emptied with the stage.
    rh::Stantion_gp_zone::tow() = {};
  }

  // The route of `nums` stations (ids 4, 5, ...), its pieces and zones, and the train.
  void route(int count, int firstNum = 0) {
    // route(3) lists st_4, st_5 and st_6 with nums 0, 1 and 2 and puts their pieces at x 100, 200
    // and 300. A firstNum of 3 would give nums 3, 4 and 5, as on a route whose earlier stations
    // were cut.
    td->generator_settings = {};
    for (int i = 0; i < count; ++i) td->generator_settings.Stantions.push_back(station(4 + i, firstNum + i));
    td->generator_settings.Finish_stantion_id = td->generator_settings.Stantions.back().id;
    rh::Gen_set_region_container r;
    r.Active = false;
    // Two inactive regions, so a test can see cutPath() turn them on again.
    td->generator_settings.Region_Containers = {r, r};
    manager->Init(dm);
    train = manager->Current_train.get();
    ASSERT_NE(train, nullptr);
    train->isInit = true;
    const auto& st = td->generator_settings.Stantions;
    for (size_t i = 0; i < st.size(); ++i) {
      eng::GameObject* go = world->create_object("Stantion_" + std::to_string(i));
      go->set_position({100.0f * float(i + 1), 0, 0});
      auto* base = go->add_component<rh::Stantion_gp_base>();
      rh::Stantion_gp_zone* z = base->makeZone({30, 8});
      ASSERT_NE(z, nullptr);
      // Neighbours are empty at the ends: of three stations the first has no `p`, the last no `n`,
      // and the middle one has both.
      std::optional<rh::Stantion_data> p, n;
      if (i > 0) p = st[i - 1];
      if (i + 1 < st.size()) n = st[i + 1];
      base->init(st[i], p, n);
      z->Init(*dm);
      zones.push_back(z);
    }
    ui->Init(*dm);
    ui->Train = eng::Handle<rh::Train_controller>(train);
  }
  void mission(int start, int cargo = 0, float percent = 1) {
    td->Mission_Data.start = start;
    // The last station's id_data, 4 + 3 - 1 = 6 on a route of three. It depends on the route's
    // length, so mission() has to follow route().
    td->Mission_Data.finish = 4 + int(td->generator_settings.Stantions.size()) - 1;
    td->Mission_Data.id_cargo = cargo;
    td->Mission_Data.percent_cargo = percent;
    td->Mission_Data.employer = 0;
  }
  void addon(int start, bool mainLoaded) {
    td->AddMission_Data.start = start;
    // Takes the main mission's finish, so mission() has to be called before addon(). `mainLoaded`
    // is written to the main mission, because the add-on offer depends on its cargo.
    td->AddMission_Data.finish = td->Mission_Data.finish;
    td->AddMission_Data.employer = 0;
    td->AddMission_Data.id_cargo = 1;
    td->AddMission_Data.percent_cargo = 1;
    td->Mission_Data.isLoaded = mainLoaded;
  }
  // A step is a sixtieth of a second: run(10) covers about 0.17 s, run(15) a quarter.
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world->step(1.0 / 60);
  }
  size_t cars() const { return train->TrainCars.size(); }
};

// ---- the zone ----

TEST(StationZone, TheMissionStartAtTheRoutesFirstStation) {
  struct Case {
    const char* name;
    bool autoLoad;
    bool listedCars;  // the loading scene filled cars before the run
    bool coupled;     // cars coupled here
    bool loaded;      // mission marked loaded
    bool loadingScene;
    bool restartStored;
  };
  const Case cases[] = {
      {"auto-load couples at once", true, false, true, true, false, true},
      {"without auto-load the loading scene is asked for and nothing more", false, false, false, false, true, false},
      {"cars filled in the loading scene are taken as they are", false, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    if (c.listedCars) {
      // Listed before route(), as the loading scene would do it before the run starts.
      rh::TrainCar_cargo_settings car;
      car.trainCar_id_data = 0;
      s.td->TrainCars = {car};
    }
    s.route(3);
    s.mission(4);
    s.td->isAutoLoad = c.autoLoad;
    // Counted after route(), so cars that came with the train aren't mistaken for cars coupled at
    // the station.
    const size_t before = s.cars();
    eng::LogCapture log;
    // Called directly instead of driving the train into the zone; the checks below follow without
    // a frame being stepped.
    s.zones[0]->trainEntered();
    EXPECT_TRUE(log.contains("Остановка для погрузки"));
    EXPECT_EQ(s.cars() > before, c.coupled);
    EXPECT_EQ(s.td->Mission_Data.isLoaded, c.loaded);
    EXPECT_EQ(s.td->scene == "Cargo_manipulator", c.loadingScene);
    EXPECT_EQ(s.store.has(rh::TransferData::kRestartKey), c.restartStored);
    EXPECT_EQ(log.contains("restart? True False"), c.restartStored);
    // Asking for the loading scene ends the visit there. In the other two cases the cargo is
    // settled at the station, so auto-load has to be off afterwards and the autopilot has to have
    // let go of the train.
    if (!c.loadingScene) {
      EXPECT_FALSE(s.td->isAutoLoad);
      EXPECT_FALSE(s.train->autoPilot);
    }
    EXPECT_TRUE(s.ui->Menu_object->active_self()) << "the station is shown in every case";
  }
}

TEST(StationZone, ALaterMissionStartStopsThenLoadsAndSaves) {
  // The route's second station, and a route cut earlier whose first station has num 2.
  for (int firstNum : {0, 2}) {
    SCOPED_TRACE(firstNum);
    Stage s;
    s.route(3, firstNum);
    // With nums 0, 1, 2 the start is index 1. With nums 2, 3, 4 it's index 0: the head of the
    // list, yet not the beginning of the route, so it has to be handled as a later start.
    const int at = firstNum == 0 ? 1 : 0;
    s.mission(4 + at);
    s.td->isAutoLoad = true;
    eng::LogCapture log;
    s.zones[size_t(at)]->trainEntered();  // the train stands: the stop ends at once
    // The loading follows the stop in later frames, so some steps are needed here, where the
    // first-station test needed none.
    s.run(10);
    EXPECT_TRUE(log.contains("Остановка для погрузки"));
    EXPECT_GT(s.cars(), 0u) << "AlertOk couples the cargo with auto-load";
    EXPECT_TRUE(s.td->Mission_Data.isLoaded);
    EXPECT_FALSE(s.train->autoPilot);
    EXPECT_EQ(s.td->current_station_id, s.td->generator_settings.Stantions.front().id);
    EXPECT_FALSE(s.store.get_string("Save", "").empty()) << "saved";
  }
}

TEST(StationZone, TheLastStationFinishesEvenWhenItIsTheAddonStart) {
  Stage s;
  s.route(3);
  s.mission(4);
  // Station 6 is both the finish and the add-on start, with the main cargo loaded and auto-load
  // on. The add-on could be coupled here, so its absence afterwards shows that the finish takes
  // precedence.
  s.addon(6, true);
  s.td->isAutoLoad = true;
  // The content doesn't matter: the test asks whether the key is removed.
  s.store.set_string(rh::TransferData::kRestartKey, "{}");
  s.zones[2]->trainEntered();
  s.run(10);
  EXPECT_FALSE(s.td->AddMission_Data.isLoaded) << "no add-on coupling at the finish";
  EXPECT_FALSE(s.ui->addMissionInteractable);
  EXPECT_TRUE(s.td->TrainCars.empty());
  EXPECT_EQ(s.td->current_station_id, "st_6");
  EXPECT_FALSE(s.store.has(rh::TransferData::kRestartKey)) << "the restart point is gone";
  EXPECT_EQ(s.dm->Player.scene, "Menu");
  EXPECT_TRUE(eng::pause_requests().held()) << "time stays stopped for the result";
  EXPECT_EQ(s.td->generator_settings.Stantions.size(), 1u) << "the route is cut at the finish";
}

TEST(StationZone, TheAddonStartOffersOnlyOnceTheMainCargoIsLoaded) {
  struct Case {
    const char* name;
    bool mainLoaded, autoLoad;
    bool interactable, loaded, coupled;
  };
  const Case cases[] = {
      {"before the main cargo: no offer", false, false, false, false, false},
      {"main loaded: the offer", true, false, true, false, false},
      {"main loaded with auto-load: coupled at once", true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    s.route(3);
    s.mission(4);
    s.addon(5, c.mainLoaded);
    s.td->isAutoLoad = c.autoLoad;
    s.zones[1]->trainEntered();
    EXPECT_EQ(s.ui->addMissionInteractable, c.interactable);
    EXPECT_EQ(s.td->AddMission_Data.isLoaded, c.loaded);
    // The stage's train starts without cars, so a car found after the visit was coupled at this
    // station.
    EXPECT_EQ(s.cars() > 0, c.coupled);
    EXPECT_FALSE(s.train->autoPilot) << "the train is not stopped";
    if (c.coupled) {
      EXPECT_FALSE(s.td->isAutoLoad);
      EXPECT_TRUE(s.train->TrainCars.back()->isAddMission);
    }
  }
}

TEST(StationZone, LeavingAnIntermediateStationSavesItAsCurrent) {
  Stage s;
  s.route(4);
  s.mission(4);
  s.td->Mission_Data.isLoaded = true;
  s.zones[2]->trainEntered();
  EXPECT_TRUE(s.bar->isShow);
  EXPECT_EQ(s.bar->last_num, 2);
  eng::LogCapture log;
  // Leaving st_6 makes it the current station and cuts the route from st_4 to st_7 down to st_6
  // and st_7, hence two stations with num 2 in front. The game is saved, and the station display
  // and the bar close.
  s.zones[2]->trainLeft();
  EXPECT_TRUE(log.contains("Вы ВЫшли из зоны станции"));
  EXPECT_EQ(s.td->current_station_id, "st_6");
  ASSERT_EQ(s.td->generator_settings.Stantions.size(), 2u);
  EXPECT_EQ(s.td->generator_settings.Stantions.front().num, 2);
  EXPECT_FALSE(s.store.get_string("Save", "").empty());
  EXPECT_FALSE(s.ui->Menu_object->active_self());
  EXPECT_FALSE(s.bar->isShow);
}

TEST(StationZone, ATowFromTheLeftIsUncoupledFiftyUnitsOnOneFromTheRightIsLeftAlone) {
  for (bool fromLeft : {true, false}) {
    SCOPED_TRACE(fromLeft ? "left" : "right");
    Stage s;
    s.route(2);
    int deactivated = 0, uncoupled = 0;
    // The hooks are reached through the class, not through one zone; here they count the calls in
    // place of a real button and coupling.
    rh::Stantion_gp_zone::tow().ButtonDeactive = [&] { ++deactivated; };
    rh::Stantion_gp_zone::tow().DisconectAndAway = [&](bool away) {
      EXPECT_FALSE(away);
      ++uncoupled;
    };
    rh::Train_controller* tow = s.train;  // stands in for the tow locomotive
    tow->isTow = true;
    rh::Stantion_gp_zone* z = s.zones[0];
    const float zx = z->game_object().position().x;
    eng::LogCapture log;
    // The second argument is the tow's x. The zone stands at x 100, so 95 counts as coming from
    // the left and 105 as from the right.
    z->towCheck(tow, fromLeft ? zx - 5 : zx + 5);
    EXPECT_EQ(log.contains("Расцепка "), fromLeft);
    s.run(10);
    EXPECT_EQ(uncoupled, 0) << "not before it has moved 50 units";
    eng::Rigidbody2D* rb = tow->Train_rb.get();
    // 51 is just past the 50 units that a release needs. The tow from the right moves as far and
    // still isn't released, as no uncoupling was started for it.
    rb->set_position(rb->position() + eng::Vec2{51, 0});
    s.run(15);
    EXPECT_EQ(deactivated, fromLeft ? 1 : 0);
    EXPECT_EQ(uncoupled, fromLeft ? 1 : 0);
  }
}

TEST(StationZone, BadIndicesAreSkippedAndLogged) {
  Stage s;
  s.route(3);
  // Both the route's entry and the zone's own data get the bad index, so neither can supply a
  // usable one. The name stays "st_5", which the bar shows as ST_5 when no design record can name
  // the station.
  s.td->generator_settings.Stantions[1].id_data = 61;  // the debug route's ids past the 40 stations
  s.zones[1]->data->id_data = 61;
  s.td->Mission_Data.start = -5;
  s.td->AddMission_Data.start = 98;
  s.td->Mission_Data.isLoaded = true;
  eng::LogCapture log;
  s.zones[1]->trainEntered();
  // Opening and closing after the entry sends the bad indices through the menu's code too.
  s.ui->OpenCloseMenu(1);
  s.ui->OpenCloseMenu(0);
  EXPECT_TRUE(log.contains("id_data 61"));
  EXPECT_TRUE(log.contains("-5"));
  EXPECT_TRUE(log.contains("98"));
  EXPECT_EQ(s.bar->last_name, "ST_5") << "the route record's own name";
}

// ---- the menu ----

TEST(StationMenu, ToggledTwiceItOpensPausedAndClosesWithACutAndASave) {
  Stage s;
  s.route(4);
  s.mission(4);
  s.td->Mission_Data.isLoaded = true;
  s.zones[1]->trainEntered();
  // An argument of -1 toggles the menu, while 1 opens it and 0 closes it.
  s.ui->OpenCloseMenu(-1);
  EXPECT_TRUE(s.ui->isOpen());
  EXPECT_TRUE(eng::pause_requests().held());
  EXPECT_EQ(s.ui->lastPercents().size(), 6u) << "rows refreshed at once";
  EXPECT_TRUE(s.store.get_string("Save", "").empty()) << "opening does not save";
  s.ui->OpenCloseMenu(-1);
  EXPECT_FALSE(s.ui->isOpen());
  EXPECT_FALSE(eng::pause_requests().held());
  EXPECT_FALSE(s.store.get_string("Save", "").empty());
  EXPECT_EQ(s.td->current_station_id, "st_5");
}

TEST(StationMenu, TheCutKeepsTheCurrentStationAndLaterOnesAndReactivatesTheRegions) {
  Stage s;
  s.route(5, 3);  // nums 3..7, a route cut earlier
  // Index 2 of nums 3 to 7 is num 5. With this offset a num can't double as a list index, since 5
  // would be past the end of the five entries.
  s.ui->data = s.td->generator_settings.Stantions[2];
  s.ui->cutPath();
  std::vector<int> nums;
  for (const auto& st : s.td->generator_settings.Stantions) nums.push_back(st.num);
  EXPECT_EQ(nums, (std::vector<int>{5, 6, 7}));
  for (const auto& r : s.td->generator_settings.Region_Containers) EXPECT_TRUE(r.Active);
}

TEST(StationMenu, RowsCostTheMissingShareAndRepairsMayTakeSilverBelowZero) {
  Stage s;
  s.route(2);
  rh::Item_detail_garage* row = s.ui->engine_button.get();
  row->setData(37, 120);
  EXPECT_EQ(row->cost, 76.0f) << "ceil(63 × 120 / 100)";
  s.dm->Player.safeSilver = 10;
  s.train->engine.heals = 37;
  // Charges the cost held by the row, 10 - 76 = -66: a repair isn't refused for lack of silver.
  s.ui->repairEngine(false);
  EXPECT_EQ(float(s.dm->Player.safeSilver), -66.0f);
  EXPECT_EQ(s.train->engine.heals, s.train->engine.Maxheals);
  // The rows read the live parts: a refill leaves its row at 100 % and costs nothing more.
  s.ui->updateDataButton();
  // Index 3 is the engine's row.
  EXPECT_EQ(s.ui->lastPercents()[3], 100.0f);
  EXPECT_EQ(s.ui->engine_button->cost, 0.0f);
}

TEST(StationMenu, RepairAllAndItsButton) {
  struct Case {
    const char* name;
    bool tutorial, worn, interactable;
  };
  const Case cases[] = {{"whole train, outside the tutorial", false, false, false},
                        {"worn train without a ready advert", false, true, false},
                        {"in the tutorial always", true, false, true},
                        {"worn train in the tutorial", true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s(c.tutorial);
    s.route(2);
    rh::Train_controller* t = s.train;
    // The parts are made whole first, so the cases differ by their own settings and not by the
    // state in which the pack delivers the train.
    t->wheels.repair();
    t->water.repair();
    t->sand.repair();
    t->fuel.repair();
    t->filter.repair();
    t->engine.repair();
    if (c.worn) {
      t->engine.heals = 40;
      t->fuel.currentFuel = 0;
    }
    s.ui->updateDataButton();
    // Outside the tutorial the button needs a ready advert, and the stage has none, so it stays
    // off for a worn train too. In the tutorial it's on even with nothing to repair.
    EXPECT_EQ(s.ui->repair_all_button->interactable(), c.interactable);
    if (!c.worn) {
      for (auto* r : {&s.ui->water_button, &s.ui->sand_button, &s.ui->fuel_button, &s.ui->engine_button,
                      &s.ui->filter_button, &s.ui->wheels_button})
        EXPECT_EQ((*r)->cost, 0.0f);
    }
    if (c.tutorial && c.worn) {
      const float silver = s.dm->Player.safeSilver;
      s.ui->repairAll();  // granted at once in the tutorial
      EXPECT_EQ(t->engine.heals, t->engine.Maxheals);
      EXPECT_GT(t->fuel.currentFuel, 0.0f);
      EXPECT_EQ(float(s.dm->Player.safeSilver), silver) << "free";
    }
  }
}

TEST(StationMenu, TheConditionStatusTakesTheLastRowAtOrAboveTheLowestPart) {
  Stage s;
  s.route(2);
  s.train->engine.heals = 60;
  s.ui->updateDataButton();
  const auto pick = rh::status_pick(s.ui->statuses, 60);
  // The row is picked by calling status_pick() with 60 directly; text_or() gives the key itself
  // where no translation is found.
  EXPECT_EQ(pick.text, eng::localization().text_or("Station_status_good", "Station_status_good"));
}

TEST(StationMenu, TheCargoIconIsTheFirstExportElseTheFirstImportAndNoneInRegionOne) {
  struct Case {
    const char* name;
    int region;
    std::vector<int32_t> exports, imports;
    int expected;  // cargo id whose icon shows, -1 none
  };
  const Case cases[] = {{"export first", 0, {2, 3}, {1}, 2},
                        {"import when nothing is exported", 0, {}, {1, 3}, 1},
                        {"region 1 shows none", 1, {2}, {1}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage s;
    s.route(2);
    // Route station 0 has id_data 4, so design record 4 decides its icon and has to be changed
    // before the menu opens.
    rh::Stantion_data_sm& rec = s.dm->Stantions[4];
    rec.region = c.region;
    rec.id_cargo_export = c.exports;
    rec.id_cargo_import = c.imports;
    s.ui->data = s.td->generator_settings.Stantions[0];
    s.ui->OpenCloseMenu(1);
    s.run(1);
    eng::GameObject* holder = s.ui->cargoIconHolder.get();
    size_t live = 0;
    std::string sprite;
    // Destroyed children can stay listed until they're removed, so those pending are passed over
    // and an icon on its way out isn't counted.
    for (size_t i = 0; i < holder->child_count(); ++i)
      if (!holder->child(i)->destroy_pending()) {
        ++live;
        sprite = holder->child(i)->get_component<eng::Image>()->sprite;
      }
    if (c.expected < 0) {
      EXPECT_EQ(live, 0u);
    } else {
      ASSERT_EQ(live, 1u);
      EXPECT_EQ(sprite, s.dm->Cargos[size_t(c.expected)].iconTemplate.path);
    }
    s.ui->OpenCloseMenu(0);
  }
}

TEST(StationMenu, AcceptingTheAddonInAndOutOfTheTutorial) {
  for (bool tutorial : {true, false}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "outside");
    Stage s(tutorial);
    s.route(3);
    s.mission(4);
    s.addon(5, true);
    s.zones[1]->trainEntered();
    EXPECT_TRUE(s.ui->addMissionInteractable);
    s.ui->AddMissionMenuOpen();
    s.ui->addMissionMenuAccept();
    EXPECT_FALSE(s.store.get_string("Save", "").empty()) << "saved through the zone";
    EXPECT_EQ(s.td->current_station_id, "st_5");
    // In the tutorial the cargo is coupled on the spot and the drive goes on. Otherwise the
    // loading scene is asked for, and the train has no new cars yet.
    if (tutorial) {
      EXPECT_TRUE(s.td->AddMission_Data.isLoaded);
      EXPECT_GT(s.cars(), 0u) << "coupled at once";
      EXPECT_FALSE(s.ui->addMissionInteractable);
      // The record's car list has to match the train's cars in number, with the add-on car last,
      // since the record is what a save carries.
      ASSERT_EQ(s.td->TrainCars.size(), s.cars());
      EXPECT_TRUE(s.td->TrainCars.back().isAddmission);
      EXPECT_NE(s.td->scene, "Cargo_manipulator") << "stays in the drive";
    } else {
      EXPECT_EQ(s.cars(), 0u);
      EXPECT_EQ(s.td->scene, "Cargo_manipulator");
    }
  }
}

// ---- the route bar ----

TEST(RouteBar, FlagsPanelsAndQueries) {
  Stage s;
  s.route(2);
  // Five stations at x 10..410 (the generator's start at 10).
  std::vector<rh::Stantion_data> st;
  for (int i = 0; i < 5; ++i) st.push_back(station(4 + i, i));
  st[1].Comerce = true;
  std::vector<int> made;
  // Stands in for the flag template. A flag whose `shown` is still -1 was made but not given a
  // picture.
  s.bar->stantion_image = [&](eng::GameObject*) {
    eng::GameObject* f = s.world->create_object("Flag");
    f->add_component<eng::RectTransform>();
    return f->add_component<rh::Map_slider_stantion>();
  };
  s.td->Mission_Data.start = 5;     // station 1, commerce
  s.td->AddMission_Data.start = 7;  // station 3
  // The first and last stations get no flag, which leaves stations 1, 2 and 3 as entries 0, 1 and
  // 2. Mission starts 5 and 7 are therefore entries 0 and 2. The bar's length is 410 - 10 = 400.
  s.bar->setSlider(410, {10, 110, 210, 310, 410}, st);
  ASSERT_EQ(s.bar->stantions_data.size(), 3u);
  EXPECT_EQ(s.bar->maxValue, 400.0f);
  EXPECT_EQ(s.bar->stantions_data[0].flag->shown, 0) << "commerce mission start";
  EXPECT_EQ(s.bar->stantions_data[1].flag->shown, -1) << "other stations keep the template";
  EXPECT_EQ(s.bar->stantions_data[2].flag->shown, 2) << "add-on start";
  // The train at x 60 stands 50 units before station 1: its flag clears; the panel shows.
  eng::Rigidbody2D* rb = s.train->Train_rb.get();
  s.bar->Train = eng::Handle<eng::GameObject>(&rb->game_object());
  // Station 1 is at 110, so 60.5 leaves 49.5 units. Station 3 at 310 is still 249.5 away and keeps
  // its add-on flag.
  rb->game_object().set_position({60.5f, rb->position().y, 0});
  struct Case {
    int num;
    int panel;
  };
  for (Case c : {Case{1, 1}, Case{2, -1}, Case{4, 0}}) {
    SCOPED_TRACE(c.num);
    s.bar->showEnterStantionPanel(c.num, "x");
    s.bar->updateStep();
    EXPECT_EQ(s.bar->shownPanel(), c.panel) << "2 of 5 is not below 5 / 2: the left-hand panel";
  }
  EXPECT_EQ(s.bar->stantions_data[0].flag->shown, 3);
  EXPECT_EQ(s.bar->stantions_data[2].flag->shown, 2);
  // Distances are measured from the route's start at 10, so station 1 lies at 110 - 10 = 100, and
  // 100 - 80 = 20. No flagged station lies before 80, and the start itself doesn't count, so the
  // distance back is infinite.
  EXPECT_EQ(s.bar->getDistanceToNextStantion(80), 20.0f);
  EXPECT_TRUE(std::isinf(s.bar->getDistanceToPrevStantion(80)));
}

TEST(RouteBar, TwoStationsNoFlagsAndBeforeSetUpNothing) {
  Stage s;
  s.route(2);
  int made = 0;
  // Can return null because it isn't to be called: with two stations there's none between the
  // ends, and `made` stays 0.
  s.bar->stantion_image = [&](eng::GameObject*) -> rh::Map_slider_stantion* {
    ++made;
    return nullptr;
  };
  s.bar->countUpdate = 0;  // every frame, no division
  // Frames are stepped before setSlider() so that the update runs on a bar without stations; it
  // has to leave `value` at 0.
  s.run(3);
  EXPECT_FALSE(s.bar->isSetUp());
  EXPECT_EQ(s.bar->value, 0.0f) << "before set-up the bar does nothing";
  EXPECT_TRUE(std::isinf(s.bar->getDistanceToNextStantion(5)));
  // The length is again last minus first: 300 - 20 = 280.
  s.bar->setSlider(300, {20, 300}, {station(4, 0), station(5, 1)});
  EXPECT_EQ(made, 0);
  EXPECT_EQ(s.bar->maxValue, 280.0f);
}

}  // namespace
