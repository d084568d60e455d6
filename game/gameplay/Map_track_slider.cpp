/*
 * Turns a list of station positions into a progress bar with flags, then follows the train along
 * it. setSlider rebases the positions on the first station and places the flags; only after that
 * do the periodic passes of updateStep have any effect. Each pass reads the train's x, moves the
 * slider, advances NextStantion, clears passed flags and decides whether the station panel is
 * visible. The enter and hide calls merely record a request, which the next effective pass acts
 * on. The position and distance getters depend on NextStantion, so they are as fresh as the last
 * pass.
 */
#include "game/gameplay/Map_track_slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/localization/localization.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/Utils.h"
#include "game/gameplay/Train/Train_controller.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

// ---- Map_slider_stantion ----

void Map_slider_stantion::setFlag(int flag) {
  shown = flag;
  if (eng::GameObject* o = comerceFlag.get()) o->set_active(flag == 0);
  if (eng::GameObject* o = nonComerceFlag.get()) o->set_active(flag == 1);
  if (eng::GameObject* o = ADMissionFlag.get()) o->set_active(flag == 2);
}

// ---- Map_track_slider ----

namespace {

// Moves the object horizontally and keeps its y; an object without a RectTransform is left alone.
void set_x(eng::GameObject* o, float x) {
  if (!o) return;
  if (auto* rt = o->get_component<eng::RectTransform>()) {
    eng::Vec2 p = rt->anchored_position();
    rt->set_anchored_position({x, p.y});
  }
}

}  // namespace

float Map_track_slider::fillWidth() const {
  eng::RectTransform* rt = rectTransform.get();
  return rt ? rt->size().x : 0.0f;
}

void Map_track_slider::setSlider(float width, const std::vector<float>& st, const std::vector<Stantion_data>& stations) {
  positions = st;
  stantions.clear();
  stantions_data.clear();
  delta = StartPos = 0;
  // With positions 50, 300, 800 and width 800, delta is 50, the stored stations become 0, 250, 750
  // and maxValue is 750. With fewer than two positions nothing is subtracted.
  if (st.size() >= 2) delta = st.front();
  for (float x : st) stantions.push_back(x - delta);
  const float first = st.size() >= 2 ? st.front() : 0.0f;
  maxValue = width - first;
  if (eng::Slider* s = slider.get()) {
    s->min_value = 0;
    s->max_value = maxValue;
  }
  // Must be set before the loop below, because fillWidth() reads it to place the flags.
  rectTransform = FillRect;
  const TransferData* td = TransferData::Instance;
  const float span = width - first;
  Utils::removeAllChildren(parent_dots.get());
  // The intermediate stations' flags; a record missing beside a position is skipped.
  for (size_t i = 1; i + 1 < stantions.size(); ++i) {
    if (i >= stations.size()) {
      eng::log_warning("Map_track_slider: у позиции {} нет записи станции", i);
      continue;
    }
    Stantion_dist d;
    d.dist = stantions[i];
    d.data = stations[i];
    // Without a flag factory the record is still stored, with an empty handle that later passes
    // skip.
    Map_slider_stantion* flag = stantion_image ? stantion_image(parent_dots.get()) : nullptr;
    if (flag) {
      if (td && td->Mission_Data.start >= 0 && d.data.id_data == td->Mission_Data.start)
        flag->setFlag(d.data.Comerce ? 0 : 1);
      // Tested after the main mission, so the add-on marker wins when both start at the same
      // station. With no match the flag keeps its template markers.
      if (td && td->AddMission_Data.start >= 0 && d.data.id_data == td->AddMission_Data.start) flag->setFlag(2);
      // A station at 250 on a span of 750 lands at one third of the fill width. A zero span would
      // divide by zero, so it gives 0.
      const float x = span != 0 ? fillWidth() * d.dist / span : 0.0f;
      set_x(&flag->game_object(), std::isfinite(x) ? x : 0.0f);
      d.flag = eng::Handle<Map_slider_stantion>(flag);
    }
    stantions_data.push_back(std::move(d));
  }
  setUp_ = true;
}

void Map_track_slider::start() { routine_ = start_routine(UpdateRoutine()); }

eng::Routine Map_track_slider::UpdateRoutine() {
  for (;;) {
    updateStep();
    // Float seconds: a rate of 0 or less (or a rate too high to wait for) runs every frame.
    const float wait = countUpdate > 0 ? 1.0f / countUpdate : 0.0f;
    // A rate of 4 waits 0.25 s; the finite check catches a rate so tiny that its reciprocal
    // overflows.
    if (wait > 0 && std::isfinite(wait))
      co_await eng::wait_seconds(wait);
    else
      co_await eng::next_frame();
  }
}

void Map_track_slider::updateStep() {
  if (!setUp_) return;
  Train_controller* live = Train_controller::Instance;
  if (!live) return;
  if (!Train && live->Train_rb) Train = eng::Handle<eng::GameObject>(&live->Train_rb->game_object());
  eng::GameObject* body = Train.get();
  if (!body) return;
  // The inner max keeps the upper bound from dropping below 0, since std::clamp is undefined when
  // its bounds are reversed.
  value = std::clamp(body->position().x, 0.0f, std::max(maxValue, 0.0f));
  if (eng::Slider* s = slider.get()) s->set_value_without_notify(value);
  // Advances by at most one station per pass and stops at the last index, so NextStantion stays
  // valid for the list.
  if (NextStantion >= 0 && size_t(NextStantion) < stantions.size() && value > stantions[size_t(NextStantion)] &&
      size_t(NextStantion) + 1 < stantions.size())
    ++NextStantion;
  // With dist_flag_off at -50, the flag of a station at 250 clears once value exceeds 200.
  for (Stantion_dist& d : stantions_data)
    if (d.dist + dist_flag_off < value)
      if (Map_slider_stantion* f = d.flag.get()) f->setFlag(3);
  eng::Rigidbody2D* rb = live->Train_rb.get();
  // A missing body counts as standing still. The signed speed is compared below, so rolling
  // backwards also passes as slow.
  const float vx = rb ? rb->velocity().x : 0.0f;
  if (isShow && vx < 1)
    showPanel();
  else {
    if (eng::GameObject* p = Enter_stantion_panel_toRight.get()) p->set_active(false);
    if (eng::GameObject* p = Enter_stantion_panel_toLeft.get()) p->set_active(false);
    shownPanel_ = 0;
  }
}

void Map_track_slider::showPanel() {
  const int count = int(stantions.size());
  // Integer division sets the split: of 5 stations, indices 0 and 1 use the right-hand panel, 2
  // and 3 the left-hand one.
  const bool right = last_num < count / 2;
  eng::GameObject* panel = (right ? Enter_stantion_panel_toRight : Enter_stantion_panel_toLeft).get();
  eng::GameObject* other = (right ? Enter_stantion_panel_toLeft : Enter_stantion_panel_toRight).get();
  if (other) other->set_active(false);
  shownPanel_ = 0;
  if (last_num + 1 == count) return;  // the last station: no panel
  // last_num can fall outside the list because it is a difference of two numbers set elsewhere;
  // this check protects the indexing below.
  if (last_num < 0 || last_num >= count) {
    eng::log_warning("Map_track_slider: станции {} нет на полосе", last_num);
    return;
  }
  shownPanel_ = right ? 1 : -1;
  if (!panel) return;
  panel->set_active(true);
  if (eng::Text* t = (right ? NameStantion_toRight_text : NameStantion_toLeft_text).get())
    t->text = eng::localization().to_upper(last_name);
  set_x(panel, Utils::remap(10, maxValue - 10, 0, fillWidth(), stantions[size_t(last_num)]));
}

void Map_track_slider::showEnterStantionPanel(int num, const std::string& name) {
  last_name = name;
  isShow = true;
  // Converts the caller's station number to an index into stantions: with StartNum 3, number 5
  // becomes index 2.
  last_num = num - StartNum;
}

void Map_track_slider::hideEnterStantionPanle() { isShow = false; }

float Map_track_slider::getPositionNextStantion() const {
  if (NextStantion < 0 || size_t(NextStantion) >= stantions.size()) return 0;
  return stantions[size_t(NextStantion)];
}

// Index 0 is treated as no previous station, so this returns 0 until NextStantion reaches 2.
float Map_track_slider::getPositionPrevStantion() const {
  const int i = NextStantion - 1;
  if (i <= 0 || size_t(i) >= stantions.size()) return 0;
  return stantions[size_t(i)];
}

// Infinity, not 0, marks a missing station, so that it cannot be mistaken for having arrived.
// setSlider leaves StartPos at 0, so terget is compared directly with the rebased positions.
float Map_track_slider::getDistanceToNextStantion(float terget) const {
  if (stantions.empty() || NextStantion < 0 || size_t(NextStantion) >= stantions.size())
    return std::numeric_limits<float>::infinity();
  return std::fabs(stantions[size_t(NextStantion)] - (terget - StartPos));
}

float Map_track_slider::getDistanceToPrevStantion(float terget) const {
  const int i = NextStantion - 1;
  if (i <= 0 || size_t(i) >= stantions.size()) return std::numeric_limits<float>::infinity();
  return std::fabs(stantions[size_t(i)] - (terget - StartPos));
}

}  // namespace rh
