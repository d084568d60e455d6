// "Map": the region map. The map picture, regions, fog, roads and stations in the world (one
// world unit = one map unit), their labels on a canvas of their own that follows the camera,
// and the controls, the mission board, the teleport panel and the planner on the main canvas.
// In the developer build a small panel keeps the test fixtures ("Start_Mission").
#include <cmath>

#include <algorithm>

#include "engine/core/developer.h"
#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/render/camera.h"
#include "engine/render/stroke.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/world_anchor.h"
#include "game/Alert.h"
#include "game/AnimButton.h"
#include "game/BestFitGroup.h"
#include "game/Data_manager/Data_manager.h"
#include "game/FogMapSystem/FogMapSwitcher.h"
#include "game/SliderAdd.h"
#include "game/SpriteToggle.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Generator_random_location/Route_fixture.h"
#include "game/scenes/Cargo_fixtures.h"
#include "game/inter_scene/Loader.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"
#include "game/map/Camera_controller.h"
#include "game/map/Map_path_drawer.h"
#include "game/map/Map_path_finder.h"
#include "game/map/Map_scene_values.h"
#include "game/map/Stantion.h"
#include "game/map/Stantion_manager.h"
#include "game/map/UI/Mission_list.h"
#include "game/map/UI/DrawBank.h"
#include "game/map/UI/Mission_list_item.h"
#include "game/map/UI/Path_list_ui.h"
#include "game/Tutorial/Tutorial_builder.h"
#include "game/scenes/Developer_tools.h"
#include "game/scenes/Scene_ui.h"
#include "game/scenes/Scenes.h"

namespace rh::scenes {

namespace {

const eng::Color kInk{0.137f, 0.149f, 0.169f, 1};
const eng::Color kPaper{0.96f, 0.94f, 0.89f, 1};
const eng::Color kWhite{1, 1, 1, 1};

// These strings become part of file names: the station marker is loaded from
// "sprites/map/stations/marker_" plus this name plus ".svg", so Stantion_type::liquid gives
// marker_liquid.svg. Renaming one here means renaming its picture too. A type without a case of
// its own falls to "non_craft", so a new type draws that marker until it gets a case and a file.
const char* kind_name(Stantion_type t) {
  switch (t) {
    case Stantion_type::crane: return "crane";
    case Stantion_type::manipulator: return "manipulator";
    case Stantion_type::liquid: return "liquid";
    case Stantion_type::bulk: return "bulk";
    default: return "non_craft";
  }
}

// A test route of three stations or more carries a whole run: a commerce mission from the
// second station handed over as a skipped loading (its cars coupled at that station), an add-on
// offered at the third and the finish at the last, on legs shortened to a fifth.
void fixture_full_run(TransferData& td, const Data_manager& data, const std::vector<int>& path) {
  // Picks the first cargo the station exports, or cargo 0 when it exports none or the id lies
  // outside the cargo table. A station exporting {7, 2} gives 7 if the table has eight or more
  // cargos, otherwise 0.
  auto cargo_of = [&](int station) {
    const Stantion_data_sm& s = data.Stantions[size_t(station)];
    const int32_t id = !s.id_cargo_export.empty() ? s.id_cargo_export.front() : 0;
    return id >= 0 && size_t(id) < data.Cargos.size() ? id : 0;
  };
  Mission_data_sm& m = td.Mission_Data;
  // The run begins at path[0] but the mission begins one station later, so the train first drives
  // a leg without this mission's cargo. On a route {4, 9, 2, 6} the mission goes from 9 to 6 and
  // the add-on from 2 to 6.
  m.start = path[1];
  m.finish = path.back();
  // An empty employer table gives -1, and that test must come first because the upper bound of the
  // clamp would otherwise be below the lower one. With four employers, a station naming employer 9
  // gets 3 and one naming -1 gets 0.
  m.employer = data.Employers.empty() ? -1 : std::clamp(data.Stantions[size_t(path[1])].employer, 0, int(data.Employers.size()) - 1);
  m.comerce = true;
  m.active = true;
  m.id_cargo = cargo_of(path[1]);
  m.percent_cargo = 1;
  m.reward_softmoney = 301;
  m.reward_blueprint = 1;
  // Copied only once the main mission is filled in, so the add-on inherits its finish, employer,
  // commerce flag, active flag and cargo percentage. A field set on m after this line would not
  // reach the add-on. The lines below overwrite just what differs.
  Mission_data_sm add = m;
  add.path.clear();
  add.start = path[2];
  add.id_cargo = cargo_of(path[2]);
  add.reward_softmoney = 120;
  add.reward_blueprint = 0;
  // The text is looked up by its key, and the English sentence is the fallback.
  add.description = eng::localization().text_or("Station_fixture_addon", "Take our crates along to the end of your line.");
  td.AddMission_Data = add;
  td.isAutoLoad = true;
  // The marks on the route's stations must agree with the missions written above, so they are
  // derived from start and finish rather than from positions in the path. A leg of 1000 becomes
  // 200. With exactly three stations path[2] is also the finish, and that station carries both the
  // mission mark and the add-on mark.
  for (Stantion_data& s : td.generator_settings.Stantions) {
    s.dist *= 0.2f;
    s.mission = s.id_data == m.start || s.id_data == m.finish;
    s.AMission = s.id_data == add.start;
    s.Comerce = s.mission;
  }
}

// The developer build's test routes (flow.json's "map_fixtures"), written the way the hand-off
// writes a route.
void start_fixture_mission(const Route_fixture_button& f) {
  // Both singletons are needed: one receives the mission, the other supplies the stations. If
  // either is absent the click only logs an error, and the map stays open with nothing changed.
  TransferData* td = TransferData::Instance;
  const Data_manager* data = Data_manager::Instance;
  if (!td || !data) {
    eng::log_error("Map: нет TransferData, миссия не начата");
    return;
  }
  // Turns the ids of the flow file into indices of the station table, keeping the file's order. An
  // id that matches no station is left out without a message, so a list of three with one unknown
  // id yields a path of two and loses the full run below.
  std::vector<int> path;
  for (const std::string& id : f.stations)
    for (size_t i = 0; i < data->Stantions.size(); ++i)
      if (data->Stantions[i].id == id) path.push_back(int(i));
  Mission_data_sm mission;
  for (int i : path) mission.path.push_back(eng::AssetRef{"stations/" + data->Stantions[size_t(i)].id, 0});
  // front() and back() are undefined on an empty vector, so a fixture with no known station keeps
  // the default start and finish.
  if (!path.empty()) {
    mission.start = path.front();
    mission.finish = path.back();
  }
  // The order matters from here on: the mission and the route settings are stored first, then the
  // full run edits both in place, and the scene change comes last so that the gameplay scene finds
  // the finished record.
  td->Mission_Data = mission;
  td->generator_settings = make_route_settings(data->Stantions, data->Regions, path, false);
  if (path.size() >= 3) fixture_full_run(*td, *data, path);
  Scene_manager::load_scene(Scene_names::scene_gameplay);
}

eng::Image* image(eng::GameObject* parent, const std::string& name, const std::string& path, eng::Vec2 size, eng::Vec2 pos,
                  bool raycast = false) {
  // Takes size before position, as text and bar do. Aspect is preserved only for an image created
  // with a picture: one created without a path, such as a coloured plate, stretches over its whole
  // box. A caller that sets a sprite later and wants its proportions kept must switch
  // preserve_aspect on itself.
  auto* i = make_element(parent, name, size, pos)->add_component<eng::Image>();
  i->sprite = path;
  i->raycast_target = raycast;
  i->preserve_aspect = !path.empty();
  return i;
}

eng::Text* text(eng::GameObject* parent, const std::string& name, const std::string& s, eng::Vec2 size, eng::Vec2 pos, int font,
                eng::Color color, eng::TextAnchor align = eng::TextAnchor::middle_center, bool bold = false) {
  eng::Text* t = make_text(parent, name, s, size, pos, font, color, bold ? eng::FontStyle::bold : eng::FontStyle::regular);
  t->alignment = align;
  // Text never catches the pointer here, so a press on a label reaches the button or row beneath
  // it.
  t->raycast_target = false;
  return t;
}

// A bar with a fill; returns the slider.
eng::Slider* bar(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color track, eng::Color fill,
                 eng::Image** fill_out = nullptr) {
  eng::GameObject* b = make_element(parent, name, size, pos);
  auto* bg = b->add_component<eng::Image>();
  bg->color = track;
  bg->raycast_target = false;
  auto* s = b->add_component<eng::Slider>();
  // The bar only displays a value. Switching off interaction would show it in the disabled
  // colours, so those are replaced by the normal ones.
  s->set_interactable(false);
  s->colors.disabled = s->colors.normal;
  eng::GameObject* f = make_stretched(b, "Fill");
  auto* fi = f->add_component<eng::Image>();
  fi->color = fill;
  fi->raycast_target = false;
  s->fill_rect = f->get_component<eng::RectTransform>();
  // Callers that need to recolour the fill pass fill_out; the others leave it null and get just
  // the slider.
  if (fill_out) *fill_out = fi;
  return s;
}

// Position comes before size here, the reverse of image, text and bar. Both are Vec2, so a swapped
// pair compiles without complaint and shows up only as a misplaced button of the wrong size.
eng::Button* sprite_button(eng::GameObject* parent, const std::string& name, const std::string& label, eng::Vec2 pos, eng::Vec2 size,
                           std::function<void()> on_click, const std::string& art = "sprites/ui/button.svg", int font = 36) {
  eng::Button* b = make_button(parent, name, label, pos, std::move(on_click), size);
  // make_button builds the button with its own art and font, and these are replaced afterwards.
  // The caption is found by its child name "Label", which other code in this file relies on too.
  // If the image or the label is absent, that step is skipped.
  if (auto* img = b->game_object().get_component<eng::Image>()) img->sprite = art;
  if (eng::GameObject* l = b->game_object().find("Label"))
    if (auto* t = l->get_component<eng::Text>()) t->font_size = font;
  return b;
}

// A row of a scrolled list, at its own size in the column, on a background picture.
eng::Image* list_row(eng::GameObject* parent, const std::string& name, eng::Vec2 size, const std::string& art) {
  eng::GameObject* row = make_element(parent, name, size, {0, 0});
  // The column places its rows by layout, which is why the position above is zero. The preferred
  // size tells the layout how much room to give: without it the row's own size would not be
  // announced to the column. scroll_list turns off forced width so that this width counts.
  auto* le = row->add_component<eng::LayoutElement>();
  le->preferred_height = size.y;
  le->preferred_width = size.x;
  auto* bg = row->add_component<eng::Image>();
  bg->sprite = art;
  return bg;
}

// One mission card (the card template of the board).
eng::GameObject* make_card(eng::GameObject* parent) {
  auto* bg = list_row(parent, "Mission_Card", {560, 250}, "sprites/map/board/card_normal.svg");
  eng::GameObject* card = &bg->game_object();
  auto* item = card->add_component<Mission_list_item>();
  item->button = card->add_component<eng::Button>();
  item->BG_panel_image = bg;
  item->RT = card->get_component<eng::RectTransform>();
  item->normal = "sprites/map/board/card_normal.svg";
  item->Selected = "sprites/map/board/card_selected.svg";
  item->Fire = "sprites/map/board/card_fire.svg";
  item->FireSelected = "sprites/map/board/card_fire_selected.svg";
  // Both heights repeat the 250 given to list_row above. Changing the card's height means changing
  // it in both places.
  item->heightNormal = item->heightFire = 250;
  // Positions inside are measured from the card's centre, so on a card of 560 by 250 the usable
  // range is x from -280 to 280 and y from -125 to 125. The lowest row is centred at -95 and 44
  // high, ending at -117, which leaves 8 units to the edge.
  eng::GameObject* info = make_stretched(card, "Info");
  item->panel_info = info;
  item->em_Avatar = image(info, "Avatar", "", {100, 100}, {-215, 55});
  item->em_Name = text(info, "Employer", "", {330, 36}, {-5, 98}, 26, kInk, eng::TextAnchor::middle_left, true);
  item->em_rep = text(info, "Reputation", "", {120, 30}, {210, 98}, 22, kInk, eng::TextAnchor::middle_right);
  item->em_slider = bar(info, "Reputation_Bar", {440, 10}, {50, 72}, {0.75f, 0.72f, 0.64f, 1}, {0.3f, 0.62f, 0.92f, 1});
  auto* desc = text(info, "Description", "", {430, 56}, {55, 34}, 21, {0.25f, 0.25f, 0.28f, 1}, eng::TextAnchor::middle_left);
  // Descriptions vary in length, so the font is fitted between 14 and 22 to keep the text inside
  // its box of 430 by 56, above the line with the stations.
  desc->best_fit = true;
  desc->min_size = 14;
  desc->max_size = 22;
  item->description = desc;
  item->path_from = text(info, "From", "", {240, 32}, {-140, -12}, 24, kInk, eng::TextAnchor::middle_right, true);
  text(info, "Arrow", "→", {40, 32}, {0, -12}, 26, kInk);
  item->path_to = text(info, "To", "", {240, 32}, {140, -12}, 24, kInk, eng::TextAnchor::middle_left, true);
  item->cargo = text(info, "Cargo", "", {520, 30}, {0, -50}, 22, {0.3f, 0.3f, 0.34f, 1});
  eng::GameObject* com = make_element(info, "Commerce_Rewards", {520, 44}, {0, -95});
  image(com, "Silver_Icon", "sprites/icons/silver.svg", {40, 40}, {-230, 0});
  item->reward_soft = text(com, "Silver", "", {130, 40}, {-140, 0}, 28, kInk, eng::TextAnchor::middle_left, true);
  image(com, "Gold_Icon", "sprites/icons/gold.svg", {40, 40}, {-50, 0});
  item->reward_hard = text(com, "Gold", "", {110, 40}, {30, 0}, 28, kInk, eng::TextAnchor::middle_left, true);
  item->reward_percent = text(com, "Bonus", "", {140, 40}, {190, 0}, 24, {0.24f, 0.55f, 0.3f, 1}, eng::TextAnchor::middle_right, true);
  // Takes exactly the same place as the commerce rewards above. Both rows start visible, so
  // whoever fills the card must hide one of them: comerce_panel and non_comerce_panel are the
  // handles for that.
  eng::GameObject* non = make_element(info, "Reputation_Rewards", {520, 44}, {0, -95});
  image(non, "Rep_Icon", "sprites/map/info/noncommerce.svg", {40, 40}, {-230, 0});
  item->reward_rep = text(non, "Rep", "", {110, 40}, {-150, 0}, 28, kInk, eng::TextAnchor::middle_left, true);
  image(non, "Factory_Icon", "sprites/map/factories/crane_normal.svg", {52, 40}, {-60, 0});
  item->reward_rem = text(non, "Progress", "", {100, 40}, {20, 0}, 28, kInk, eng::TextAnchor::middle_left, true);
  image(non, "Blueprint_Icon", "sprites/icons/blueprint.svg", {40, 40}, {110, 0});
  item->reward_blueprint = text(non, "Blueprints", "", {100, 40}, {190, 0}, 28, kInk, eng::TextAnchor::middle_left, true);
  item->comerce_panel = com;
  item->non_comerce_panel = non;
  auto* sel = image(card, "Selected_Mark", "sprites/ui/check.svg", {48, 48}, {250, 100});
  item->Selected_icon = &sel->game_object();
  // Covers the whole card, the info included, and is created last among its children. It starts
  // hidden, so a card is an ordinary one until FirePanel is switched on. The unlock button gets no
  // handler here; it is handed over as fireButton for that.
  eng::GameObject* fire = make_stretched(card, "Fire_Panel");
  auto* fbg = fire->add_component<eng::Image>();
  fbg->sprite = "sprites/map/board/fire_lock.svg";
  item->FirePanel = fire;
  text(fire, "Fire_Title", term("Map_fire_title", "Urgent delivery!"), {520, 44}, {0, 80}, 32, {1, 0.88f, 0.55f, 1}, eng::TextAnchor::middle_center, true);
  item->fireButton = sprite_button(fire, "Fire_Unlock", term("Map_fire_unlock", "Watch an advert to unlock"), {0, -80}, {440, 72}, nullptr,
                                   "sprites/ui/button.svg", 28);
  fire->set_active(false);
  return card;
}

// One planner row: a child "Name" with a text, and a toggle.
eng::GameObject* make_planner_row(eng::GameObject* parent) {
  eng::GameObject* row = &list_row(parent, "Planner_Row", {420, 64}, "sprites/map/board/planner_row.svg")->game_object();
  auto* toggle = row->add_component<eng::Toggle>();
  auto* check = image(row, "Check", "sprites/ui/check.svg", {44, 44}, {170, 0});
  toggle->graphic = check;
  // Sets the starting state without raising the change event, so building a row does not count as
  // the player choosing a station.
  toggle->set_is_on_without_notify(false);
  text(row, "Name", "", {320, 50}, {-40, 0}, 24, kInk, eng::TextAnchor::middle_left, true);
  return row;
}

// Builds a clipped view with a column inside it and returns the column, since that is where rows
// are added. The layout group and the scroll component come back through the two out parameters,
// which are written unconditionally and must not be null.
eng::GameObject* scroll_list(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos,
                             eng::VerticalLayoutGroup** group_out, eng::ScrollRect** scroll_out, float spacing) {
  eng::GameObject* view = make_element(parent, name, size, pos);
  auto* vimg = view->add_component<eng::Image>();
  // An alpha of 0.001 makes the image practically invisible while the view still has a graphic of
  // its own over its full area, including the gaps between rows.
  vimg->color = {0, 0, 0, 0.001f};
  view->add_component<eng::RectMask>();
  auto* scroll = view->add_component<eng::ScrollRect>();
  scroll->horizontal = false;
  auto* group = make_list_column(view, "Content", size, spacing);
  group->child_force_expand_width = false;
  // Keeps the first row 8 units clear of the clipping edge.
  group->padding.top = 8;
  eng::GameObject* content = &group->game_object();
  scroll->content = content->get_component<eng::RectTransform>();
  scroll->viewport = view->get_component<eng::RectTransform>();
  *group_out = group;
  *scroll_out = scroll;
  return content;
}

}  // namespace

// Builds the scene in order of dependency: cameras before the labels anchored to them, regions
// before stations, stations before roads, and the controllers once there is something to hand
// them. Throughout, a region or station is identified by its index in the content pack:
// regions[i], stations[i] and id_data agree, and roads, connections and the fog order use the same
// numbers. Skipping or reordering an entry in one of those loops would break these links. Button
// handlers keep raw pointers to components of this same scene.
void build_Map(eng::Scene& scene) {
  const Map_scene_values& v = Map_scene_values::get();
  const ContentPack* pack = ContentPack::installed();
  eng::World& world = eng::world();
  // Opened beside a loading scene to redo the route picture (a scene opened the usual way
  // replaces every other): nothing of the map may be seen.
  const bool pass = world.scene_by_name(Scene_names::scene_loading) || world.scene_by_name(Scene_names::SplashLoader);
  // The hook is installed by the first map built and then kept. The lambda captures nothing, so it
  // stays usable after this scene is gone. It searches the scene it is given for a board, lets the
  // first one found rebuild the path, and logs a warning if there is none.
  if (!Loader::MapPass)
    Loader::MapPass = [](eng::Scene& map, TransferData&) {
      for (eng::GameObject* root : map.root_objects())
        if (Mission_list* board = root->get_component_in_children<Mission_list>(true)) {
          board->LoadPath();
          return;
        }
      eng::log_warning("Map: на карте нет доски заданий, картинка маршрута не построена");
    };

  // --- cameras ---
  eng::GameObject* camObj = scene.create_object("Main Camera");
  camObj->set_tag("MainCamera");
  auto* rcam = camObj->add_component<eng::Camera>();
  rcam->background = {0.16f, 0.29f, 0.37f, 1};
  rcam->orthographic_size = v.start_size;
  camObj->set_position({0.85f, 0.85f, -10});
  // In a picture pass the objects are still built, because the board needs the stations and roads
  // to work out the path. Only what would display them is switched off: this camera here and both
  // canvases further down.
  if (pass) rcam->set_enabled(false);
  eng::GameObject* addObj = scene.create_object("AddMission Camera");
  auto* addCam = addObj->add_component<eng::Camera>();
  addCam->background = rcam->background;
  // The second camera exists from the start but stays off; Camera_controller receives it as
  // AddMissionCamera. It copies the main camera's background, so that colour has to be set first.
  addCam->set_enabled(false);
  eng::GameObject* target = scene.create_object("target_cam");
  // Same x and y as the camera, so following starts with no distance to make up. Moving one of the
  // two start points without the other would give the map an opening slide.
  target->set_position({0.85f, 0.85f, 0});
  auto* follow = scene.create_object("CM camera")->add_component<Map_follow_camera>();
  follow->camera = rcam;
  follow->target = target;
  follow->OrthographicSize = v.start_size;
  // Given as origin and size, not as two corners.
  follow->limits = {v.picture_origin.x, v.picture_origin.y, v.picture_size.x, v.picture_size.y};
  auto* rig = camObj->add_component<eng::FollowCamera>();
  rig->damping = {0, 0};
  rig->update_on_request = true;
  follow->rig = rig;

  // --- the map picture ---
  eng::GameObject* mapRoot = scene.create_object("Map_Picture");
  // The max guards the division when the settings name no columns or rows. In that case the loops
  // below do not run either, and the map simply has no picture.
  const float tw = v.picture_size.x / float(std::max(1, v.tile_columns)), th = v.picture_size.y / float(std::max(1, v.tile_rows));
  for (int r = 0; r < v.tile_rows; ++r)
    for (int c = 0; c < v.tile_columns; ++c) {
      eng::GameObject* t = scene.create_object("Tile_" + std::to_string(r) + "_" + std::to_string(c), mapRoot);
      // Rows count from the top while world y grows upwards, hence the subtraction. With an origin
      // at y 0, a height of 10 and two rows, a tile is 5 high: row 0 is centred at 7.5 and row 1
      // at 2.5. The half added to r and c moves from the tile's edge to its centre.
      t->set_position({v.picture_origin.x + tw * (float(c) + 0.5f), v.picture_origin.y + v.picture_size.y - th * (float(r) + 0.5f), 0});
      // A hair larger: no seam between neighbouring tiles.
      make_sprite(t, Map_scene_values::terrainTile(r, c), {tw + 0.02f, th + 0.02f}, 0)->fixed_raster = true;
    }

  // --- the game state's records ---
  std::vector<Region_data_sm> regionRecs = pack ? pack->Regions : std::vector<Region_data_sm>{};
  std::vector<Stantion_data_sm> stationRecs = pack ? pack->Stantions : std::vector<Stantion_data_sm>{};

  // --- canvases ---
  eng::GameObject* labels = make_canvas(scene, "Map_Labels");
  // Puts the labels under the main canvas, so a station name that scrolls beneath the board or a
  // button does not cover it.
  labels->get_component<eng::Canvas>()->sort_order = -10;
  eng::GameObject* canvas = make_canvas(scene, "Canvas");
  if (pass) {
    labels->set_active(false);
    canvas->set_active(false);
  }

  // --- regions ---
  std::vector<Region*> regions;
  eng::GameObject* regionRoot = scene.create_object("Regions");
  for (size_t i = 0; i < regionRecs.size(); ++i) {
    eng::GameObject* ro = scene.create_object("Region_" + std::to_string(i), regionRoot);
    auto* reg = ro->add_component<Region>();
    reg->id_data = int32_t(i);
    reg->type = regionRecs[i].type;
    reg->NameRegion = regionRecs[i].NameRegion;
    reg->progress0 = v.progress0;
    reg->progress100 = v.progress100;
    regions.push_back(reg);
  }
  // Runs parallel to regions: entry i is the label anchor of region i. It is kept so that the
  // frame table further down can move the labels after they are built.
  std::vector<eng::WorldAnchor*> regionLabels;
  // Each region's centre: the mean of its stations.
  std::vector<eng::Vec2> centre(regions.size());
  std::vector<int> count(regions.size(), 0);
  // Sums positions first and divides in the next loop. Stations at (2, 4) and (4, 8) add up to (6,
  // 12) and give the centre (3, 6). A station whose region index is out of range is not counted
  // anywhere.
  for (const auto& s : stationRecs)
    if (s.region >= 0 && size_t(s.region) < regions.size()) {
      centre[size_t(s.region)] = centre[size_t(s.region)] + s.map_position;
      ++count[size_t(s.region)];
    }
  for (size_t i = 0; i < regions.size(); ++i) {
    // A region without stations skips the division by zero and keeps its starting value as centre.
    if (count[i]) centre[i] = centre[i] * (1.0f / float(count[i]));
    eng::GameObject* ro = &regions[i]->game_object();
    // The region must be placed before its children. The overlay later gets a world position of
    // its own, and moving the parent after that would drag it away from its frame.
    ro->set_position({centre[i].x, centre[i].y, 0});
    // The overlay spans the region's frame of the picture; its art carries the shape.
    eng::GameObject* ov = scene.create_object("Progress_Overlay", ro);
    regions[i]->ProgressMaskGo = ov;
    // Created with no size, because the extent comes from the frame table below. A region missing
    // from that table keeps an overlay of zero size, which cannot be seen.
    auto* ovs = make_sprite(ov, Map_scene_values::regionOverlay(int(i)), {0, 0}, 1);
    ovs->fixed_raster = true;
    ovs->max_raster = 1024;
    regions[i]->ProgressMaskMaterial = ovs;
    eng::GameObject* lock = scene.create_object("Lock", ro);
    lock->set_local_position({0, 0.4f, 0});
    make_sprite(lock, "sprites/map/markers/lock.svg", {0.9f, 1.08f}, 9);
    regions[i]->Locker = lock;
    // The region's name and progress, on the labels canvas.
    eng::GameObject* lab = make_element(labels, "Region_Label_" + std::to_string(i), {420, 90}, {0, 0});
    auto* anchor = lab->add_component<eng::WorldAnchor>();
    // A provisional place at the region's centre. The frame loop replaces it; a region without a
    // frame keeps it.
    anchor->point = {centre[i].x, centre[i].y, 0};
    regionLabels.push_back(anchor);
    anchor->camera = rcam;
    anchor->reference_size = v.start_size;
    text(lab, "Name", Region_data_sm{regionRecs[i]}.getName(), {420, 50}, {0, 18}, 34, {1, 1, 1, 0.9f}, eng::TextAnchor::middle_center, true);
    regions[i]->percent = text(lab, "Percent", "", {200, 36}, {0, -24}, 26, {1, 0.95f, 0.75f, 0.95f});
  }
  // Overlay frames: the art was drawn on the region's rectangle with a margin.
  struct Frame {
    int region;
    float x0, x1, y0, y1;
  };
  const float X0 = v.picture_origin.x, Y0 = v.picture_origin.y, X1 = X0 + v.picture_size.x, Y1 = Y0 + v.picture_size.y;
  // Each entry is region, x0, x1, y0, y1, so both x values come first. The frames split the
  // picture into three columns at x 6.5 and 13.3, with four, two and two regions, and together
  // cover it without gaps. Inner borders are fixed numbers in map units while the outer ones
  // follow the picture, so changing the picture's origin or scale means revising this table. It
  // covers regions 0 to 7; a ninth region needs a row of its own.
  const Frame frames[] = {{5, X0, 6.5f, Y0, -0.5f}, {0, X0, 6.5f, -0.5f, 5.2f}, {1, X0, 6.5f, 5.2f, 11}, {4, X0, 6.5f, 11, Y1},
                          {2, 6.5f, 13.3f, Y0, 5.2f}, {6, 6.5f, 13.3f, 5.2f, Y1}, {7, 13.3f, X1, Y0, 2.3f}, {3, 13.3f, X1, 2.3f, Y1}};
  for (const Frame& f : frames) {
    // The table is fixed but the content may hold fewer regions, so rows for regions that do not
    // exist are passed over.
    if (size_t(f.region) >= regions.size()) continue;
    eng::GameObject* ov = regions[size_t(f.region)]->ProgressMaskGo.get();
    const float pad = 0.6f;
    ov->set_position({(f.x0 + f.x1) * 0.5f, (f.y0 + f.y1) * 0.5f, 0});
    // The margin is added on both sides. Region 1 spans y from 5.2 to 11, so its overlay is
    // centred at 8.1 and is 5.8 + 1.2 = 7.0 high. Overlays of neighbours therefore overlap by 1.2
    // units, and their art has to be transparent there.
    ov->get_component<eng::SpriteRenderer>()->size = {f.x1 - f.x0 + 2 * pad, f.y1 - f.y0 + 2 * pad};
    // The name sits in the frame's upper corner, clear of the stations.
    regionLabels[size_t(f.region)]->point = {f.x0 + 2.6f, f.y1 - 1.1f, 0};
  }

  // --- roads: the network (always drawn) and the route overlay (Path_segment) ---
  auto* drawer = scene.create_object("Map_path_drawer")->add_component<Map_path_drawer>();
  eng::GameObject* roadRoot = scene.create_object("Roads");
  // Sized in advance so that a station can be stored at its record's index. The roads and
  // connections below look stations up by that index.
  std::vector<Stantion*> stations(stationRecs.size(), nullptr);
  eng::GameObject* stationRoot = scene.create_object("Stantions");
  for (size_t i = 0; i < stationRecs.size(); ++i) {
    const Stantion_data_sm& rec = stationRecs[i];
    eng::GameObject* so = scene.create_object("Stantion_" + rec.id, stationRoot);
    so->set_tag("Stantion");
    so->set_position({rec.map_position.x, rec.map_position.y, 0});
    auto* st = so->add_component<Stantion>();
    st->id = rec.id;
    st->id_data = int32_t(i);
    st->type = rec.type;
    st->NameStantion = rec.getName();
    st->description = rec.getDescription();
    // The link is made in both directions: the station knows its region and the region lists its
    // stations. A record with an index out of range leaves the station without a region, which is
    // why the code further down tests the handle before using it.
    if (rec.region >= 0 && size_t(rec.region) < regions.size()) {
      st->region = regions[size_t(rec.region)];
      st->region_Type = regions[size_t(rec.region)];
      regions[size_t(rec.region)]->stantions.emplace_back(st);
    }
    eng::GameObject* build = scene.create_object("Build", so);
    build->set_local_position({0.32f, 0.42f, 0});
    st->Build = make_sprite(build, rec.iconBuildBroken.path, {0.8f, 0.6f}, 4);
    eng::GameObject* marker = scene.create_object("Marker", so);
    make_sprite(marker, std::string("sprites/map/stations/marker_") + kind_name(rec.type) + ".svg", {0.62f, 0.62f}, 5);
    st->transformForAmination.emplace_back(marker);
    st->normalIcon = "sprites/map/info/normal.svg";
    st->comerceIcon = "sprites/map/info/commerce.svg";
    st->nonComerceIcon = "sprites/map/info/noncommerce.svg";
    // Name, build bar and info icon follow the station on the labels canvas.
    eng::GameObject* lab = make_element(labels, "Label_" + rec.id, {260, 70}, {0, 0});
    auto* anchor = lab->add_component<eng::WorldAnchor>();
    anchor->target = so;
    anchor->offset = {0, -0.5f};
    anchor->camera = rcam;
    anchor->reference_size = v.start_size;
    image(lab, "Plate", "", {250, 36}, {0, 12})->color = {0.14f, 0.15f, 0.17f, 0.72f};
    st->nameStantion_text = text(lab, "Name", st->NameStantion, {250, 34}, {0, 12}, 22, kWhite, eng::TextAnchor::middle_center, true);
    eng::Image* fill = nullptr;
    st->slider = bar(lab, "Build_Bar", {150, 12}, {0, -16}, {0.14f, 0.15f, 0.17f, 0.8f}, {0.4f, 0.75f, 0.3f, 1}, &fill);
    st->FillSlider = fill;
    // A separate object next to the label rather than a child of it, so the icon can be shown and
    // hidden on its own through st->canvas. It starts hidden.
    eng::GameObject* info = make_element(labels, "Info_" + rec.id, {44, 44}, {0, 0});
    auto* ia = info->add_component<eng::WorldAnchor>();
    ia->target = so;
    ia->offset = {-0.36f, 0.36f};
    ia->camera = rcam;
    ia->reference_size = v.start_size;
    auto* icon = info->add_component<eng::Image>();
    icon->sprite = st->normalIcon;
    icon->raycast_target = false;
    st->icon = icon;
    st->canvas = info;
    info->set_active(false);
    if (Region* r = st->region.get()) {
      // Registers the name label, and with it the build bar, among the things shown with the
      // region. The info icon is not registered here; it has its own switch.
      r->shownWith.emplace_back(lab);
    }
    stations[i] = st;
  }
  // Needs a pass of its own, since a station may connect to one with a higher index that did not
  // exist yet in the loop above. An invalid index is stored as an empty entry instead of being
  // dropped, so entry k still matches entry k of the record, and readers must expect empty
  // handles.
  for (size_t i = 0; i < stationRecs.size(); ++i)
    for (int32_t to : stationRecs[i].stantion_connected)
      stations[i]->stantion_connected.emplace_back(to >= 0 && size_t(to) < stations.size() ? stations[size_t(to)] : nullptr);
  for (const Map_road& road : v.roads) {
    // A road with an end outside the station list is left out entirely: no track is drawn and no
    // segment is added, so no route can be shown along it.
    if (road.from < 0 || road.to < 0 || size_t(road.from) >= stations.size() || size_t(road.to) >= stations.size()) continue;
    // The line runs from the first station through the bends to the second, so a road with two
    // bends has four points. The track bed, the ties and the route overlay share these points,
    // which keeps them exactly on top of each other.
    std::vector<eng::Vec2> pts{stationRecs[size_t(road.from)].map_position};
    pts.insert(pts.end(), road.bend.begin(), road.bend.end());
    pts.push_back(stationRecs[size_t(road.to)].map_position);
    eng::GameObject* ro = scene.create_object("Road_" + std::to_string(road.from) + "_" + std::to_string(road.to), roadRoot);
    auto* bed = ro->add_component<eng::StrokeRenderer>();
    bed->set_points(pts);
    bed->width = 0.13f;
    bed->color = {0.29f, 0.24f, 0.2f, 1};
    bed->sorting_layer = 2;
    eng::GameObject* ties = scene.create_object("Ties", ro);
    auto* tie = ties->add_component<eng::StrokeRenderer>();
    tie->set_points(pts);
    tie->width = 0.07f;
    // A dash of 0.05 and a gap of 0.07 repeat the pattern every 0.12 map units. The ties share the
    // layer of the bed, and their higher order puts them above it.
    tie->dash = 0.05f;
    tie->gap = 0.07f;
    tie->color = {0.85f, 0.8f, 0.7f, 1};
    tie->sorting_layer = 2;
    tie->order_in_layer = 1;
    eng::GameObject* seg = scene.create_object("Route", ro);
    auto* line = seg->add_component<eng::StrokeRenderer>();
    line->set_points(pts);
    line->sorting_layer = 3;
    auto* ps = seg->add_component<Path_segment>();
    // Keeps the direction in which the road is listed. A route may run the other way, so code
    // matching a segment to a pair of stations has to consider both orders.
    ps->Start = stations[size_t(road.from)];
    ps->Finish = stations[size_t(road.to)];
    ps->spriteShapeController = line;
    drawer->Roads.emplace_back(ps);
    // Hidden until it is part of a route. Drawer->Roads holds it, so it can be reached while
    // inactive.
    seg->set_active(false);
  }

  // --- fog, selector, cursor ---
  auto* fog = scene.create_object("Fog")->add_component<FogMapSwitcher>();
  eng::GameObject* fogPic = scene.create_object("Fog_Picture", &fog->game_object());
  fogPic->set_position({v.picture_origin.x + v.picture_size.x * 0.5f, v.picture_origin.y + v.picture_size.y * 0.5f, 0});
  // Starts without a picture; the renderer is handed to the fog component through materials. The
  // number 8 places the fog above the stations at 4 and 5 and the cursor at 7, while the region
  // locks at 9 remain visible on top of it.
  auto* fogSprite = make_sprite(fogPic, "", v.picture_size, 8);
  fogSprite->fixed_raster = true;
  fog->materials.emplace_back(fogSprite);
  // Masks are numbered by their step in fog_order, not by region index: if the order begins with
  // region 3, mask 0 belongs to that first step.
  for (size_t i = 0; i < v.fog_order.size(); ++i) fog->masks.push_back({Map_scene_values::fogMask(int(i))});
  for (int32_t r : v.fog_order)
    if (r >= 0 && size_t(r) < regions.size()) fog->regions.emplace_back(regions[size_t(r)]);
  eng::GameObject* selector = scene.create_object("Selector");
  make_sprite(selector, "sprites/map/markers/selector.svg", {0.95f, 0.95f}, 6);
  eng::GameObject* cursor = scene.create_object("Cursor");
  auto* cur = make_sprite(cursor, "sprites/map/markers/cursor.svg", {0.5f, 0.62f}, 7);
  // The pivot lies below the picture's lower edge, which lifts the cursor about 0.35 × 0.62 = 0.22
  // units above the point it marks and leaves the station marker in view.
  cur->pivot = {0.5f, -0.35f};

  // --- controllers ---
  auto* finder = scene.create_object("Map_path_finder")->add_component<Map_path_finder>();
  auto* sm = scene.create_object("Stantion_manager")->add_component<Stantion_manager>();
  sm->k_distance_stantion = v.k_distance_stantion;
  sm->multiple_distance_stantion_without_cargo = v.multiple_distance_stantion_without_cargo;
  sm->StantionFillSlider0 = v.StantionFillSlider0;
  sm->StantionFillSlider100 = v.StantionFillSlider100;
  sm->selector_image = selector;
  sm->cursor_image = cursor;
  sm->path_finder = finder;
  sm->Path_Drawer = drawer;
  // Added in record order, so positions in this list and in the drawer's list below equal id_data.
  for (Stantion* s : stations) sm->Stantions.emplace_back(s);
  // Without a saved current station the scene's own one is station 0.
  if (!stations.empty()) sm->current_stantion = stations[0];
  // Manager and drawer refer to each other, so the second half of the link can be set only after
  // both exist. The board and the camera controller are tied in the same way further down.
  drawer->Stantion_Manager = sm;
  for (Stantion* s : stations) drawer->stantions.emplace_back(s);

  auto* cc = scene.create_object("Camera_controller")->add_component<Camera_controller>();
  cc->Stantion_Manager = sm;
  cc->Mouse_scroll_sensitive = v.Mouse_scroll_sensitive;
  cc->MinMaxOrtographicSize = v.MinMaxOrtographicSize;
  cc->Cm_cam = follow;
  cc->RCam = rcam;
  cc->AddMissionCamera = addCam;
  cc->target_cam = target;
  cc->canvas = canvas->get_component<eng::Canvas>();
  // Repeats the width of the Mission_Board panel created below. If the panel's width changes, this
  // has to follow.
  cc->MissionPanelWidth = 600;
  cc->pathRenderTexture = v.pathRenderTexture;

  // --- top bar: garage, balance, info toggle ---
  sprite_button(canvas, "Go_Menu", term("Map_garage", "Garage"), {-810, 480}, {270, 96}, [sm] { sm->goMenuStantion(); });
  eng::GameObject* bank = make_element(canvas, "Bank", {640, 80}, {-330, 480});
  make_panel(bank, "Plate", {640, 80}, {0, 0}, {1, 1, 1, 0.92f})->raycast_target = false;
  image(bank, "Silver_Icon", "sprites/icons/silver.svg", {52, 52}, {-280, 0});
  image(bank, "Gold_Icon", "sprites/icons/gold.svg", {52, 52}, {-70, 0});
  image(bank, "Blueprint_Icon", "sprites/icons/blueprint.svg", {52, 52}, {130, 0});
  auto* db = bank->add_component<DrawBank>();
  db->silver = text(bank, "Silver", "0", {140, 60}, {-175, 0}, 32, kInk, eng::TextAnchor::middle_left, true);
  db->gold = text(bank, "Gold", "0", {120, 60}, {25, 0}, 32, kInk, eng::TextAnchor::middle_left, true);
  db->blueprint = text(bank, "Blueprint", "0", {120, 60}, {225, 0}, 32, kInk, eng::TextAnchor::middle_left, true);
  eng::GameObject* infoT = make_element(canvas, "Info_Toggle", {96, 96}, {-810, 370});
  auto* infoImg = infoT->add_component<eng::Image>();
  infoImg->sprite = "sprites/map/info/normal.svg";
  auto* toggle = infoT->add_component<SpriteToggle>();
  toggle->Grapgic = infoImg;
  toggle->SpriteOn = "sprites/map/info/commerce.svg";
  toggle->SpriteOff = "sprites/map/info/normal.svg";
  // Toggle and drawer are linked both ways: a switch reports its new state to the drawer, and the
  // drawer keeps the toggle. The picture set above is the one for the off state, so the button
  // looks right before its first use.
  toggle->onSwitch.connect([drawer](bool on) { drawer->toogleShowStantion(on); });
  drawer->toggle_info_stantion = toggle;

  // --- the mission board ---
  auto* board = scene.create_object("Mission_list")->add_component<Mission_list>();
  sm->Mission_List = board;
  cc->mission_List = board;
  board->maxJumpStart = v.maxJumpStart;
  board->maxJumpEnd = v.maxJumpEnd;
  board->FireMissionMultiple = v.FireMissionMultiple;
  board->FastTravelCost = v.FastTravelCost;
  board->ComerceColor = v.ComerceColor;
  board->NonComerceColor = v.NonComerceColor;
  board->tutorial_missions = v.tutorial_missions;
  board->Map_Path = finder;
  board->Drawer = drawer;
  board->sm = sm;
  board->cam_controller = cc;
  board->RCam = cc;
  board->List_item_prefab = make_card;
  // With a width of 600 centred at 660 the panel covers x from 360 to 960. The handle on its edge
  // and the planner to its left are placed by these numbers.
  eng::GameObject* panel = make_element(canvas, "Mission_Board", {600, 1080}, {660, 0});
  auto* bgp = panel->add_component<eng::Image>();
  bgp->sprite = "sprites/map/board/bg_commerce.svg";
  board->panel = panel;
  board->BG_panel = bgp;
  board->Comerce_spriteBG = "sprites/map/board/bg_commerce.svg";
  board->non_comerce_spriteBG = "sprites/map/board/bg_noncommerce.svg";
  board->Comerce_spriteBTN_on = "sprites/map/board/tab_commerce_on.svg";
  board->Comerce_spriteBTN_off = "sprites/map/board/tab_commerce_off.svg";
  board->non_comerce_spriteBTN_on = "sprites/map/board/tab_noncommerce_on.svg";
  board->non_comerce_spriteBTN_off = "sprites/map/board/tab_noncommerce_off.svg";
  board->Comerce_spriteBTN_icon_on = "sprites/map/board/icon_commerce_on.svg";
  board->Comerce_spriteBTN_icon_off = "sprites/map/board/icon_commerce_off.svg";
  board->non_comerce_spriteBTN_icon_on = "sprites/map/board/icon_noncommerce_on.svg";
  board->non_comerce_spriteBTN_icon_off = "sprites/map/board/icon_noncommerce_off.svg";
  board->OnText = kInk;
  board->OffText = {0.42f, 0.44f, 0.48f, 1};
  // Runs during the build and may capture locals by reference, but the click handler inside lives
  // on after build_Map returns, so it takes board and commerce by value. The board's sprite paths
  // must be set before this is called, because the tabs copy their first pictures from them.
  auto tab = [&](const std::string& name, const std::string& label, eng::Vec2 pos, bool commerce) {
    // The board starts as a commerce board (its default kind) until a tab is chosen.
    eng::Button* b = sprite_button(panel, name, "", pos, {270, 96}, [board, commerce] { board->ComerceSwitch(commerce); },
                                   commerce ? board->Comerce_spriteBTN_on : board->non_comerce_spriteBTN_off);
    eng::Image* img = b->game_object().get_component<eng::Image>();
    img->type = eng::ImageType::simple;
    eng::Image* icon = image(&b->game_object(), "Icon", commerce ? board->Comerce_spriteBTN_icon_on : board->non_comerce_spriteBTN_icon_off,
                             {56, 56}, {-88, 0});
    // The button itself has an empty caption, and this text replaces it: shifted to the right to
    // make room for the icon, and stored on the board so that it can change with the chosen tab.
    eng::Text* t = text(&b->game_object(), "Tab_Label", label, {170, 60}, {30, 0}, 28, kInk, eng::TextAnchor::middle_center, true);
    if (commerce) {
      board->CommerceBTN = img;
      board->CommerceBTN_icon = icon;
      board->CommerceBTN_text = t;
    } else {
      board->noncommerceBTN = img;
      board->noncommerceBTN_icon = icon;
      board->noncommerceBTN_text = t;
    }
  };
  tab("Tab_Commerce", term("Map_tab_commerce", "Cargo"), {-142, 468}, true);
  tab("Tab_NonCommerce", term("Map_tab_reputation", "Favours"), {142, 468}, false);
  eng::Button* length = sprite_button(panel, "Mission_Length", term("Map_length_nearby", "Nearby routes"), {0, 378}, {540, 70},
                                      [board] { board->inRegionSwitch(); }, "sprites/ui/button.svg", 28);
  board->InterRegionalBTN_icon = image(&length->game_object(), "Icon", "sprites/map/board/icon_length.svg", {52, 52}, {-230, 0});
  // This button uses its built-in caption, so the text is looked up by name. If it were not found,
  // the board would be left without a text to change.
  if (eng::GameObject* l = length->game_object().find("Label")) board->InterRegionalBTN_text = l->get_component<eng::Text>();
  board->InterRegional = "Map_length_all";
  board->InterRegionalIcon = "sprites/map/board/icon_length.svg";
  eng::VerticalLayoutGroup* group = nullptr;
  eng::ScrollRect* scroll = nullptr;
  eng::GameObject* contents = scroll_list(panel, "Missions", {580, 740}, {0, -30}, &group, &scroll, 12);
  board->contents = contents;
  board->verticalLayoutGroup = group;
  board->scrollRect = scroll;
  board->BestFitGroup_ = panel->add_component<BestFitGroup>();
  // The notice is a child of the list's own column, so it takes a place among the cards like any
  // row. Clearing that column by removing all its children would destroy it as well.
  eng::GameObject* nm = make_element(contents, "No_More_Missions", {560, 150}, {0, 0});
  nm->add_component<eng::LayoutElement>()->preferred_height = 150;
  auto* nmi = nm->add_component<eng::Image>();
  nmi->sprite = "sprites/map/board/card_normal.svg";
  text(nm, "Text", term("Map_no_missions", "No more work here. Travel to another station!"), {500, 120}, {0, 0}, 26,
       {0.3f, 0.3f, 0.34f, 1});
  board->null_mission = nm;
  board->startButton = sprite_button(panel, "Start_Route", term("Map_start", "Start"), {0, -468}, {540, 100}, [board] { board->Go(); },
                                     "sprites/ui/button.svg", 44);

  // The board's handle on its left edge: hides it (the map takes the whole width) and shows it.
  eng::Button* handle = sprite_button(canvas, "Board_Toggle", "›", {330, 250}, {60, 130}, nullptr, "sprites/ui/button.svg", 48);
  // Connected after creation because the handler needs the button itself. The state is read before
  // it is changed, so open means it was open: the board is then hidden, the handle moves from 330
  // to 920 and its arrow turns to point back. At 330, with a width of 60, the handle ends at 360,
  // exactly where the panel begins.
  handle->on_click.connect([board, panel, handle] {
    const bool open = panel->active_self();
    if (open) board->hideMission();
    else board->showMission();
    eng::GameObject* h = &handle->game_object();
    if (auto* rt = h->get_component<eng::RectTransform>()) rt->set_anchored_position({open ? 920.0f : 330.0f, 250});
    if (eng::GameObject* l = h->find("Label"))
      if (auto* t = l->get_component<eng::Text>()) t->text = open ? "‹" : "›";
  });

  // --- map buttons: route, fast travel, planner ---
  eng::Button* route = sprite_button(canvas, "ButtonPath", term("Map_route", "Route"), {-780, -470}, {300, 96}, [sm] { sm->UIButton(); });
  sm->ButtonPath = &route->game_object();
  // Hidden at the start; the station manager holds it as ButtonPath.
  route->game_object().set_active(false);
  eng::Button* tele = sprite_button(canvas, "Teleport_Open", term("Map_fast_travel", "Fast travel"), {-460, -470}, {300, 96},
                                    [board] { board->SwitchTeleportPanel(-1); });
  board->FastTravelButtonAnim = tele->game_object().add_component<AnimButton>();
  // Has no handler yet, because the planner does not exist at this point. It is found again by
  // this name once the planner is built, so the name must stay the same in both places.
  sprite_button(canvas, "Planner_Open", term("Map_planner", "Planner"), {-140, -470}, {300, 96}, nullptr);

  // --- the teleport panel ---
  eng::GameObject* tp = make_element(canvas, "Teleport_Panel", {560, 520}, {-630, -120});
  tp->add_component<eng::Image>()->sprite = "sprites/map/board/teleport_panel.svg";
  board->TeleportPanel = tp;
  text(tp, "Title", term("Map_fast_travel", "Fast travel"), {480, 60}, {0, 201}, 34, kWhite, eng::TextAnchor::middle_center, true);
  eng::GameObject* tinfo = make_element(tp, "Info", {520, 320}, {0, 20});
  board->Teleport_info_panel = tinfo;
  board->Teleport_stantion_name = text(tinfo, "Station", "", {500, 44}, {0, 130}, 30, kInk, eng::TextAnchor::middle_center, true);
  board->Teleport_fabric_icon = image(tinfo, "Factory_Icon", "", {120, 90}, {-190, 50});
  board->Teleport_fabric_name = text(tinfo, "Factory", "", {340, 36}, {60, 70}, 24, kInk, eng::TextAnchor::middle_left, true);
  // Couples a bar with its progress text under one component. The factory's sits on the info
  // object, the reputation's on a holder of its own, so the two stay on separate objects.
  auto* fabricBar = tinfo->add_component<SliderAdd>();
  fabricBar->sliderOrig = bar(tinfo, "Factory_Bar", {340, 16}, {60, 36}, {0.75f, 0.72f, 0.64f, 1}, {0.4f, 0.75f, 0.3f, 1});
  fabricBar->PercentOrigText = text(tinfo, "Factory_Progress", "", {200, 30}, {120, 10}, 22, kInk, eng::TextAnchor::middle_right);
  board->Teleport_fabric_slider = fabricBar;
  board->Teleport_emplayer_avatar = image(tinfo, "Avatar", "", {100, 100}, {-190, -80});
  board->Teleport_Emplayer_name = text(tinfo, "Employer", "", {340, 36}, {60, -56}, 24, kInk, eng::TextAnchor::middle_left, true);
  eng::GameObject* repHolder = make_element(tinfo, "Reputation", {340, 60}, {60, -100});
  auto* repBar = repHolder->add_component<SliderAdd>();
  repBar->sliderOrig = bar(repHolder, "Reputation_Bar", {340, 16}, {0, 10}, {0.75f, 0.72f, 0.64f, 1}, {0.3f, 0.62f, 0.92f, 1});
  repBar->PercentOrigText = text(repHolder, "Reputation_Text", "", {200, 30}, {60, -16}, 22, kInk, eng::TextAnchor::middle_right);
  board->Teleport_Emplayer_slider = repBar;
  // Lies over the middle of the info block, so the two are meant to be shown in turn. The board
  // holds both objects and the row of buttons.
  board->Teleport_hint = &text(tp, "Hint", term("Map_teleport_here", "You are here. Tap another station to travel there."), {480, 160},
                               {0, 0}, 30, kInk, eng::TextAnchor::middle_center, true)->game_object();
  eng::GameObject* tbuttons = make_element(tp, "Buttons", {520, 100}, {0, -185});
  board->Teleport_buttons = tbuttons;
  board->GoldButton = sprite_button(tbuttons, "Teleport_Gold", "", {-130, 0}, {240, 86}, [board] { board->FastTravel(false); });
  image(&board->GoldButton->game_object(), "Gold_Icon", "sprites/icons/gold.svg", {46, 46}, {-70, 0});
  // Shows the same setting that was given to the board as FastTravelCost. Both must come from v,
  // or the price on the button would differ from the board's.
  board->Cost_text = text(&board->GoldButton->game_object(), "Cost", std::to_string(v.FastTravelCost), {120, 50}, {30, 0}, 32, kInk,
                          eng::TextAnchor::middle_center, true);
  board->AdsButton = sprite_button(tbuttons, "Teleport_Ads", term("Map_travel_advert", "Advert"), {130, 0}, {240, 86},
                                   [board] { board->FastTravelAds(); });
  sprite_button(tp, "Teleport_Close", "×", {245, 201}, {64, 64}, [board] { board->SwitchTeleportPanel(0); }, "sprites/ui/round.svg", 40);
  tp->set_active(false);

  // --- the planner ---
  eng::GameObject* pl = make_element(canvas, "Planner_Panel", {760, 820}, {-320, 20});
  auto* plbg = pl->add_component<eng::Image>();
  plbg->sprite = "sprites/map/board/planner_panel.svg";
  auto* planner = pl->add_component<Path_list_ui>();
  planner->panel = pl;
  planner->Stantion_Manager = sm;
  planner->map_Path_Finder = finder;
  planner->prefab_item = make_planner_row;
  planner->Title = text(pl, "Title", term("Map_planner", "Planner"), {600, 60}, {-40, 360}, 34, kInk, eng::TextAnchor::middle_center, true);
  eng::VerticalLayoutGroup* pg = nullptr;
  eng::ScrollRect* ps = nullptr;
  planner->Content_parent = scroll_list(pl, "Rows", {440, 680}, {-140, -30}, &pg, &ps, 6);
  // The planner has ten slots. They step down by 64 with a height of 56, leaving gaps of 8: slot 0
  // is centred at 290 and slot 9 at -286, still inside the panel, which ends at -410. They start
  // hidden, and the planner reaches them through NavigatorSlots.
  for (int i = 0; i < 10; ++i) {
    eng::GameObject* slot = make_element(pl, "Slot_" + std::to_string(i), {280, 56}, {225, 290 - float(i) * 64});
    slot->add_component<eng::Image>()->sprite = "sprites/map/board/planner_slot.svg";
    auto* nav = slot->add_component<Navigator_item>();
    nav->NameStantion = text(slot, "Name", "", {210, 50}, {20, 0}, 20, kWhite, eng::TextAnchor::middle_left, true);
    planner->NavigatorSlots.emplace_back(nav);
    slot->set_active(false);
  }
  planner->cam_controller = cc;
  sprite_button(pl, "Planner_Close", "×", {345, 375}, {64, 64}, [planner] { planner->Cancel(); }, "sprites/ui/round.svg", 40);
  eng::GameObject* al = make_element(canvas, "Alert", {760, 300}, {-320, 0});
  auto* alert = al->add_component<Alert>();
  // Only this inner panel is hidden, while the object carrying the Alert component stays active.
  // The alert is also a child of the canvas and not of the planner, so it does not depend on the
  // planner being open.
  eng::GameObject* alPanel = make_stretched(al, "AlertPanel");
  alPanel->add_component<eng::Image>()->sprite = "sprites/map/board/teleport_panel.svg";
  alert->AlertPanel = alPanel;
  alert->title = text(alPanel, "Title", "", {680, 50}, {0, 100}, 30, kWhite, eng::TextAnchor::middle_center, true);
  alert->desc = text(alPanel, "Desc", "", {680, 100}, {0, 10}, 32, kInk, eng::TextAnchor::middle_center, true);
  sprite_button(alPanel, "Alert_Ok", "OK", {0, -95}, {220, 80}, [alert] { alert->ok(); });
  alPanel->set_active(false);
  planner->aletr = alert;
  pl->set_active(false);
  if (eng::GameObject* open = canvas->find("Planner_Open"))
    open->get_component<eng::Button>()->on_click.connect([planner, sm, pl] {
      // The button works as a switch: a press while the planner is open cancels it. Otherwise rows
      // from the previous opening are removed before init, so old and new ones cannot pile up in
      // the list, and the panel is shown last, once it is ready.
      if (pl->active_self()) {
        planner->Cancel();
        return;
      }
      if (eng::GameObject* c = planner->Content_parent.get()) Utils::removeAllChildren(c);
      planner->init(sm);
      planner->Show();
    });

  add_developer_tools(scene, canvas, Developer_code::regions);

  // --- the developer build's fixtures ---
  if (eng::developer_build()) {
    eng::GameObject* dev = make_element(canvas, "Developer_Panel", {300, 140}, {-780, 120});
    image(dev, "Plate", "", {300, 140}, {0, 0})->color = {0.9f, 0.2f, 0.5f, 0.25f};
    text(dev, "Caption", "DEV", {280, 30}, {0, 50}, 22, kWhite);
    // One column of small buttons, clear of the route buttons below it however many fixtures
    // the flow file lists.
    float y = -15;
    // The height y carries on through all three loops, so the groups form one column in the order
    // routes, loadings, drives. Buttons 60 high step by 66: two routes and one loading land at
    // -15, -81 and -147. Handlers take their fixture by value and so do not depend on the loop
    // variable.
    for (const Route_fixture_button& f : Flow_settings::get().map_fixtures) {
      sprite_button(dev, f.button, term("flow_start_mission", "Start a mission"), {0, y}, {280, 60},
                    [f] { start_fixture_mission(f); }, "sprites/ui/button.svg", 22);
      y -= 66;
    }
    for (const Load_fixture_button& f : Flow_settings::get().load_fixtures) {  // loadings in the cargo yard
      // The key of the caption drops the first five characters of the button's name, so
      // "Load_Coal" would look up "Yard_fixture_Coal". Names in the flow file need at least five
      // characters, since substr throws when it starts past the end. The full name is the fallback
      // text.
      sprite_button(dev, f.button, term("Yard_fixture_" + f.button.substr(5), f.button), {0, y}, {280, 60},
                    [f] { start_load_fixture(f); }, "sprites/ui/button.svg", 22);
      y -= 66;
    }
    for (const Map_fixture& f : Flow_settings::get().drive_fixtures) {  // drives on the test line
      sprite_button(dev, f.button, term("flow_start_drive", "Drive the test line"), {0, y}, {280, 60},
                    [f] { start_drive_fixture(f); }, "sprites/ui/button.svg", 22);
      y -= 66;
    }
  }

  scene.create_object("Map_settings")->add_component<Map_settings>();
  add_keeper(scene);
  if (!pass) build_tutorial(scene, "Map");  // nothing of the map shows in a picture pass
}

}  // namespace rh::scenes
