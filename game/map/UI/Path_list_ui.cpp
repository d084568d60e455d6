/*
 * Plans a route through the stations ticked in a list. init sorts the stations and builds the rows
 * in that same order, which is what lets CheckToggles turn a row index back into a station. Each
 * toggle change replans from the current station, repeatedly adding the leg to the nearest ticked
 * station still left; this is a greedy order, not necessarily the shortest whole tour. The result
 * in path_result feeds the map drawer, the navigator slots and the camera. init must run first,
 * since planning takes the current station from the manager it stores.
 */
#include "game/map/UI/Path_list_ui.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "game/Alert.h"
#include "game/map/Camera_controller.h"
#include "game/map/Map_path_drawer.h"
#include "game/map/Map_path_finder.h"
#include "game/map/Stantion.h"
#include "game/map/Stantion_manager.h"

namespace rh {

void Navigator_item::setItem(const std::string& name, const std::string& i1, const std::string& i2) {
  if (auto* t = NameStantion.get()) t->text = name;
  if (auto* i = icon1.get()) {
    i->sprite = i1;
    i->game_object().set_active(!i1.empty());
  }
  if (auto* i = icon2.get()) {
    i->sprite = i2;
    i->game_object().set_active(!i2.empty());
  }
}

void Path_list_ui::init(Stantion_manager* sm) {
  Stantion_Manager = sm;
  stantions.clear();
  Stantion* cur = sm ? sm->current_stantion.get() : nullptr;
  // With no current station the distances are measured from a default position, and no station is
  // left out of the list.
  const eng::Vec3 c = cur ? cur->mapPosition() : eng::Vec3{};
  for (Stantion* st : world().find_objects_of_type<Stantion>(true)) {
    if (st == cur) continue;
    const eng::Vec3 p = st->mapPosition();
    // Straight-line distance in x and y, used just for the row order; route lengths come from the
    // path finder.
    stantions.push_back({st, eng::Vec2::distance({p.x, p.y}, {c.x, c.y})});
  }
  // The node order: the greater distance first.
  std::stable_sort(stantions.begin(), stantions.end(), [](const Row& a, const Row& b) { return a.dist > b.dist; });
  for (const Row& r : stantions) instStantionUI(r.station.get());
  if (!cam_controller) cam_controller = world().find_object_of_type<Camera_controller>();
}

void Path_list_ui::instStantionUI(Stantion* st) {
  if (!prefab_item || !Content_parent || !st) return;
  eng::GameObject* row = prefab_item(Content_parent.get());
  if (!row) return;
  row->set_local_position({0, 0, 0});
  row->set_name("Planner_Row_" + std::to_string(Content_parent->child_count() - 1));
  if (eng::GameObject* name = row->find("Name"))
    if (auto* t = name->get_component<eng::Text>()) t->text = st->NameStantion;
  // The toggle may sit on the row or on a direct child. CheckToggles repeats this lookup, so the
  // two must stay in step.
  eng::Toggle* toggle = row->get_component<eng::Toggle>();
  if (!toggle)
    for (eng::GameObject* ch : row->children())
      if ((toggle = ch->get_component<eng::Toggle>())) break;
  if (toggle) toggle->on_value_changed.connect([this](bool v) { ToggleChange(v); });
}

std::vector<Stantion*> Path_list_ui::CheckToggles() {
  std::vector<Stantion*> out;
  eng::GameObject* parent = Content_parent.get();
  if (!parent) return out;
  // Every row counts, the last one too.
  for (size_t i = 0; i < parent->child_count() && i < stantions.size(); ++i) {
    eng::GameObject* row = parent->child(i);
    eng::Toggle* t = row->get_component<eng::Toggle>();
    if (!t)
      for (eng::GameObject* ch : row->children())
        if ((t = ch->get_component<eng::Toggle>())) break;
    // A station that no longer exists is skipped but keeps its place in the table, so the rows
    // after it still match their stations.
    if (t && t->is_on())
      if (Stantion* s = stantions[i].station.get()) out.push_back(s);
  }
  return out;
}

std::vector<Stantion*> Path_list_ui::FindeShortyPath(Stantion* Start, const std::vector<Stantion*>& Finishs) {
  Map_path_finder* finder = map_Path_Finder.get();
  if (!finder || !Start) return {};
  std::vector<Stantion*> best;
  float bestLen = 0;
  for (Stantion* f : Finishs) {
    std::vector<Stantion*> route = finder->FindPath(Start, f);
    if (route.empty()) continue;
    // The length is stored on the station object, so it is read right after its own search and
    // kept in bestLen, not reread from best later.
    const float len = route.back()->AllDistance;
    // The first route found is taken whatever its length. After that only a strictly shorter one
    // wins: lengths 40, 25, 25 keep the second.
    if (best.empty() || len < bestLen) {
      best = route;
      bestLen = len;
    }
  }
  return best;
}

void Path_list_ui::hideSlots() {
  for (auto& s : NavigatorSlots)
    if (s) s->game_object().set_active(false);
}

void Path_list_ui::FindePaths() {
  // Replanned from the ticked rows every time.
  std::vector<Stantion*> remaining = CheckToggles();
  path_result.clear();
  Stantion_manager* sm = Stantion_Manager.get();
  Stantion* reached = sm ? sm->current_stantion.get() : nullptr;
  if (reached) path_result.push_back(reached);
  while (reached && !remaining.empty()) {
    std::vector<Stantion*> leg = FindeShortyPath(reached, remaining);
    // None of the remaining stations can be reached from here; the legs found so far are kept and
    // the rest are left out.
    if (leg.empty()) break;
    // The leg begins with the station already at the end of the path, so its first entry is
    // skipped: A B joined with B C D gives A B C D.
    path_result.insert(path_result.end(), leg.begin() + 1, leg.end());
    // Tested after each leg. A path over the limit is dropped whole, not shortened to fit.
    if (path_result.size() > kMaxStations) {
      if (Alert* a = aletr.get())
        a->AlertShow(eng::localization().text_or(kTooLongTerm, "Слишком длинный путь!"), "");
      else
        eng::log_warning("{}", eng::localization().text_or(kTooLongTerm, "Слишком длинный путь!"));
      path_result.clear();
      hideSlots();
      return;
    }
    reached = path_result.back();
    // Without this the next search would pick the station just reached again and the loop would
    // not advance.
    std::erase(remaining, reached);
  }
  Map_path_drawer* drawer = sm ? sm->Path_Drawer.get() : nullptr;
  // The current station alone is not a route, so that case is cleared like an empty one.
  if (path_result.size() > 1) {
    if (drawer) drawer->Active_path(path_result, eng::Color::white(), true, true, true);
    NavigatorList(path_result);
  } else {
    path_result.clear();
    hideSlots();
    if (drawer) drawer->Active_path({}, eng::Color::white(), true, true, true);
  }
}

// Slots past the end of the path are hidden, and stations past the last slot are not listed. An
// empty slot handle still uses up its index.
void Path_list_ui::NavigatorList(const std::vector<Stantion*>& path) {
  for (size_t i = 0; i < NavigatorSlots.size(); ++i) {
    Navigator_item* slot = NavigatorSlots[i].get();
    if (!slot) continue;
    slot->game_object().set_active(i < path.size());
    if (i < path.size()) slot->setItem(path[i]->NameStantion, "", "");
  }
}

// The new value is ignored because FindePaths reads all the toggles again.
void Path_list_ui::ToggleChange(bool) {
  FindePaths();
  if (path_result.empty()) return;
  // The bounds start inside out so that the first station sets all four. Stations at (2, 7) and
  // (5, 1) end in setRectCamera(2, 7, 5, 1), the larger y going first.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Stantion* s : path_result) {
    eng::Vec3 p = s->mapPosition();
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  if (Camera_controller* c = cam_controller.get()) c->setRectCamera(x0, y1, x1, y0);
}

void Path_list_ui::setPath(const std::vector<Stantion*>& path) {
  Show();
  if (!path.empty())
    if (auto* t = Title.get()) t->text = path.front()->NameStantion;
}

void Path_list_ui::Show() {
  if (auto* p = panel.get()) p->set_active(true);
}

// Closing hides the panel and brings the path button back; the ticks and path_result are left as
// they are.
void Path_list_ui::Cancel() {
  if (auto* p = panel.get()) p->set_active(false);
  if (Stantion_manager* sm = Stantion_Manager.get())
    if (auto* b = sm->ButtonPath.get()) b->set_active(true);
}

}  // namespace rh
