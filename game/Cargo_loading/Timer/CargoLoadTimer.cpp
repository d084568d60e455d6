/*
 * Counts the seconds a car has been loading and turns them into a gold, silver or empty reward.
 * `Init` fixes both reward sums and starts a routine that ticks once a second; the zone queries
 * compare its counter with shares of the car's time. `stop` ends the routine but keeps the
 * counter, so the zone can still be read afterwards. `spawnRewardText` shows the sum and refreshes
 * the bank display, so the reward has to be credited before it is called.
 */
#include "game/Cargo_loading/Timer/CargoLoadTimer.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Data_manager/types/Record_math.h"
#include "game/gameplay/UI/Arrow_indicator.h"
#include "game/map/UI/DrawBank.h"

namespace rh {

namespace {
// A reward share of a base, rounded half to even, as a whole number that fits.
int32_t share_of(float percent, int32_t base) {
  // The percent is used as a plain factor: 0.25 of a base of 10 is 2.5, which rounds to the even
  // 2.
  double v = round_half_even(double(percent) * double(base));
  if (!std::isfinite(v)) return 0;
  // Converting a double outside the integer's range is undefined, so the ends are cut off before
  // the cast.
  if (v >= double(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= double(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}
// Fades a widget's colour to `to` in 3 s; the tween dies with `owner`.
void fade(eng::Graphic* g, eng::Color to, eng::GameObject* owner) {
  // The tween holds a handle, so a widget destroyed during the fade is skipped.
  eng::Handle<eng::Graphic> h(g);
  eng::tween::color([h] { return h ? h->color : eng::Color{}; },
                    [h](const eng::Color& c) { if (h) h->color = c; }, to, 3.0f)
      ->add_target(owner);
}
}  // namespace

int32_t CargoLoadTimer::clampReward(int32_t v, int32_t min, int32_t max) {
  if (v < min) return min;
  if (v < max) return v;
  return max;
}

std::string CargoLoadTimer::mmss(int32_t total_seconds) {
  if (total_seconds < 0) total_seconds = 0;
  return fmt::format("{:02}:{:02}", (total_seconds / 60) % 60, total_seconds % 60);
}

void CargoLoadTimer::Init(int32_t sec, int32_t s, int32_t g) {
  // The previous car's routine must end first, or two routines would advance the same counter.
  stop();
  // Gold is taken from zone 0 and silver from zone 1; the other percents are not read.
  gold = clampReward(share_of(zones[0].GoldRewardPercent, g), minGold, maxGold);
  silver = clampReward(share_of(zones[1].silverRewardPercent, s), minSilver, maxSilver);
  secondsLeft = 0;
  if (auto* t = SilverText.get()) t->text = "+" + std::to_string(silver);
  if (auto* t = GoldText.get()) t->text = "+" + std::to_string(gold);
  seconds = sec;
  if (auto* t = TimerText.get()) t->text = "00:00";
  if (auto* dial = ArrowTimer.get()) {
    // The dial's scale is seconds: the zones go to it in seconds too.
    const float T = float(seconds);
    std::vector<std::pair<float, float>> pairs;
    for (const auto& z : zones) pairs.emplace_back(z.zone.x * T, z.zone.y * T);
    // A last zone ending at 1.0 with 120 seconds gives a dial running to 120, and a zone ending at
    // 0.5 is marked at 60.
    dial->Init(zones[2].zone.y * T, pairs);
    dial->setValue(0);
  }
  elapsed = 0;
  counting_ = start_routine(counting());
}

eng::Routine CargoLoadTimer::counting() {
  co_await eng::wait_seconds(1.0f);
  for (;;) {
    ++secondsLeft;
    ++elapsed;
    if (auto* dial = ArrowTimer.get()) dial->setValue(float(secondsLeft));
    if (auto* t = TimerText.get()) t->text = mmss(elapsed);
    // The test is strict, so for an end of 120 the last count shown is 121.
    if (zones[2].zone.y * float(seconds) < float(secondsLeft)) co_return;
    co_await eng::wait_seconds(1.0f);
  }
}

int CargoLoadTimer::getZone() const {
  const float T = float(seconds), left = float(secondsLeft);
  // Tested from the late end back, each end belonging to its own zone: with 120 seconds and zone 0
  // ending at 0.5, a count of 60 still earns gold and 61 does not.
  if (zones[1].zone.y * T < left) return 2;
  if (zones[0].zone.y * T < left) return 1;
  return 0;
}

int CargoLoadTimer::getTimeZoneRewardSilver() const { return getZone() == 1 ? silver : 0; }
int CargoLoadTimer::getTimeZoneRewardGold() const { return getZone() == 0 ? gold : 0; }

void CargoLoadTimer::spawnRewardText() {
  const int zone = getZone();
  eng::GameObject* made = nullptr;
  int reward = 0;
  // No text appears for a zero reward or a missing template.
  if (zone == 1 && getTimeZoneRewardSilver() > 0 && silverRewardText) {
    reward = getTimeZoneRewardSilver();
    made = silverRewardText(&game_object());
  } else if (zone == 0 && getTimeZoneRewardGold() > 0 && goldRewardText) {
    reward = getTimeZoneRewardGold();
    made = goldRewardText(&game_object());
  }
  if (made) {
    go = made;
    made->set_local_position({0, 0, 0});
    made->set_local_rotation(0);
    eng::Text* text = made->get_component_in_children<eng::Text>();
    if (text) text->text = "+" + std::to_string(reward);
    eng::tween::move_y(made, 3000.0f, 30.0f);
    eng::Color clear = text ? text->color : eng::Color::white();
    // The fade keeps the text's colour and takes its opacity to zero; it ends long before the 30 s
    // climb does.
    clear.a = 0;
    if (text) fade(text, clear, made);
    if (auto* rt = made->get_component<eng::RectTransform>()) rt->set_anchored_position({0, 0});
    if (eng::Image* image = made->get_component_in_children<eng::Image>()) fade(image, clear, made);
    if (auto* source = made->get_component_in_children<eng::AudioSource>())
      if (Data_manager* dm = Data_manager::Instance) source->volume = dm->Player.SoundVolume;
    if (auto* b = bank.get()) b->setValues();
  }
  eng::log_info("вывод наградного текста");
}

void CargoLoadTimer::stop() {
  stop_all_routines();
  counting_ = {};
}

}  // namespace rh
