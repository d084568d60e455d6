// Serves the test backend on 127.0.0.1 for the command-line test: writes the port to the file
// named on the command line, then serves until stopped (or for at most 120 seconds).
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "TestBackend.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: backend_test_server PORT_FILE [normal|no-secret]\n");
    return 2;
  }
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  rh::backend::testing::TestBackend backend;
  if (argc > 2 && std::string(argv[2]) == "no-secret") backend.answer = rh::backend::testing::TestBackend::Answer::NoSecret;
  if (!backend.Start()) {
    std::fprintf(stderr, "backend_test_server: cannot listen on 127.0.0.1\n");
    return 1;
  }
  {
    std::string tmp = std::string(argv[1]) + ".tmp";
    std::ofstream(tmp) << backend.port() << "\n";
    std::rename(tmp.c_str(), argv[1]);
  }
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!g_stop && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  backend.Stop();
  return 0;
}
