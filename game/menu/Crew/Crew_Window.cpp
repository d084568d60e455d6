/*
 * Shows one crew member and applies training and clothes purchases to that member's record.
 * OpenWindow picks the member into Crewer and doubles as the redraw: training, skin and clothes
 * changes alter the record first and then call it again, so the widgets are refilled from the
 * data. Changes to the member do nothing while Crewer is null, as it is before the window is first
 * opened. The garage bar works apart from the window: it waits for the data to load, then redraws
 * itself on the crew's skin and progress events.
 */
#include "game/menu/Crew/Crew_Window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/BestFitGroup.h"
#include "game/Data_manager/Data_manager.h"
#include "game/SliderAdd.h"
#include "game/Utils.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/map/UI/DrawBank.h"
#include "game/menu/Garage_ads.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"

namespace rh {

namespace {

// Progress is kept on a 0 to 100 scale while the bar takes a share: 62.5 fills 0.625 of it and is
// passed unscaled for the text.
void draw_progress(SliderAdd* s, float progress) {
  if (s) s->setData(progress / 100.0f, garage::percent_one_decimal(progress), 0, "");
}

void set_avatar(eng::Image* img, const Crew_person_data_sm& m) {
  if (!img) return;
  // A member without an avatar leaves the image's previous sprite in place.
  if (auto a = m.getAvatar()) img->sprite = a->path;
}

}  // namespace

// ---- PerkItemList ----

void PerkItemList::Init(Data_manager& dm, eng::Color disabled) {
  const Crew_perks_data_sm::PerkItem* perk = dm.Perks.getPerk(Type);
  if (!perk) {
    eng::log_error("Перк отсутствует в базе!");
    return;
  }
  const Crew_person_data_sm* member = dm.Crew.getPersone(Type_crewer);
  if (!member) return;
  game_object().set_active(member->Type == Type_crewer);
  // Reaching the level is enough: an openLevel of 50 unlocks at progress 50. An unlocked perk
  // shows its description, a locked one the needed percentage and the lock text.
  const bool unlocked = member->Progress >= perk->openLevel;
  const eng::Color tint = unlocked ? eng::Color::white() : disabled;
  if (eng::Image* i = Icon.get()) {
    i->sprite = perk->icon.path;
    i->color = tint;
  }
  if (eng::Image* p = Panel.get()) p->color = tint;
  if (eng::Text* d = Description.get()) d->game_object().set_active(unlocked);
  if (eng::Text* p = Percent.get()) {
    p->text = std::to_string(garage::round_even(perk->openLevel)) + "%";
    p->game_object().set_active(!unlocked);
  }
  garage::show(LockText, !unlocked);
}

// ---- CrewItemBar ----

void CrewItemBar::start() {
  if (TD_cheker* tD = TD_cheker::Instance) loaded_ = tD->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void CrewItemBar::Init(Data_manager& dm) {
  data = &dm;
  draw();
  // Both lambdas capture this, so the connections are held in members and must not outlive the
  // bar.
  skin_ = dm.Crew.onChangeSkin.connect([this] { draw(); });
  progress_ = dm.Crew.onProgresChange.connect([this] { draw(); });
}

void CrewItemBar::draw() {
  if (!data) return;
  const Crew_person_data_sm* m = data->Crew.getPersone(Type);
  if (!m) return;
  garage::show(typeDriver, Type == Crew_type::Driver);
  garage::show(typeMechanic, Type == Crew_type::Mechanic);
  set_avatar(Avatar.get(), *m);
  draw_progress(Progress.get(), m->Progress);
}

// ---- Crew_Window ----

void Crew_Window::OpenWindow(int type) {
  // Values other than 0 and 1 are logged and leave the window as it was.
  eng::log_info("Crew: окно {}", type);
  if (type == 0) OpenWindow(Crew_type::Driver);
  else if (type == 1) OpenWindow(Crew_type::Mechanic);
}

void Crew_Window::OpenWindow(Crew_type type) {
  if (!data) data = Data_manager::Instance;
  if (!data) return;
  // Assigned before the check, so a type without a record leaves Crewer null and later changes to
  // the member are ignored.
  Crewer = data->Crew.getPersone(type);
  if (!Crewer) return;
  set_avatar(Avatar.get(), *Crewer);
  draw_progress(Skill_level.get(), Crewer->Progress);
  // An out-of-range SelectSkin gives a null skin, which sends each slot below to the branch for
  // missing clothes.
  const Crew_person_skin_data_sm* skin =
      Crewer->SelectSkin >= 0 && size_t(Crewer->SelectSkin) < Crewer->Skins.size() ? &Crewer->Skins[size_t(Crewer->SelectSkin)]
                                                                                   : nullptr;
  const float gold = float(data->Player.safeGold);
  for (size_t i = 0; i < ClothesList.size(); ++i) {
    CrewClotheItem* slot = ClothesList[i].get();
    if (!slot) continue;
    if (skin && i < skin->Wears.size()) {
      const Crew_person_clothes_data_sm& w = skin->Wears[i];
      const eng::Color c = w.isOpen ? eng::Color::white() : DisabledColor;
      if (eng::Image* ic = slot->Icon.get()) {
        ic->sprite = w.icon.path;
        ic->color = c;
      }
      if (eng::Image* p = slot->Panel.get()) p->color = c;
      if (eng::Image* cur = slot->Cursor.get()) cur->game_object().set_active(int32_t(i) == skin->SelectClothes);
      garage::set_text(slot->Cost, garage::whole(w.CostGold));
      if (eng::Button* b = slot->button.get()) {
        b->game_object().set_active(!w.isOpen);
        // Only clothes not yet owned show the buy button, and it can be pressed only when the gold
        // covers the price; equal is enough.
        Utils::setInteractable(b, gold >= w.CostGold, false);
      }
    } else {
      // Slots beyond the skin's clothes are dimmed and lose cursor and button, so nothing stays
      // active from a skin with more clothes.
      if (eng::Image* ic = slot->Icon.get()) ic->color = DisabledColor;
      if (eng::Image* p = slot->Panel.get()) p->color = DisabledColor;
      if (eng::Image* cur = slot->Cursor.get()) cur->game_object().set_active(false);
      if (eng::Button* b = slot->button.get()) b->game_object().set_active(false);
    }
  }
  for (auto& h : PerksList) {
    PerkItemList* row = h.get();
    if (!row) continue;
    const bool mine = row->Type_crewer == type;
    row->game_object().set_active(mine);
    if (mine) row->Init(*data, DisabledColor);
  }
  if (BestFitGroup* g = bestFitGroup.get()) g->calc();
  const float progress = Crewer->Progress;
  garage::set_text(GoldLerningCostText, std::to_string(GoldLerningCost));
  garage::set_text(GoldLerningPercentText, std::to_string(GoldLerningPercent) + "%");
  // Training sets progress to a fixed percent instead of adding to it, so each offer closes once
  // that level is reached: with 50 percent on offer, a member at 50 can no longer buy it. This
  // check, not Lerning, keeps training from lowering progress.
  Utils::setInteractable(GoldLerningButton.get(), progress < float(GoldLerningPercent) && gold >= float(GoldLerningCost),
                         false);
  garage::set_text(SilverLerningCostText, std::to_string(SilverLerningCost));
  garage::set_text(SilverLerningPercentText, std::to_string(SilverLerningPercent) + "%");
  Utils::setInteractable(SilverLerningButton.get(),
                         progress < float(SilverLerningPercent) && float(data->Player.safeSilver) >= float(SilverLerningCost),
                         false);
  garage::set_text(AdsLerningPercentText, std::to_string(AdsLerningPercent) + "%");
  Utils::setInteractable(AdsLerningButton.get(), progress < float(AdsLerningPercent), false);
  garage::show(TypeDriver, type == Crew_type::Driver);
  garage::show(TypeMechanic, type == Crew_type::Mechanic);
  garage::show(window, true);
}

void Crew_Window::closeWindow() {
  garage::show(window, false);
  // This is where the window's own code saves; training and purchases above change the records in
  // memory and refresh the display.
  if (Data_manager::Instance) Data_manager::Instance->SaveJson(true);
}

void Crew_Window::GoldLerning() {
  // Progress changes only if getGold returns true, so a refused payment leaves the member
  // untouched.
  if (data && data->Player.getGold(float(GoldLerningCost), false)) Lerning(float(GoldLerningPercent));
}

void Crew_Window::SilverLerning() {
  if (data && data->Player.getSilver(float(SilverLerningCost), false)) Lerning(float(SilverLerningPercent));
}

void Crew_Window::AdsLerning() {
  // The member and percent are read when the reward runs, not when the advert is requested.
  garage_ads::show_reward(*this, [this] { Lerning(float(AdsLerningPercent)); }, "lerning_crew");
}

void Crew_Window::redrawMoney() {
  if (DrawBank* b = DrawBank::Instance) b->setValues();
  if (Menu::Instance) Menu::Instance->UpdateMoney();
}

void Crew_Window::Lerning(float percent) {
  if (!data || !Crewer) return;
  // The new value must be stored before the events are raised, because listeners such as the crew
  // bar read it from the record while they redraw.
  Crewer->Progress = std::clamp(percent, 0.0f, 100.0f);
  data->Crew.onProgresChange.raise();
  Crewer->ProgressEvent();
  OpenWindow(Crewer->Type);
  redrawMoney();
}

void Crew_Window::stepSkin(int step) {
  if (!Crewer || Crewer->Skins.empty()) return;
  const int n = int(Crewer->Skins.size());
  const int from = std::clamp(Crewer->SelectSkin, 0, n - 1);
  int s = from;
  for (int i = 0; i < n; ++i) {
    // Adding n after the first remainder keeps the index valid for backward steps: with 4 skins,
    // going back from 0 gives -1, then 3. Locked skins are passed over, and after n steps the
    // search is back at its start, so the loop ends even if no other skin is open.
    s = ((s + step) % n + n) % n;
    if (Crewer->Skins[size_t(s)].isOpen) break;
  }
  Crewer->setSelectSkin(Crewer->Skins[size_t(s)].isOpen ? s : from);
  OpenWindow(Crewer->Type);
}

void Crew_Window::nextSkin() { stepSkin(1); }
void Crew_Window::prewSkin() { stepSkin(-1); }

void Crew_Window::SelectClothe(int id) {
  if (!Crewer || Crewer->SelectSkin < 0 || size_t(Crewer->SelectSkin) >= Crewer->Skins.size()) return;
  Crew_person_skin_data_sm& skin = Crewer->Skins[size_t(Crewer->SelectSkin)];
  // Clothes that are not owned cannot be selected here; BuyClothe opens them first.
  if (id < 0 || size_t(id) >= skin.Wears.size() || !skin.Wears[size_t(id)].isOpen) return;
  skin.setSelectClothe(id);
  OpenWindow(Crewer->Type);
}

void Crew_Window::BuyClothe(int id) {
  if (!data || !Crewer || Crewer->SelectSkin < 0 || size_t(Crewer->SelectSkin) >= Crewer->Skins.size()) return;
  Crew_person_skin_data_sm& skin = Crewer->Skins[size_t(Crewer->SelectSkin)];
  if (id < 0 || size_t(id) >= skin.Wears.size()) {
    eng::log_warning("Crew: одежды {} нет у скина (их {})", id, skin.Wears.size());
    return;
  }
  Crew_person_clothes_data_sm& w = skin.Wears[size_t(id)];
  if (w.isOpen) {
    SelectClothe(id);
    return;
  }
  // Payment comes before the item is opened, so a refusal changes neither ownership nor selection.
  if (!data->Player.getGold(w.CostGold, false)) return;
  w.isOpen = true;
  skin.setSelectClothe(id);
  OpenWindow(Crewer->Type);
  redrawMoney();
}

}  // namespace rh
