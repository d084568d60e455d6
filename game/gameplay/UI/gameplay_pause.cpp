/*
 * Pauses by holding a request in the engine's shared pause list under this object's own key, and
 * keeps the button sprite and window in step. Restart and leaving gather their analytics from
 * TransferData and the locomotive before a scene load is asked for. The order inside those two
 * sequences matters, because they also alter the data they report.
 */
#include "game/gameplay/UI/gameplay_pause.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/pause_requests.h"
#include "engine/core/prefs.h"
#include "engine/core/saved_text.h"
#include "engine/core/world.h"
#include "engine/services/analytics.h"
#include "engine/ui/graphic.h"
#include "game/Data_manager/Data_manager.h"
#include "game/gameplay/UI/Cab_train.h"
#include "game/inter_scene/Scene_manager.h"
#include "game/inter_scene/Scene_names.h"
#include "game/inter_scene/TransferData.h"

namespace rh {

gameplay_pause* gameplay_pause::Instance = nullptr;

void gameplay_pause::awake() { Instance = this; }

void gameplay_pause::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

// Reads the clock, so it is also true when something else has stopped time; the toggle in
// switchPause looks only at this menu's own hold.
bool gameplay_pause::paused() const { return eng::time().time_scale == 0.0f; }

void gameplay_pause::switchPause(int t) {
  eng::PauseRequests& requests = eng::pause_requests();
  if (t != 0 && t != 1) t = requests.held_by(this) ? 0 : 1;
  if (auto* b = Button.get()) b->sprite = t == 1 ? ResumeSprite : PauseSprite;
  if (t == 1)
    requests.hold(this);
  else
    requests.release(this);
}

void gameplay_pause::Pause() {
  switchPause(1);
  if (auto* w = PauseWindow.get()) w->set_active(true);
}

void gameplay_pause::Resume() {
  switchPause(0);
  if (auto* w = PauseWindow.get()) w->set_active(false);
}

void gameplay_pause::report(const std::string& result) {
  eng::Json p = eng::Json::object();
  p["level_count"] = eng::prefs().get_int("level_start_count", 1);
  if (Cab_train* t = cab_locomotive()) {
    // Rounds to a whole number, halves to even by default, so 12.5 becomes 12. A value that is not
    // finite is sent as 0, since converting it to an integer is undefined.
    const double r = std::nearbyint(static_cast<double>(t->time_raund()));
    p["time"] = std::isfinite(r) ? static_cast<long long>(r) : 0LL;
  }
  const TransferData* td = TransferData::Instance;
  p["addMission_avaible"] = td ? td->AddMission_Data.active : false;
  p["addMission_accepted"] = td ? td->AddMission_Data.isLoaded : false;
  p["mission_commerce"] = td ? td->Mission_Data.comerce : false;
  p["result"] = result;
  eng::analytics().report_event("level_finish", p);
  eng::analytics().flush();
}

void gameplay_pause::restart() {
  try {
    TransferData* td = TransferData::Instance;
    if (!td || !td->loadRestartData()) return;  // nothing to restart: keep driving
    // Done only once the restart point has loaded, so a failed restart leaves the locomotive
    // initialised.
    if (Cab_train* t = cab_locomotive()) t->setInit(false);
    report("restart");
    td->setMissionRestart(true);
    Scene_manager::load_scene(td->scene, true);
  } catch (...) {
  }
}

void gameplay_pause::goMap() {
  try {
    // Must come before the missions are cleared, or the report would carry the emptied mission
    // flags. The save follows the clearing.
    report("leave");
    if (TransferData* td = TransferData::Instance) {
      td->AddMission_Data = Mission_data_sm{};
      td->Mission_Data = Mission_data_sm{};
      td->train_save = false;
      td->TrainCars.clear();
      td->clearRestartData();
    }
    if (Data_manager* d = Data_manager::Instance) d->SaveJson(true);
    Scene_manager::load_scene(Scene_names::scene_map);
  } catch (...) {
  }
}

}  // namespace rh
