/*
 * Rates a finished run, pays it once and saves it, then leads out of the scene. ShowMenu sets the
 * order: it takes and cuts the speed samples, marks the garage's offers, lets calcParams fill the
 * panels and credit the rewards, and has commitFinish set paid_ and write to disk. The cut must
 * come before calcParams, because the ride quality counts the same lists. The amounts left in
 * silverReward and its siblings are read later by payDouble, which needs paid_ set and doubled_
 * clear. The three exits share leave, which calls saveData before the scene change.
 */
#include "game/gameplay/UI/Mission_Complited_UI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/clip.h"
#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/localization/localization.h"
#include "engine/platform/device_info.h"
#include "engine/services/analytics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/ADS/AppLovinBase.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/Record_math.h"
#include "game/Review.h"
#include "game/SliderAdd.h"
#include "game/TweenBtn.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/gameplay/UI/GraphRenderUI.h"
#include "game/gameplay/UI/SpeedLimiter.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

Mission_Complited_UI* Mission_Complited_UI::Instance = nullptr;

namespace result_text {

// Whole-number text for the labels. A non-finite amount becomes "0", so no label shows "nan" or
// "inf".
std::string R(double x) {
  double r = round_half_even(x);
  if (!std::isfinite(r)) return "0";
  if (r == 0) r = 0;  // no "-0"
  return fmt::format("{:.0f}", r);
}

// Text with one decimal at most, by scaling up and down again: 12.34 becomes 123.4, then 123, then
// 12.3.
std::string R1(double x) {
  double r = round_half_even(x * 10.0) / 10.0;
  if (!std::isfinite(r)) return "0";
  if (r == 0) r = 0;
  return fmt::format("{}", r);
}

}  // namespace result_text

using result_text::R;
using result_text::R1;

namespace {

// An empty handle or a destroyed target is skipped, so a scene may leave references of this screen
// unset. The overload below takes a game object itself instead of a component.
template <class T>
void set_active(const eng::Handle<T>& h, bool on) {
  if (T* t = h.get()) t->game_object().set_active(on);
}
void set_active(const eng::Handle<eng::GameObject>& h, bool on) {
  if (eng::GameObject* o = h.get()) o->set_active(on);
}
void set_text(const eng::Handle<eng::Text>& h, const std::string& s) {
  if (eng::Text* t = h.get()) t->text = s;
}
// The negated test also catches a NaN maximum. The result is not limited to 1: 120 of 100 gives
// 1.2.
float share(float v, float max) {
  if (!(max > 0) || !std::isfinite(v)) return 0.0f;
  return v / max;
}
// Any non-finite input gives lo, even plus infinity; std::clamp alone would let a NaN through.
float clampf(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }

}  // namespace

void Mission_Complited_UI::awake() {
  // The first screen to wake keeps the slot; a later one does not replace it.
  if (!Instance) Instance = this;
  if (!reviewWindow) {
    reviewWindow = [] {
      Review* r = Review::Instance;
      if (!r) return false;
      r->ShowReviewWindow();
      return true;
    };
  }
  if (!showRewardAd) {
    showRewardAd = [this](std::function<void()> reward) {
      AppLovinBase* ads = AppLovinBase::Instance;
      if (!ads) {
        eng::log_error("Mission_Complited_UI: нет рекламы, двойная награда недоступна");
        return;
      }
      ads->ShowRewardAd(*this, std::move(reward), "reward_2x");
    };
  }
}

void Mission_Complited_UI::on_destroy() {
  // Only the registered screen clears the slot, so destroying a second one leaves Instance valid.
  if (Instance == this) Instance = nullptr;
}

// Falls back to an empty member list, so callers get a valid reference even before the graph has
// taken the limiter's lists.
const std::vector<eng::Vec2>& Mission_Complited_UI::trainSamples() const {
  return statTrain ? *statTrain : noSamples_;
}
const std::vector<eng::Vec2>& Mission_Complited_UI::recomendSamples() const {
  return statRecomendation ? *statRecomendation : noSamples_;
}

// ---------------- ShowMenu ----------------

void Mission_Complited_UI::ShowMenu() {
  // 1. The screen, and the tutorial's slide.
  if (eng::GameObject* s = screen.get())
    s->set_active(true);
  else
    game_object().set_active(true);
  // Tested after the screen is made visible but before anything is counted. It also keeps
  // drawGraph from cutting the same lists a second time.
  if (paid_) {
    // A second finish in the same run (two body colliders, a repeated stop): the result stands.
    eng::log_warning("Результат миссии уже выплачен, повторный показ ничего не платит");
    return;
  }
  // The game stays stopped behind the result until a leave button changes the scene.
  eng::pause_requests().hold(this);
  if (missionComplete.handler_count() > 0) missionComplete.raise(tutorial_slide_id);
  // 2. The live locomotive.
  Train = Train_controller::Instance;
  // 3. The speed graph.
  if (!speedLimiter) speedLimiter = SpeedLimiter::Instance;
  // Without an initialised limiter both pointers stay null; the sample lists then read as empty
  // and the ride quality comes out as 0.
  if (SpeedLimiter* sl = speedLimiter.get(); sl && sl->isInit) {
    statTrain = &sl->statTrain;
    statRecomendation = &sl->statRecomendation;
    drawGraph();
  }
  data = Data_manager::Instance;
  // 4. The garage's offers.
  if (data) {
    // Set before commitFinish, so these marks go to disk in the same save as the payment.
    data->Player.AvaibleFreeUpgrade = true;
    data->Player.AvaibleFreeStore = true;
    data->Player.Offer_blueprint += 1;
  } else {
    eng::log_error("Mission_Complited_UI: нет Data_manager, предложения гаража не отмечены");
  }
  // 5. The double-reward button.
  AppLovinBase* ads = AppLovinBase::Instance;
  if (eng::Button* b = Reward_2x_button.get()) b->set_interactable(ads && ads->isRewardReady());
  // 6. The rating window, outside the tutorial.
  const bool tutorial = data && data->isTutorial();
  if (!tutorial) {
    bool ok = reviewWindow && reviewWindow();
    // A failed rating window asks for the station menu but does not return: the run is still
    // rated, paid and saved below.
    if (!ok) {
      eng::log_error("Reviwe: ошибка в конце миссии {} {}", Review::Instance ? "Review" : "null",
                     data ? "Data_manager" : "null");
      Scene_manager::load_scene(Scene_names::Stantion_menu, false, false);
    }
  }
  // 7. Rate, pay, report; then the finished run goes to disk in one write.
  calcParams();
  commitFinish();
  // 8. The jingle.
  if (data && data->Player.SoundVolume > 0) playWinSound();
}

void Mission_Complited_UI::commitFinish() {
  paid_ = true;
  // The handle may still be empty if calcParams found no record, hence the fallback to the shared
  // instance.
  TransferData* td = transferData.get() ? transferData.get() : TransferData::Instance;
  if (td) td->scene = Scene_names::Stantion_menu;
  // The scene is stored in the player's record as well as in the transfer record, and before
  // SaveJson, so the save includes it.
  if (data) data->Player.scene = Scene_names::Stantion_menu;
  // The restart point goes in the same flush as the payment: never one without the other.
  eng::prefs().erase(TransferData::kRestartKey);
  if (data)
    data->SaveJson(true);
  else
    eng::prefs().flush();
}

void Mission_Complited_UI::playWinSound() {
  eng::AudioSource* src = WinSound.get();
  if (!src) return;
  // A clip assigned in the scene wins; the default one is loaded only when the source has none.
  if (!src->clip) src->clip = eng::clip(kWinClip);
  if (!src->clip) return;  // no jingle in this pack: the clip loader logged it once
  src->play();
}

// ---------------- calcParams ----------------

void Mission_Complited_UI::calcParams() {
  // 1. The keeper's records.
  if (TD_cheker* k = TD_cheker::Instance) {
    // The keeper only fills gaps: a record that is already set stays, and the shared instances are
    // tried last.
    if (!transferData) transferData = k->transferData;
    if (!data) data = k->data.get();
  }
  if (!transferData) transferData = TransferData::Instance;
  if (!data) data = Data_manager::Instance;
  TransferData* td = transferData.get();
  // Both records are needed from here on. Leaving now means no panel is filled and no reward is
  // credited.
  if (!td || !data) {
    eng::log_error("Mission_Complited_UI: нет {} — результат не посчитан", td ? "Data_manager" : "TransferData");
    return;
  }
  const Mission_data_sm& mission = td->Mission_Data;
  const Mission_data_sm& addMission = td->AddMission_Data;

  // 2. The train's condition.
  if (Train) {
    // Health is handled as a fraction: 0.5 shows as "50%". Only the colour blend is clamped; the
    // slider and the text get the value as it is.
    float h = Train->getHeals();
    if (eng::Image* fill = TrainHealsSliderFill.get())
      fill->color = eng::Color::lerp(TrainHeals0Color, TrainHeals100Color, clampf(h, 0.0f, 1.0f));
    if (eng::Slider* s = Heals_train_slider.get()) s->set_value(h);
    set_text(Heals_train_text, R1(double(h) * 100.0) + "%");
  } else {
    eng::log_warning("Mission_Complited_UI: локомотив не найден, состояние поезда не показано");
  }

  // 3. The ride quality.
  {
    const auto& tr = trainSamples();
    const auto& rec = recomendSamples();
    // Samples are paired by index, not by x, so both lists must describe the same points of the
    // route. Extra samples of the longer list have no partner and are left out.
    size_t n = tr.size();
    if (tr.size() != rec.size()) {
      eng::log_warning("Mission_Complited_UI: замеров скорости {} и рекомендаций {} — лишние пропущены", tr.size(),
                       rec.size());
      n = std::min(tr.size(), rec.size());
    }
    // Strictly below counts; driving exactly at the recommended speed does not. With 45 of 60
    // samples below, the quality is 75.
    int count = 0;
    for (size_t i = 0; i < n; ++i)
      if (tr[i].y < rec[i].y) ++count;
    // No samples means quality 0, and the empty source range 0..0 never reaches remap.
    QualityRace = n == 0 ? 0.0f : Utils::remap(0.0f, float(n), 0.0f, 100.0f, float(count));
    Status_pick st = status_pick(statuses, QualityRace);
    if (eng::Text* t = QualityRace_text.get()) {
      t->text = st.text;
      t->color = st.color;
    }
  }

  // 4. The stations.
  Stantion_data_sm* S1 = in_range(mission.start, data->Stantions.size()) ? &data->Stantions[size_t(mission.start)] : nullptr;
  Stantion_data_sm* S2 = in_range(mission.finish, data->Stantions.size()) ? &data->Stantions[size_t(mission.finish)] : nullptr;
  if (!S1) eng::log_error("Mission_Complited_UI: станция старта {} вне списка станций", mission.start);
  if (!S2) eng::log_error("Mission_Complited_UI: станция финиша {} вне списка станций", mission.finish);
  const float m = data->Table.maxStantionProgress;
  eng::log_info("Прогресс обеих станций {}", mission.progress_stantion);
  // Shows the progress before the run and after it, so it has to run before addProgress in step 8,
  // or the gain would be shown twice. With m = 100, progress 40 and add 5 the slider gets 0.4 and
  // 0.05 and the texts "40%" and "45%". wholeFirst drops the decimal from the first text only.
  auto station_panel = [&](Stantion_data_sm& S, float add, bool wholeFirst, const eng::Handle<eng::Text>& name,
                           const eng::Handle<SliderAdd>& slider, const eng::Handle<eng::Image>& build) {
    set_text(name, eng::localization().to_upper(S.getName()));
    if (SliderAdd* sa = slider.get()) {
      float now = clampf(S.progress, 0.0f, m);
      sa->setData(share(S.progress, m), (wholeFirst ? R(now) : R1(now)) + "%", share(add, m),
                  R1(clampf(S.progress + add, 0.0f, m)) + "%");
    }
    // The picture follows the progress before this run's gain, so a station completed by this very
    // run still shows the broken building.
    const eng::AssetRef& pic = S.progress < m ? S.iconBuildBroken : S.iconBuildNormal;
    if (pic.path.empty())
      eng::log_warning("Станция {} не найдена картинка здания", S.name);
    else if (eng::Image* img = build.get())
      img->sprite = pic.path;
  };
  if (S1) station_panel(*S1, mission.progress_stantion, false, Stantion_name, Stantion_progress_slider, Stantion_build);
  if (S2)
    station_panel(*S2, mission.progress_stantion2, true, Stantion2_name, Stantion2_progress_slider, Stantion2_build);

  // 5. The regions.
  float rs = mission.progress_region_start, rf = mission.progress_region_finish;
  const float M = data->Table.maxRegionProgress;
  const int32_t r1 = S1 ? S1->region : -1, r2 = S2 ? S2->region : -1;
  Region_data_sm* R1rec = in_range(r1, data->Regions.size()) ? &data->Regions[size_t(r1)] : nullptr;
  Region_data_sm* R2rec = in_range(r2, data->Regions.size()) ? &data->Regions[size_t(r2)] : nullptr;
  if (S1 && !R1rec) eng::log_error("Mission_Complited_UI: регион {} станции старта вне списка", r1);
  if (S2 && !R2rec) eng::log_error("Mission_Complited_UI: регион {} станции финиша вне списка", r2);
  // A missing station counts as region -1. Two stations in one region have their gains merged into
  // rs: 3 and 2 become 5 and 0, so one panel shows the whole gain and the second addProgress call
  // gets 0.
  regionsDiffer_ = r1 != r2;
  if (!regionsDiffer_) {
    rs = rs + rf;
    rf = 0;
  }
  // Like the station panel, this reads the progress before it is credited in step 8.
  auto region_panel = [&](Region_data_sm& Rg, float add, const eng::Handle<eng::Text>& name,
                          const eng::Handle<SliderAdd>& slider, const eng::Handle<eng::Image>& icon,
                          const eng::Handle<eng::GameObject>& newPanel) {
    float P = data->getRegionProgress(Rg.id);
    set_text(name, eng::localization().to_upper(Rg.getName()));
    if (SliderAdd* sa = slider.get())
      sa->setData(share(P, M), R1(clampf(P, 0.0f, M)) + "%", share(add, M), R1(clampf(P + add, 0.0f, M)) + "%");
    if (eng::Image* img = icon.get(); img && !Rg.icon.path.empty()) img->sprite = Rg.icon.path;
    // The panel is only ever hidden here, once the progress including this gain passes 60 % of the
    // maximum; below that it stays as the scene has it.
    if (share(P + add, M) > 0.6f) set_active(newPanel, false);
  };
  if (R1rec) region_panel(*R1rec, rs, Region_name, Region_progress_slider, Region_icon, Region_new_panel);
  // The second region appears only when it is a different one, has a valid record and really
  // gained something.
  if (rf > 0 && regionsDiffer_ && R2rec) {
    set_active(Region2_go, true);
    region_panel(*R2rec, rf, Region2_name, Region2_progress_slider, Region2_icon, Region2_new_panel);
  } else {
    set_active(Region2_go, false);
  }

  // 6. The rewards, in single precision as the game pays them.
  float silver = mission.reward_softmoney;
  const float gold = mission.reward_hardmoney;
  const float rep = mission.reward_reputation;
  const int32_t blueprints = mission.reward_blueprint;
  const float add = addMission.reward_softmoney;
  const float q = QualityRace;
  // The bonus is up to 20 % of the reward, scaled by quality and rounded up: silver 1001 at
  // quality 75 gives 150.15, so 151. It is taken before the add-on reward joins silver, so the
  // add-on earns no bonus.
  const float silverBonus = std::ceil(silver * 0.2f * q / 100.0f);
  const float repBonus = std::ceil(rep * 0.2f * q / 100.0f);
  const bool commerce = mission.comerce;
  set_active(silver_panel, commerce);
  set_active(gold_panel, commerce);
  set_active(silver_bonus_panel, commerce);
  set_active(rep_panel, !commerce);
  set_active(blueprint_panel, !commerce);
  set_active(rep_bonus_panel, !commerce);
  // The bonus is tinted like the quality verdict that produced it; without that label it is white.
  const eng::Color bonusColor = QualityRace_text ? QualityRace_text->color : eng::Color::white();
  if (commerce) {
    set_text(silver_general, "+" + R(silver));
    set_text(gold_general, "+" + R(gold));
    set_text(silver_bonus, "+" + R(silverBonus));
    if (eng::Text* t = silver_bonus.get()) t->color = bonusColor;
  } else {
    set_text(rep_general, "+" + R(rep));
    set_text(blueprint_general, "+" + R(blueprints));
    set_text(rep_bonus, "+" + R(repBonus));
    if (eng::Text* t = rep_bonus.get()) t->color = bonusColor;
  }

  // 7. The add-on mission.
  set_text(silver_add, R(add));
  // Only an accepted add-on is paid. Its amount joins silver after the general label was written,
  // so that label shows the mission's own reward alone.
  if (addMission.isLoaded) {
    eng::log_info("Доп миссия засчитана");
    set_active(silver_add, true);
    set_active(addSilverIcon, true);
    silver += add;
  } else {
    set_active(silver_add, false);
    set_active(addSilverIcon, false);
  }

  // 8. Progress and pay. Every kind is paid whatever the panels show.
  if (R1rec) R1rec->addProgress(rs);
  if (R2rec) R2rec->addProgress(rf);
  // Called after both region gains are added, so the decision can take this run into account.
  data->OpenNextRegion();
  silverRewardAdd = add;
  silverRewardBonus = silverBonus;
  // The full silver payment: 1001 with an add-on of 200 and a bonus of 151 makes 1352. payDouble
  // pays this same sum again.
  silverReward = silver + silverBonus;
  goldReward = gold;
  blueprintReward = float(blueprints);
  data->Player.addReward(silverReward, gold, blueprints);
  if (in_range(mission.employer, data->Employers.size()))
    data->Employers[size_t(mission.employer)].addReputation(rep + repBonus);
  else
    eng::log_error("Mission_Complited_UI: работодатель {} вне списка, репутация не начислена", mission.employer);
  // The crew gains one point for each entry of the mission's path, outside the tutorial only.
  if (!data->isTutorial()) data->Crew.addReputation(int32_t(mission.path.size()));
  if (S1) S1->addProgress(mission.progress_stantion);
  if (S2) S2->addProgress(mission.progress_stantion2);

  // 9. The report.
  {
    eng::Json p = eng::Json::object();
    p["level_count"] = eng::prefs().get_int("level_start_count", 1);
    // The time is rounded, then limited to ±9e18 before the cast, because converting a double
    // outside the range of long long is undefined. A non-finite time is reported as 0.
    double t = Train ? std::nearbyint(double(Train->time_raund)) : 0.0;
    p["time"] = std::isfinite(t) ? static_cast<long long>(std::clamp(t, -9e18, 9e18)) : 0LL;
    // The key carries the region's index. For a run within one region this is the merged gain and
    // no second key is sent.
    p[fmt::format("region_{}_progress", r1)] = rs;
    if (regionsDiffer_) p[fmt::format("region_{}_progress", r2)] = rf;
    p["addMission_avaible"] = addMission.active;
    p["addMission_accepted"] = addMission.isLoaded;
    p["mission_commerce"] = commerce;
    p["result"] = "win";
    eng::analytics().report_event("level_finish", p);
    eng::analytics().flush();
  }

  // 10. The run ends in the garage.
  td->scene = Scene_names::Stantion_menu;
  // Called before ShowMenu reaches commitFinish, so the new station and the train's state are in
  // place when the save is made.
  saveData();
}

// Records the end of the run in the transfer record: the finish becomes the current station and
// the live locomotive stores its state. It runs once from calcParams and again from leave, which
// picks up changes made in between.
void Mission_Complited_UI::saveData() {
  TransferData* td = transferData.get() ? transferData.get() : TransferData::Instance;
  if (!td) {
    eng::log_error("Mission_Complited_UI: нет TransferData, конец рейса не записан");
    return;
  }
  td->isDefault = false;
  td->current_station_id = td->generator_settings.Finish_stantion_id;
  if (!Train) Train = Train_controller::Instance;
  if (Train) Train->saveToTransferData();
}

// ---------------- the doubled reward ----------------

void Mission_Complited_UI::reward_2x() {
  // Nothing is paid here; payDouble runs only if the advert's callback is called.
  if (showRewardAd) showRewardAd([this] { payDouble(); });
}

void Mission_Complited_UI::payDouble() {
  if (doubled_ || !paid_) return;  // once, and only after the result was paid
  doubled_ = true;
  // The callback can come long after the result was shown, so the data pointer is looked up again
  // if it was never found.
  Data_manager* d = data ? data : Data_manager::Instance;
  const int32_t blueprints = to_int_clamped(blueprintReward);
  // Pays the first amounts once more, which makes the total double. Gold is passed as 0 and is
  // therefore not doubled.
  if (d) d->Player.addReward(silverReward, 0, blueprints);
  set_text(silver_general, "+" + R(2.0 * silverReward));
  set_text(blueprint_general, "+" + std::to_string(2LL * blueprints));
  set_text(silver_add, "+" + R(2.0 * silverRewardAdd));
  set_text(silver_bonus, "+" + R(2.0 * silverRewardBonus));
  // Shuts the button and its animation, so the offer cannot be taken again from the screen.
  if (eng::Button* b = Reward_2x_button.get()) {
    Utils::setInteractable(b, false, false);
    if (auto* tb = b->game_object().get_component<TweenBtn>()) tb->set_enabled(false);
    b->set_enabled(false);
  }
  if (AppLovinBase* ads = AppLovinBase::Instance) ads->Buttons.clear();
  // Saved at once: a crash after the advert keeps the doubled reward.
  if (d) d->SaveJson(true);
}

void Mission_Complited_UI::UpPointADSbuttonRewsrd2x(eng::Button* btn) {
  // Only a greyed-out button is handled: a release on an active one is left to its normal click.
  if (!btn || btn->interactable()) return;
  AppLovinBase* ads = AppLovinBase::Instance;
  // The advert may have become ready since ShowMenu set the button. This release then only enables
  // it, and another press is needed to start the advert.
  if (ads && ads->isRewardReady()) {
    btn->set_interactable(true);
    return;
  }
  // Still no advert: the tap is reported with the last error, or 0 without an ads object, and the
  // network state.
  eng::Json p = eng::Json::object();
  p["ad_type"] = "rewarded";
  p["placement"] = "reward_2x";
  p["result"] = "not_available";
  p["error_code"] = ads ? ads->last_error_reward : 0;
  p["connection"] = eng::device::internet_reachability() != eng::device::Reachability::not_reachable;
  eng::analytics().report_event("video_ads_available", p);
}

// ---------------- leaving ----------------

void Mission_Complited_UI::leave(const std::string& scene, int activeMenu) {
  TransferData* td = transferData.get() ? transferData.get() : TransferData::Instance;
  if (td) {
    // A negative number means "leave the menu choice alone"; GoMap passes -1 for this.
    if (activeMenu >= 0) td->activeMenu = activeMenu;
    td->setMissionComplited(true);
  }
  Data_manager* d = data ? data : Data_manager::Instance;
  if (d && d->isTutorial())
    if (AppLovinBase* ads = AppLovinBase::Instance) ads->ShowInterstitialAd("level_end_tutorial");
  // Has to come before load_scene, while this scene's locomotive can still be read.
  saveData();
  Scene_manager::load_scene(scene, false, false);
}

void Mission_Complited_UI::GoGarage() { leave(Scene_names::Stantion_menu, 2); }
void Mission_Complited_UI::GoWorkhop() { leave(Scene_names::Stantion_menu, 1); }
void Mission_Complited_UI::GoMap() { leave(Scene_names::scene_map, -1); }

// ---------------- the speed graph ----------------

void Mission_Complited_UI::cutSamples(std::vector<eng::Vec2>& v, float cutDist) {
  if (v.size() < 2) return;
  // Taken from the last x before anything is removed, so the limit does not move during the cut.
  // With cutDist 50 and x = 0, 40, 60, 200, 230, 260 the limit is 210: 230 and 260 go, then 0 and
  // 40, which leaves 60 and 200. Cutting that result again would shorten it further, so a list
  // must be cut once only.
  const float limit = v.back().x - cutDist;
  size_t end = v.size();
  while (end > 1 && v[end - 1].x > limit) --end;
  v.resize(end);
  // Leading samples are counted first and erased in one step, which avoids shifting the list for
  // each of them.
  size_t first = 0;
  while (v.size() - first > 1 && v[first].x < cutDist) ++first;
  v.erase(v.begin(), v.begin() + std::ptrdiff_t(first));
}

// Both lists share one scale and offset, so the two curves can be compared on the same panel.
Graph_scale Mission_Complited_UI::graphScale(const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b,
                                             eng::Vec2 panel) {
  // Starting from reversed infinities lets the first finite sample set all four limits; if none
  // comes, minX stays above maxX, which is the test below.
  float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const auto* list : {&a, &b})
    for (eng::Vec2 p : *list) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  Graph_scale s;
  if (!(minX <= maxX)) {  // no finite sample
    s.kX = s.kY = 0.0f;
    return s;
  }
  // A span of zero (one sample, a flat curve) scales by 0 instead of dividing by it.
  auto k = [](float size, float span) {
    float v = span > 0 ? size / span * 0.99f : 0.0f;
    // A span small enough to overflow the division also scales by 0.
    return std::isfinite(v) ? v : 0.0f;
  };
  s.kX = k(panel.x, maxX - minX);
  s.kY = k(panel.y, maxY - minY);
  // The offset moves the smallest value to 0. For x from 60 to 260 on a panel 400 wide, ofX is -60
  // and kX is 400 / 200 * 0.99 = 1.98.
  s.ofX = -minX;
  s.ofY = -minY;
  return s;
}

void Mission_Complited_UI::drawGraph() {
  if (!statTrain || !statRecomendation) return;
  // Cuts the limiter's own lists through the pointers, at once and not in the routine, so
  // calcParams already counts the shortened lists.
  cutSamples(*statTrain, cutDist);
  cutSamples(*statRecomendation, cutDist);
  eng::log_info("Результат: график скорости из {} замеров (рекомендаций {})", statTrain->size(), statRecomendation->size());
  // A build that is still waiting is dropped, so only one routine is pending.
  if (graphRoutine_.running()) stop_routine(graphRoutine_);
  graphRoutine_ = start_routine(drawGraphLater());
}

// Can be called again at will, since it reads the samples without changing them. Without a panel
// the size is 0 by 0, so both factors become 0. graphFail gets both lists, the other two one each.
void Mission_Complited_UI::rebuildGraphs() {
  eng::Vec2 panel{0, 0};
  if (eng::RectTransform* rt = panelGraph.get()) panel = {rt->rect().w, rt->rect().h};
  const auto& tr = trainSamples();
  const auto& rec = recomendSamples();
  Graph_scale s = graphScale(tr, rec, panel);
  if (GraphRenderUI* g = graphTrain.get()) g->setGraph(tr, lineWidth, s.kX, s.kY, s.ofX, s.ofY);
  if (GraphRenderUI* g = graphRecomendation.get()) g->setGraph(rec, lineWidth, s.kX, s.kY, s.ofX, s.ofY);
  if (GraphRenderUI* g = graphFail.get()) g->setGraph(tr, rec, lineWidth, s.kX, s.kY, s.ofX, s.ofY);
}

eng::Routine Mission_Complited_UI::drawGraphLater() {
  // Waits in real time because ShowMenu holds the game paused. The panel's size is read after the
  // wait, not when the screen is switched on.
  co_await eng::wait_real_seconds(0.1f);
  rebuildGraphs();
}

}  // namespace rh
