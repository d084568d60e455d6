// The track in a headless world: what Init builds matches the plan, the culling switches what
// the camera reaches, the scenery rows recycle, the fog and the tunnel switch follow the region,
// and a failure leaves nothing behind.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/analytics.h"
#include "game/VFX/TrainSmokeController.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/SlowZone.h"
#include "game/gameplay/SmokeTrigger.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/Train/Train_manager.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"
#include "game/gameplay/Generator_random_location/Random_location_generator.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Parallax_chanks_trees/Parallax_chanks.h"
#include "game/gameplay/Parallax_chanks_trees/Parallax_trigger_switcher.h"
#include "game/gameplay/Parallax_chanks_trees/Prlx_layer_gen.h"
#include "game/gameplay/Parallax_chanks_trees/Rnd_trees.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/inter_scene/TransferData.h"
#include "track_fixture.h"

using namespace rh;
using namespace track_test;

namespace {

// Members are built in the order written, so the world exists before the objects created in it.
// The recorder and the prefs are installed by pointer, so the destructor uninstalls them before
// they are destroyed.
struct Stage {
  eng::World world;
  eng::AnalyticsRecorder events;
  eng::Prefs prefs;
  eng::GameObject* cam_object = world.create_object("Main Camera");
  eng::Camera* camera = cam_object->add_component<eng::Camera>();
  OcclusionCulling* culling = cam_object->add_component<OcclusionCulling>();
  eng::GameObject* logic = world.create_object("Random_location_generator");
  Fog_stantion* fog = logic->add_component<Fog_stantion>();
  Wather_controller* weather = logic->add_component<Wather_controller>();
  SpeedLimiter* limiter = logic->add_component<SpeedLimiter>();
  Map_track_slider* slider = logic->add_component<Map_track_slider>();
  Stantion_ui* menu = logic->add_component<Stantion_ui>();
  Random_location_generator* gen = logic->add_component<Random_location_generator>();
  TransferData_record td;

  // The content is held by pointer, so a test passing its own must declare it before the Stage to
  // have it live longer.
  explicit Stage(const Track_content& content = shipped()) {
    cam_object->set_tag("MainCamera");
    camera->orthographic_size = 9;
    camera->aspect = 16.0f / 9;
    eng::install_analytics(&events);
    eng::install_prefs(&prefs);
    prefs.set_int("tutorial_done", 1);
    ContentPack::install(&pack());
    gen->content = &content;
    td.generator_settings = make_route_settings(pack().Stantions, pack().Regions, {4, 10, 12, 13}, false);
  }
  ~Stage() {
    eng::install_analytics(nullptr);
    eng::install_prefs(nullptr);
    ContentPack::install(nullptr);
  }
  // Moving the camera is not enough: the culling reacts during the world step, so renderers match
  // the new view only after this returns.
  void look_at(float x, float y = 2) {
    cam_object->set_position({x, y, -10});
    world.step(1.0 / 60);
  }
};

int enabled_renderers(eng::GameObject* o) {
  int n = 0;
  for (auto* r : o->get_components_in_children<eng::Renderable>(true)) n += r->enabled();
  return n;
}

}  // namespace

TEST(TrackWorld, BuiltObjectsMatchThePlan) {
  Stage st;
  eng::random().seed(3);
  Generator_result r = st.gen->Init(st.td);
  ASSERT_TRUE(r.ok()) << r.reason;
  const Track_plan& plan = st.gen->plan();
  ASSERT_EQ(st.gen->LastsChunks().size(), plan.chunks.size());
  for (size_t i = 0; i < plan.chunks.size(); i += 7) {
    eng::Vec3 p = st.gen->LastsChunks()[i]->position();
    // World x is plan x less delta_start_pos, which brings the first station near 0. A chunk
    // planned at 500 with a shift of 40 stands at 460; y is not shifted.
    EXPECT_NEAR(p.x, plan.chunks[i].position.x - plan.delta_start_pos, 1e-2) << i;
    EXPECT_NEAR(p.y, plan.chunks[i].position.y, 1e-3) << i;
  }
  // Of a bridge's or tunnel's middle blocks only the kept one has its reverb zone on.
  int reverb_on = 0, reverb_kept = 0;
  for (size_t i = 0; i < plan.chunks.size(); ++i)
    if (auto* rz = st.gen->LastsChunks()[i]->get_component<eng::AudioReverbZone>()) {
      reverb_on += rz->enabled();
      reverb_kept += plan.chunks[i].reverb_min > 0;
      EXPECT_EQ(rz->enabled(), plan.chunks[i].reverb_on) << i;
    }
  EXPECT_GT(reverb_kept, 0);
  EXPECT_GE(reverb_on, reverb_kept);
  // The first station stands near x 0; stations and water go to the culling before the chunks.
  const Placed_object& st0 = plan.objects[size_t(plan.station_objects[0])];
  EXPECT_NEAR(st0.position.x - plan.delta_start_pos, 0, 25);
  EXPECT_EQ(st.gen->OcclusionObjects().back(), st.gen->LastsChunks().back());
  // The route's hand-offs: zones, route bar, station menu, scenery, weather, write-back.
  EXPECT_EQ(st.limiter->zones, plan.speed_Zones);  // the limiter keeps a copy of the prepared list
  // Unlike the chunks, the route bar gets unshifted plan positions, so a world x must have
  // delta_start_pos added before it is compared with them.
  EXPECT_EQ(st.slider->positions, plan.station_positions);
  ASSERT_TRUE(st.menu->data && st.menu->nextData);
  EXPECT_EQ(st.menu->data->id, "st_4");
  EXPECT_FALSE(st.menu->addMissionInteractable);
  ASSERT_EQ(st.gen->parallaxe_instanses().size(), 2u);
  EXPECT_TRUE(st.gen->parallaxe_instanses()[0]->game_object().active_self());  // Forest first
  EXPECT_FALSE(st.gen->parallaxe_instanses()[1]->game_object().active_self());
  EXPECT_EQ(st.weather->init_count, 1);
  EXPECT_EQ(st.td.current_station_id, "st_4");
  // Init writes into the record it is given, clearing Active on both regions and setting the
  // current station. A failed Init must leave these as they were, which the next test checks.
  EXPECT_FALSE(st.td.generator_settings.Region_Containers[0].Active);
  EXPECT_FALSE(st.td.generator_settings.Region_Containers[1].Active);
  // level_start first, with its keys in order; no error.
  ASSERT_EQ(st.events.named("level_start").size(), 1u);
  std::vector<std::string> keys;
  for (auto it = st.events.events[0].params.begin(); it != st.events.events[0].params.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level_count", "addMission_avaible", "addMission_accepted", "mission_commerce"}));
  EXPECT_TRUE(st.events.named("generator_error").empty());
  // Once only.
  EXPECT_FALSE(st.gen->Init(st.td).ok());
  EXPECT_EQ(st.events.named("level_start").size(), 1u);
  // The tow's spot is on the line, and "none" far beyond its end.
  auto spot = st.gen->getPositionFlat(100);
  ASSERT_TRUE(spot.has_value());
  EXPECT_GT(spot->x, 100);
  EXPECT_FALSE(st.gen->getPositionFlat(1e7f).has_value());
}

TEST(TrackWorld, FailedBuildLeavesNothingAndTheRouteUntouched) {
  Track_content broken = shipped();
  std::erase_if(broken.parallax[0].layers[0].pieces, [](auto&) { return true; });  // forest: a layer without pieces
  Stage st(broken);
  const Generator_settings before = st.td.generator_settings;
  // Counted after the Stage has made its own objects and before Init, so an equal count at the end
  // means Init left none of its own.
  size_t objects_before = st.world.object_count();
  eng::LogCapture log;
  Generator_result r = st.gen->Init(st.td);
  EXPECT_EQ(r.error_id, 4);
  EXPECT_EQ(st.td.generator_settings, before);
  EXPECT_TRUE(st.td.current_station_id.empty());
  ASSERT_EQ(st.events.named("generator_error").size(), 1u);
  EXPECT_EQ(st.events.named("generator_error")[0].params["error_id"], 4);
  EXPECT_TRUE(st.events.named("generator_error")[0].flushed);
  EXPECT_TRUE(log.contains("Загрузка не из того места: "));
  // Destroyed objects may stay in the world until a frame ends, so one step runs before the count.
  st.world.step(1.0 / 60);
  EXPECT_EQ(st.world.object_count(), objects_before);
  EXPECT_TRUE(st.gen->LastsChunks().empty());
}

TEST(TrackWorld, CullingShowsWhatTheCameraReachesAndSkipsDestroyedRenderers) {
  Stage st;
  ASSERT_TRUE(st.gen->Init(st.td).ok());
  const auto& objs = st.gen->OcclusionObjects();
  // Until the first report every culled renderer is off.
  for (auto* o : objs) ASSERT_EQ(enabled_renderers(o), 0);
  st.look_at(300);
  eng::Rect view = st.camera->world_rect();
  ASSERT_EQ(st.culling->objects_list.size(), objs.size());
  for (size_t i = 0; i < objs.size(); ++i) {
    eng::GameObject* o = objs[i];
    const Chunk_view* v = o->get_component<Chunk_view>();
    // A chunk's sphere has ten times its width as radius, other objects take 300. With a view from
    // x 284 to 316, a chunk of width 10 at view height and x 400 is 84 from the nearest edge and
    // reached; at x 420 it is 104 away and stays off.
    float radius = v ? 10 * v->data->width : 300;
    float nx = std::clamp(o->position().x, view.x, view.x + view.w);
    float ny = std::clamp(o->position().y, view.y, view.y + view.h);
    bool reach = std::hypot(o->position().x - nx, o->position().y - ny) <= radius;
    int on = enabled_renderers(o);
    EXPECT_EQ(on > 0, reach) << o->name() << " at " << o->position().x;
  }
  // A renderer destroyed during the run is skipped when its sphere changes.
  eng::GameObject* near = st.gen->FindBlockPosition(300 + st.gen->plan().delta_start_pos);  // local x
  ASSERT_NE(near, nullptr);
  auto renderers = near->get_components_in_children<eng::Renderable>(true);
  // The culling was baked before this renderer goes. Leaving for 5000 and coming back changes the
  // sphere's state twice, and each change has to pass over the destroyed renderer; the block's
  // other renderers must still come on again.
  st.world.destroy(renderers.front());
  st.world.step(1.0 / 60);
  st.look_at(5000);
  st.look_at(300);
  EXPECT_GT(enabled_renderers(near), 0);
}

TEST(TrackWorld, ObjectWithoutRenderersTakesNoSphere) {
  eng::World world;
  auto* cam = world.create_object("cam");
  cam->add_component<eng::Camera>();
  auto* oc = cam->add_component<OcclusionCulling>();
  auto* a = world.create_object("a");
  a->add_component<eng::SpriteRenderer>();
  auto* bare = world.create_object("bare");
  auto* c = world.create_object("c");
  c->set_position({1000, 0, 0});
  c->add_component<eng::SpriteRenderer>();
  // The bare object is skipped without leaving a gap, so indices count only the objects kept: a is
  // 0 and c is 1. The event for index 1 must therefore turn on c, while a keeps the off state set
  // by baking.
  oc->BakeOcclusion({a, bare, c});
  ASSERT_EQ(oc->objects_list.size(), 2u);
  oc->StateChangedMethod({1, true, false});
  EXPECT_TRUE(c->get_component<eng::SpriteRenderer>()->enabled());
  EXPECT_FALSE(a->get_component<eng::SpriteRenderer>()->enabled());
}

TEST(TrackWorld, TunnelSwitchFollowsTheDirectionAndTowsChangeNothing) {
  Stage st;
  ASSERT_TRUE(st.gen->Init(st.td).ok());
  Parallax_trigger_switcher* sw = nullptr;
  for (auto* ch : st.gen->LastsChunks())
    if (auto* s = ch->get_component_in_children<Parallax_trigger_switcher>()) sw = s;
  ASSERT_NE(sw, nullptr);
  const auto& sets = st.gen->parallaxe_instanses();
  // The sign of the first argument is the direction, positive to the right, and the second marks a
  // tow. The tow goes first, while the first set is still on, so a wrong reaction would show as
  // that set going off.
  sw->OnBodyPass(5, true);  // a tow locomotive
  EXPECT_TRUE(sets[0]->game_object().active_self());
  sw->OnBodyPass(5, false);
  EXPECT_FALSE(sets[0]->game_object().active_self());
  EXPECT_TRUE(sets[1]->game_object().active_self());
  EXPECT_EQ(st.fog->fog->get_color("_FogColor").r, sets[1]->material->get_color("_FogColor").r);
  EXPECT_EQ(sw->TempWather, st.td.generator_settings.Region_Containers[1].Tempereture);
  int inits = st.weather->init_count;
  sw->OnBodyPass(-3, false);  // backing out again
  EXPECT_TRUE(sets[0]->game_object().active_self());
  EXPECT_EQ(sw->TempWather, st.td.generator_settings.Region_Containers[0].Tempereture);
  EXPECT_EQ(st.weather->init_count, inits + 1);
}

TEST(TrackWorld, FogKeepsItsAlphaAndToggleStartsEmpty) {
  eng::World world;
  auto* o = world.create_object("fog");
  auto* fog = o->add_component<Fog_stantion>();
  float alpha = fog->fog->get_color("_FogColor").a;
  eng::Material m;
  m.set_color("_FogColor", {0.1f, 0.2f, 0.3f, 0.9f});
  // The given alpha of 0.9 is dropped and the fog keeps its own; the colour is taken over.
  fog->setFog(&m);
  eng::Color c = fog->fog->get_color("_FogColor");
  EXPECT_FLOAT_EQ(c.r, 0.1f);
  EXPECT_FLOAT_EQ(c.a, alpha);
  // The fog blends toward its colour by its alpha.
  eng::Material blend;
  blend.set_color("_FogColor", {0, 0, 0, 0.5f});
  EXPECT_FLOAT_EQ(blend.apply(eng::Color::white()).r, 0.5f);
  auto* toggle = o->add_component<ToggleFog>();
  toggle->Fog = fog->fog;
  // With no sprite wearing the fog yet, this call must not count as a switch. The sprite made next
  // is picked up by the second call and set to Default; had the first call flipped the state, it
  // would be due for the fog instead.
  toggle->Switch();
  EXPECT_TRUE(toggle->sprites.empty());
  auto* s = world.create_object("s")->add_component<eng::SpriteRenderer>();
  s->shared_material = fog->fog;
  toggle->Switch();
  EXPECT_EQ(s->shared_material, toggle->Default);
  toggle->Switch();
  EXPECT_EQ(s->shared_material, fog->fog);
}

TEST(TrackWorld, SceneryRowsRecycleAndJumpByTenWidths) {
  eng::World world;
  auto* cam = world.create_object("Main Camera");
  cam->set_tag("MainCamera");
  auto* c = cam->add_component<eng::Camera>();
  c->orthographic_size = 9;
  c->aspect = 16.0f / 9;
  Prlx_set data = shipped().parallax[0];
  data.CountLayers = 3;  // one more than the set has: a copy is added
  Prlx_layer_gen* set = make_layer_set(world, data);
  ASSERT_TRUE(set->init());
  EXPECT_EQ(set->layers.size(), 3u);
  Parallax_chanks* row = set->layers[0];
  float w = row->backgroundSize;
  ASSERT_GT(w, 0);
  ASSERT_GT(row->Chunks.size(), 3u);
  auto sorted = [&] {
    for (size_t i = 1; i < row->Chunks.size(); ++i)
      if (row->Chunks[i - 1]->game_object().position().x > row->Chunks[i]->game_object().position().x) return false;
    return true;
  };
  // A small step moves one piece from the left end to the right end.
  float right_before = row->Chunks.back()->game_object().position().x;
  // The camera passes the middle piece by one and a half widths, enough for one move. With w 20
  // and the right end at 60, the leftmost piece lands at 80.
  cam->set_position({row->middleChunk->game_object().position().x + 1.5f * w, 0, -10});
  row->checkForOffset();
  EXPECT_TRUE(sorted());
  EXPECT_NEAR(row->Chunks.back()->game_object().position().x, right_before + w, 1e-3);
  // A jump of far more than ten widths: the whole row by ten widths per check until it is near.
  float target = row->middleChunk->game_object().position().x + 57 * w;
  cam->set_position({target, 0, -10});
  row->checkForOffset();
  EXPECT_LE(std::fabs(row->middleChunk->game_object().position().x - target), w + 1e-3);
  EXPECT_TRUE(sorted());
}

TEST(TrackWorld, TreesNearStationsAreHidden) {
  eng::World world;
  auto* go = world.create_object("piece");
  auto* t = go->add_component<Rnd_trees>();
  for (int i = 0; i < 6; ++i) {
    auto* tree = world.create_object("tree", go)->add_component<eng::SpriteRenderer>();
    t->trees.emplace_back(tree);
  }
  // Both settings lie at the ends of the chance, so no random draw matters: 100 less 100 leaves 0
  // and no tree shows, 201 less 100 leaves 101 and each one does. The second call also has to
  // switch hidden trees back on.
  t->chance_active = 100;
  t->minusChance = 100;
  t->Places_trees(0);
  for (auto& h : t->trees) EXPECT_FALSE(h->game_object().active_self());
  t->chance_active = 201;
  t->Places_trees(0);
  for (auto& h : t->trees) EXPECT_TRUE(h->game_object().active_self());
}

TEST(TrackWorld, AWheelRolledAlongTheLineStaysOnTheRoad) {
  Stage st;
  eng::random().seed(11);
  ASSERT_TRUE(st.gen->Init(st.td).ok());
  const auto& chunks = st.gen->LastsChunks();
  // Takes the last chunk that starts at or before x, which relies on the list running left to
  // right; an x before the line falls back to the first chunk. The profile is read at local x: for
  // a chunk at (100, 3), x 104 gives 3 + road_y(4).
  auto road_y = [&](float x) {
    eng::GameObject* best = chunks.front();
    for (eng::GameObject* c : chunks)
      if (c->position().x <= x) best = c;
    return best->position().y + best->get_component<Chunk_view>()->data->road_y(x - best->position().x);
  };
  auto* wheel = st.world.create_object("wheel");
  wheel->set_position({2, road_y(2) + 0.5f, 0});
  auto* body = wheel->add_component<eng::Rigidbody2D>();
  eng::CircleColliderDef2D circle;
  circle.radius = 0.5f;
  wheel->add_component<eng::CircleCollider2D>(circle);
  float worst = 0;
  // 7800 frames are 130 seconds. At 12 units a second the way from x 2 to 1500 takes about 125, so
  // a wheel held up for long runs out of frames and misses the distance check after the loop.
  for (int frame = 0; frame < 60 * 130 && wheel->position().x < 1500; ++frame) {
    eng::Vec2 v = body->velocity();
    // Only the x speed is forced, which carries the wheel over climbs; the y speed is passed back
    // unchanged so gravity and contacts still decide the height.
    body->set_velocity({12, v.y});
    st.world.step(1.0 / 60);
    float x = wheel->position().x;
    // The gap is measured straight down from the centre, so on a slope it is slightly above zero
    // even in contact: at 12 degrees, 0.5 / cos 12 - 0.5 is about 0.011.
    float gap = wheel->position().y - 0.5f - road_y(x);
    if (frame > 30) worst = std::max(worst, std::fabs(gap));
    ASSERT_GT(gap, -0.25f) << "sank through the road at x " << x;
    ASSERT_LT(gap, 0.4f) << "left the road at x " << x;
  }
  EXPECT_GT(wheel->position().x, 1400);

  EXPECT_LT(worst, 0.4f);
}

TEST(TrackWorld, SlopeAreasSetDragByDirectionAndActOncePerRightwardPass) {
  Stage st;
  ASSERT_TRUE(st.gen->Init(st.td).ok());
  SlowZone* start = nullptr;
  for (auto* ch : st.gen->LastsChunks()) {
    for (auto* z : ch->get_components_in_children<SlowZone>(true))
      if (!start && ch->get_component<Chunk_view>()->data->ascentAngle > 0) start = z;
  }
  ASSERT_NE(start, nullptr);
  st.world.step(1.0 / 60);  // the areas find their chunk
  EXPECT_TRUE(start->StartZone);
  // A body entering while moving left gets the left drag.
  auto* car = st.world.create_object("car");
  // The car hangs in the air without gravity and the world is not stepped again, so the only
  // trigger calls are those made by hand below, and the drag read back comes from them.
  car->set_position({start->game_object().position().x, start->game_object().position().y + 20, 0});
  auto* body = car->add_component<eng::Rigidbody2D>();
  body->set_gravity_scale(0);
  auto* box = car->add_component<eng::BoxCollider2D>();
  body->set_velocity({-3, 0});
  start->on_trigger_enter(*box);
  EXPECT_FLOAT_EQ(body->linear_damping(), start->lineDragLeft);
  body->set_velocity({3, 0});
  start->on_trigger_enter(*box);
  EXPECT_FLOAT_EQ(body->linear_damping(), start->lineDrag);
  // The start area acts on the first rightward pass, again only after backing through it.
  start->train_entered(5);
  EXPECT_FALSE(start->OneTime);
  start->train_entered(5);
  EXPECT_FALSE(start->OneTime);
  start->train_entered(-2);
  EXPECT_TRUE(start->OneTime);
}

TEST(TrackWorld, SmokeFollowsTheDirectionAtTunnelMouths) {
  Stage st;
  ASSERT_TRUE(st.gen->Init(st.td).ok());
  auto* smoke = st.world.create_object("smoke")->add_component<TrainSmokeController>();
  SmokeTrigger* mouth = nullptr;
  for (auto* ch : st.gen->LastsChunks())
    for (auto* t : ch->get_components_in_children<SmokeTrigger>(true))
      if (!mouth && !t->activeSmoke) mouth = t;  // a tunnel's way in
  ASSERT_NE(mouth, nullptr);
  mouth->passed_with("Train_body", 4);
  EXPECT_FALSE(smoke->active());
  mouth->passed_with("Train_body", -4);
  EXPECT_TRUE(smoke->active());
  // The smoke is on here, so a car that counted would turn it off, as the body did at speed 4.
  mouth->passed_with("TrainCar", 4);
  EXPECT_TRUE(smoke->active());
}

TEST(TrackWorld, TunnelMouthsHideTheCameraButtonsInsideAndATowLeavesThem) {
  Stage st;
  ASSERT_TRUE(st.gen->Init(st.td).ok());
  SmokeTrigger* way_in = nullptr;
  for (auto* ch : st.gen->LastsChunks())
    for (auto* t : ch->get_components_in_children<SmokeTrigger>(true))
      if (!way_in && !t->activeSmoke) way_in = t;
  ASSERT_NE(way_in, nullptr);
  // The player's locomotive with its train manager (kept inactive: only its buttons are used).
  eng::GameObject* holder = st.world.create_object("manager");
  holder->set_active(false);
  auto* manager = holder->add_component<Train_manager>();
  eng::GameObject* left = st.world.create_object("LeftCamBtn");
  eng::GameObject* right = st.world.create_object("RightCamBtn");
  manager->LeftCamBtn = eng::Handle<eng::GameObject>(left);
  manager->RightCamBtn = eng::Handle<eng::GameObject>(right);
  auto* train = st.world.create_object("loco")->add_component<Train_controller>();
  // The buttons are reached through the controller passed to the trigger, so the train needs its
  // manager set; the tow is given none.
  train->train_Manager = manager;
  auto* tow = st.world.create_object("tow")->add_component<Train_controller>();
  tow->isTow = true;

  const bool lights_in = way_in->activeLight;
  way_in->passed_with("Train_body", 4, train);  // into the tunnel
  // What happens on the way in depends on activeLight: when it is on the buttons go off, otherwise
  // they stay on here and must change on the way back. Both buttons have to share one state
  // throughout.
  EXPECT_EQ(left->active_self(), lights_in ? false : true);
  EXPECT_EQ(right->active_self(), left->active_self());
  const bool inside = left->active_self();
  way_in->passed_with("Train_body", 4, tow);  // the tow changes nothing
  EXPECT_EQ(left->active_self(), inside);
  way_in->passed_with("Train_body", -4, train);  // back out
  EXPECT_NE(left->active_self(), inside);
  EXPECT_EQ(right->active_self(), left->active_self());
}
