/*
 * Shows a route on the map by switching road segments on, tinting them and choosing their stroke,
 * and by switching station info panels and icons. Stantion::state links the methods: Active_path
 * writes it, showIcon picks the icon from it, and clearInfoStantion resets it or spares stations
 * by it. The station list is filled on first need, so a call that comes before start() finds its
 * stations too.
 */
#include "game/map/Map_path_drawer.h"

#include "engine/core/world.h"
#include "game/SpriteToggle.h"
#include "game/map/Stantion.h"

namespace rh {

Map_path_drawer* Map_path_drawer::Instance = nullptr;

void Path_segment::awake() {
  if (!spriteShapeController) spriteShapeController = game_object().get_component<eng::StrokeRenderer>();
}

void Path_segment::setProfile(const Road_profile& p) {
  if (eng::StrokeRenderer* s = spriteShapeController.get()) {
    s->width = p.width;
    s->dash = p.dash;
    s->gap = p.gap;
  }
}

void Map_path_drawer::awake() { Instance = this; }

void Map_path_drawer::on_destroy() {
  // A newer drawer may already have registered itself, and its pointer must survive the end of
  // this one.
  if (Instance == this) Instance = nullptr;
}

void Map_path_drawer::start() { fillStantions(); }

void Map_path_drawer::fillStantions() {
  if (!stantions.empty()) return;
  for (Stantion* s : world().find_objects_of_type<Stantion>(true)) stantions.emplace_back(s);
}

void Map_path_drawer::showIcon(Stantion& st) {
  if (auto* c = st.canvas.get()) c->set_active(true);
  if (auto* i = st.icon.get())
    i->sprite = st.state == 1 ? st.comerceIcon : st.state == 2 ? st.nonComerceIcon : st.normalIcon;
}

void Map_path_drawer::Active_path(const std::vector<Stantion*>& path, eng::Color roadColor, bool comerce,
                                  bool isNormal, bool HideOld) {
  fillStantions();
  // Clearing comes before the route's stations are marked, because it sets their state to 0 and
  // hides their panels.
  if (HideOld) clearInfoStantion(true);
  for (Stantion* st : path) {
    if (!st) continue;
    st->state = comerce ? 1 : 2;
    showIcon(*st);
  }
  for (auto& h : Roads) {
    Path_segment* road = h.get();
    if (!road) continue;
    // Hidden first, then shown again if one of the route's legs runs over it; a path of three
    // stations gives two legs to compare.
    if (HideOld) road->game_object().set_active(false);
    for (size_t i = 1; i < path.size(); ++i) {
      if (!Equal_road(*road, path[i - 1], path[i])) continue;
      road->game_object().set_active(true);
      if (auto* s = road->spriteShapeController.get()) s->color = roadColor;
      road->setProfile(isNormal ? road->NormalProfile : road->pointsProfile);
      break;
    }
  }
}

void Map_path_drawer::clearInfoStantion(bool permoment) {
  fillStantions();
  for (auto& h : stantions) {
    Stantion* st = h.get();
    if (!st) continue;
    if (permoment) st->state = 0;
    // With permoment false, stations on a drawn route (state 1 or 2) keep icon and panel; with
    // true the line above has just made the state 0, so none is spared.
    if (st->state != 0) continue;
    if (auto* i = st->icon.get()) i->sprite = st->normalIcon;
    if (auto* c = st->canvas.get()) c->set_active(false);
  }
  if (SpriteToggle* t = toggle_info_stantion.get()) t->setToggle(false);
}

void Map_path_drawer::showInfoStantion() {
  fillStantions();
  for (auto& h : stantions)
    if (Stantion* st = h.get()) showIcon(*st);
  if (SpriteToggle* t = toggle_info_stantion.get()) t->setToggle(true);
}

void Map_path_drawer::toogleShowStantion(bool active) {
  stantionsShow = active;
  if (active) showInfoStantion();
  else clearInfoStantion(false);
}

void Map_path_drawer::deactiv_Path() {
  for (auto& h : Roads)
    if (Path_segment* r = h.get()) r->game_object().set_active(false);
}

bool Map_path_drawer::Equal_road(const Path_segment& road, const Stantion* st1, const Stantion* st2) {
  const Stantion* a = road.Start.get();
  const Stantion* b = road.Finish.get();
  // Direction is ignored: a road from A to B matches the pair A, B and the pair B, A.
  return (st1 == a || st1 == b) && (st2 == a || st2 == b);
}

bool Map_path_drawer::check_in_roads(const Stantion* Start, const Stantion* Finish) {
  for (auto& h : Roads) {
    Path_segment* r = h.get();
    if (!r) continue;
    if (!r->spriteShapeController) r->spriteShapeController = r->game_object().get_component<eng::StrokeRenderer>();
    if (Equal_road(*r, Start, Finish)) return true;
  }
  return false;
}

}  // namespace rh
