/*
 * Builds the garage's row of locomotives, keeps one of them selected and runs the timer that opens
 * the next one. Once the data is loaded, Init builds the row and selects the saved locomotive;
 * selectTrain is where a selection reaches TransferData, the menu, the paint page and the timer
 * panel. trains and trains_id run in parallel, and Selected is an index into both, not a record
 * id. NewTrainTimer keeps its end time in the player record, so a wait outlasts the session, and
 * openTrainNow has the row rebuilt when the wait is over.
 */
#include "game/menu/Select_locomotive.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/services/analytics.h"
#include "engine/ui/rect_transform.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/TD_cheker.h"
#include "game/inter_scene/TransferData.h"
#include "game/menu/Garage_ads.h"
#include "game/menu/Garage_ui.h"
#include "game/menu/Menu.h"
#include "game/menu/Train_color.h"

namespace rh {

Select_locomotive* Select_locomotive::Instance = nullptr;

namespace {

float x_of(eng::GameObject* o) {
  if (auto* rt = o->get_component<eng::RectTransform>()) return rt->anchored_position().x;
  return o->local_position().x;
}
// Objects with a RectTransform are placed by their anchored position, which drops z; others use
// the local position. x_of and pos_of make the same choice, so values read there can be written
// back here.
void place(eng::GameObject* o, eng::Vec3 p) {
  if (auto* rt = o->get_component<eng::RectTransform>()) rt->set_anchored_position({p.x, p.y});
  else o->set_local_position(p);
}
eng::Vec3 pos_of(eng::GameObject* o) {
  if (auto* rt = o->get_component<eng::RectTransform>()) {
    eng::Vec2 a = rt->anchored_position();
    return {a.x, a.y, 0};
  }
  return o->local_position();
}

}  // namespace

// ---- Lineup_camera ----

void Lineup_camera::force(float x) {
  // The row moves against the entry: for an entry at x = 960 the row goes to -960, which brings
  // that entry to 0.
  if (eng::GameObject* r = row.get()) place(r, {-x, pos_of(r).y, 0});
}

void Lineup_camera::late_update() {
  eng::GameObject* r = row.get();
  eng::GameObject* f = Follow.get();
  if (!r || !f) return;
  const float target = -x_of(f);
  const float x = x_of(r);
  // The exponential makes the glide independent of the frame rate: with smooth = 8, a step of 0.1
  // s covers about 55 % of the remaining way. Unscaled time keeps it moving while time_scale is 0.
  const float k = 1.0f - std::exp(-smooth * std::max(0.0f, world().time().unscaled_delta_time));
  float nx = x + (target - x) * k;
  // An exponential approach doesn't arrive by itself, so the last half unit is jumped.
  if (std::fabs(target - nx) < 0.5f) nx = target;
  place(r, {nx, pos_of(r).y, 0});
}

// ---- Select_locomotive ----

void Select_locomotive::start() {
  Instance = this;
  if (!transferData_cheker) transferData_cheker = TD_cheker::Instance;
  if (transferData_cheker) loaded_ = transferData_cheker->whenLoaded([this](Data_manager& dm) { Init(dm); });
}

void Select_locomotive::on_destroy() {
  // A newer component may have taken over Instance, and its pointer must survive the end of this
  // one.
  if (Instance == this) Instance = nullptr;
}

void Select_locomotive::Init(Data_manager& dm) {
  data_Manager = &dm;
  transferData = TransferData::Instance;
  // Selected holds a record id for a moment here; selectTrainId replaces it with the row index
  // when it finds that id.
  Selected = transferData ? transferData->id_train : 0;
  respawnTrains(-1);
  selectTrainId(Selected, false);
  if (Lineup_camera* cam = CineCamera.get(); cam && Selected >= 0 && size_t(Selected) < trains.size())
    cam->Follow = trains[size_t(Selected)];
  opened_ = dm.onTrainAvaibleUpdate.connect([this](int id) { respawnTrains(id); });
  start_routine(Watchdog());
}

// Brings the row back when no entry is active, for example after selectTrainId hid everything and
// didn't find its id. Real seconds keep the check running whatever time_scale is.
eng::Routine Select_locomotive::Watchdog() {
  while (true) {
    co_await eng::wait_real_seconds(0.1f);
    bool any = std::any_of(trains.begin(), trains.end(), [](const eng::Handle<eng::GameObject>& t) {
      return t && t->active_self();
    });
    if (!any) {
      respawnTrains(-1);
      selectTrain(Selected, false);
    }
  }
}

// Rebuilds all entries, so indexes and object handles from before the call no longer hold. A
// negative id_select leaves the selection to the caller, but during the tutorial entry 0 is
// selected in any case.
void Select_locomotive::respawnTrains(int id_select) {
  if (!data_Manager) return;
  id_train_for_open = data_Manager->getNextTrain();
  trains.clear();
  trains_id.clear();
  if (eng::GameObject* p = parent.get()) {
    // The loop runs over a copy of the child list, so removing children can't upset it.
    for (eng::GameObject* c : std::vector<eng::GameObject*>(p->children())) {
      c->set_active(false);
      world().destroy(c);
    }
  }
  // Only a copy is sorted: Train_color::record() uses id_data as an index into the original list,
  // whose order must stay. The stable sort keeps records with equal sorting_id in their stored
  // order.
  std::vector<Train_data_sm> sorted = data_Manager->Trains;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Train_data_sm& a, const Train_data_sm& b) { return a.sorting_id < b.sorting_id; });
  for (size_t k = 0; k < sorted.size(); ++k) {
    const int32_t id = sorted[k].id_data;
    const Train_data_sm* rec = data_Manager->GetTrain(id);
    if (!rec || rec->trainTemplate.path.empty() || (rec->isDonut && !rec->isOpen)) continue;
    eng::GameObject* obj = makeModel && parent ? makeModel(parent.get(), *rec) : nullptr;
    // A failed model ends the build; the entries made so far stay in the row.
    if (!obj) {
      eng::log_error("Ошибка при респавне поездов. в момент спавна");
      break;
    }
    obj->set_name(fmt::format("Lineup_{}", id));
    // k counts skipped records as well. If k = 1 is skipped, the entry with k = 2 stands at x =
    // 1920 with the default spacing but is trains[1], so a position can't be derived from an
    // index.
    place(obj, {delta_X.x * float(k), delta_X.y * float(k), 0});
    trains.emplace_back(obj);
    trains_id.push_back(id);
    if (Train_controller* m = obj->get_component_in_children<Train_controller>(true)) {
      m->SmokeFalse();
      m->setColorBody(rec->ColorBody.r, rec->ColorBody.g, rec->ColorBody.b, rec->ColorBody.a);
      m->setColorSmoke(rec->ColorSmoke.r, rec->ColorSmoke.g, rec->ColorSmoke.b, rec->ColorSmoke.a);
      m->id_data = id;
      // A locomotive not owned yet stands in one dark colour, each sprite keeping its opacity.
      if (!rec->isOpen)
        for (eng::SpriteRenderer* sr : obj->get_components_in_children<eng::SpriteRenderer>(true))
          sr->color = {NotAvailableColor.r, NotAvailableColor.g, NotAvailableColor.b, NotAvailableColor.a * sr->color.a};
    }
  }
  if (id_select >= 0) selectTrainId(id_select, false);
  if (data_Manager->isTutorial()) selectTrain(0, false);
}

void Select_locomotive::selectTrainReswan(int id) {
  respawnTrains(-1);
  selectTrainId(id, false);
}

void Select_locomotive::hideAll() {
  for (auto& t : trains)
    if (t) t->set_active(false);
}

void Select_locomotive::selectTrainId(int id, bool anim) {
  hideAll();
  eng::log_info("selectTrainId {}", id);
  auto it = std::find(trains_id.begin(), trains_id.end(), id);
  // An unknown id leaves every entry hidden and Selected unchanged; Watchdog then restores the
  // display.
  if (it == trains_id.end()) return;
  int pos = int(it - trains_id.begin());
  eng::log_info("selectTrainId {}", pos);
  selectTrain(pos, anim);
}

// i is an index into trains, not a record id, and is clamped to the row.
void Select_locomotive::selectTrain(int i, bool anim) {
  world().time().time_scale = 1;
  // Holds an index, despite its name, that was asked for while the row was empty. It overrides the
  // next call: selectTrain(3) on an empty row makes a later selectTrain(0) select entry 3.
  if (QueryIDTrain != -1) {
    i = QueryIDTrain;
    QueryIDTrain = -1;
  }
  if (trains.empty()) {
    QueryIDTrain = i;
    return;
  }
  if (!transferData || !data_Manager) return;
  const int prev = Selected;
  const int last = int(trains.size()) - 1;
  Selected = std::clamp(i, 0, last);
  // The record lookup and the timer check below read id_train, so it has to be set before them.
  transferData->id_train = trains_id[size_t(Selected)];
  eng::GameObject* shown = trains[size_t(Selected)].get();
  Lineup_camera* cam = CineCamera.get();
  if (cam) cam->Follow = shown;
  Menu* m = menu.get();
  if (m) {
    m->UpdataUpgrade(false);
    m->updateDataButton();
  }
  Last_controller = shown ? shown->get_component_in_children<Train_controller>(true) : nullptr;
  const Train_data_sm* rec = data_Manager->GetTrain(transferData->id_train);
  const bool open = rec && rec->isOpen;
  garage::show(Attention, !open);
  if (m) m->calcSpecTrain(Last_controller.get());
  if (open)
    if (Train_color* c = train_Color.get()) c->SelectTrain();
  if (NewTrainTimer* timer = newTrainTimer.get()) {
    // The timer panel belongs to the one locomotive that is next to open. While its wait runs, the
    // panel takes the place of the Attention object.
    if (id_train_for_open == transferData->id_train) {
      if (data_Manager->Player.waitOpenTrain) garage::show(Attention, false);
      timer->Open();
    } else {
      timer->Close();
    }
  }
  if (shown) shown->set_active(true);
  // prev may come from a longer row, so it is clamped as well. The previous entry stays active to
  // remain visible during a slide.
  eng::GameObject* before = trains[size_t(std::clamp(prev, 0, last))].get();
  if (before) before->set_active(true);
  if (anim && shown && before && before != shown) {
    newPos = pos_of(shown);
    newPos.x = 0;
    // The slide: the entry shown at the middle, the one before beside it, the view from there.
    place(shown, newPos);
    // With a spacing of 960 the old entry goes to -960 and the view jumps there, so the picture
    // seems unchanged at first; the camera then glides to the new entry at 0.
    place(before, {-delta_X.x, pos_of(before).y, 0});
    if (cam) cam->force(-delta_X.x);
  }
}

void Select_locomotive::Left() {
  hideAll();
  ChangeTrain(1);
}

void Select_locomotive::Right() {
  hideAll();
  ChangeTrain(-1);
}

void Select_locomotive::ChangeTrain(int plus) {
  hideAll();
  if (trains.empty()) return;
  const int last = int(trains.size()) - 1;
  const int old = Selected;
  // A positive plus steps to a lower index, and the row wraps at both ends: with four entries,
  // index 0 and plus = 1 give -1, which becomes 3.
  int next = Selected - plus;
  if (next < 0) next = last;
  if (next > last) next = 0;
  Selected = next;
  if (eng::GameObject* s = trains[size_t(Selected)].get()) {
    s->set_active(true);
    eng::Vec3 p = pos_of(s);
    place(s, {0, p.y, 0});
  }
  if (old >= 0 && old <= last && old != Selected) {
    if (eng::GameObject* o = trains[size_t(old)].get()) {
      o->set_active(true);
      // The old entry goes to the side given by plus and the view jumps to it, so the glide starts
      // from what the player was looking at.
      place(o, {delta_X.x * float(plus), pos_of(o).y, 0});
      if (Lineup_camera* cam = CineCamera.get()) cam->force(delta_X.x * float(plus));
    }
  }
  // Selected already has the new index, so this call refreshes the menu, paint page and timer
  // without starting a second slide.
  selectTrain(Selected, false);
}

int Select_locomotive::getIdTrainSelected() const {
  // With an index outside the row, such as in an empty one, the id in TransferData answers
  // instead.
  if (Selected < 0 || size_t(Selected) >= trains_id.size()) return transferData ? transferData->id_train : 0;
  return trains_id[size_t(Selected)];
}

Train_controller* Select_locomotive::GetTrain_Controller() const {
  if (Selected < 0 || size_t(Selected) >= trains.size()) return nullptr;
  eng::GameObject* o = trains[size_t(Selected)].get();
  return o ? o->get_component_in_children<Train_controller>(true) : nullptr;
}

// ---- NewTrainTimer ----

std::string NewTrainTimer::format(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  return fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
}

void NewTrainTimer::setButtons() {
  if (!data) return;
  Utils::setInteractable(GoldButton.get(), float(data->Player.safeGold) >= float(goldCountTimer), false);
  Utils::setInteractable(ADSButton.get(), garage_ads::reward_ready(), false);
}

void NewTrainTimer::start() {
  data = Data_manager::Instance;
  if (data && data->Player.waitOpenTrain) {
    timeToOpen = data->Player.TimerToOpenTrain;
    // A saved end that no timer of ours can have set (none, or further away than a whole
    // timer) restarts the timer from now.
    const DateTime latest = DateTime::Now().AddSeconds(double(minutesToOpen) * 60.0);
    // An end that has already passed is accepted: the routine then finds no time left and opens
    // the locomotive at once, so time spent outside the garage counts.
    if (timeToOpen.ticks == 0 || timeToOpen.ToUniversalTime().ticks > latest.ToUniversalTime().ticks) {
      eng::log_warning("Таймер нового поезда: конец {} вне срока, таймер начат заново", timeToOpen.ticks);
      timeToOpen = latest;
      data->Player.TimerToOpenTrain = latest;
    }
    garage::show(panel, true);
    if (eng::Button* b = ADSButton.get()) b->set_interactable(true);
    if (OneSecondUpdateTimerCor) stop_routine(OneSecondUpdateTimerCor);
    OneSecondUpdateTimerCor = start_routine(OneSecondUpdateTimer());
  }
}

void NewTrainTimer::StartTimer() {
  if (!data) data = Data_manager::Instance;
  if (!data) return;
  const int32_t id = data->getNextTrain();
  // -1 means no locomotive is left to open, so no wait is begun or saved.
  if (id == -1) return;
  data->Player.waitOpenTrain = true;
  DateTime now = DateTime::Now();
  // Cuts off the fraction of a second, so the saved end falls on a whole second.
  now.ticks -= now.ticks % DateTime::kTicksPerSecond;
  timeToOpen = now.AddSeconds(double(minutesToOpen) * 60.0);
  data->Player.TimerToOpenTrain = timeToOpen;
  garage::show(panel, true);
  if (eng::Button* b = ADSButton.get()) b->set_enabled(true);
  setButtons();
  data->SaveJson(true);
  if (OneSecondUpdateTimerCor) stop_routine(OneSecondUpdateTimerCor);
  // The routine is started only on an active component. The end is already saved by now, so
  // start() can resume the wait from the record.
  if (is_active_and_enabled()) OneSecondUpdateTimerCor = start_routine(OneSecondUpdateTimer());
  eng::log_info("Выбираем новый поезд");
  if (Select_locomotive* s = Select_Locomotive.get()) s->selectTrainId(id, false);
  eng::log_info("Выбираем новый поезд");
}

eng::Routine NewTrainTimer::OneSecondUpdateTimer() {
  auto remaining = [this] {
    // Taken from the clock each round instead of counted down, so late frames don't add up to an
    // error. The division drops fractions: 0.9 s left counts as 0 and ends the wait.
    return (timeToOpen.ToUniversalTime().ticks - DateTime::UtcNow().ticks) / DateTime::kTicksPerSecond;
  };
  tmpTimerSeconds = remaining();
  while (tmpTimerSeconds > 0) {
    setButtons();
    tmpTimerSeconds = remaining();
    garage::set_text(time_text, format(tmpTimerSeconds));
    co_await eng::wait_real_seconds(1.0f);
  }
  eng::log_info("Поезд открыт");
  openTrainNow();
}

void NewTrainTimer::Open() {
  if (data && data->Player.waitOpenTrain) garage::show(panel, true);
}

void NewTrainTimer::Close() { garage::show(panel, false); }

void NewTrainTimer::goldOpenTrain() {
  if (!data) return;
  // A refused payment leaves the wait running.
  if (!data->Player.getGold(float(goldCountTimer), false)) return;
  openTrainNow();
  if (Menu::Instance) Menu::Instance->UpdateMoney();
}

void NewTrainTimer::ADSOpenTrain() {
  garage_ads::show_reward(*this, [this] { openTrainNow(); }, "new_train_timer");
}

void NewTrainTimer::openTrainNow() {
  if (!data || !data->Player.waitOpenTrain) return;
  // Cleared before anything else, so that the timer, gold and advert paths can't open two
  // locomotives for one wait.
  data->Player.waitOpenTrain = false;
  if (OneSecondUpdateTimerCor) stop_routine(OneSecondUpdateTimerCor);
  OneSecondUpdateTimerCor = {};
  // Must be read before openTrain, after which the next locomotive may be a different one.
  const int32_t id = data->getNextTrain();
  if (id == -1) {
    eng::log_warning("Что то пошло ни так. нет поезда для открытия");
  } else {
    data->openTrain(id);
    onTrainOpen.raise(id);
    eng::Json p = eng::Json::object();
    p["train_id"] = id;
    eng::analytics().report_event("skin_unlock", p);
  }
  data->SaveJson(true);
  garage::show(panel, false);
  if (Select_locomotive* s = Select_Locomotive.get()) {
    s->respawnTrains(-1);
    // Selected by id because the rebuild can shift indexes: a record with isDonut joins the row
    // only once it is open.
    if (id != -1) s->selectTrainId(id, false);
  }
}

}  // namespace rh
