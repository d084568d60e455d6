/*
 * Fills one card of the mission board from a mission record, then handles its selected look and
 * the opening of a locked urgent mission. setData has to come first: it stores the mission and the
 * isFire flag that the selection calls rely on to pick a background. A locked card goes from
 * unlock through the advert to unlockReward, which ends by raising the card's own button click.
 * Widget handles are tested before use, so a card template may leave some widgets out.
 */
#include "game/map/UI/Mission_list_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Data_manager/Data_manager.h"

namespace rh {

namespace {
// Ids double as indexes into the station table. An id outside it gives null, and setData then
// leaves that label's text as it was.
const Stantion_data_sm* station_record(const Data_manager& dm, int32_t id) {
  return id >= 0 && size_t(id) < dm.Stantions.size() ? &dm.Stantions[size_t(id)] : nullptr;
}
// Cuts toward zero, so 12.9 gives "12". The check must precede the cast, because converting a NaN
// or an out-of-range float to an integer is undefined.
std::string whole(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9f) return "0";
  return std::to_string(int64_t(std::trunc(v)));
}
}  // namespace

std::string Mission_list_item::plusWhole(float v) { return "+" + whole(v); }

// For example, 0.5 and 60 give "300.00". snprintf follows the C locale, which may write a decimal
// comma, hence the replacement by a point.
std::string Mission_list_item::cargoAmount(float percent, float capacity) {
  double v = double(percent) * double(capacity) * 10.0;
  if (!std::isfinite(v)) v = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  std::replace(s.begin(), s.end(), ',', '.');
  return s;
}

// Rounding matters here: 1.15f is stored slightly below 1.15, so the product lands just under 15
// and cutting it would show "+14%" instead of "+15%".
std::string Mission_list_item::bonusPercent(float k) {
  double p = (double(k) - 1.0) * 100.0;
  if (!std::isfinite(p)) p = 0;
  return "+" + std::to_string(int64_t(std::round(p))) + "%";
}

void Mission_list_item::setHeight(int h) {
  if (eng::RectTransform* rt = RT.get()) rt->set_size({rt->size().x, float(h)});
  if (auto* le = game_object().get_component<eng::LayoutElement>()) le->preferred_height = float(h);
}

void Mission_list_item::setData(const Mission_data_sm& m, Data_manager& data, bool commerce,
                                eng::VerticalLayoutGroup* layout) {
  // Handlers from an earlier fill are dropped first; otherwise a refilled card would ask for the
  // advert several times on one press.
  if (eng::Button* fb = fireButton.get()) fb->on_click.disconnect_all();
  // The card keeps its own copy, so unlockReward clears the lock here and not in the record that
  // was passed in.
  mission = m;
  isFire = m.isFire;
  verticalLayoutGroup = layout;
  if (eng::RectTransform* rt = RT.get()) vector2 = rt->size();
  const bool locked = m.isFire && m.isLock;
  if (eng::GameObject* fp = FirePanel.get()) fp->set_active(locked);
  if (locked) {
    if (eng::Button* fb = fireButton.get()) {
      fb->on_click.connect([this] { unlock(); });
      if (AppLovinBase* ads = AppLovinBase::Instance) {
        eng::GameObject* go = &fb->game_object();
        // Compared by object, so refilling the same card does not register its button twice.
        if (std::none_of(ads->Buttons.begin(), ads->Buttons.end(), [go](const auto& h) { return h.get() == go; }))
          ads->Buttons.emplace_back(go);
      }
    }
    setHeight(heightFire);
  } else {
    setHeight(heightNormal);
  }
  if (auto* p = comerce_panel.get()) p->set_active(commerce);
  if (auto* p = non_comerce_panel.get()) p->set_active(!commerce);
  // Chosen by isFire and not by the lock, so an urgent mission keeps its urgent background once
  // opened.
  if (auto* bg = BG_panel_image.get()) bg->sprite = m.isFire ? Fire : normal;
  if (auto* p = panel_info.get()) p->set_active(true);

  const TableVar_data_sm& table = data.Table;
  Employer_data_sm* em = m.employer >= 0 && size_t(m.employer) < data.Employers.size() ? &data.Employers[size_t(m.employer)] : nullptr;
  if (em) {
    if (auto* t = em_Name.get()) t->text = em->getName();
    // The clamp writes back into the shared employer record, not just the label: with a maximum of
    // 200, a reputation of 250 is stored as 200, and a non-finite one as 0.
    em->reputation = std::clamp(std::isfinite(em->reputation) ? em->reputation : 0.0f, 0.0f, table.maxReputation);
    if (auto* t = em_rep.get()) t->text = whole(em->reputation) + "/" + whole(table.maxReputation);
    if (auto* s = em_slider.get()) s->set_value(table.maxReputation > 0 ? em->reputation / table.maxReputation : 0.0f);
    if (auto* a = em_Avatar.get()) a->sprite = em->icon.path;
    if (auto* t = description.get()) t->text = m.description;
  }
  if (const Stantion_data_sm* s = station_record(data, m.start))
    if (auto* t = path_from.get()) t->text = eng::localization().to_upper(s->getName());
  if (const Stantion_data_sm* s = station_record(data, m.finish))
    if (auto* t = path_to.get()) t->text = eng::localization().to_upper(s->getName());
  if (auto* t = reward_soft.get()) t->text = plusWhole(m.reward_softmoney);
  if (auto* t = reward_hard.get()) t->text = plusWhole(m.reward_hardmoney);
  if (auto* t = reward_rep.get()) t->text = plusWhole(m.reward_reputation);
  if (auto* t = reward_rem.get()) t->text = plusWhole(m.progress_stantion + m.progress_stantion2);
  if (auto* t = reward_blueprint.get()) t->text = plusWhole(float(m.reward_blueprint));
  if (auto* t = cargo.get()) {
    std::string line = eng::localization().text_or(cargo_text_default, "#cargoName#: #cargoCount#");
    const std::string name = m.id_cargo >= 0 && size_t(m.id_cargo) < data.Cargos.size() ? data.Cargos[size_t(m.id_cargo)].getName() : "";
    auto replace = [&line](const std::string& key, const std::string& with) {
      // The search resumes after the inserted text, so a name that contains the key itself cannot
      // loop forever.
      for (size_t p = line.find(key); p != std::string::npos; p = line.find(key, p + with.size())) line.replace(p, key.size(), with);
    };
    replace("#cargoName#", name);
    replace("#cargoCount#", cargoAmount(m.percent_cargo, table.MaxWeightCargoInOneCar));
    std::replace(line.begin(), line.end(), ',', '.');
    t->text = line;
  }
  // Without a valid employer the factor is 1, which shows as "+0%".
  if (auto* t = reward_percent.get()) t->text = bonusPercent(em ? em->getK() : 1.0f);
}

void Mission_list_item::setSelected() {
  if (auto* bg = BG_panel_image.get()) bg->sprite = isFire ? FireSelected : Selected;
  if (auto* s = Selected_icon.get()) s->set_active(true);
}

void Mission_list_item::setDeselected() {
  if (auto* bg = BG_panel_image.get()) bg->sprite = isFire ? Fire : normal;
  if (auto* s = Selected_icon.get()) s->set_active(false);
}

void Mission_list_item::unlock() {
  AppLovinBase* ads = AppLovinBase::Instance;
  if (!ads) {
    eng::log_warning("Mission_list_item: нет AppLovinBase, срочная миссия не открыта");
    return;
  }
  // A card gone by the time of the reward gets nothing.
  ads->ShowRewardAd(*this, [this] { unlockReward(); }, "fire_mission_unlock");
}

// The order counts: the normal height is set before the layout rebuild, so the rebuild works with
// the new size, and the click is raised last, so its handlers find the card's mission already
// unlocked.
void Mission_list_item::unlockReward() {
  mission.isLock = false;
  if (auto* fp = FirePanel.get()) fp->set_active(false);
  setHeight(heightNormal);
  if (auto* l = verticalLayoutGroup.get()) {
    l->set_enabled(false);
    l->set_enabled(true);
    l->force_rebuild();
  }
  if (auto* b = button.get()) b->on_click.raise();
}

}  // namespace rh
