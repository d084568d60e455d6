// The scene keeper: one hand-off record and one game state in every case, the long-lived copies
// never destroyed, events raised once, the saved game loaded once.
#include "state_env.h"

namespace state_test {
namespace {

struct Counts {
  int init = 0;
  int loaded = 0;
  rh::TransferData* init_with = nullptr;
  rh::Data_manager* loaded_with = nullptr;
};

// A component that hooks into the keeper when it wakes, as the scenes' components do.
struct Listener : eng::Component {
  Counts* counts = nullptr;
  eng::ScopedConnection init_c, loaded_c;
  void awake() override {
    auto* k = rh::TD_cheker::Instance;
    if (!k) return;
    init_c = k->Init.connect([this](rh::TransferData& t) {
      ++counts->init;
      counts->init_with = &t;
    });
    loaded_c = k->whenLoaded([this](rh::Data_manager& d) {
      ++counts->loaded;
      counts->loaded_with = &d;
    });
  }
};

TEST_F(StateTest, FirstSceneSettlesAndLoadsOnce) {
  Counts counts;
  register_scene("Splash");
  world->register_scene("Splash2", [&](eng::Scene& s) {
    s.create_object("TransferData")->add_component<rh::TransferData>();
    s.create_object("Data_manager")->add_component<rh::Data_manager>();
    auto* keeper = s.create_object("TD_cheker")->add_component<rh::TD_cheker>();
    (void)keeper;
    s.create_object("listener")->add_component<Listener>()->counts = &counts;
  });
  eng::LogCapture log;
  world->load_scene("Splash2");
  frames(1);
  auto* k = rh::TD_cheker::Instance;
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->transferData.get(), rh::TransferData::Instance);
  EXPECT_EQ(k->data.get(), rh::Data_manager::Instance);
  EXPECT_EQ(dm().transferData.get(), &td());
  EXPECT_TRUE(dm().isLoad);
  EXPECT_TRUE(world->is_kept(&dm().game_object()));
  EXPECT_TRUE(world->is_kept(&td().game_object()));
  EXPECT_EQ(log.count("TransferData DontDestroy"), 1);
  // The listener woke after the keeper: it takes the game state at once.
  EXPECT_EQ(counts.loaded, 1);
  EXPECT_EQ(counts.loaded_with, rh::Data_manager::Instance);
  EXPECT_TRUE(rh::UiKitHooks::gameStateKnown());
  ASSERT_TRUE(rh::UiKitHooks::balances());
  EXPECT_FLOAT_EQ(rh::UiKitHooks::balances()->silver, 100);
  EXPECT_GT(world->time().time, 0.0);
  EXPECT_DOUBLE_EQ(rh::game_clock().now(), world->time().time) << "the records' timers run on the kept game state";
}

TEST_F(StateTest, LongLivedCopiesWinOverTheNewScenesDefaults) {
  open("Splash");
  rh::TransferData* kept_td = &td();
  rh::Data_manager* kept_dm = &dm();
  td().isDefault = false;  // it went through a scene change
  int loads = 0;
  auto c = dm().onLoadDone.connect([&] { ++loads; });

  Counts counts;
  world->register_scene("Menu", [&](eng::Scene& s) {
    auto* keeper_obj = s.create_object("TD_cheker");
    s.create_object("TransferData")->add_component<rh::TransferData>();
    s.create_object("Data_manager")->add_component<rh::Data_manager>();
    keeper_obj->add_component<rh::TD_cheker>();
    s.create_object("listener")->add_component<Listener>()->counts = &counts;
  });
  world->load_scene("Menu");
  frames(3);
  EXPECT_EQ(rh::TransferData::Instance, kept_td);
  EXPECT_EQ(rh::Data_manager::Instance, kept_dm);
  EXPECT_EQ(loads, 0) << "a loaded game state is not loaded again";
  EXPECT_EQ(world->find_objects_of_type<rh::TransferData>().size(), 1u);
  EXPECT_EQ(world->find_objects_of_type<rh::Data_manager>().size(), 1u);
  EXPECT_EQ(rh::TD_cheker::Instance->data.get(), kept_dm);
  EXPECT_EQ(counts.loaded_with, kept_dm);
}

TEST_F(StateTest, AllDefaultOrUnloadedCopiesNeverDestroyTheInstance) {
  // Two of each in the first scene, every copy default and unloaded.
  world = std::make_unique<eng::World>();
  world->register_scene("Splash", [](eng::Scene& s) {
    for (int i = 0; i < 2; ++i) {
      s.create_object("TransferData")->add_component<rh::TransferData>();
      s.create_object("Data_manager")->add_component<rh::Data_manager>();
    }
    s.create_object("TD_cheker")->add_component<rh::TD_cheker>();
  });
  world->load_scene("Splash");
  frames(5);
  ASSERT_NE(rh::TransferData::Instance, nullptr);
  ASSERT_NE(rh::Data_manager::Instance, nullptr);
  EXPECT_EQ(world->find_objects_of_type<rh::TransferData>().size(), 1u);
  EXPECT_EQ(world->find_objects_of_type<rh::Data_manager>().size(), 1u);
  EXPECT_EQ(world->find_object_of_type<rh::TransferData>(), rh::TransferData::Instance);
  EXPECT_EQ(world->find_object_of_type<rh::Data_manager>(), rh::Data_manager::Instance);
  EXPECT_TRUE(dm().isLoad);

  // A later scene whose copies are all default (the kept record never went through a loader):
  // the Instance still stays.
  rh::TransferData* kept = &td();
  register_scene("Map");
  world->load_scene("Map");
  frames(5);
  EXPECT_EQ(rh::TransferData::Instance, kept);
  EXPECT_EQ(world->find_objects_of_type<rh::TransferData>().size(), 1u);
}

TEST_F(StateTest, KeeperWithoutAGameStateSaysSo) {
  eng::LogCapture log;
  open("Lonely", SceneParts{true, false, true});
  EXPECT_TRUE(log.contains("На этом база как бы..усе"));
  EXPECT_EQ(rh::Data_manager::Instance, nullptr);
  EXPECT_NE(rh::TransferData::Instance, nullptr);
}

TEST_F(StateTest, EventsAreRaisedOncePerKeeper) {
  Counts counts;
  eng::ScopedConnection a, b;
  world = std::make_unique<eng::World>();
  world->register_scene("Splash", [&](eng::Scene& s) {
    s.create_object("TransferData")->add_component<rh::TransferData>();
    s.create_object("Data_manager")->add_component<rh::Data_manager>();
    auto* obj = s.create_object("TD_cheker");
    // Connected before the keeper wakes: told through the events.
    auto* keeper = obj->add_component<rh::TD_cheker>();
    a = keeper->Init.connect([&](rh::TransferData&) { ++counts.init; });
    b = keeper->isLoadedData.connect([&](rh::Data_manager&) { ++counts.loaded; });
  });
  world->load_scene("Splash");
  frames(10);
  EXPECT_EQ(counts.init, 1);
  EXPECT_EQ(counts.loaded, 1);
}

}  // namespace
}  // namespace state_test
