#pragma once
// Crash records: a handler for the fatal signals (and for an exception nobody caught) writes a
// short text record into the data folder (crash.txt); the next start takes it and reports it.
#include <filesystem>
#include <optional>
#include <string>

namespace eng::crash {

inline constexpr const char* kRecordFile = "crash.txt";

// Installs the handlers for SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS, and a terminate
// handler. The record goes to `data_dir`/crash.txt. Returns false when the path is too long.
bool install(const std::filesystem::path& data_dir);
// Restores the previous handlers.
void uninstall();

// The record of an earlier crash, removed from disk (nullopt when there is none).
std::optional<std::string> take_pending_record(const std::filesystem::path& data_dir);

}  // namespace eng::crash
