// The map camera (drag, zoom around the pointer, pinch, presses on the UI, the board's width,
// fitting), the road drawing, the route picture and the planner, on a headless frame.
#include "engine/app/systems.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/memory_picture.h"
#include "engine/render/stroke.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/canvas.h"
#include "game/Alert.h"
#include "game/map/Camera_controller.h"
#include "game/map/Map_path_drawer.h"
#include "game/map/UI/Path_list_ui.h"
#include "map_env.h"

namespace {

using map_test::ids;
using map_test::MapTest;
using map_test::StationSpec;

// Adds cameras, roads and a headless frame to the map, so that injected input goes through whole
// world steps. Tests call scene() instead of build() and init(), because the controllers and roads
// have to be wired before start-up runs.
class ViewTest : public MapTest {
 protected:
  void scene(const std::vector<StationSpec>& specs, int regions = 1) {
    // Systems is built on a reference to the world, and build() destroys that world, so the old
    // Systems has to go first.
    systems.reset();
    build(specs, regions);
    eng::SystemsOptions o;
    o.headless_video = true;
    systems = std::make_unique<eng::Systems>(*world, o);
    eng::GameObject* camObj = world->create_object("Main Camera");
    camObj->set_tag("MainCamera");
    cam = camObj->add_component<eng::Camera>();
    cam->orthographic_size = 4;
    target = world->create_object("target_cam");
    follow = world->create_object("CM")->add_component<rh::Map_follow_camera>();
    follow->camera = cam;
    follow->target = target;
    // The same size as the camera's own, so following does not change the zoom in the first
    // frames.
    follow->OrthographicSize = 4;
    add = world->create_object("AddCam")->add_component<eng::Camera>();
    add->set_enabled(false);
    cc = world->create_object("Camera_controller")->add_component<rh::Camera_controller>();
    cc->Stantion_Manager = sm;
    cc->Cm_cam = follow;
    cc->RCam = cam;
    cc->AddMissionCamera = add;
    cc->target_cam = target;
    cc->mission_List = board;
    cc->MinMaxOrtographicSize = {1, 10};
    cc->pathRenderTexture = {64, 36};
    board->cam_controller = cc;
    drawer = world->create_object("Drawer")->add_component<rh::Map_path_drawer>();
    sm->Path_Drawer = drawer;
    board->Drawer = drawer;
    for (auto* s : stations) {
      s->game_object().set_tag("Stantion");
      // At 0.6 units across, stations do not overlap even in the planner's row, where they stand 1
      // unit apart.
      s->game_object().add_component<eng::SpriteRenderer>()->size = {0.6f, 0.6f};
    }
    // One road per linked pair.
    for (size_t i = 0; i < specs.size(); ++i)
      for (int l : specs[i].links)
        if (int(i) < l) {
          // Both ends list the link, and the i < l test keeps one of the two. Roads therefore run
          // from the lower number to the higher: kSquare gets 0-1, 0-3, 1-2 and 2-3.
          eng::GameObject* r = world->create_object("Road");
          auto* line = r->add_component<eng::StrokeRenderer>();
          line->set_points({{specs[i].x, specs[i].y}, {specs[size_t(l)].x, specs[size_t(l)].y}});
          auto* seg = r->add_component<rh::Path_segment>();
          seg->Start = stations[i];
          seg->Finish = stations[size_t(l)];
          seg->spriteShapeController = line;
          drawer->Roads.emplace_back(seg);
          // Roads start hidden, so shown() counts only what the drawer has switched on.
          r->set_active(false);
        }
    // Input is global; a pointer left down by an earlier scene would otherwise act in this one.
    eng::input().reset();
    init();
    world->step(1.0 / 60);
  }
  // Systems has to go before the base class destroys the world it refers to. The picture store is
  // global too, and a leftover entry would upset the count in the next test.
  void TearDown() override {
    eng::input().reset();
    systems.reset();
    eng::memory_pictures().clear();
    MapTest::TearDown();
  }
  void frame() { world->step(1.0 / 60); }
  std::vector<rh::Path_segment*> shown() {
    std::vector<rh::Path_segment*> out;
    for (auto& h : drawer->Roads)
      if (h->game_object().active_self()) out.push_back(h.get());
    return out;
  }

  std::unique_ptr<eng::Systems> systems;
  eng::Camera* cam = nullptr;
  eng::Camera* add = nullptr;
  eng::GameObject* target = nullptr;
  rh::Map_follow_camera* follow = nullptr;
  rh::Camera_controller* cc = nullptr;
  rh::Map_path_drawer* drawer = nullptr;
};

// A ring of four stations on a square with sides of 2 units. There are two ways between any
// opposite corners, so a test names the stations in between.
const std::vector<StationSpec> kSquare = {
    {0, 0, 0, {1, 3}, {0}, {}, 0}, {2, 0, 0, {0, 2}, {1}, {0}, 1}, {2, 2, 0, {1, 3}, {}, {0, 1}, 2}, {0, 2, 0, {2, 0}, {}, {0}, 3}};

TEST_F(ViewTest, ZoomKeepsThePointUnderThePointer) {
  scene(kSquare);
  // Well away from the middle of the 1280 × 720 frame; at the middle, even a zoom that ignored the
  // pointer would keep the point in place.
  const eng::Vec2 pointer{900, 200};
  const eng::Vec3 before = cam->screen_to_world(pointer);
  eng::input().inject_pointer_move(0, pointer);
  eng::input().inject_wheel(2);  // two notches: 0.2 of the size
  frame();
  EXPECT_FLOAT_EQ(cam->orthographic_size, 4 - 0.2f * 4);
  const eng::Vec3 after = cam->screen_to_world(pointer);
  EXPECT_NEAR(after.x, before.x, 1e-3f);
  EXPECT_NEAR(after.y, before.y, 1e-3f);
  // No zoom in the tutorial.
  dm->setTutorialState(true);
  // Calls zoom directly, without the wheel; the size has to stay at the 3.2 reached above.
  cc->zoom(1, 900, 200);
  frame();
  EXPECT_FLOAT_EQ(cam->orthographic_size, 3.2f);
}

TEST_F(ViewTest, PinchNeverPansAndDragMovesTheMap) {
  scene(kSquare);
  const eng::Vec3 start = cam->game_object().position();
  // Two fingers moving together: no change of distance, and no drag either.
  eng::input().inject_pointer_down(1, {400, 300});
  eng::input().inject_pointer_down(2, {600, 300});
  frame();
  // Both fingers go 20 px to the right in each of five frames, from 400 and 600 to 500 and 700, so
  // the gap stays 200 px throughout.
  for (int i = 1; i <= 5; ++i) {
    eng::input().inject_pointer_move(1, {400.0f + float(i) * 20, 300});
    eng::input().inject_pointer_move(2, {600.0f + float(i) * 20, 300});
    frame();
  }
  EXPECT_NEAR(cam->game_object().position().x, start.x, 1e-4f);
  EXPECT_FLOAT_EQ(cam->orthographic_size, 4);
  // Spreading them zooms in.
  eng::input().inject_pointer_move(1, {300, 300});
  // The gap grows from 200 to 500 px within one frame.
  eng::input().inject_pointer_move(2, {800, 300});
  frame();
  EXPECT_LT(cam->orthographic_size, 4);
  // Both fingers are lifted and a frame is run before the mouse part, so the drag starts with no
  // pinch under way.
  eng::input().inject_pointer_up(1, {300, 300});
  eng::input().inject_pointer_up(2, {800, 300});
  frame();
  // The mouse drags the map: 90 px to the left moves the view 90 px to the right.
  const float ppu = cam->pixels_per_unit();
  // Read only now, along with the pixels per unit: the pinch has changed the size and may have
  // moved the view.
  const float x0 = cam->game_object().position().x;
  // Press, move and release each get a frame of their own, so the controller sees where the drag
  // starts before the pointer moves.
  eng::input().inject_pointer_down(0, {640, 360});
  frame();
  eng::input().inject_pointer_move(0, {550, 360});
  frame();
  eng::input().inject_pointer_up(0, {550, 360});
  frame();
  EXPECT_NEAR(cam->game_object().position().x, x0 + 90 / ppu, 1e-3f);
}

TEST_F(ViewTest, PressesOnTheUiNeitherDragNorSelect) {
  scene(kSquare);
  eng::GameObject* canvas = world->create_object("Canvas");
  canvas->add_component<eng::Canvas>();
  // The panel covers the whole frame, so both the press on the station and the end of the move
  // land on it.
  eng::GameObject* panel = eng::service_ui::element(*world, "Panel", canvas, {1920, 1080}, {0, 0});
  panel->add_component<eng::Image>();
  frame();
  const eng::Vec2 onStation = cam->world_to_screen(stations[2]->mapPosition());
  const eng::Vec3 p0 = cam->game_object().position();
  eng::input().inject_pointer_down(0, onStation);
  frame();
  // The same 100 px move would pan the map if the panel were not in the way.
  eng::input().inject_pointer_move(0, onStation + eng::Vec2{-100, 0});
  frame();
  eng::input().inject_pointer_up(0, onStation + eng::Vec2{-100, 0});
  frame();
  EXPECT_NEAR(cam->game_object().position().x, p0.x, 1e-4f);
  // Station 0 is the current one, selected at start-up; the press over station 2 must not change
  // that.
  EXPECT_EQ(sm->selected_stantion.get(), stations[0]);
  // Without the panel a tap on the station selects it.
  panel->set_active(false);
  // The camera has not moved, so the screen point worked out earlier still lies on station 2.
  eng::input().inject_click(onStation);
  frame();
  frame();
  EXPECT_EQ(sm->selected_stantion.get(), stations[2]);
}

TEST_F(ViewTest, BoardWidthAndFitting) {
  scene(kSquare);
  eng::GameObject* canvas = world->create_object("Canvas");
  cc->canvas = canvas->add_component<eng::Canvas>();
  cc->MissionPanelWidth = 600;  // 400 of 1280 pixels at this frame's scale
  cc->scaleCamera(false);
  const float w = cam->viewport.w;
  // 400 / 1280 is 0.3125, so the view keeps 0.6875 of the width plus 0.001, which makes 0.6885.
  EXPECT_NEAR(w, 1 - 400.0f / 1280 + 0.001f, 1e-4f);
  cc->scaleCamera(false);  // again: the same width, not narrower
  EXPECT_FLOAT_EQ(cam->viewport.w, w);
  cc->scaleCamera(true);
  EXPECT_FLOAT_EQ(cam->viewport.w, 1);
  // Fitting: a rectangle of zero size changes nothing; a huge one gives the greatest size.
  cc->setRectCamera(1, 1, 1, 1);
  EXPECT_FLOAT_EQ(follow->OrthographicSize, 4);
  // The diagonal is about 141.4 and × 0.7 gives 99, which is held to the upper limit of 10 set in
  // scene().
  cc->setRectCamera(-50, 50, 50, -50);
  EXPECT_FLOAT_EQ(follow->OrthographicSize, 10);
  // The size comes to about 1.98, inside the limits of 1 and 10, and the target moves to the
  // middle of the rectangle, (0 + 2) / 2 = 1.
  cc->setRectCamera(0, 2, 2, 0);  // diagonal 2.83 × 0.5 × 1.4
  EXPECT_NEAR(follow->OrthographicSize, std::sqrt(8.0f) * 0.7f, 1e-5f);
  EXPECT_NEAR(target->position().x, 1, 1e-6f);
}

TEST_F(ViewTest, DrawingARoute) {
  scene(kSquare);
  const eng::Color gold{1, 0.8f, 0.1f, 1};
  // 0 → 3 → 2: the road 2-3 was laid from 2 to 3 and is drawn all the same.
  drawer->Active_path({stations[0], stations[3], stations[2]}, gold, false, false, true);
  // Roads 0-3 and 2-3.
  auto roads = shown();
  ASSERT_EQ(roads.size(), 2u);
  for (auto* r : roads) {
    EXPECT_EQ(r->spriteShapeController->color, gold);
    EXPECT_GT(r->spriteShapeController->dash, 0);  // the dotted profile
  }
  EXPECT_EQ(stations[3]->state, 2);
  EXPECT_TRUE(stations[3]->canvas.get() == nullptr || stations[3]->canvas->active_self());
  // Another route with HideOld off adds to it; with it on, replaces it.
  drawer->Active_path({stations[0], stations[1]}, gold, true, true, false);
  // The two roads from before plus 0-1.
  EXPECT_EQ(shown().size(), 3u);
  drawer->Active_path({stations[1], stations[2]}, gold, true, true, true);
  // Only 1-2 is left; station 3 is no longer on a route, so its state falls from 2 back to 0.
  EXPECT_EQ(shown().size(), 1u);
  EXPECT_EQ(stations[3]->state, 0);
}

TEST_F(ViewTest, RoutePictureIsMadeAndRemadeAfterARestart) {
  scene(kSquare);
  // The route and the start of its add-on leg are set by hand here, in place of choices made on
  // the board.
  board->path = {stations[0], stations[1], stations[2]};
  board->AMissionStart = stations[1];
  board->ScreenshotPath();
  EXPECT_FALSE(cam->enabled());  // switched off, not destroyed
  EXPECT_NE(world->find("Main Camera"), nullptr);
  EXPECT_EQ(td->ScreenshotPath.path, rh::Camera_controller::kRoutePicture);
  const auto* first = eng::memory_pictures().find(rh::Camera_controller::kRoutePicture);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->surface, nullptr);
  EXPECT_EQ(first->surface->w, 64);
  // The number is copied because the second picture replaces this entry, after which `first` must
  // not be read.
  const uint64_t gen = first->generation;
  // The add-on leg only is drawn: roads 1-2.
  EXPECT_EQ(shown().size(), 1u);

  // After a restart the loader's pass rebuilds the route from the hand-off record.
  td->generator_settings.Stantions.clear();
  for (int i : {0, 1, 2}) {
    rh::Stantion_data sd;
    sd.id_data = i;
    // Stations 1 and 2 carry the flag; the first flagged one has to come back as the start of the
    // add-on leg.
    sd.AMission = i >= 1;
    td->generator_settings.Stantions.push_back(sd);
  }
  // Emptied so that the route and start checked below can only have come from the record.
  board->path.clear();
  board->AMissionStart = nullptr;
  board->LoadPath();
  EXPECT_EQ(ids(board->path), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(board->AMissionStart.get(), stations[1]);
  const auto* second = eng::memory_pictures().find(rh::Camera_controller::kRoutePicture);
  ASSERT_NE(second, nullptr);
  EXPECT_GT(second->generation, gen);  // replaced; the old picture was freed with it
  // The same name is used again, so the store still holds one picture and not two.
  EXPECT_EQ(eng::memory_pictures().count(), 1u);
}

TEST_F(ViewTest, Planner) {
  // A row of 12 stations, 0 current.
  std::vector<StationSpec> row;
  // The two end stations have one link each, which leaves a single way between any two stations
  // and makes the expected routes certain. With no exports given, start-up makes no missions
  // either.
  for (int i = 0; i < 12; ++i) {
    std::vector<int> links;
    if (i > 0) links.push_back(i - 1);
    if (i < 11) links.push_back(i + 1);
    row.push_back({float(i), 0, 0, links});
  }
  scene(row);
  auto* planner = world->create_object("Planner")->add_component<rh::Path_list_ui>();
  planner->map_Path_Finder = finder;
  eng::GameObject* content = world->create_object("Rows");
  planner->Content_parent = content;
  // Stands in for the row prefab: a child with the name text, and a toggle on the row itself. The
  // toggle is set off without notifying, so that making the rows does not start any planning.
  planner->prefab_item = [this](eng::GameObject* parent) {
    eng::GameObject* r = world->create_object("Row", parent);
    world->create_object("Name", r)->add_component<eng::Text>();
    r->add_component<eng::Toggle>()->set_is_on_without_notify(false);
    return r;
  };
  auto* alert = world->create_object("Alert")->add_component<rh::Alert>();
  alert->AlertPanel = world->create_object("AlertPanel");
  alert->desc = world->create_object("Desc")->add_component<eng::Text>();
  planner->aletr = alert;
  // As many slots as the longest route allowed, so each station of an accepted route has one.
  for (int i = 0; i < 10; ++i) {
    auto* slot = world->create_object("Slot")->add_component<rh::Navigator_item>();
    slot->NameStantion = slot->game_object().add_component<eng::Text>();
    planner->NavigatorSlots.emplace_back(slot);
  }
  planner->init(sm);
  // The farthest station first.
  ASSERT_EQ(planner->stantions.size(), 11u);
  // Eleven rows for twelve stations, as the current one is not offered.
  EXPECT_EQ(planner->stantions.front().station.get(), stations[11]);
  // The rows under `content` stand in the same order as planner->stantions, so one index serves
  // both. set_is_on notifies, unlike the call in the prefab, and that is what makes the planner
  // work out the route again.
  auto tick = [&](int station, bool on) {
    for (size_t i = 0; i < planner->stantions.size(); ++i)
      if (planner->stantions[i].station.get() == stations[size_t(station)])
        content->child(i)->get_component<eng::Toggle>()->set_is_on(on);
  };
  // The nearer destination first; the last row (station 1) counts too.
  tick(3, true);
  // Ticked second but passed first: the order of ticking does not matter, and station 1 is not
  // repeated on the way to 3.
  tick(1, true);
  EXPECT_EQ(ids(planner->path_result), (std::vector<int>{0, 1, 2, 3}));
  // Slot 0 holds the start, so slot 3 shows the last of the four stations and slot 4 is already
  // unused.
  EXPECT_EQ(planner->NavigatorSlots[3]->NameStantion->text, "S3");
  EXPECT_FALSE(planner->NavigatorSlots[4]->game_object().active_self());
  // Unticking replans.
  tick(3, false);
  EXPECT_EQ(ids(planner->path_result), (std::vector<int>{0, 1}));
  // Ten stations are accepted, eleven refused with the alert.
  tick(1, false);
  // Station 9 gives the route 0 to 9, ten stations with the start counted; station 10 makes it
  // eleven.
  tick(9, true);
  EXPECT_EQ(planner->path_result.size(), 10u);
  tick(9, false);
  tick(10, true);
  // A refused route is dropped whole, not cut to ten, and its slots are hidden with it.
  EXPECT_TRUE(planner->path_result.empty());
  EXPECT_EQ(alert->desc->text, "Слишком длинный путь!");
  for (auto& s : planner->NavigatorSlots) EXPECT_FALSE(s->game_object().active_self());
  // Nothing ticked: nothing drawn, every road hidden.
  tick(10, false);
  EXPECT_TRUE(planner->path_result.empty());
  EXPECT_TRUE(shown().empty());
}

}  // namespace
