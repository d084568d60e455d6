/*
 * Reads the flow settings from flow.json, starts a drive from a prepared fixture and builds the
 * common pieces of a scene from code. The settings are loaded on the first call of
 * Flow_settings::get and the same object is handed out afterwards. A fixture start fills the
 * shared TransferData first and only then asks Scene_manager for the gameplay scene. The builders
 * stack on one another: a backdrop makes a camera and a canvas, and panels, list columns and
 * buttons start from make_element under a given parent.
 */
#include "game/scenes/Scene_ui.h"

#include <algorithm>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/saved_text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/service_view_kit.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "game/Data_manager/Data_manager.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace rh::scenes {

namespace {

// Starts from the defaults in Flow_settings and overwrites only what the file gives in a usable
// form. A file that cannot be read, or whose top level is not an object, yields the plain defaults
// with a log line, so the caller always gets a complete object.
Flow_settings load_flow_settings() {
  Flow_settings s;
  auto file = eng::paths::content_dir() / "scenes" / "flow.json";
  eng::outside::FileText read = eng::outside::read_file(file, eng::outside::kMaxContentBytes, "Scenes:");
  if (!read.ok()) {
    eng::log_warning("Scenes: {} не найден, беру значения по умолчанию", file.string());
    return s;
  }
  // A parse failure becomes a null Json, so the object test below catches both broken syntax and a
  // wrong top-level type.
  eng::Json j = eng::saved::parse(read.text).value_or(eng::Json());
  if (!j.is_object()) {
    eng::log_error("Scenes: {} испорчен, беру значения по умолчанию", file.string());
    return s;
  }
  // Leaves out untouched when the key is absent, silently, or when the value is unusable, with a
  // warning. Both bounds are allowed: MinTime accepts 0 and 60, while 61 keeps the default.
  auto number = [&](const eng::Json& o, const char* key, float& out, float lo, float hi) {
    if (!o.is_object() || !o.contains(key)) return;
    const auto& v = o[key];
    // The range test is negated rather than written as two outside tests so that NaN, which fails
    // every comparison, is rejected too.
    if (!v.is_number() || !(v.get<double>() >= lo && v.get<double>() <= hi)) {
      eng::log_warning("Scenes: {}: \"{}\" должно быть числом от {} до {}", file.string(), key, lo, hi);
      return;
    }
    out = v.get<float>();
  };
  auto text = [&](const eng::Json& o, const char* key, std::string& out) {
    if (o.is_object() && o.contains(key) && o[key].is_string()) out = o[key].get<std::string>();
  };
  // Stands in for a missing section and must outlive the references below; number and text then
  // find no keys in it and change nothing.
  const eng::Json empty = eng::Json::object();
  const eng::Json& splash = j.contains("splash") ? j["splash"] : empty;
  const eng::Json& loader = j.contains("loader") ? j["loader"] : empty;
  number(splash, "TimeToSceneLoad", s.TimeToSceneLoad, 0, 60);
  text(splash, "UrlPrivacy", s.UrlPrivacy);
  text(splash, "UrlRules", s.UrlRules);
  number(loader, "MinTime", s.MinTime, 0, 60);
  if (j.contains("drive_fixtures")) {
    const eng::Json& list = j["drive_fixtures"];
    std::vector<Map_fixture> fixtures;
    // The is_array test sits in the loop condition, so a value of the wrong type gives no passes
    // and is reported after the loop.
    for (size_t i = 0; list.is_array() && i < list.size(); ++i) {
      const eng::Json& f = list[i];
      Map_fixture m;
      // number writes floats, so whole values are read here and cut to int below: 3.7 stations
      // becomes 3. An absent or rejected count stays at 2.
      float stations = 2, cargo = 0;
      text(f, "button", m.button);
      number(f, "stations", stations, 2, 40);
      number(f, "id_cargo", cargo, 0, 1000);
      number(f, "percent_cargo", m.percent_cargo, 0, 20);
      if (f.is_object() && f.contains("isAutoLoad") && f["isAutoLoad"].is_boolean()) m.isAutoLoad = f["isAutoLoad"].get<bool>();
      if (f.is_object() && f.contains("mission") && !eng::saved::from_json(f["mission"], m.mission))
        eng::log_warning("Scenes: {}: drive_fixtures.mission не читается", file.string());
      m.stations = static_cast<int>(stations);
      m.id_cargo = static_cast<int>(cargo);
      // An entry with no button name is dropped without a warning, which also covers list items
      // that are not objects.
      if (!m.button.empty()) fixtures.push_back(m);
    }
    // A valid list replaces the default fixtures as a whole, even when it is empty; a value of
    // another type leaves them in place.
    if (!list.is_array()) eng::log_warning("Scenes: {}: \"drive_fixtures\" должно быть списком", file.string());
    else s.drive_fixtures = fixtures;
  }
  if (j.contains("map_fixtures") && j["map_fixtures"].is_object()) {
    // The JSON type of each value decides its kind: an object is a loading, an array is a route of
    // station names, and anything else is warned about and skipped. The key becomes the button
    // name in both cases.
    for (auto it = j["map_fixtures"].begin(); it != j["map_fixtures"].end(); ++it) {
      if (!it.key().empty() && it.key()[0] == '_') continue;  // "_comment"
      if (it.value().is_object()) {  // a loading in the cargo yard
        Load_fixture_button f{it.key()};
        float kind = 0;
        number(it.value(), "kind", kind, 0, 4);
        number(it.value(), "percent_cargo", f.percent_cargo, 0, 64);
        number(it.value(), "reward_softmoney", f.reward_softmoney, 0, 1e6f);
        number(it.value(), "reward_hardmoney", f.reward_hardmoney, 0, 1e6f);
        f.kind = static_cast<int>(kind);
        s.load_fixtures.push_back(std::move(f));
        continue;
      }
      if (!it.value().is_array()) {
        eng::log_warning("Map: {}: map_fixtures.{} должен быть списком станций или погрузкой", file.string(), it.key());
        continue;
      }
      Route_fixture_button f{it.key(), {}};
      // Items that are not strings are passed over, so a route can end up shorter than its list,
      // or empty, and is still added.
      for (const auto& station : it.value())
        if (station.is_string()) f.stations.push_back(station.get<std::string>());
      s.map_fixtures.push_back(std::move(f));
    }
  }
  return s;
}

}  // namespace

// The function-local static is initialised once, even with several threads calling, and lives
// until the program ends, so the reference may be kept. Edits to the file after the first call
// have no effect until a restart.
const Flow_settings& Flow_settings::get() {
  static const Flow_settings s = load_flow_settings();
  return s;
}

// Needs a live TransferData; without one it logs an error and no scene is loaded. Data_manager is
// optional, since missing stations are made up with placeholders.
void start_drive_fixture(const Map_fixture& fixture) {
  TransferData* td = TransferData::Instance;
  if (!td) {
    eng::log_error("Map: нет TransferData, миссия не начата");
    return;
  }
  // Works on a copy because the fixture is const; any path that came with its mission is discarded
  // and rebuilt from the station count.
  Mission_data_sm mission = fixture.mission;
  mission.path.clear();
  const Data_manager* data = Data_manager::Instance;
  // The lower limit of 2 is applied before the cast, so a negative count cannot turn into a huge
  // unsigned one.
  const size_t stations = static_cast<size_t>(std::max(2, fixture.stations));
  for (size_t i = 0; data && i < data->Stantions.size() && mission.path.size() < stations; ++i)
    mission.path.push_back(eng::AssetRef{"stations/" + data->Stantions[i].id, 0});
  // Fills the rest of the path, numbering by position: with 5 stations wanted and 3 known, it adds
  // placeholder_3 and placeholder_4.
  while (mission.path.size() < stations)
    mission.path.push_back(eng::AssetRef{"stations/placeholder_" + std::to_string(mission.path.size()), 0});
  mission.active = true;
  mission.id_cargo = fixture.id_cargo;
  mission.percent_cargo = fixture.percent_cargo;
  td->Mission_Data = mission;
  // Generator settings and cars left from an earlier run are cleared so that they do not carry
  // over into this one.
  td->generator_settings = Generator_settings{};
  td->TrainCars.clear();
  td->isAutoLoad = fixture.isAutoLoad;
  if (fixture.isAutoLoad) {  // as the loading scene's advert skip leaves it
    // The scene name and all fields above are set before saveRestartData is called.
    td->scene = Scene_names::scene_gameplay;
    td->saveRestartData();
  }
  Scene_manager::load_scene(Scene_names::scene_gameplay);
}

std::string term(const std::string& key, const std::string& fallback) { return eng::service_ui::term(key, fallback); }

eng::GameObject* make_camera(eng::Scene& scene, eng::Color background) {
  eng::GameObject* cam = scene.create_object("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<eng::Camera>()->background = background;
  return cam;
}

eng::GameObject* make_canvas(eng::Scene& scene, const std::string& name) {
  eng::GameObject* canvas = scene.create_object(name);
  canvas->add_component<eng::Canvas>();
  return canvas;
}

eng::GameObject* make_backdrop(eng::Scene& scene, eng::Color background) {
  make_camera(scene, background);
  eng::GameObject* canvas = make_canvas(scene);
  auto* bg = make_stretched(canvas, "Background")->add_component<eng::Image>();
  bg->color = background;
  // The picture covers the whole canvas, so it must not take part in pointer hits.
  bg->raycast_target = false;
  return canvas;
}

eng::GameObject* make_element(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos) {
  return eng::service_ui::element(parent->world(), name, parent, size, pos);
}

eng::GameObject* make_stretched(eng::GameObject* parent, const std::string& name) {
  return eng::service_ui::stretch(parent->world(), name, parent);
}

eng::SpriteRenderer* make_sprite(eng::GameObject* o, const std::string& path, eng::Vec2 size, int layer, int order) {
  auto* s = o->add_component<eng::SpriteRenderer>();
  s->sprite = path;
  s->size = size;
  s->sorting_layer = layer;
  s->order_in_layer = order;
  return s;
}

eng::Image* make_panel(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Vec2 pos, eng::Color color) {
  return eng::service_ui::panel(make_element(parent, name, size, pos), color);
}

eng::Text* make_text(eng::GameObject* parent, const std::string& name, const std::string& text, eng::Vec2 size,
                     eng::Vec2 pos, int font_size, eng::Color color, eng::FontStyle style) {
  return eng::service_ui::label(parent->world(), name, parent, size, pos, text, font_size, color,
                                eng::TextAnchor::middle_center, style);
}

// Makes a column pinned to the top centre of the view that grows downwards as rows are added. Its
// height follows the rows through the fitter, so of the given size mainly the width matters.
eng::VerticalLayoutGroup* make_list_column(eng::GameObject* view, const std::string& name, eng::Vec2 size, float spacing) {
  eng::GameObject* column = make_element(view, name, size, {0, 0});
  auto* rt = column->get_component<eng::RectTransform>();
  rt->anchor_min = {0.5f, 1};
  rt->anchor_max = {0.5f, 1};
  rt->pivot = {0.5f, 1};
  // Set again after the anchors and pivot, because the position is measured from them; zero now
  // means the column's top edge meets the view's top edge.
  rt->set_anchored_position({0, 0});
  auto* group = column->add_component<eng::VerticalLayoutGroup>();
  group->spacing = spacing;
  group->child_alignment = eng::TextAnchor::upper_center;
  // Rows keep their own heights instead of being stretched to share out the column.
  group->child_force_expand_height = false;
  column->add_component<eng::ContentSizeFitter>()->vertical_fit = eng::FitMode::preferred_size;
  return group;
}

eng::Button* make_button(eng::GameObject* parent, const std::string& name, const std::string& label, eng::Vec2 pos,
                         std::function<void()> on_click, eng::Vec2 size) {
  eng::GameObject* b = make_element(parent, name, size, pos);
  auto* img = b->add_component<eng::Image>();
  img->sprite = "sprites/ui/button.svg";
  img->type = eng::ImageType::sliced;
  // With slicing, the 28-unit borders keep their shape while the middle stretches, so one picture
  // serves buttons of different sizes.
  img->border = {28, 28, 28, 28};
  auto* button = b->add_component<eng::Button>();
  // An empty handler is not connected, since calling an empty std::function throws; the caller can
  // still connect one through the returned button.
  if (on_click) button->on_click.connect(std::move(on_click));
  eng::GameObject* t = make_stretched(b, "Label");
  auto* text = t->add_component<eng::Text>();
  text->text = label;
  text->font_size = 46;
  text->font_style = eng::FontStyle::bold;
  text->alignment = eng::TextAnchor::middle_center;
  text->color = {0.12f, 0.14f, 0.18f, 1};
  // The label lies over the whole button, so it is left out of hit tests and presses land on the
  // image beneath.
  text->raycast_target = false;
  return button;
}

// Without own_copies, creates TransferData and Data_manager only where no instance exists yet,
// each judged separately; with it, both are created regardless. The TD_cheker comes last, after
// the objects it is named alongside.
TD_cheker* add_keeper(eng::Scene& scene, bool own_copies) {
  if (own_copies || !TransferData::Instance) scene.create_object("TransferData")->add_component<TransferData>();
  if (own_copies || !Data_manager::Instance) scene.create_object("Data_manager")->add_component<Data_manager>();
  return scene.create_object("TD_cheker")->add_component<TD_cheker>();
}

}  // namespace rh::scenes
