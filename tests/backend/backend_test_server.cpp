// Serves the test backend on 127.0.0.1 for the command-line test: writes the port to the file
// named on the command line, then serves until stopped (or for at most 120 seconds).
//   backend_test_server PORT_FILE [normal|no-secret] [--tls CERT KEY [--client-ca CA]]
// With --tls it serves TLS with that PEM pair; with --client-ca it also requires a client
// certificate signed by CA.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TestBackend.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

bool read_file(const char* path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: backend_test_server PORT_FILE [normal|no-secret] [--tls CERT KEY [--client-ca CA]]\n");
    return 2;
  }
  std::signal(SIGTERM, on_signal);
  std::signal(SIGINT, on_signal);
  rh::backend::testing::TestBackend backend;
  rh::backend::testing::ServerTls tls;
  bool useTls = false;
  for (int i = 2; i < argc; ++i) {
    std::string a = argv[i];
    bool ok = true;
    if (a == "no-secret") {
      backend.answer = rh::backend::testing::TestBackend::Answer::NoSecret;
    } else if (a == "normal") {
    } else if (a == "--tls" && i + 2 < argc) {
      ok = read_file(argv[i + 1], tls.certificate) && read_file(argv[i + 2], tls.key);
      useTls = true;
      i += 2;
    } else if (a == "--client-ca" && i + 1 < argc) {
      ok = read_file(argv[++i], tls.clientCa);
    } else {
      std::fprintf(stderr, "backend_test_server: unknown argument %s\n", a.c_str());
      return 2;
    }
    if (!ok) {
      std::fprintf(stderr, "backend_test_server: cannot read the files after %s\n", a.c_str());
      return 2;
    }
  }
  if (!backend.Start(useTls ? &tls : nullptr)) {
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
