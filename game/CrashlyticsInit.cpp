/*
 * Reports a crash left by an earlier run, then turns on collection and fatal reports for this one.
 * install does the first part at start-up; MyAwake does the second once the dependency check ends
 * with status 0.
 */
#include "game/CrashlyticsInit.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/crash_recorder.h"
#include "engine/services/metrics.h"

namespace rh {

bool CrashlyticsInit::install(const std::filesystem::path& data_dir) {
  // The old record is taken out before the recorder starts on the same directory, which keeps the
  // two runs apart.
  auto record = eng::crash::take_pending_record(data_dir);
  eng::crash::install(data_dir);
  if (!record) return false;
  eng::log_warning("Crashlytics: прошлый запуск завершился сбоем: {}", *record);
  eng::metrics().log_event(eng::Metrics::kEventFatalCrash, {{"fatal", int64_t{1}}, {"record", *record}});
  return true;
}

void CrashlyticsInit::MyAwake() {
  world().dont_destroy_on_load(&game_object());
  eng::metrics().check_and_fix_dependencies([](int status) {
    // May run on a worker thread: only the two switches are touched.
    if (status == 0) {
      eng::metrics().set_collection_enabled(true);
      eng::metrics().set_report_uncaught_exceptions_as_fatal(true);
    }
  });
}

}  // namespace rh
