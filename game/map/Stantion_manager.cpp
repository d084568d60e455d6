/*
 * Takes the map scene from loaded save data to the start of a trip. start() waits for the
 * TD_cheker to deliver the Data_manager; Init then restores the current station, fills stations
 * and regions from their records and sets up the fog and the mission board. From there the methods
 * share the current station, the selected one and path_, which comes from FindPath, setPath or
 * setPathAndLoad. SavePathAndLoad turns path_ into station entries and region sections in
 * TransferData, adds the add-on mission and opens the next scene.
 */
#include "game/map/Stantion_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/Data_manager/Data_manager.h"
#include "game/FogMapSystem/FogMapSwitcher.h"
#include "game/Utils.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/map/Map_path_drawer.h"
#include "game/map/Map_path_finder.h"
#include "game/map/Stantion.h"
#include "game/map/UI/Mission_list.h"

namespace rh {

namespace {
void open_scene(const std::string& name) {
  // When the LoadScene hook is set it takes the place of Scene_manager for the scene changes made
  // here.
  if (Stantion_manager::LoadScene) Stantion_manager::LoadScene(name);
  else Scene_manager::load_scene(name, false, false);
}
}  // namespace

void Stantion_manager::start() {
  if (!transferData_cheker) transferData_cheker = world().find_object_of_type<TD_cheker>();
  TD_cheker* keeper = transferData_cheker.get();
  if (!keeper) {
    eng::log_error("Stantion_manager: нет TD_cheker, карта не запущена");
    return;
  }
  loaded_ = keeper->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void Stantion_manager::update() {
  // Before Init there are no records to work with, so the key is ignored; afterwards Space does
  // the same as the button.
  if (initialised_ && eng::input().key_down(SDL_SCANCODE_SPACE)) UIButton();
}

std::vector<Stantion*> Stantion_manager::allStantions() const {
  std::vector<Stantion*> out;
  out.reserve(Stantions.size());
  for (const auto& h : Stantions)
    if (Stantion* s = h.get()) out.push_back(s);
  return out;
}

void Stantion_manager::Init(Data_manager& dm) {
  if (initialised_) return;
  initialised_ = true;
  TD = TransferData::Instance;
  // The keeper's own TransferData takes precedence over the static instance.
  if (TD_cheker* k = transferData_cheker.get())
    if (k->transferData) TD = k->transferData.get();
  data = &dm;
  set_current_stantion_id(TD ? TD->current_station_id : std::string());
  // The mission board is told the station here, ahead of its own Init at the end of this method.
  Select_stantion(current_stantion.get());
  if (!path_finder) path_finder = world().find_object_of_type<Map_path_finder>();
  if (!path_finder) eng::log_error("Map_path_finder НЕ НАЙДЕН");
  // A list that was filled beforehand is kept; the world is searched only when it is empty.
  if (Stantions.empty())
    for (Stantion* s : world().find_objects_of_type<Stantion>(true)) Stantions.emplace_back(s);
  loadDataStantions();
  loadDataRegions();
  if (FogMapSwitcher* fog = world().find_object_of_type<FogMapSwitcher>()) fog->Init();
  else eng::log_error("ТУМАН ВОЙНЫ НЕ НАЙДЕН");
  if (Mission_list* board = Mission_List.get()) board->Init(dm);
}

void Stantion_manager::loadDataStantions() {
  Data_manager* dm = data.get();
  if (!dm) return;
  const float M = dm->Table.maxStantionProgress;
  for (Stantion* st : allStantions()) {
    const Region* r = st->region.get();
    // A region without a valid record keeps its stations' scene values.
    if (!r || r->id_data < 0 || size_t(r->id_data) >= dm->Regions.size()) continue;
    // The record's isActive is asked, not the region's, because regions take theirs over in
    // loadDataRegions, which Init calls after this method. Stations of a locked region keep their
    // scene values.
    if (!dm->Regions[size_t(r->id_data)].isActive) continue;
    if (st->id_data < 0 || size_t(st->id_data) >= dm->Stantions.size()) {
      eng::log_warning("Станция {}: записи {} нет", st->id, st->id_data);
      continue;
    }
    const Stantion_data_sm& rec = dm->Stantions[size_t(st->id_data)];
    st->progressBuild = rec.progress;
    // Both pictures must be named, else the scene's sprite stays. With a maximum of 100, a
    // progress of 99 shows the broken building and 100 the normal one.
    if (auto* b = st->Build.get(); b && !rec.iconBuildBroken.path.empty() && !rec.iconBuildNormal.path.empty())
      b->sprite = st->progressBuild < M ? rec.iconBuildBroken.path : rec.iconBuildNormal.path;
    st->NameStantion = rec.getName();
    if (auto* t = st->nameStantion_text.get()) t->text = st->NameStantion;
    st->description = rec.getDescription();
    eng::Slider* slider = st->slider.get();
    if (!slider) {
      eng::log_info("{} нет слайдера", st->NameStantion);
      // Name and description are already set by now; only the progress bar is skipped.
      continue;
    }
    // A progress of 25 with a maximum of 200 gives 0.125; a maximum of 0 gives 0 instead of a
    // division by zero.
    const float v = M > 0 ? st->progressBuild / M : 0.0f;
    slider->set_value(std::isfinite(v) ? v : 0.0f);
    if (auto* fill = st->FillSlider.get())
      fill->color = lerpColor8(StantionFillSlider0, StantionFillSlider100, std::clamp(slider->value(), 0.0f, 1.0f));
  }
}

void Stantion_manager::loadDataRegions() {
  Data_manager* dm = data.get();
  if (!dm) return;
  for (Region* r : world().find_objects_of_type<Region>(true)) r->Init(*dm);
}

Stantion* Stantion_manager::findStantion(int id) const {
  for (const auto& h : Stantions)
    if (Stantion* s = h.get(); s && s->id_data == id) return s;
  return nullptr;
}

Stantion* Stantion_manager::findStantionById(const std::string& id) const {
  for (const auto& h : Stantions)
    if (Stantion* s = h.get(); s && s->id == id) return s;
  return nullptr;
}

Stantion* Stantion_manager::fromRef(const eng::AssetRef& ref) const {
  const std::string& p = ref.path;
  // rfind at position 0 tests the beginning of the text. The 9 below is the length of "stations/",
  // so "stations/abc" looks up "abc".
  if (p.rfind("stations/", 0) != 0) return nullptr;
  return findStantionById(p.substr(9));
}

Stantion* Stantion_manager::Contains(const std::vector<Stantion*>& list, const Stantion* st) {
  if (!st) return nullptr;
  auto it = std::find(list.begin(), list.end(), st);
  return it == list.end() ? nullptr : *it;
}

// Collects stations that can be reached over at most count links from the current one, breadth
// first. With regionFree the region plays no part and onlyCraft limits the result to stations with
// exports. Without it the region decides: inRegion takes stations of the current station's region,
// otherwise those outside it. The result is empty when there is no current station.
std::vector<Stantion*> Stantion_manager::getStantionForJump(int count, bool inRegion, bool onlyCraft, bool regionFree) {
  std::vector<Stantion*> result;
  Stantion* cur = current_stantion.get();
  if (!cur) return result;
  const Data_manager* dm = data.get();
  auto exports = [dm](const Stantion* s) {
    return dm && s->id_data >= 0 && size_t(s->id_data) < dm->Stantions.size() &&
           !dm->Stantions[size_t(s->id_data)].id_cargo_export.empty();
  };
  // The current station is put in before the count test, so it can be returned even for a count of
  // 0.
  if (onlyCraft && exports(cur)) result.push_back(cur);
  if (count <= 0) return result;
  // The frontier holds each station once: visiting a repeat again meets the same links in the
  // same pass, so the result and every StantionToHere come out the same.
  std::vector<Stantion*> frontier{cur};
  std::vector<Stantion*> next;
  const Region* home = cur->region.get();
  auto in = [](const std::vector<Stantion*>& l, const Stantion* s) { return std::find(l.begin(), l.end(), s) != l.end(); };
  for (int r = 0; r < count; ++r) {
    next.clear();
    for (size_t i = 0; i < frontier.size(); ++i) {
      Stantion* from = frontier[i];
      for (const auto& link : from->stantion_connected) {
        Stantion* st = link.get();
        if (!st) {
          eng::log_info("{}: пустая связь", from->NameStantion);
          continue;
        }
        // Written in every pass, and the frontier keeps its earlier stations: with count 3 a
        // direct neighbour gets 0, then 1, then 2. Stations of locked regions get the number too.
        st->StantionToHere = r;
        // Skipping it here loses no links: a station in the result was queued when it was added,
        // or is the starting one.
        if (in(result, st)) continue;
        // A locked station is neither returned nor passed through.
        if (!st->inOpenRegion()) continue;
        bool add;
        if (!regionFree) add = inRegion ? st->region.get() == home : st->region.get() != home;
        else add = !onlyCraft || exports(st);
        if (add) result.push_back(st);
        // Queued even when the filter refused it, so the search can go on through it to stations
        // that fit.
        if (!in(next, st)) next.push_back(st);
      }
    }
    // Merged after the pass. Adding to the frontier during the loop would follow new stations at
    // once, and one pass would reach further than one link.
    for (Stantion* s : next)
      if (!in(frontier, s)) frontier.push_back(s);
  }
  return result;
}

void Stantion_manager::Select_stantion(Stantion* st) {
  // A station of a locked region cannot be selected; the former selection stays.
  if (!st || !st->inOpenRegion()) return;
  selected_stantion = st;
  if (auto* sel = selector_image.get()) {
    eng::Vec3 p = st->mapPosition();
    // The selector follows the station in x and y but keeps its own depth.
    sel->set_position({p.x, p.y, sel->position().z});
  }
  if (Mission_list* board = Mission_List.get()) board->setStantion(st->id_data);
  if (auto* b = ButtonPath.get()) b->set_active(true);
  st->Animation();
}

void Stantion_manager::set_current_stantion(Stantion* st) {
  // Null means that the selected station becomes the current one.
  if (!st) st = selected_stantion.get();
  if (!st) return;
  current_stantion = st;
  if (auto* c = cursor_image.get()) {
    eng::Vec3 p = st->mapPosition();
    c->set_position({p.x, p.y, 0});
  }
  if (TransferData* td = TD.get()) {
    // Init reads this id to find the current station when the map is opened.
    td->current_station_id = st->id;
    td->isDefault = false;
  }
}

void Stantion_manager::set_current_stantion_id(const std::string& id) {
  // Searches the world and not Stantions, because Init calls this before that list is filled.
  for (Stantion* s : world().find_objects_of_type<Stantion>(true))
    if (s->id == id) {
      set_current_stantion(s);
      return;
    }
  eng::log_warning("СТАНЦИЯ С ID {} НЕ НАЙДЕНА", id);
}

void Stantion_manager::setAddMission(Stantion* start, Stantion* end) {
  // The two ends are just remembered here. SavePathAndLoad builds the mission from them and needs
  // both; a null at either end means no add-on mission.
  AMissionStart = start;
  AMissionEnd = end;
}

void Stantion_manager::FindePath() {
  Stantion* cur = current_stantion.get();
  Stantion* sel = selected_stantion.get();
  Map_path_finder* finder = path_finder.get();
  if (!cur || !sel || !finder) return;
  path_ = finder->FindPath(cur, sel);  // a copy: later searches refill the finder's own list
  if (!path_.empty()) {
    // The flags draw the route in white with the commerce icon and the normal profile, and hide
    // the roads drawn before.
    if (Map_path_drawer* d = Path_Drawer.get()) d->Active_path(path_, eng::Color::white(), true, true, true);
  } else {
    eng::log_warning("Невозможно построить путь до этой станции");
  }
}

void Stantion_manager::UIButton() {
  // The first press finds and draws the route, the next one hands it over. After a failed search
  // path_ is still empty, so the next press searches again.
  if (path_.empty()) FindePath();
  else SavePathAndLoad("");
}

void Stantion_manager::goMenuStantion() {
  if (TransferData* td = TD.get()) {
    td->isDefault = false;
    td->activeMenu = 2;
  }
  open_scene(Scene_names::Stantion_menu);
}

void Stantion_manager::ClearConnection() {
  for (Stantion* st : allStantions()) {
    auto& links = st->stantion_connected;
    for (auto it = links.begin(); it != links.end();) {
      if (!it->get()) {
        // erase returns the entry after the removed one, so the iterator moves on by itself only
        // in the other branch; advancing here too would skip a link.
        it = links.erase(it);
        eng::log_info("{} удалили связь", st->NameStantion);
      } else {
        ++it;
      }
    }
  }
}

void Stantion_manager::setPath(const std::vector<Stantion*>& stantions, const std::string& PickUp_StantionId) {
  // path_ holds plain pointers that SavePathAndLoad uses without a null test, so the stations must
  // be present and outlive the route.
  path_ = stantions;
  if (!PickUp_StantionId.empty())
    if (TransferData* td = TD.get()) {
      td->mission_station_id = PickUp_StantionId;
      td->isDefault = false;
    }
  // The last station becomes the selected one, because SavePathAndLoad takes the finish id from
  // the selection and not from path_.
  if (!path_.empty()) Select_stantion(path_.back());
}

void Stantion_manager::setPathAndLoad(const std::vector<Stantion*>& stantions) {
  path_ = stantions;
  if (!path_.empty()) Select_stantion(path_.back());
  // Goes to the cargo scene when Scene_manager reports one, otherwise straight to gameplay.
  SavePathAndLoad(Scene_manager::hasSceneCargoLoad() ? Scene_names::Cargo_manipulator : Scene_names::scene_gameplay);
}

// Describes the track section that begins on the way to Next. The name comes from the region Next
// belongs to, but the track settings from its region_Type, and the two may differ. Without Next,
// num is filled in and the rest keeps its defaults.
Gen_set_region_container Stantion_manager::set_Region_Container(Stantion*, Stantion* Next, int num) const {
  Gen_set_region_container c;
  c.id_stantion_switch_region = num;
  if (!Next) return c;
  if (const Region* r = Next->region.get()) c.name_region = r->NameRegion;
  if (const Region* rt = Next->region_Type.get()) {
    c.type = rt->type;
    c.Tempereture = rt->temereature;
    c.max_height = rt->max_height;
    c.WeatherSettings = rt->WeatherSettings;
    c.Barrier_percents = rt->Barrier_percents;
  }
  return c;
}

void Stantion_manager::SavePathAndLoad(const std::string& scene_in) {
  TransferData* td = TD.get();
  Data_manager* dm = data.get();
  // This test and the next come before anything is written, so a refused start leaves the earlier
  // hand-off record as it was.
  if (!td || !dm) {
    eng::log_error("Stantion_manager: нет TransferData или Data_manager, маршрут не передан");
    return;
  }
  if (path_.empty()) {
    eng::log_error("Stantion_manager: пустой маршрут, поездка не начата");
    return;
  }
  const std::string scene = scene_in.empty() ? Scene_names::Stantion_menu : scene_in;
  const TableVar_data_sm& table = dm->Table;
  // Starts from empty settings, since stations and sections are appended below and would otherwise
  // pile up on those of the last trip.
  td->generator_settings = Generator_settings{};
  td->isAutoLoad = false;
  if (Stantion* sel = selected_stantion.get()) td->generator_settings.Finish_stantion_id = sel->id;

  // The add-on mission.
  Mission_data_sm add;
  Stantion* as = AMissionStart.get();
  Stantion* ae = AMissionEnd.get();
  bool addEnds = false;
  if (as && ae) {
    if (as->id_data < 0 || size_t(as->id_data) >= dm->Stantions.size()) {
      eng::log_error("Доп миссия: записи станции {} нет, доп миссии не будет", as->id_data);
    } else {
      const Stantion_data_sm& rec = dm->Stantions[size_t(as->id_data)];
      if (rec.employer < 0 || size_t(rec.employer) >= dm->Employers.size()) {
        eng::log_error("Доп миссия: работодателя {} нет, доп миссии не будет", rec.employer);
      } else {
        // From here on both ends are flagged in the route below, even if no usable cargo is found
        // for the mission.
        addEnds = true;
        add.start = as->id_data;
        add.finish = ae->id_data;
        add.employer = rec.employer;
        add.description = dm->Employers[size_t(rec.employer)].getAddDialog();
        if (!rec.id_cargo_export.empty()) {
          const int32_t cargo = rec.id_cargo_export[size_t(eng::Random::Range(0, int(rec.id_cargo_export.size())))];
          const Train_data_sm* train = dm->GetTrain(-1);
          const bool cargoOk = cargo >= 0 && size_t(cargo) < dm->Cargos.size();
          const float w = cargoOk ? dm->Cargos[size_t(cargo)].weight : 0.0f;
          const float C = table.MaxWeightCargoInOneCar;
          // The weight and the car's limit are divisors below. The negated tests refuse zero,
          // negative values and NaN alike.
          if (!cargoOk || !(w > 0) || !(C > 0) || !train) {
            eng::log_error("Доп миссия: груз {} (вес {}) или локомотив не годятся, доп миссия без груза", cargo, w);
          } else {
            add.id_cargo = cargo;
            const float p = eng::Random::Range(0.5f, 1.0f);
            // Rounds the load up to whole units of cargo and turns it back into a share of one
            // car. With a limit of 60, a unit weight of 7 and p = 0.5, 30 / 7 becomes 5 units and
            // the share 35 / 60, about 0.58.
            add.percent_cargo = std::ceil(p * C / w) * w / C;
            add.active = add.percent_cargo >= 0.5f;
            const eng::Vec3 a = as->mapPosition(), b = ae->mapPosition();
            // Distance on the map plane, without z and in map units; k_distance_stantion is not
            // applied to the reward.
            const float d = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
            const float f = Utils::remap(1, 3, 3, 1, float(train->level));
            add.reward_softmoney = table.AddMissionCostK * d * add.percent_cargo * table.CargoCostSilver *
                                   dm->Cargos[size_t(cargo)].k_silver * f;
          }
        } else {
          eng::log_info("Доп миссия не создалась так как станция ни чего не производит");
        }
      }
    }
  }
  // Stored even when no mission was made, so that the one from an earlier trip does not stay
  // behind.
  td->AddMission_Data = add;

  // Stations and region sections.
  auto& gs = td->generator_settings;
  // The first station opens section 0, so the route has a section even if the region type never
  // changes.
  gs.Region_Containers.push_back(set_Region_Container(path_.front(), path_.front(), 0));
  const bool tutorialDone = eng::prefs().get_int("tutorial_done", 0) != 0;
  const Mission_data_sm& mission = td->Mission_Data;
  bool startPassed = false;
  for (size_t i = 0; i < path_.size(); ++i) {
    Stantion* st = path_[i];
    Stantion_data sd = st->GetStantion_Data();
    if (addEnds && (sd.id_data == add.start || sd.id_data == add.finish)) sd.mission = sd.AMission = true;
    if (sd.id_data == mission.start || sd.id_data == mission.finish) {
      sd.mission = true;
      sd.Comerce = mission.comerce;
    }
    if (i == 0) {
      sd.dist = 0;
    } else {
      // Two stations 3 and 4 units apart on the axes are 5 apart; with k_distance_stantion 500 the
      // leg is 2500 long. Before the tutorial is done it shrinks to 25. Afterwards a leg before
      // the mission's start is multiplied by the without-cargo factor, so 0.5 gives 1250.
      sd.dist = (st->mapPosition() - path_[i - 1]->mapPosition()).length() * k_distance_stantion;
      if (!tutorialDone) sd.dist *= 0.01f;
      else if (!startPassed) sd.dist *= multiple_distance_stantion_without_cargo;
    }
    // Set after this leg's length is worked out: the leg that arrives at the start is still
    // shortened, and the one after it has full length.
    if (path_[i]->id_data == mission.start) startPassed = true;
    sd.num = int32_t(i);
    gs.Stantions.push_back(sd);
    if (i > 0) {
      const Region* prevType = path_[i - 1]->region_Type.get();
      const Region* thisType = st->region_Type.get();
      const Region_type a = prevType ? prevType->type : Region_type::Forest;
      const Region_type b = thisType ? thisType->type : Region_type::Forest;
      // A section begins where the type changes, not the region; a station without region_Type
      // counts as Forest. The index stored is that of the station the leg leaves: a change between
      // stations 1 and 2 is stored as 1.
      if (a != b) gs.Region_Containers.push_back(set_Region_Container(path_[i - 1], st, int(i) - 1));
    }
  }
  td->isDefault = false;
  td->TrainCars.clear();
  eng::log_info("Save restart StManager");
  // Called once the record is filled and before the scene changes, so the restart data is taken
  // from the finished route.
  td->saveRestartData();
  open_scene(scene);
}

}  // namespace rh
