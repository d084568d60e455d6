/*
 * Shows the crew's perks during play: flying icons that gather in a row, buttons that slide in for
 * perks the player triggers, and the crew window. The perk data's signals drive it: a perk turning
 * on reaches PerkActive, which adds an icon or slides in a button, and PerkDeactive takes them
 * away again. A pressed button hides itself and raises its type, which arrives in Apply. Nothing
 * reacts until Init has run with loaded data. Tweens and timers outlast the calls that start them,
 * so they mostly hold handles and test them before use.
 */
#include "game/gameplay/Extras/CrewController.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/BestFitGroup.h"
#include "game/Data_manager/Data_manager.h"
#include "game/SliderAdd.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/menu/Crew/Crew_Window.h"
#include "game/menu/Garage_ui.h"

namespace rh {

using PerkItem = Crew_perks_data_sm::PerkItem;

// ---- LayoutHorizontalGroupAnimate ----

void LayoutHorizontalGroupAnimate::Add(eng::GameObject* rect, bool momentary) {
  if (!rect) return;
  rect->set_parent(&game_object(), true);
  rect->set_sibling_index(0);
  rects.emplace_back(rect);
  // The width of the latest icon serves for every slot, so the row expects icons of equal width.
  if (auto* rt = rect->get_component<eng::RectTransform>()) width = rt->size().x;
  layout();
  if (momentary) start_routine(RemoveLater(eng::Handle<eng::GameObject>(rect)));
}

// Takes a handle because the icon may be destroyed during the second of waiting; Remove ignores
// the null that then results.
eng::Routine LayoutHorizontalGroupAnimate::RemoveLater(eng::Handle<eng::GameObject> rect) {
  co_await eng::wait_seconds(1);
  Remove(rect.get());
}

// Centres the row on 0 and counts from the right, so the oldest icon is rightmost. Three icons of
// width 100 with space 10 take 320 in all and stand at 110, 0 and -110.
float LayoutHorizontalGroupAnimate::slotX(size_t i) const {
  const float n = float(rects.size());
  const float total = n * width + (n - 1) * space;
  return total / 2 - width / 2 - float(i) * (width + space);
}

// Drops icons that no longer exist first, since each would hold a slot open. The rest slide to
// their slots along x only and grow to full size.
void LayoutHorizontalGroupAnimate::layout() {
  rects.erase(std::remove_if(rects.begin(), rects.end(), [](const auto& h) { return !h; }), rects.end());
  for (size_t i = 0; i < rects.size(); ++i) {
    eng::GameObject* o = rects[i].get();
    const eng::Vec3 lp = o->local_position();
    eng::tween::local_move(o, {slotX(i), lp.y, lp.z}, Duration)->set_ease(eng::Ease::out_cubic);
    eng::tween::scale(o, {1, 1, 1}, Duration);
  }
}

// The icon leaves the list at once but is destroyed only after shrinking for 0.2 seconds; its
// neighbours close the gap after that. The row itself may be gone by then, hence the handle.
void LayoutHorizontalGroupAnimate::Remove(eng::GameObject* rect) {
  if (!rect) return;
  rects.erase(std::remove_if(rects.begin(), rects.end(), [rect](const auto& h) { return !h || h.get() == rect; }),
              rects.end());
  eng::Handle<LayoutHorizontalGroupAnimate> self(this);
  eng::tween::scale(rect, {0.4f, 0.4f, 1}, 0.2f)->set_on_complete([self, rect] {
    eng::world().destroy(rect);
    if (auto* g = self.get()) g->layout();
  });
}

// Where a new icon should land before it joins: one width to the left of the slot it will get.
// With two icons of width 100 and space 10 this is -210, and after Add the icon slides to -110.
float LayoutHorizontalGroupAnimate::getNewPositionX() const {
  const float n = float(rects.size());
  return -(width / 2 + ((n + 1) * width + n * space) / 2);
}

// ---- PerkAnimItem ----

void PerkAnimItem::remove() {
  if (auto* g = group.get()) g->Remove(rect.get());
}

// ---- PerkNotificationItem ----

void PerkNotificationItem::slideTo(float x) {
  // 0 is in view, 600 or more is out of view. A panel that is already switched off is not moved
  // out again.
  eng::GameObject* p = Panel.get();
  if (!p) return;
  const eng::Vec3 lp = p->local_position();
  // Out of view the panel is switched off, so that nothing presses it there.
  const bool out = x >= 600;
  if (!out) p->set_active(true);
  else if (!p->active_self()) return;
  eng::Handle<eng::GameObject> h(p);
  eng::tween::local_move(p, {x, lp.y, lp.z}, Duration)->set_ease(eng::Ease::out_cubic)->set_on_complete([h, out] {
    if (out && h) h->set_active(false);
  });
}

// Slides out before raising the signal, so the button is already leaving when the perk takes
// effect.
void PerkNotificationItem::Click() {
  slideTo(600);
  onClick.raise(type);
}

void PerkNotificationItem::Show() { slideTo(0); }
void PerkNotificationItem::Hide() { slideTo(600); }

// ---- CrewController ----

void CrewController::start() {
  // With a TD_cheker the start waits for its data and keeps the returned subscription; without
  // one, data that already exists is used directly. If neither is there, Init is not called from
  // here.
  if (TD_cheker* keeper = TD_cheker::Instance) {
    loaded_ = keeper->whenLoaded([h = eng::Handle<CrewController>(this)](Data_manager& d) {
      if (auto* c = h.get()) c->Init(d);
    });
  } else if (Data_manager::Instance) {
    Init(*Data_manager::Instance);
  }
}

// The handlers capture `this`, so their connections are dropped here. The pause is released too,
// as the object may go while its window is open.
void CrewController::on_destroy() {
  eng::pause_requests().release(this);
  on_ = {};
  off_ = {};
  clicks_.clear();
}

// Works once; later calls return at once, so the signals are not connected twice.
void CrewController::Init(Data_manager& dm) {
  if (inited_) return;
  inited_ = true;
  eng::log_info("PerksInit");
  data = &dm;
  on_ = dm.Perks.onPerkActive.connect([this](PerkItem& p) { PerkActive(p); });
  off_ = dm.Perks.onPerkDeactive.connect([this](PerkItem& p) { PerkDeactive(p); });
  for (auto& row : Perks)
    if (PerkItemList* r = row.get()) r->Init(dm, DisabledColor);
  for (auto& h : PerksPanels) {
    PerkNotificationItem* p = h.get();
    if (!p) continue;
    clicks_.push_back(p->onClick.connect([this](Perk_Type t) { Apply(t); }));
    p->Duration = Duration;
  }
  // One timer handle for each panel, at the same index as in PerksPanels.
  hideRoutines_.assign(PerksPanels.size(), {});
}

// A perk with isActivePerk set only offers its button here; its icon appears once the button is
// pressed. Other perks get their icon right away.
void CrewController::PerkActive(PerkItem& perk) {
  if (perk.isActivePerk) {
    eng::log_info("perks: Активация КНОПКИ перка {}", perk.PerkName);
  } else {
    eng::log_info("perks: Активация перка {}", perk.PerkName);
    addAnim(perk, StartPosition.get());
  }
  setPanels(perk, true);
}

// Removes every icon of this perk's type and, along the way, entries whose icon no longer exists.
// The iterator comes from erase, since the old one is invalid after it.
void CrewController::PerkDeactive(PerkItem& perk) {
  eng::log_info("perks: Деактивация перка {}", perk.PerkName);
  eng::log_info("Perks: CurrentPerkItems.count {}", CurrentPerkItems.size());
  for (auto it = CurrentPerkItems.begin(); it != CurrentPerkItems.end();) {
    PerkAnimItem* item = it->get();
    if (!item) {
      it = CurrentPerkItems.erase(it);
      continue;
    }
    if (item->type == perk.Type) {
      eng::log_info("Perks: Пытаемся удалить {}", int(item->type));
      item->remove();
      it = CurrentPerkItems.erase(it);
    } else {
      eng::log_info("Perks: {} != {}", int(item->type), int(perk.Type));
      ++it;
    }
  }
  setPanels(perk, false);
}

// Only for perks with a button. The matching panel slides in or out and all others slide out, so
// two types are not offered together.
void CrewController::setPanels(const PerkItem& perk, bool show) {
  eng::log_info("Perks: показ кнопки {}", perk.PerkName);
  if (!perk.isActivePerk) return;
  for (size_t i = 0; i < PerksPanels.size(); ++i) {
    PerkNotificationItem* p = PerksPanels[i].get();
    if (!p || !p->Panel) continue;
    if (p->type != perk.Type) {
      p->slideTo(600);
      continue;
    }
    p->slideTo(show ? 0.0f : 600.0f);
    // Stops the panel's earlier timer; otherwise a button shown again would be hidden when the old
    // time ran out.
    if (i < hideRoutines_.size() && hideRoutines_[i].running()) stop_routine(hideRoutines_[i]);
    const eng::RoutineHandle h = start_routine(HideLater(PerksPanels[i]));
    if (i < hideRoutines_.size()) hideRoutines_[i] = h;
  }
}

eng::Routine CrewController::HideLater(eng::Handle<PerkNotificationItem> panel) {
  co_await eng::wait_seconds(TimeOutPerks);
  if (PerkNotificationItem* p = panel.get()) p->slideTo(600);
}

// Answers a pressed button: takes the perk's effect, then flies its icon from StartPosition2, the
// second starting point, to the row.
void CrewController::Apply(Perk_Type type) {
  if (!data) return;
  PerkItem* perk = data->Perks.getPerk(type);
  if (!perk) return;  // no such perk stored: no effect
  perkApplay(*perk);
  addAnim(*perk, StartPosition2.get());
}

// Two types are handed to the perk data to activate; repair and refill change the train on the
// spot. Without a train those two do nothing, and other types have no effect.
void CrewController::perkApplay(PerkItem& perk) {
  eng::log_info("perks: Активация перка {}", perk.PerkName);
  Train_controller* t = Train_controller::Instance;
  switch (perk.Type) {
    case Perk_Type::DegressHeatEngine:
    case Perk_Type::MoreFriction:
      if (data) data->Perks.ActivePerkNow(perk.Type);
      break;
    case Perk_Type::RepairTrain:
      if (t) t->repairPercent(perk.Value);
      break;
    case Perk_Type::WaterSandFulling:
      if (t) refillWaterSand(*t, perk.Value);
      break;
    default:
      break;
  }
}

// Splits v percent between water and sand by how much room each has left. With both volumes 100,
// water at 20, sand at 60 and v = 50, the room is 80 and 40, so water gets 50 * 2/3 and ends near
// 53.3, sand gets 50 * 1/3 and ends near 76.7. When both are empty each takes half, here 25.
void CrewController::refillWaterSand(Train_controller& train, float v) {
  Water& w = train.water;
  Sand& s = train.sand;
  const float freeWater = std::max(0.0f, w.volume - w.currentWater);
  const float freeSand = std::max(0.0f, s.volume - s.currentSand);
  float waterShare = 0.5f, sandShare = 0.5f;
  if (w.currentWater + s.currentSand > 0) {
    const float free = freeWater + freeSand;
    if (!(free > 0)) return;  // both full: nothing to share (never 0 / 0)
    waterShare = freeWater / free;
    sandShare = freeSand / free;
  }
  // Each share is a part of that tank's own volume, so with unequal tanks it can exceed the room
  // left; the clamp cuts it there.
  w.currentWater = std::clamp(w.currentWater + v / 100 * w.volume * waterShare, 0.0f, std::max(0.0f, w.volume));
  s.currentSand = std::clamp(s.currentSand + v / 100 * s.volume * sandShare, 0.0f, std::max(0.0f, s.volume));
}

// Builds an icon at `start`, flies it to the left end of the row and hands it to the group on
// arrival. Without a row or group it stays where it was built.
void CrewController::addAnim(const PerkItem& perk, eng::GameObject* start) {
  if (!start || !iconTemplate) return;
  PerkAnimItem* item = iconTemplate(start);
  if (!item) return;  // an icon that cannot be built is dropped; the perk goes on
  eng::GameObject& o = item->game_object();
  o.set_local_position({0, 0, 0});
  o.set_local_scale({0.8f, 0.8f, 1});
  if (auto* rt = o.get_component<eng::RectTransform>()) rt->set_anchored_position({0, 0});
  item->rect = &o;
  item->group = Group;
  item->type = perk.Type;
  if (data)
    if (const PerkItem* p = data->Perks.getPerk(perk.Type))
      if (eng::Image* i = item->icon.get()) i->sprite = p->icon.path;
  eng::GameObject* row = LayoutPerkList.get();
  LayoutHorizontalGroupAnimate* group = Group.get();
  if (row && group) {
    float scale = 1;
    if (auto* rt = row->get_component<eng::RectTransform>())
      if (eng::Canvas* c = rt->canvas()) scale = c->scale_factor();
    // The offset is in the canvas's own units while position() is in world space, so it is
    // multiplied by the canvas scale first.
    const eng::Vec3 to = row->position() + eng::Vec3{group->getNewPositionX() * scale, 0, 0};
    const bool momentary = perk.isMomentumPerk;
    eng::Handle<eng::GameObject> icon(&o);
    eng::Handle<LayoutHorizontalGroupAnimate> g(group);
    eng::Handle<eng::GameObject> r(row);
    // The icon, row or group may vanish during the 0.3 seconds of flight; then nothing is added.
    // The perk itself is not captured, only its momentary flag.
    eng::tween::path(&o, {to}, 0.3f)->set_ease(eng::Ease::out_quad)->set_on_complete([icon, g, r, momentary] {
      if (!icon || !g || !r) return;
      icon->set_parent(r.get(), true);
      g->Add(icon.get(), momentary);
    });
  }
  // A momentary icon is left out of this list because the group removes it by itself a second
  // after it lands; the others stay until PerkDeactive finds them here.
  if (!perk.isMomentumPerk) CurrentPerkItems.emplace_back(item);
  if (playSound && data && data->Player.SoundVolume > 0) playSound(data->Player.SoundVolume);
}

// Kind 0 is the driver and 1 the mechanic. The perk rows are filled anew on each opening, so they
// show the present state.
void CrewController::OpenWindow(int kind) {
  if (eng::GameObject* w = window.get()) w->set_active(true);
  if (BestFitGroup* b = bestFitGroup.get()) b->calc();
  if (eng::GameObject* d = DriverPanel.get()) d->set_active(kind == 0);
  if (eng::GameObject* m = MechanicPanel.get()) m->set_active(kind == 1);
  if (data) {
    const Crew_person_data_sm* person = data->Crew.getPersone(kind == 0 ? Crew_type::Driver : Crew_type::Mechanic);
    if (person) {
      if (eng::Image* a = Avatar.get())
        if (auto ref = person->getAvatar()) a->sprite = ref->path;
      // Progress is stored as a percentage and the slider takes a fraction: 45 becomes 0.45.
      if (SliderAdd* s = progress.get())
        s->setData(person->Progress / 100.0f, garage::percent_one_decimal(person->Progress), 0, "");
    }
    for (auto& row : Perks)
      if (PerkItemList* r = row.get()) r->Init(*data, DisabledColor);
  }
  // The hold is registered under this object, and CloseWindow or on_destroy must release it with
  // the same key.
  eng::pause_requests().hold(this);
}

void CrewController::CloseWindow() {
  if (eng::GameObject* w = window.get()) w->set_active(false);
  eng::pause_requests().release(this);
}

}  // namespace rh
