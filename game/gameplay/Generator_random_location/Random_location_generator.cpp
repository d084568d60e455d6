/*
 * Turns a route into a playable line in one pass: Init gathers the inputs, lets Track_planner fill
 * plan_, and build makes the world objects from plan_ and the chosen content. The plan is in its
 * own coordinates, and the whole line is shifted once at the end, so positions read from plan_
 * during the build are unshifted. chunks_, parallax_ and built_objects_ are filled by build, used
 * by the later steps of Init and emptied together by clear_built on a failure. Scenery rows are
 * laid out after the build and switched on after that, and tdata is written last, so a failed run
 * leaves the route as it was.
 */
#include "game/gameplay/Generator_random_location/Random_location_generator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/services/analytics.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Tutorial/TutorialTrigger.h"
#include "game/content/ContentPack.h"
#include "game/gameplay/Fog_stantion.h"
#include "game/gameplay/Generator_random_location/Chunk_view.h"
#include "game/gameplay/Generator_random_location/OcclusionCulling.h"
#include "game/gameplay/Physics_layers.h"
#include "game/gameplay/SlowZone.h"
#include "game/gameplay/SmokeTrigger.h"
#include "engine/physics/physics2d.h"
#include "game/gameplay/Map_track_slider.h"
#include "game/gameplay/Parallax_chanks_trees/Parallax_trigger_switcher.h"
#include "game/gameplay/Parallax_chanks_trees/Prlx_layer_gen.h"
#include "game/gameplay/Stantion/Stantion_gp_base.h"
#include "game/gameplay/SwampWaterSplash.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/gameplay/UI/Stantion_ui.h"
#include "game/gameplay/Wather/Wather_controller.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

Random_location_generator* Random_location_generator::Instance = nullptr;

namespace {

// Drawing order of the line (the train draws above 0).
constexpr int kSortTrack = 0;
// These values go into sorting_layer. Inside the track layer the pieces are ordered by
// order_in_layer: 0 ground, 1 its top band, 2 the picture, 3 ballast, 4 the rail strip, 5 swamp
// water, 6 the stopor.
constexpr int kSortBehindTrack = -5;
constexpr int kSortWater = -8;

// A band along the road between offsets `top` and `bottom` below it.
std::vector<eng::Vec2> band(const std::vector<eng::Vec2>& road, float top, float bottom) {
  // Both offsets are added to y, so a negative one lies below the road. The upper edge runs left
  // to right and the lower edge comes back right to left, which gives an outline that does not
  // cross itself. Road points (-5, 0) and (5, 1) with top 0.2 and bottom 0.1 give (-5, 0.2), (5,
  // 1.2), (5, 1.1), (-5, 0.1).
  std::vector<eng::Vec2> pts;
  for (eng::Vec2 p : road) pts.push_back({p.x, p.y + top});
  for (auto it = road.rbegin(); it != road.rend(); ++it) pts.push_back({it->x, it->y + bottom});
  return pts;
}

// Passing no `fill` leaves the shape with its colour alone. `fog` may be null: the rail strip is
// drawn that way on purpose, and so is everything else when the level has no Fog_stantion.
eng::SpriteShape* add_shape(eng::GameObject* go, std::vector<eng::Vec2> pts, eng::Color color, int order,
                            const std::shared_ptr<eng::Material>& fog, const std::string& fill = "") {
  auto* s = go->add_component<eng::SpriteShape>();
  s->set_points(std::move(pts));
  s->color = color;
  s->fill_sprite = fill;
  s->tile_size = 8;
  s->sorting_layer = kSortTrack;
  s->order_in_layer = order;
  s->shared_material = fog;
  return s;
}

eng::SpriteRenderer* add_sprite(eng::GameObject* go, const std::string& sprite, eng::Vec2 size, int layer,
                                const std::shared_ptr<eng::Material>& fog, int order = 0) {
  auto* r = go->add_component<eng::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sorting_layer = layer;
  r->order_in_layer = order;
  r->shared_material = fog;
  return r;
}

}  // namespace

void activate_scenery(const std::vector<Prlx_layer_gen*>& sets, std::optional<Region_type> type, Fog_stantion* fog) {
  // `first` is cleared only after the null check, so a null entry does not use up the first place.
  // Sets that do not match are switched off, and if none matches, the fog keeps the material it
  // had.
  bool first = true;
  for (Prlx_layer_gen* s : sets) {
    if (!s) continue;
    bool on = type ? s->region_Type == *type : first;
    first = false;
    s->game_object().set_active(on);
    if (on && fog)
      if (const eng::Material* m = s->GetMaterial()) fog->setFog(m);
  }
}

void Random_location_generator::awake() {
  // The first component to wake holds Instance; a second one does not replace it.
  if (!Instance) Instance = this;
}

void Random_location_generator::on_destroy() {
  // A component that never became Instance must not clear the pointer to the one that did.
  if (Instance == this) Instance = nullptr;
}

// Removes nothing by itself: a caller that has already built objects must run clear_built first.
// The phase goes out as error_id and comes back in the result, so both name the same step. The
// flush sends the event at once, before the caller leaves the level.
Generator_result Random_location_generator::fail(int phase, const std::string& reason) {
  eng::log_error("Загрузка не из того места: {}", reason);
  eng::Json params = eng::Json::object();
  params["error_id"] = phase;
  eng::analytics().report_event("generator_error", params);
  eng::analytics().flush();
  return Generator_result::failure(phase, reason);
}

// built_objects_ lists the roots to destroy. The other lists point into those same objects, so
// they have to be emptied along with it. initialised_ stays set, which means that a failed Init
// cannot be repeated on this component.
void Random_location_generator::clear_built() {
  for (eng::GameObject* o : built_objects_)
    if (o) world().destroy(o);
  built_objects_.clear();
  chunks_.clear();
  occlusion_objects_.clear();
  parallax_.clear();
  built_ = false;
}

Generator_result Random_location_generator::Init(TransferData_record& tdata) {
  // The flag is set before any work, so an Init that failed counts as well. The refusal returns
  // phase 0 and does not go through fail, so no generator_error is reported for it.
  if (initialised_) {
    eng::log_warning("Level generator: трасса уже построена, повторный Init отклонён");
    return Generator_result::failure(0, "Init уже выполнен");
  }
  initialised_ = true;
  // The start of the level, before anything else.
  {
    eng::Json p = eng::Json::object();
    p["level_count"] = eng::prefs().get_int("level_start_count", 0);
    p["addMission_avaible"] = tdata.AddMission_Data.active;
    p["addMission_accepted"] = tdata.AddMission_Data.isLoaded;
    p["mission_commerce"] = tdata.Mission_Data.comerce;
    eng::analytics().report_event("level_start", p);
    eng::analytics().flush();
  }
  // used_ is a plain pointer that is kept after Init: getPositionFlat reads it, and each
  // Chunk_view points into it. The content must therefore outlive the built line.
  used_ = content ? content : Track_content::installed();
  Track_inputs in;
  in.route = tdata.generator_settings;
  in.content = used_;
  // Without a train the value set in the scene stands, 80 by default.
  if (Train) MaxSpeedKMH = Train->engine.MaxSpeedKMH;
  in.MaxSpeedKMH = MaxSpeedKMH;
  // A missing "tutorial_done" reads as 0, so a new player gets the tutorial line.
  in.isTutorial = eng::prefs().get_int("tutorial_done", 0) == 0;
  in.mission_start = tdata.Mission_Data.start;
  in.add_mission_start = tdata.AddMission_Data.start;
  // The live station list wins when it has entries; otherwise the installed pack supplies the
  // types. With neither, station_types stays empty. The order of the source list is kept.
  if (const Data_manager* dm = Data_manager::Instance; dm && !dm->Stantions.empty()) {
    for (const auto& s : dm->Stantions) in.station_types.push_back(s.type);
  } else if (const ContentPack* pack = ContentPack::installed()) {
    for (const auto& s : pack->Stantions) in.station_types.push_back(s.type);
  }
  Track_planner planner(std::move(in));
  // The planner fills a local plan, so plan_ is replaced only by a plan that succeeded. `in` has
  // been moved from by now and must not be read again.
  Track_plan plan;
  Generator_result r = planner.plan(plan);
  if (!r.ok()) return fail(r.error_id, r.reason);
  plan_ = std::move(plan);

  // References set by the scene builder are kept, and only empty ones are looked up. A lookup may
  // still leave a null, so the code below tests these pointers before it calls through them.
  if (!WeatherController) WeatherController = world().find_object_of_type<Wather_controller>(true);
  if (!speedLimiter) speedLimiter = world().find_object_of_type<SpeedLimiter>(true);
  if (!map_Track_Slider) map_Track_Slider = world().find_object_of_type<Map_track_slider>(true);
  if (!fog_Stantion) fog_Stantion = world().find_object_of_type<Fog_stantion>(true);
  if (!stantion_Ui) stantion_Ui = world().find_object_of_type<Stantion_ui>(true);
  if (!occlusion) occlusion = world().find_object_of_type<OcclusionCulling>(true);
  // A debug route keeps the temperature and weather already set on the train and the controller.
  // The weather controller's Init still runs in that case, after the settings are in place.
  if (Train && !plan_.debug_route) Train->filter.TempWather = plan_.first_temperature;
  if (WeatherController) {
    if (!plan_.debug_route) WeatherController->WeatherSettings = plan_.first_weather;
    WeatherController->Init(Train);
  }
  // The phase number becomes error_id if a step fails: 2 while the objects are built, 4 once the
  // speed zones and scenery rows are being set up.
  int phase = 2;
  build(*used_);
  if (built_) {
    // Phase 4: the zones to the limiter, the scenery rows laid out.
    phase = 4;
    if (speedLimiter) speedLimiter->Init(&plan_.speed_Zones, Train);
    for (Prlx_layer_gen* s : parallax_)
      if (!s->init()) {
        // Dropping built_ sends this failure through the same cleanup as a failed build, and phase
        // still tells the two apart.
        built_ = false;
        break;
      }
  }
  if (!built_) {
    // Cleanup comes before the report, and tdata has not been written at this point.
    clear_built();
    return fail(phase, phase == 4 ? "слой параллакса нельзя разложить" : "трассу не удалось построить");
  }
  // Phases 5 and 6: the first region's scenery and fog.
  if (plan_.FirstRegion >= 0 && size_t(plan_.FirstRegion) < plan_.Switchs_region.size()) {
    // The sets were left inactive by build, so this call decides which scenery is seen first. A
    // FirstRegion outside the list takes the other branch, which turns on the first set whatever
    // its type.
    activate_scenery(parallax_, plan_.Switchs_region[size_t(plan_.FirstRegion)].type, fog_Stantion);
  } else {
    eng::log_info(
        "Level generator: Ошибка активации нужного параллакса. первого региона не существует. активируем первый "
        "параллакс");
    activate_scenery(parallax_, std::nullopt, fog_Stantion);
  }
  for (const speed_zone& z : plan_.speed_Zones)
    eng::log_info("Level generator: зона {} {:.0f}..{:.0f}, {:.0f} км/ч", z.type, z.start, z.end, z.speed);
  // Success: the route learns which regions were entered and where the train stands.
  if (!plan_.debug_route && !tdata.generator_settings.Region_Containers.empty())
    tdata.generator_settings.Region_Containers = plan_.Switchs_region;
  // Written for a debug route too, unlike the region list above, which is also left alone when the
  // route came without regions.
  tdata.current_station_id = plan_.current_station_id;
  return {};
}

// The order of the sections matters. Scenery sets come first because the region switchers on the
// chunks are handed parallax_; chunks come next because placed objects are parented to them by
// index; the shift, the culling bake and the UI follow. built_ is set at the very end and is the
// sign of success that Init tests.
void Random_location_generator::build(const Track_content& c) {
  eng::World& w = world();
  setup_physics_layers();
  // One rail material for every road (the friction the locomotive's wheels were tuned on).
  auto rail = std::make_shared<eng::PhysicsMaterial2D>("rail", 1.0f);
  std::shared_ptr<eng::Material> fog = fog_Stantion ? fog_Stantion->fog : nullptr;
  bool made_location = false;
  if (!Location_object) {
    Location_object = w.create_object("Location_object");
    built_objects_.push_back(Location_object);
    made_location = true;
  }
  // What goes under a Location_object of the scene is removed one by one on a failure.
  auto own = [&](eng::GameObject* go) {
    // When build made Location_object itself, that root is already in built_objects_ and stands
    // for its children, so listing them too would name the same objects twice.
    if (!made_location) built_objects_.push_back(go);
    return go;
  };
  // The parent stays at zero while its children are placed, so plan positions can be used directly
  // as local ones.
  Location_object->set_position({0, 0, 0});
  // The scenery sets of the route's region types.
  for (Region_type t : plan_.parallax_types)
    for (const Prlx_set& s : c.parallax)
      if (s.region_Type == t) {
        // The first set of a matching type is taken, and a type without a set is passed over. The
        // set is made without Location_object as its parent, so it is listed for removal directly
        // and not through `own`.
        Prlx_layer_gen* set = make_layer_set(w, s);
        set->game_object().set_active(false);
        built_objects_.push_back(&set->game_object());
        parallax_.push_back(set);
        break;
      }
  // The chunks.
  for (size_t i = 0; i < plan_.chunks.size(); ++i) {
    const Placed_chunk& pc = plan_.chunks[i];
    const Chunks_region& set = c.Regions_bloks[size_t(pc.region_set)];
    const Chunk_sprite& t = set.chunks[size_t(pc.template_index)];
    eng::GameObject* go = own(w.create_object(t.name, Location_object));
    go->set_local_position({pc.position.x, pc.position.y, 0});
    auto* view = go->add_component<Chunk_view>();
    // Points into the content, not at a copy. The stopor case below and FindBlockPosition read the
    // template back through this pointer.
    view->data = &t;
    view->index = int(i);
    // The filled ground is the road line closed by two corners on a level bottom, ground_depth
    // below the road's lowest point. A road falling from 0 to -3 with a depth of 10 gets its
    // bottom at -13, so even the low end is 10 thick. Taking front() needs a road with at least
    // one point.
    if (!t.ground.empty() && t.chunk_kind != Chunk_kind::Bridge) {
      float low = t.road.front().y;
      for (eng::Vec2 p : t.road) low = std::min(low, p.y);
      std::vector<eng::Vec2> pts = t.road;
      pts.push_back({t.road.back().x, low - t.ground_depth});
      pts.push_back({t.road.front().x, low - t.ground_depth});
      add_shape(go, std::move(pts), eng::Color::white(), 0, fog, t.ground);
      add_shape(go, band(t.road, -0.05f, -0.7f), set.top_color, 1, fog);
    }
    if (!t.sprite.empty()) {
      eng::GameObject* pic = w.create_object("picture", go);
      pic->set_local_position({0, t.sprite_y, 0});
      // The middle block of a tunnel draws on layer 20, in front of the line's other pieces.
      // Tunnel mouths and other pictures stay on the track layer at order 2, under the ballast and
      // the rail strip.
      bool front = t.chunk_kind == Chunk_kind::Tonnel && t.block_type() == Block_type::Block;
      add_sprite(pic, t.sprite, t.sprite_size, front ? 20 : kSortTrack, fog, front ? 0 : 2);
    }
    add_shape(go, band(t.road, 0.08f, -0.35f), set.ballast_color, 3, fog);
    // The strip starts 0.1 above the road line, just over the ballast, whose top is at 0.08.
    add_shape(go, band(t.road, 0.2f, 0.1f), {0.23f, 0.25f, 0.27f, 1}, 4, nullptr);
    // A bridge or tunnel block's reverb zone: the one kept in the middle takes the span's size.
    if (t.reverb.present) {
      auto* rz = go->add_component<eng::AudioReverbZone>();
      // A planned distance of 0 or less counts as not set, and the block's own distance is used.
      rz->min_distance = pc.reverb_min > 0 ? pc.reverb_min : t.reverb.minDistance;
      rz->max_distance = pc.reverb_max > 0 ? pc.reverb_max : t.reverb.maxDistance;
      if (!pc.reverb_on) rz->set_enabled(false);
    }
    // The road the wheels run on, and the areas riding on the chunk.
    go->set_layer(kLayerGround);
    go->set_tag("ground");
    eng::EdgeColliderDef2D road;
    // The collider takes the same points that the drawn bands were made from, so the wheels follow
    // the line the player sees.
    road.points = t.road;
    road.material = rail;
    go->add_component<eng::EdgeCollider2D>(road);
    auto area = [&](const char* name, float x, eng::Vec2 size) {
      eng::GameObject* a = w.create_object(name, go);
      a->set_layer(kLayerTrigger);
      // x is relative to the chunk. The box is raised by half its height so that its lower edge
      // rests on the road: a height of 10 over a road at 1.5 puts the centre at 6.5.
      a->set_local_position({x, t.road_y(x) + size.y / 2, 0});
      eng::BoxColliderDef2D box;
      box.size = size;
      box.is_trigger = true;
      a->add_component<eng::BoxCollider2D>(box);
      return a;
    };
    for (const SlowZone_area& z : t.slow_zones) area("SlowZone", z.x, z.size)->add_component<SlowZone>()->set_from(z);
    for (const SmokeTrigger_area& z : t.smoke_triggers) {
      auto* smoke = area("SmokeTrigger", z.x, z.size)->add_component<SmokeTrigger>();
      smoke->activeSmoke = z.activeSmoke;
      smoke->activeLight = z.activeLight;
    }
    // The switcher needs both a region to enter and the plan's permission. prev_region is set only
    // when the plan names one, so it stays at its default where no region comes before.
    if (pc.next_region >= 0 && pc.switcher_active) {
      auto* sw = area("Parallax_trigger_switcher", 0, {2, 10})->add_component<Parallax_trigger_switcher>();
      sw->next_region = plan_.Switchs_region[size_t(pc.next_region)];
      if (pc.prev_region >= 0) sw->prev_region = plan_.Switchs_region[size_t(pc.prev_region)];
      sw->paralaxs = parallax_;
      sw->fog = fog_Stantion;
      sw->W = WeatherController;
      // The line has not been shifted yet, so the shift is subtracted here to log the x where the
      // switcher will finally stand.
      eng::log_info("Level generator: переключатель региона {} на x {:.0f}", region_type_name(sw->next_region->type),
                    pc.position.x - plan_.delta_start_pos);
    }
    // One object is added for each planned chunk, in order, so an index into plan_.chunks is also
    // an index into chunks_. The placed objects below depend on this.
    chunks_.push_back(go);
  }
  // Stations, water and the rest, in placing order.
  for (const Placed_object& o : plan_.objects) {
    eng::GameObject* parent = o.chunk >= 0 && size_t(o.chunk) < chunks_.size() ? chunks_[size_t(o.chunk)] : Location_object;
    // Turns a plan position into one relative to the chunk: an object at x 123 on a chunk at 120
    // gets 3. An object without a chunk keeps its plan position under Location_object.
    eng::Vec2 local = o.position - (o.chunk >= 0 ? plan_.chunks[size_t(o.chunk)].position : eng::Vec2{0, 0});
    switch (o.kind) {
      case Placed_kind::Stantion: {
        // A station whose plan names no prop of its own gets the non-craft platform.
        const Track_prop& p = o.prop ? *o.prop : c.props.Stantion_non_craft_template;
        eng::GameObject* go = own(w.create_object("Stantion_" + std::to_string(o.station), Location_object));
        go->set_local_position({o.position.x, o.position.y, 0});
        add_sprite(go, p.sprite, p.size, kSortBehindTrack, fog);
        auto* st = go->add_component<Stantion_gp_base>();
        st->PlacePosition = {p.PlacePosition.x, p.PlacePosition.y, 0};
        st->makeZone(p.zone);
        size_t i = size_t(o.station);
        std::optional<Stantion_data> prev, next;
        // The first station has no previous one and the last has no next one; those stay empty and
        // are passed on like that.
        if (i > 0) prev = plan_.stations[i - 1];
        if (i + 1 < plan_.stations.size()) next = plan_.stations[i + 1];
        st->init(plan_.stations[i], prev, next);
        occlusion_objects_.push_back(go);
        break;
      }
      case Placed_kind::Water: {
        const Track_prop& p = c.props.Water_template;
        eng::GameObject* go = own(w.create_object("Water", Location_object));
        go->set_local_position({o.position.x, o.position.y, 0});
        // The plan gives the width, so one sprite covers the whole span, while the height comes
        // from the template.
        add_sprite(go, p.sprite, {o.width, p.size.y}, kSortWater, fog);
        occlusion_objects_.push_back(go);
        break;
      }
      case Placed_kind::SwampWater: {
        eng::GameObject* go = w.create_object("SwampWater", parent);
        go->set_local_position({local.x, local.y, 0});
        add_sprite(go, c.props.SwampWaterTemplate.sprite, c.props.SwampWaterTemplate.size, kSortTrack, fog, 5);
        break;
      }
      case Placed_kind::SwampSplash: {
        eng::GameObject* go = w.create_object("SwampWaterSplash", parent);
        go->set_local_position({local.x, local.y, 0});
        auto* s = go->add_component<SwampWaterSplash>();
        s->isGenereal = true;
        s->width = o.width;
        break;
      }
      case Placed_kind::Stopor: {
        const Track_prop& p = c.props.stopor;
        const Chunk_sprite& t = *chunks_[size_t(std::max(0, o.chunk))]->get_component<Chunk_view>()->data;
        eng::GameObject* go = w.create_object("stopor", parent);
        // Sits at the chunk's middle and does not use the planned position. The height is chosen
        // so that the prop's PlacePosition meets the chunk's UpPoint: with UpPoint at 0.2 and
        // PlacePosition at -0.8, the object goes to y 1.
        go->set_local_position({0, t.UpPoint.y - p.PlacePosition.y, 0});
        add_sprite(go, p.sprite, p.size, kSortTrack, fog, 6);
        break;
      }
      case Placed_kind::TutorialTrigger: {
        const Track_props& pr = c.props;
        // An id that matches no template falls back to the station trigger. The object is still
        // named after the planned id, but the component gets the id of the template used.
        const Tutorial_trigger_template* t = &pr.stantionTriggerTemplate;
        for (const Tutorial_trigger_template* k :
             {&pr.stantionTriggerTemplate, &pr.sandTriggerTemplate, &pr.addMissionTutorialTemplate, &pr.TowTutorialTemplate})
          if (k->id == o.trigger_id) t = k;
        eng::GameObject* go = w.create_object(o.trigger_id, parent);
        go->set_local_position({local.x, local.y + t->size.y / 2, 0});
        // A sensor the train passes through: without it the trigger never hears the train.
        go->set_layer(kLayerTrigger);
        eng::BoxColliderDef2D sensor;
        sensor.size = t->size;
        sensor.is_trigger = true;
        go->add_component<eng::BoxCollider2D>(sensor);
        go->add_component<TutorialTrigger>()->id = t->id;
        if (!t->sprite.empty()) add_sprite(go, t->sprite, t->size, kSortBehindTrack, nullptr);
        break;
      }
    }
  }
  // The whole line moves left so that the first station stands near x 0, then it is baked.
  Location_object->set_position({-plan_.delta_start_pos, 0, 0});
  for (eng::GameObject* ch : chunks_) occlusion_objects_.push_back(ch);
  // The bake happens once, so it has to follow the shift; moving the line afterwards would leave
  // the spheres behind.
  if (occlusion) occlusion->BakeOcclusion(occlusion_objects_);
  // The station menu and the route bar.
  if (stantion_Ui) {
    // The three slots are cleared first so that nothing stays from before. The run starts at
    // station 0 with no previous one, and a route with one station leaves nextData empty.
    stantion_Ui->prevData.reset();
    stantion_Ui->data.reset();
    stantion_Ui->nextData.reset();
    if (!plan_.stations.empty()) stantion_Ui->data = plan_.stations[0];
    if (plan_.stations.size() > 1) stantion_Ui->nextData = plan_.stations[1];
    stantion_Ui->AddMissionButtonInteractable(false);
  }
  if (map_Track_Slider && !plan_.stations.empty()) {
    map_Track_Slider->StartNum = plan_.stations.front().num;
    // The last station's position is passed as the far end of the bar. back() needs
    // station_positions to be filled whenever stations is.
    map_Track_Slider->setSlider(plan_.station_positions.back(), plan_.station_positions, plan_.stations);
  }
  built_ = true;
}

std::optional<eng::Vec2> Random_location_generator::getPositionFlat(float minPosX) const {
  // Gives no answer until the build has finished, and none after a failed one. The call below is
  // qualified with rh:: to reach the free function instead of this method.
  if (!used_ || !built_) return std::nullopt;
  return rh::getPositionFlat(plan_, *used_, minPosX);
}

// Scans the chunks for the nearest plain one, skipping bridges and tunnels, and returns null when
// there is none. The comparison is strict, so of two equally near chunks the earlier on the line
// wins: chunks at 100 and 140 asked for 120 give the one at 100.
eng::GameObject* Random_location_generator::FindBlockPosition(float x_pos) const {
  eng::GameObject* best = nullptr;
  float best_d = 0;
  for (eng::GameObject* ch : chunks_) {
    const Chunk_view* v = ch->get_component<Chunk_view>();
    if (!v || !v->data || !v->data->plain()) continue;
    float d = std::fabs(ch->local_position().x - x_pos);
    if (!best || d < best_d) {
      best = ch;
      best_d = d;
    }
  }
  return best;
}

}  // namespace rh
