// The yard: the row and weight chosen at start-up, the cars' times (tutorial too), the gripper
// groups' arrival, and the bulk and pour deliveries.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "game/Cargo_loading/Cargo_piece_factory.h"
#include "game/Cargo_loading/Cargo_type.h"
#include "game/Cargo_loading/Yard/CargoReturner.h"
#include "game/Cargo_loading/Yard/Spawn_place.h"
#include "game/inter_scene/TransferData.h"
#include "tests/cargo/cargo_stage.h"

namespace cargo_test {
namespace {

// A yard with three rows over the cargo stage. The tests call mission, then Init, then step the
// world, since Init reads the mission from the TransferData singleton.
struct YardStage : CargoStage {
  rh::TransferData* td = nullptr;
  rh::Spawn_place* yard = nullptr;
  rh::Manipulator* m = nullptr;
  eng::LogCapture log;
  YardStage() {
    td = object("TransferData")->add_component<rh::TransferData>();
    rh::TransferData::Instance = td;
    m = loader({0, 12});
    eng::GameObject* o = object("Spawn_place");
    yard = o->add_component<rh::Spawn_place>();
    yard->manipulator = m;
    yard->Train_Car_Manager = driver;
    yard->spawnPlace_start = object("start", {-20, 2});
    yard->spawnPlace_finish = object("finish", {-8, 2});
    yard->bulk_spawn = object("bulk", {0, 6});
    // A row's place in the list is what Id_cargo reports, while id_data_cargo is the cargo it
    // matches; here both run 0, 1, 2. The car ids are 0, 1 and 3, so for oil the car and row
    // numbers differ.
    rh::Yard_row bulk;
    bulk.CargoType = rh::cagro_type::bulk;
    bulk.id_data_cargo = 0;
    bulk.id_data_car = 0;
    rh::Yard_row crane;
    crane.CargoType = rh::cagro_type::manipulator;
    crane.id_data_cargo = 1;
    crane.id_data_car = 1;
    // Four places 0.7 apart and centred on the group: x = -1.05, -0.35, 0.35, 1.05.
    for (int i = 0; i < 4; ++i) crane.group.push_back({-1.05f + 0.7f * float(i), 0});
    rh::Yard_row oil;
    oil.CargoType = rh::cagro_type::liquid;
    oil.id_data_cargo = 2;
    oil.id_data_car = 3;
    yard->rows = {bulk, crane, oil};
    // Pieces are made with physics on, and id indexes Cargos directly, so it must be a valid cargo
    // index.
    yard->makePiece = [this](int32_t id, eng::Vec3 p, float rot, eng::GameObject* parent) {
      auto piece = data->Cargos[size_t(id)].Instantiate(id, p, eng::Quat::from_z_degrees(rot), true);
      eng::GameObject* o = rh::make_cargo_piece(world, piece, parent);
      return o;
    };
    // Runs under both the start (-20) and the finish (-8), so pieces released at the finish have
    // something to land on.
    line("yard_floor", {{-30, 0}, {30, 0}});
  }
  // Runs before the base stage is destroyed, so the singleton is cleared while its object still
  // exists.
  ~YardStage() { rh::TransferData::Instance = nullptr; }
  // percent counts cars' worth of cargo, not hundredths: a car holds 3 here, so 1.5 asks for 4.5.
  void mission(int cargo, float percent, bool loaded = false) {
    td->Mission_Data.employer = 0;
    td->Mission_Data.id_cargo = cargo;
    td->Mission_Data.percent_cargo = percent;
    td->Mission_Data.isLoaded = loaded;
  }
};

TEST(Yard, InitPicksTheRowTheWeightAndThePieces) {
  {
    YardStage s;
    s.mission(1, 1.5f);
    s.yard->Init(*s.data);
    EXPECT_EQ(s.yard->Id_cargo, 1);
    EXPECT_FLOAT_EQ(s.yard->requested_weight, 4.5f);
    EXPECT_EQ(s.yard->AllCountCargo, 6);  // 4.5 / 0.75
    EXPECT_EQ(s.yard->allCountCargoPlaces, 6);
    EXPECT_EQ(s.driver->id_data, 1);
    EXPECT_TRUE(s.m->Manipulator_go->active_self());
    EXPECT_EQ(rh::Spawn_place::weightText(s.yard->requested_weight), "45.0т");
  }
  {
    YardStage s;  // a cargo without a row: row 0 and the default 2, with a line
    s.mission(2, 1.0f);
    // Drops the oil row, so cargo 2 matches nothing. The count below then comes from row 0: 2.0 /
    // 0.5 = 4 pieces.
    s.yard->rows.pop_back();
    s.yard->Init(*s.data);
    EXPECT_EQ(s.log.count("no yard row for cargo 2"), 1);
    EXPECT_EQ(s.yard->Id_cargo, 0);
    EXPECT_FLOAT_EQ(s.yard->requested_weight, 2.0f);
    EXPECT_EQ(s.yard->AllCountCargo, 4);
    EXPECT_TRUE(s.m->Bulk_go->active_self());
    // For a bulk row Init swaps the start place for the bulk one.
    EXPECT_EQ(s.yard->spawnPlace_start.get(), s.yard->bulk_spawn.get());
  }
  {
    YardStage s;  // two rows for one cargo: the later one
    s.mission(0, 1.0f);
    rh::Yard_row again = s.yard->rows[0];
    // A different car id, so the driver shows which of the two rows won. The copy is added after
    // the three others, hence index 3.
    again.id_data_car = 7;
    s.yard->rows.push_back(again);
    s.yard->Init(*s.data);
    EXPECT_EQ(s.yard->Id_cargo, 3);
    EXPECT_EQ(s.driver->id_data, 7);
  }
  {
    YardStage s;  // the main mission on the train: the add-on's cargo
    // isLoaded is what sends Init to the add-on mission; its share of 0.5 asks for 0.5 * 3 = 1.5.
    s.mission(0, 1.0f, true);
    s.td->AddMission_Data.employer = 2;
    s.td->AddMission_Data.id_cargo = 2;
    s.td->AddMission_Data.percent_cargo = 0.5f;
    s.yard->Init(*s.data);
    EXPECT_TRUE(s.driver->isAddMission);
    EXPECT_EQ(s.yard->Id_cargo, 2);
    EXPECT_FLOAT_EQ(s.yard->requested_weight, 1.5f);
  }
}

TEST(Yard, CarTimesFollowTheCarShare) {
  YardStage s;
  s.mission(0, 2.5f);  // T = 40
  s.yard->Init(*s.data);
  struct Case {
    int finished;
    int pieces_left;
    bool tutorial;
    int32_t want;
  };
  // 2.5 cars are 7.5 of weight, or 15 pieces of 0.5, six to a car. After two cars half a car is
  // left, so 40 s becomes 20; one piece over gives 40 / 6 = 6.67, rounded to 7. The tutorial adds
  // a quarter: 40 becomes 50.
  for (const Case& c : {Case{0, 15, false, 40}, Case{1, 9, false, 40}, Case{2, 3, false, 20},
                        Case{0, 15, true, 50},
                        // beyond the mission's share the car gets what is left, at least 1 s
                        Case{3, 1, false, 7}, Case{4, 0, false, 1}}) {
    // The inputs are written straight into the yard and driver, so no cars need to be filled to
    // reach each state.
    s.driver->finished = c.finished;
    s.yard->allCountCargoPlaces = c.pieces_left;
    s.data->setTutorialState(c.tutorial);
    EXPECT_EQ(s.yard->getTimeCargo(), c.want) << c.finished << (c.tutorial ? " tutorial" : "");
  }
  // 41 s in the tutorial: 51.25 cut to 51, and the line says both.
  s.data->Cargos[0].timeToNormalLoad = 41;
  s.driver->finished = 0;
  s.data->setTutorialState(true);
  // Cleared so that the count below sees only the line from the next call.
  s.log.clear();
  EXPECT_EQ(s.yard->getTimeCargo(), 51);
  EXPECT_EQ(s.log.count("CargoTimer: orig = 41, tutorial = 51"), 1);
}

TEST(Yard, GripperGroupsComeOneAtATimeUpToWhatIsAsked) {
  YardStage s;
  s.mission(1, 0.5f);  // 1.5: 2 pieces of a group of 4
  s.yard->Init(*s.data);
  s.seconds(0.4);  // the routine's first look
  ASSERT_TRUE(s.yard->tr);
  EXPECT_TRUE(s.yard->isMove);
  // Both asked pieces are taken off the count when the group is made, not when they are loaded.
  EXPECT_EQ(s.yard->AllCountCargo, 0);
  s.steps(1);
  EXPECT_EQ(s.yard->tr->child_count(), 2u);  // the other two went
  EXPECT_FLOAT_EQ(s.yard->all_weight, 1.5f);
  ASSERT_EQ(s.yard->cargos.size(), 2u);
  eng::Rigidbody2D* first = s.yard->cargos[0].get();
  EXPECT_EQ(first->game_object().layer(), rh::kLayerCargo);
  // The collider is off during the slide and comes back on once the group has stopped, as checked
  // below.
  EXPECT_FALSE(first->game_object().get_component<eng::BoxCollider2D>()->enabled());
  EXPECT_EQ(first->game_object().get_component<eng::SpriteRenderer>()->order_in_layer, 10);
  s.seconds(1.2);  // slid in: free, falling, sent home when dropped
  EXPECT_FALSE(s.yard->isMove);
  EXPECT_NEAR(s.yard->tr->position().x, -8.0f, 1e-3f);
  EXPECT_TRUE(first->game_object().get_component<eng::BoxCollider2D>()->enabled());
  EXPECT_FLOAT_EQ(first->gravity_scale(), 1.0f);
  auto* r = first->game_object().get_component<rh::CargoReturner>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->active);
  // The returner holds this piece's body alone, so one dropped piece goes home without its
  // neighbour.
  EXPECT_EQ(r->Rigidbodys.size(), 1u);
  EXPECT_EQ(r->parent.get(), s.yard->tr.get());
  // Nothing more comes while asked weight is in the yard.
  EXPECT_FALSE(s.yard->isReadySpawn());
  // Kept to compare identity: a second group would have replaced tr.
  eng::GameObject* group = s.yard->tr.get();
  s.seconds(1.0);
  EXPECT_EQ(s.yard->tr.get(), group);
}

TEST(Yard, BulkDropsWhileOpenAndWaitingPoursBookOneSlotEach) {
  YardStage s;
  s.mission(0, 1.0f);
  s.yard->Init(*s.data);
  // Counts the Cargo_type components in the world, so it sees pieces wherever they have fallen.
  auto pieces = [&] {
    return int(s.world.find_objects_of_type<rh::Cargo_type>().size());
  };
  s.seconds(0.5);
  EXPECT_EQ(pieces(), 0);  // closed
  // Bulk needs two things at once, an open loader and a waiting car; they are switched on one by
  // one to show that neither is enough alone.
  s.m->active = true;
  s.seconds(0.5);
  EXPECT_EQ(pieces(), 0);  // no car waiting
  s.driver->isWaitCargo = true;
  // About ten pieces fall in a second; the range of 9 to 11 allows for a drop at either edge of
  // the time window.
  s.seconds(1.01);
  EXPECT_GE(pieces(), 9);
  EXPECT_LE(pieces(), 11);
  EXPECT_EQ(s.yard->AllCountCargo, 6);  // bulk is counted by the car's trigger, not here

  // This stage takes over the TransferData singleton, so s is not stepped after this.
  YardStage p;
  p.mission(2, 1.0f);  // oil, 0.6 a slot
  p.yard->Init(*p.data);
  p.m->active = true;
  p.driver->isWaitCargo = true;
  // Time for three pours. The order of 3.0 makes 3.0 / 0.6 = 5 slots, and three booked leave 2.
  p.seconds(0.95);
  EXPECT_EQ(p.driver->booked, (std::vector<float>{0.6f, 0.6f, 0.6f}));
  EXPECT_EQ(p.yard->AllCountCargo, 2);
}

}  // namespace
}  // namespace cargo_test
