// Reading the largest files from outside that are still accepted: a saved game in the cloud
// folder at its size limit (one long game, and one of a few hundred thousand members), and the
// reminders' schedule at its limit (its longest schedule, and one object of many members).
// Goal: each read under 50 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_file.h"
#include "engine/services/games_service.h"
#include "engine/services/local_notifications.h"

namespace {

namespace fs = std::filesystem;

fs::path bench_dir(const char* name) {
  fs::path dir = fs::temp_directory_path() / ("railhaul-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Fills `text` up to `limit` bytes with `piece(i)` pieces, then closes it with `tail`.
template <class Piece>
void fill_to(std::string& text, size_t limit, const std::string& tail, Piece&& piece) {
  for (int i = 0;; ++i) {
    std::string p = piece(i);
    if (text.size() + p.size() + tail.size() > limit) break;
    text += p;
  }
  text += tail;
}

// kind 0: one saved game whose data fills the limit; kind 1: the limit filled with members.
void BM_ReadCloudSaveAtItsLimit(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::error);
  const fs::path dir = bench_dir("cloud");
  std::string text;
  if (state.range(0) == 0) {
    text = R"({"name": "big", "description": "", "played_seconds": 1, "modified": 0, "data": ")";
    fill_to(text, eng::outside::kMaxCloudBytes, "\"}", [](int i) { return std::string(i % 2 ? "QUJD" : "eyJh"); });
  } else {
    text = "{";
    fill_to(text, eng::outside::kMaxCloudBytes, R"("name": "big", "played_seconds": 1, "data": "e30="})",
            [](int i) { return "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ","; });
  }
  eng::FolderGamesService service(dir);
  std::ofstream(service.file_for("big"), std::ios::binary) << text;
  service.activate();
  service.authenticate(nullptr);
  eng::main_thread().drain();
  std::optional<eng::SavedGameMetadata> meta;
  service.open("big", [&](eng::SavedGameRequestStatus, std::optional<eng::SavedGameMetadata> m) { meta = m; });
  eng::main_thread().drain();
  if (!meta) {
    state.SkipWithError("the saved game did not open");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    service.read(*meta, [&](eng::SavedGameRequestStatus, std::vector<uint8_t> data) { bytes = data.size(); });
    eng::main_thread().drain();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file_bytes"] = double(text.size());
  state.counters["data_bytes"] = double(bytes);
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadCloudSaveAtItsLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// kind 0: the longest schedule kept, with long texts up to the limit; kind 1: the limit filled
// with the members of one reminder.
void BM_ReadNotificationsAtTheirLimit(benchmark::State& state) {
  eng::log::set_min_level(eng::LogLevel::error);
  const fs::path dir = bench_dir("notifications");
  std::string text = R"({"channels": [{"id": "railhaul_default", "name": "Default"}], "scheduled": [)";
  if (state.range(0) == 0) {
    const size_t each = eng::outside::kMaxNotificationsBytes / eng::FileNotificationService::kMaxScheduled - 120;
    fill_to(text, eng::outside::kMaxNotificationsBytes, "]}", [&](int i) {
      return std::string(i ? "," : "") + R"({"title": "Поезд ждёт", "text": ")" + std::string(each, 'x') +
             R"(", "fire_time": )" + std::to_string(1773133200 + i) + R"(, "channel_id": "railhaul_default"})";
    });
  } else {
    text += "{";
    fill_to(text, eng::outside::kMaxNotificationsBytes, R"("title": "t", "fire_time": 1}]})",
            [](int i) { return "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ","; });
  }
  const fs::path file = dir / "notifications.json";
  std::ofstream(file, std::ios::binary) << text;
  size_t scheduled = 0;
  for (auto _ : state) {
    eng::FileNotificationService service(file);
    scheduled = service.scheduled().size();
    benchmark::DoNotOptimize(scheduled);
  }
  state.counters["file_bytes"] = double(text.size());
  state.counters["scheduled"] = double(scheduled);
  fs::remove_all(dir);
}
BENCHMARK(BM_ReadNotificationsAtTheirLimit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
