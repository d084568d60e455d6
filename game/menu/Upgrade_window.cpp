/*
 * Shows the level, bars and price of one train part, and raises the part for silver and a
 * blueprint or after a rewarded advert. openUpgrade loads the train and the part into shared
 * fields that the drawing, button and purchase methods read, so those methods return early until
 * it has run. A purchase that goes through payment reopens the window to refresh it, updates the
 * menu and saves. A separate holder keeps the part rows and marks one row at random as free.
 */
#include "game/menu/Upgrade_window.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Garage_ads.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"

namespace rh {

UpgradeBtnFree* UpgradeBtnFree::Instance = nullptr;

namespace {

// The search resumes after the inserted text, so a replacement that contains the placeholder is
// not expanded again. An empty `what` is not allowed, since it would match everywhere.
std::string replace_all(std::string s, const std::string& what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) s.replace(at, what.size(), with);
  return s;
}

const char* part_name(Detail_type t) {
  switch (t) {
    case Detail_type::engine: return "engine";
    case Detail_type::wheels: return "wheels";
    case Detail_type::filter: return "filter";
    case Detail_type::water: return "water";
    case Detail_type::sand: return "sand";
    case Detail_type::fuel: return "fuel";
  }
  return "?";
}

// Gives the position in Description_detail, whose order differs from the one in part_name: filter
// is third there but has index 4 here.
int description_index(Detail_type t) {
  switch (t) {
    case Detail_type::engine: return 0;
    case Detail_type::fuel: return 1;
    case Detail_type::water: return 2;
    case Detail_type::sand: return 3;
    case Detail_type::filter: return 4;
    case Detail_type::wheels: return 5;
  }
  return 0;
}

}  // namespace

void UpgradeBtnFree::awake() { Instance = this; }
void UpgradeBtnFree::on_destroy() {
  // A late destroy must not clear the pointer of an instance that woke after this one.
  if (Instance == this) Instance = nullptr;
}

void UpgradeBtnFree::setFreeAll(bool act) {
  for (auto& b : buttons)
    if (b) b->setFree(act);
}

// Old marks are cleared before the draw, so one row at most ends up free. Rows whose Button_off is
// shown do not take part, and if no other row is left none is marked.
void UpgradeBtnFree::selectButtonFree() {
  if (isSetFree) return;
  setFreeAll(false);
  std::vector<item_detail_upgrade*> open;
  for (auto& b : buttons)
    if (b && !garage::shown(b->Button_off)) open.push_back(b.get());
  if (open.empty()) return;
  open[size_t(eng::random().range(0, int(open.size())))]->setFree(true);
  eng::log_info("SelectTrain: free button");
}

void Upgrade_window::Init(Menu& m) {
  menu = &m;
  data = Data_manager::Instance;
  transferData = TransferData::Instance;
  // The label's text serves as the template only while none is stored. drawTexts later overwrites
  // the label, so reading it again on a second Init would lose the placeholders.
  if (eng::Text* t = levels.get(); t && levels_text.empty()) levels_text = t->text;
  if (eng::Text* t = curLevel.get(); t && curLevel_text.empty()) curLevel_text = t->text;
  if (eng::Text* t = nextLevel.get(); t && NextLevel_text.empty()) NextLevel_text = t->text;
}

void Upgrade_window::on_enable() {
  language_ = eng::localization().language_changed.connect([this] { drawTexts(); });
}
void Upgrade_window::on_disable() { language_.disconnect(); }

void Upgrade_window::drawTexts() {
  if (!Detail) return;
  garage::set_text(levels, replace_all(replace_all(levels_text, "#curLevel#", std::to_string(current_level)), "#MaxLevel#",
                                       std::to_string(max_level)));
  // The stored text is looked up as a term and also serves as the fallback, so an unknown term is
  // drawn as it stands. The placeholder is filled in after the lookup.
  garage::set_text(curLevel, replace_all(eng::localization().text_or(curLevel_text, curLevel_text), "#curLevel#",
                                         std::to_string(current_level)));
  garage::set_text(nextLevel, replace_all(eng::localization().text_or(NextLevel_text, NextLevel_text), "#nextLevel#",
                                          std::to_string(next_level)));
  garage::set_text(title, Detail->getName());
}

void Upgrade_window::setPayButtons(bool possible) {
  if (!data || !T || !Detail) return;
  const float price = float(data->Table.getCostsUpgrade(Detail->type, *T));
  // Paying needs the full price, at least one blueprint and a level left to gain; the advert
  // button needs a ready advert instead of money.
  Utils::setInteractable(BuySilver_btn.get(),
                         float(data->Player.safeSilver) >= price && int32_t(data->Player.safeBlueprint) >= 1 && possible,
                         false);
  Utils::setInteractable(BuyADS_btn.get(), possible && garage_ads::reward_ready(), false);
}

void Upgrade_window::openUpgrade(item_detail_upgrade* d, bool free) {
  if (!d) return;
  // Init may have run before these singletons existed, so they are fetched again here.
  if (!data) data = Data_manager::Instance;
  if (!transferData) transferData = TransferData::Instance;
  if (!data || !transferData) return;
  freeAvaible = free;
  garage::show(panel, true);
  T = data->GetTrain(transferData->id_train);
  Detail = d;
  if (eng::Button* b = BuyADS_btn.get()) b->game_object().set_active(freeAvaible);
  if (!T) return;
  const bool possible = T->isUpgradeAvaible(d->type);
  for (size_t i = 0; i < Description_detail.size(); ++i)
    garage::show(Description_detail[i], int(i) == description_index(d->type));
  // The stored level is shown one higher. With 2 stored and a maximum of 5 the window shows 3 and
  // next 4; with 4 stored it shows 5 for both, as next never passes the maximum.
  current_level = T->getCurrentLevel(d->type) + 1;
  max_level = T->getMaxLevel(d->type);
  next_level = current_level + 1 <= max_level ? current_level + 1 : current_level;
  drawTexts();
  if (eng::Image* i = Icon.get())
    if (eng::Image* ri = d->icon.get()) i->sprite = ri->sprite;
  if (eng::Slider* s = curSlider.get()) s->set_value(T->getSliderValueAddLevel(d->type, 0));
  if (eng::Slider* s = nextSlider.get()) s->set_value(T->getSliderValueAddLevel(d->type, 1));
  garage::set_text(silver_cost, std::to_string(data->Table.getCostsUpgrade(d->type, *T)));
  setPayButtons(possible);
}

void Upgrade_window::BuySilver(bool free) {
  if (!data || !T || !Detail) return;
  const Detail_type type = Detail->type;
  eng::log_info("Запрос на Прокачку: {}", part_name(type));
  // The price depends on the train's state, so it is read before the upgrade; a refund then
  // returns the same sum that was taken.
  const int price = data->Table.getCostsUpgrade(type, *T);
  if (free || data->Player.getSilverBlueprint(float(price), 1)) {
    if (T->detail_upgrade(type)) {
      eng::log_info("Прокачали");
      UpgradeExecuted = true;
    } else {
      // Payment comes before the upgrade, so a refused upgrade gives back the silver and the
      // blueprint. A free attempt took nothing and gets nothing back.
      if (!free) data->Player.addReward(float(price), 0, 1);
      eng::log_warning("Прокачать не удаось, деньги вернули и блокнули кнопки");
    }
    // Reopening rereads the levels, bars and price for the part just changed.
    openUpgrade(Detail.get(), freeAvaible);
  } else {
    eng::log_info("Недостаточно денег");
    return;
  }
  if (menu) {
    menu->UpdataUpgrade(false);
    menu->UpdateMoney();
  }
  const bool possible = T->isUpgradeAvaible(type);
  eng::log_info("{}", possible ? "True" : "False");
  if (!possible) closeUpgrade();
  if (Data_manager::Instance) Data_manager::Instance->SaveJson(true);
  setPayButtons(possible);
}

void Upgrade_window::BuyADS() {
  eng::log_info("Upgrade: реклама за бесплатную прокачку");
  garage_ads::show_reward(*this, [this] {
    if (!data) return;
    data->Player.AvaibleFreeUpgrade = false;
    if (UpgradeBtnFree::Instance) UpgradeBtnFree::Instance->setFreeAll(false);
    // Cleared before the purchase because BuySilver reopens the window with this flag, which would
    // otherwise show the advert button again.
    freeAvaible = false;
    BuySilver(true);
    // BuySilver may have closed the window already at the top level; the second close does not
    // refresh the menu again, because the first one reset UpgradeExecuted.
    closeUpgrade();
    world().time().time_scale = 1;
  }, "upgrade");
}

void Upgrade_window::closeUpgrade() {
  garage::show(panel, false);
  if (UpgradeExecuted && menu) menu->UpdataUpgrade(true);
  UpgradeExecuted = false;
}

}  // namespace rh
