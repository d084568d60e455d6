// railhaul: the game's executable. Parses the command line, prepares the data folder, the log
// and the stored settings, and hands over to the frame driver.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/command_line.h"
#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/localization/localization.h"
#include "engine/services/analytics.h"
#include "engine/services/crash_recorder.h"
#include "engine/services/metrics.h"
#include "game/AppMetricaActivator.h"
#include "game/Cargo_loading/Cargo_yard_settings.h"
#include "game/Cargo_loading/Loader/Loader_content.h"
#include "game/CrashlyticsInit.h"
#include "game/Data_manager/Data_manager.h"
#include "game/Game.h"
#include "game/ServiceViews.h"
#include "game/content/ContentPack.h"
#include "game/map/Map_scene_values.h"
#include "game/gameplay/Generator_random_location/Track_content.h"
#include "game/menu/Garage_settings.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  eng::ParseResult parsed = eng::parse_command_line(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "railhaul: %s\n%s", parsed.error.c_str(), eng::usage_text().c_str());
    return 2;
  }
  const eng::CommandLine& options = parsed.options;
  if (options.help) {
    std::fputs(eng::usage_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("railhaul %s\n", RAILHAUL_VERSION);
    return 0;
  }

  std::filesystem::path data_dir = options.data_dir ? std::filesystem::path(*options.data_dir) : eng::paths::default_data_dir();
  std::string problem;
  if (!eng::paths::prepare_data_dir(data_dir, problem)) {
    std::fprintf(stderr, "railhaul: unusable data folder: %s\n", problem.c_str());
    return 1;
  }
  eng::paths::set_data_dir(data_dir);
  // Past a file-size limit a write fails and is logged, the old file kept; it never kills us.
  eng::outside::ignore_file_size_signal();
  eng::log::open_file(data_dir / "log.txt");
  eng::log_info("railhaul {} starting, data in {}", RAILHAUL_VERSION, data_dir.string());

  eng::Prefs prefs(data_dir / "prefs.json");
  eng::install_prefs(&prefs);
  if (options.seed) eng::random().seed(*options.seed);

  eng::FileAnalytics analytics(data_dir / "analytics.jsonl");
  eng::install_analytics(&analytics);
  eng::JsonlMetrics metrics(data_dir / "metrics.jsonl");
  eng::install_metrics(&metrics);
  // A crash of this run is recorded for the next start to report.
  rh::CrashlyticsInit::install(data_dir);
  rh::AppMetricaActivator::Activate();
  std::filesystem::path texts = eng::paths::content_dir() / "localization";
  if (eng::localization().load_directory(texts) == 0) {
    std::fprintf(stderr, "railhaul: no text tables found in %s\n", texts.string().c_str());
    return 1;
  }
  eng::localization().restore_language();
  // The designers' content: a damaged or missing file stops the start, never half a world.
  static rh::ContentPack content;
  std::vector<std::string> content_problems;
  std::filesystem::path content_dir = eng::paths::content_dir() / "content";
  if (!rh::ContentPack::read(content_dir, content, content_problems)) {
    // The log goes to standard error as well as log.txt: each problem is printed once.
    eng::log_error("The content pack in {} cannot be used:", content_dir.string());
    for (const auto& p : content_problems) eng::log_error("content: {}", p);
    eng::log::close_file();
    return 1;
  }
  rh::ContentPack::install(&content);
  {
    std::vector<rh::ContentProblem> map_problems;
    if (!rh::Map_scene_values::load(eng::paths::content_dir(), map_problems)) {
      eng::log_error("The map's values in {} cannot be used:", (eng::paths::content_dir() / "scenes" / "map.json").string());
      for (const auto& p : map_problems) eng::log_error("content: {}", p.text());
      eng::log::close_file();
      return 1;
    }
  }
  // The track's chunk sets, props and scenery, read as strictly.
  static rh::Track_content track;
  std::vector<rh::ContentProblem> track_problems;
  if (!rh::Track_content::read(eng::paths::content_dir() / "track", track, track_problems)) {
    eng::log_error("The track content in {} cannot be used:", (eng::paths::content_dir() / "track").string());
    for (const auto& p : track_problems) eng::log_error("content: {}", p.text());
    eng::log::close_file();
    return 1;
  }
  rh::Track_content::install(&track);
  // The garage's designer values: read strictly, like the pack.
  {
    static rh::Garage_settings garage;
    std::vector<rh::ContentProblem> garage_problems;
    if (!rh::read_garage_settings(eng::paths::content_dir() / "scenes" / "garage.json", garage, garage_problems)) {
      for (const auto& p : garage_problems) eng::log_error("content: {}", p.text());
      eng::log::close_file();
      return 1;
    }
    rh::Garage_settings::install(&garage);
  }
  // The cargo yard's designer values, as strictly.
  static rh::Cargo_yard_settings yard;
  {
    std::vector<rh::ContentProblem> yard_problems;
    if (!rh::read_cargo_yard_settings(eng::paths::content_dir(), &content, yard, yard_problems)) {
      for (const auto& p : yard_problems) eng::log_error("content: {}", p.text());
      eng::log::close_file();
      return 1;
    }
    rh::Cargo_yard_settings::install(&yard);
  }
  // The loaders' sections of the same file.
  static rh::Loader_content loaders;
  {
    std::vector<rh::ContentProblem> loader_problems;
    if (!rh::read_loader_content(eng::paths::content_dir(), &content, loaders, loader_problems)) {
      for (const auto& p : loader_problems) eng::log_error("content: {}", p.text());
      eng::log::close_file();
      return 1;
    }
    rh::Loader_content::install(&loaders);
  }

  int code = 0;
  {
    eng::App app(options);
    rh::register_scenes(app.world());
    // The UI runs: the service windows are drawn (sponsored break, consent, advert wait).
    rh::InstallServiceViews();
    std::string scene = options.scene.value_or("Splash");
    if (!app.world().has_scene(scene)) {
      std::fprintf(stderr, "railhaul: option --scene names no scene: \"%s\"\n%s", scene.c_str(), eng::usage_text().c_str());
      code = 2;
    } else {
      code = app.run(scene);
      // On the desktop the game is closed rather than sent to the background: what the player
      // did since the last scene change goes to disk now (no cloud copy: its answer would come
      // on a frame that never runs).
      if (rh::Data_manager* data = rh::Data_manager::Instance; data && data->isLoad) data->SaveJson(false);
    }
  }
  rh::UninstallServiceViews();
  rh::ContentPack::install(nullptr);
  rh::Cargo_yard_settings::install(nullptr);
  rh::Track_content::install(nullptr);
  eng::crash::uninstall();
  eng::install_metrics(nullptr);
  eng::install_analytics(nullptr);
  eng::install_prefs(nullptr);
  eng::log::close_file();
  return code;
}
