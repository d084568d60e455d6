/*
 * Settles which scene comes next, then carries the player there behind a progress bar. On start it
 * corrects the target, may ask for an advert and launches a routine that does the loading. The
 * advert choice compares the target with the last scene opened, so it has to come before the
 * routine overwrites that name. Each load is held back from activation until the routine allows
 * it, and the optional map pass finishes before the target's own load begins.
 */
#include "game/inter_scene/Loader.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "game/ADS/AppLovinBase.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

namespace {
// Both the length of a wait in seconds and, in the map pass, the bar's gain per wait.
constexpr float kStep = 0.01f;
}

void Loader::Services::reset() {
  // The ads wrapper is looked up at each call, so one created after this reset is still found.
  ShowInterstitial = [](const std::string& placement) {
    if (AppLovinBase::Instance) AppLovinBase::Instance->ShowInterstitialAd(placement);
    else eng::log_warning("Loader: нет AppLovinBase, реклама \"{}\" не показана", placement);
  };
  MemoryMB = [] { return eng::device::system_memory_mb(); };
  MinMemoryForMapPass = 1024;
}

Loader::Services& Loader::services() {
  // Runs on the first call only, so replaced services stay in place until reset() is called.
  static Services s = [] {
    Services d;
    d.reset();
    return d;
  }();
  return s;
}

float Loader::bar() const {
  const auto* s = slider.get();
  return s ? s->value() : 0.0f;
}

// The animation reads its value back from the slider, so the slider is set first. Without a slider
// the animation gets 0.
void Loader::SetBar(float value) {
  if (auto* s = slider.get()) s->set_value(value);
  SetSplashProgress();
}

void Loader::SetSplashProgress() {
  if (auto* anim = SplashLoader.get()) anim->SetProgress(bar());
}

void Loader::start() {
  // The waits run in game time and would never end if the previous scene had left the scale at 0.
  world().time().time_scale = 1.0f;
  SetBar(0.0f);

  rh::TransferData* record = rh::TransferData::Instance;
  if (!record) {
    eng::log_error("обьект Transfer data не найден!");
    // A loading screen with nowhere to go would stay for ever: the garage needs no record.
    scene_name = Scene_names::Stantion_menu;
  } else {
    TransferData = record;
    scene_name = record->scene;
    // Two stations are the least that make a run; an empty path goes to the map too.
    if (scene_name == Scene_names::scene_gameplay && record->Mission_Data.path.size() <= 1) {
      eng::log_info("Loader: у миссии не больше одной станции, вместо \"{}\" открываю \"{}\"", scene_name,
                    Scene_names::scene_map);
      scene_name = Scene_names::scene_map;
    }
    // An unset flag reads as 0, so a new player sees no advert. The target may already have been
    // changed to the map here, and the advert follows the changed one.
    if (eng::prefs().get_int("tutorial_done", 0) != 0) ChooseAdvert();
  }
  if (auto* v = Version.get()) v->text = "Version: " + eng::device::application_version();
  start_routine(LoadRoutine());
}

void Loader::ChooseAdvert() {
  rh::TransferData* record = TransferData.get();
  if (!record) return;
  const std::string& from = Scene_manager::lastScene;
  const std::string& to = scene_name;
  const bool to_run = to == Scene_names::scene_gameplay || to == Scene_names::Cargo_manipulator;
  auto show = [](const char* placement) {
    eng::log_info("Loader: полноэкранная реклама \"{}\"", placement);
    if (services().ShowInterstitial) services().ShowInterstitial(placement);
  };
  if (from == Scene_names::scene_map && to_run) {
    show("start_mission");
  } else if (from == Scene_names::scene_gameplay && to_run) {
    // The mark is used up by the advert, so one restart asks for one advert; going from run to run
    // without it shows none.
    if (record->isMissionRestart()) {
      show("restart_mission");
      record->setMissionRestart(false);
    }
  } else if (from == Scene_names::scene_gameplay && (to == Scene_names::scene_map || to == Scene_names::Stantion_menu)) {
    // Leaving a run that was not completed shows nothing. The mark is cleared here so that a later
    // exit does not count as a finish again.
    if (record->isMissionComplited()) {
      record->setMissionComplited(false);
      show("buttons_finish");
    }
  }
}

eng::Routine Loader::MapPassRoutine() {
  eng::World& w = world();
  eng::log_info("Попытка получения текстуры карты заново");
  // A missing map scene or a refused load only ends this pass; the caller goes on to load the real
  // target.
  auto op = w.has_scene(Scene_names::scene_map) ? w.load_scene_async(Scene_names::scene_map, true) : nullptr;
  if (!op) {
    eng::log_warning("НЕТ СЦЕНЫ В БИЛДЕ");
    co_return;
  }
  op->allow_activation = false;
  // While activation is withheld the wait watches progress; completion is awaited only after it is
  // allowed. The bar gains 0.01 per wait whatever the real progress, and the main load sets it
  // afresh later.
  while (op->progress < 0.9f) {
    co_await eng::wait_seconds(kStep);
    SetBar(bar() + kStep);
  }
  op->allow_activation = true;
  while (!op->is_done) {
    co_await eng::wait_seconds(kStep);
    SetBar(bar() + kStep);
  }
  eng::Scene* map = w.scene_by_name(Scene_names::scene_map);
  rh::TransferData* record = TransferData.get();
  if (map && record && MapPass) MapPass(*map, *record);
  mapPassRan_ = true;
  // The map is unloaded even if the callback was skipped, so it does not stay open beside the
  // target.
  w.unload_scene(Scene_names::scene_map);
}

eng::Routine Loader::LoadRoutine() {
  eng::World& w = world();
  if (scene_name.empty()) scene_name = Scene_names::Stantion_menu;
  if (scene_name == Scene_names::scene_loading || scene_name == Scene_names::SplashLoader) {
    // Its Loader would read the same target and open itself again, for ever.
    eng::log_warning("Loader: загрузка не может открыть саму себя (\"{}\"), открываю \"{}\"", scene_name,
                     Scene_names::Stantion_menu);
    scene_name = Scene_names::Stantion_menu;
  }

  // The map pass: only before a run with an add-on mission whose route picture is missing.
  rh::TransferData* record = TransferData.get();
  // The record and the memory query are tested before they are used. With the default limit, 1024
  // MB allows the pass and 1023 MB does not.
  if (scene_name == Scene_names::scene_gameplay && record && record->AddMission_Data.employer != -1 &&
      record->ScreenshotPath.empty() && services().MemoryMB && services().MemoryMB() >= services().MinMemoryForMapPass) {
    if (MapPass) co_await MapPassRoutine();
    else eng::log_info("Loader: карта ещё не умеет строить картинку маршрута, проход по карте пропущен");
  }

  if (!w.has_scene(scene_name)) {
    eng::log_warning("НЕТ СЦЕНЫ В БИЛДЕ");
    eng::log_warning("Loader: сцены \"{}\" нет, открываю \"{}\"", scene_name, Scene_names::Stantion_menu);
    scene_name = Scene_names::Stantion_menu;
  }
  auto op = w.load_scene_async(scene_name);
  if (!op) {
    // Only when even the garage is missing (a broken build): nothing to open.
    eng::log_error("Loader: сцена \"{}\" не загружается", scene_name);
    co_return;
  }
  op->allow_activation = false;

  // The stay counts steps, not clock time: MinTime ÷ 0.01 waits of at least 0.01 s.
  const int steps = int(std::lround(MinTime / kStep));
  for (int i = 1; i <= steps; ++i) {
    co_await eng::wait_seconds(kStep);
    // Computed from the step number rather than summed, so rounding errors do not build up.
    Timer = float(i) * kStep;
    // The bar trails by a tenth: with MinTime 3, step 150 of 300 gives 0.4 and the last step 0.9.
    // The rest is filled only once the load is ready.
    SetBar(Timer / MinTime - 0.1f);
  }
  while (op->progress < 0.9f) co_await eng::wait_seconds(kStep);

  SetBar(1.0f);
  co_await eng::wait_seconds(0.5f);
  op->allow_activation = true;
  // Records the scene really opened, after any fallback; the next loader's advert choice starts
  // from it.
  Scene_manager::lastScene = scene_name;
  w.time().time_scale = 1.0f;
}

}  // namespace rh
