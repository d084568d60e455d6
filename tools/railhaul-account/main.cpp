// railhaul-account: creates (or confirms) the device's account on the profile backend, as the
// game's account client does, and prints the outcome. The secret key is never printed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/outside_file.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "game/backend/ClientConfigProvider.h"
#include "game/backend/Defaults.h"
#include "game/backend/GrpcServicesProvider.h"
#include "game/backend/UserProfileService.h"

using namespace rh::backend;

namespace {

// Command-line tool around the game's own profile service. It parses a command and options,
// prepares the data folder and installs a preferences store there; show then prints the stored id
// and stops. For create it loads a client configuration, lets the options override its release
// entry, starts the service and pumps the main-thread queue until the status is ready or a
// deadline passes. The preferences must be installed before the service runs and flushed before
// the process leaves, because the exit skips destructors.
constexpr const char* kUsage =
    "usage: railhaul-account create [options]\n"
    "       railhaul-account show [--data-dir DIR]\n"
    "       railhaul-account --help\n"
    "\n"
    "create   makes sure this device has an account on the profile backend: connects, creates\n"
    "         the account when none is stored, and prints the status and the stored profile id.\n"
    "show     prints the stored profile id without contacting the backend.\n"
    "\n"
    "options:\n"
    "  --endpoint HOST:PORT  backend address (default: the release entry of --config)\n"
    "  --data-dir DIR        where the stored settings and secrets/ live (default: the game's)\n"
    "  --config FILE         client configuration JSON (default: data/backend/client_config.json)\n"
    "  --tls                 use TLS (implied by --tls-ca, --tls-cert, --tls-key)\n"
    "  --tls-ca FILE         PEM file of the trusted root certificates (default: the system's)\n"
    "  --tls-cert FILE       PEM file of the client certificate chain (needs --tls-key)\n"
    "  --tls-key FILE        PEM file of the client's private key (needs --tls-cert)\n"
    "  --timeout SECONDS     connect timeout (default 10); the whole run is bounded by it + 30 s\n"
    "  --quiet               no log lines on standard error\n"
    "\n"
    "Exit status: 0 on success, 1 when the account could not be confirmed or created,\n"
    "2 for a usage error. The secret key is kept in DIR/secrets/ and never printed.\n";

// Prints the reason and then the whole usage text to standard error, and returns 2 so that main
// can report and leave in one statement.
int usage_error(const std::string& message) {
  std::fprintf(stderr, "railhaul-account: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usage_error("no command given");
  // Help is looked for in every argument before the command is checked, so "create --tls --help"
  // prints the usage to standard output and exits 0 without touching the data folder.
  for (auto& a : args)
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  const std::string command = args[0];
  if (command != "create" && command != "show") return usage_error("unknown command \"" + command + "\"");

  std::optional<std::string> endpoint, dataDir, configFile, tlsCa, tlsCert, tlsKey;
  bool tls = false, quiet = false;
  double timeout = 10.0;
  // Both commands share this parser. A show command therefore accepts the connection options too,
  // and a malformed one still ends in a usage error, though show goes on to use only the data
  // folder and --quiet.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop does not read
    // it again as an option. A missing or empty value returns false and leaves i and dst alone.
    // The reference a stays valid because args is not resized while parsing.
    auto value = [&](std::optional<std::string>& dst) {
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      dst = args[++i];
      return true;
    };
    if (a == "--endpoint") {
      if (!value(endpoint)) return usage_error("--endpoint needs HOST:PORT");
    } else if (a == "--data-dir") {
      if (!value(dataDir)) return usage_error("--data-dir needs a folder");
    } else if (a == "--config") {
      if (!value(configFile)) return usage_error("--config needs a file");
    } else if (a == "--tls-ca") {
      if (!value(tlsCa)) return usage_error("--tls-ca needs a file");
      tls = true;
    } else if (a == "--tls-cert") {
      if (!value(tlsCert)) return usage_error("--tls-cert needs a file");
      tls = true;
    } else if (a == "--tls-key") {
      if (!value(tlsKey)) return usage_error("--tls-key needs a file");
      tls = true;
    } else if (a == "--tls") {
      tls = true;
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "--timeout") {
      std::optional<std::string> t;
      if (!value(t)) return usage_error("--timeout needs seconds");
      char* end = nullptr;
      timeout = std::strtod(t->c_str(), &end);
      // The whole text must be a number: "10s" stops at the s and is refused. The range test is
      // written as a negated condition so that NaN, which fails both comparisons, is refused as
      // well. 0 is out of range and 600 is still allowed.
      if (!end || *end || !(timeout > 0 && timeout <= 600)) return usage_error("--timeout needs seconds between 0 and 600");
    } else {
      return usage_error("unknown option \"" + a + "\"");
    }
  }
  // A certificate chain and its private key are of use only as a pair, so giving just one of them
  // is a usage error before any file or connection is touched.
  if (tlsCert.has_value() != tlsKey.has_value()) return usage_error("--tls-cert and --tls-key go together");
  if (quiet) eng::log::set_stderr(false);

  std::filesystem::path dir = dataDir ? std::filesystem::path(*dataDir) : eng::paths::default_data_dir();
  std::string problem;
  if (!eng::paths::prepare_data_dir(dir, problem)) {
    std::fprintf(stderr, "railhaul-account: %s\n", problem.c_str());
    return 1;
  }
  eng::paths::set_data_dir(dir);
  eng::outside::ignore_file_size_signal();
  // The store lives on main's stack while install_prefs receives its address, so each normal way
  // out after the service or the show command first installs nullptr.
  eng::Prefs prefs(dir / "prefs.json");
  eng::install_prefs(&prefs);

  if (command == "show") {
    // Reads the id straight from the preferences, without building the service, which is how show
    // avoids the backend. With no id stored it prints "(none)" and exits 1, so a script can test
    // for an account.
    std::string id = prefs.get_string("zarn_backend_id", "");
    std::printf("profile id: %s\n", id.empty() ? "(none)" : UserProfileService::Printable(id).c_str());
    eng::install_prefs(nullptr);
    return id.empty() ? 1 : 0;
  }

  ClientConfigProvider provider;
  if (configFile) {
    // A configuration named on the command line must load, otherwise the run ends with 1; there is
    // no fallback to the default one, which could point at a different backend.
    auto loaded = ClientConfigProvider::Load(*configFile);
    if (!loaded) {
      std::fprintf(stderr, "railhaul-account: cannot use the configuration %s\n", configFile->c_str());
      return 1;
    }
    provider = *loaded;
  } else {
    provider = ClientConfigProvider::LoadDefault();
  }
  // Command-line options override the release entry; their paths are as given.
  auto& entry = provider.release;
  if (endpoint) entry.url = *endpoint;
  // The options can only switch TLS on. An entry that already asks for it keeps it when no TLS
  // option is given.
  if (tls) entry.useSslConnection = true;
  // Resolves a relative path against the current working directory: started in /work,
  // "certs/ca.pem" becomes "/work/certs/ca.pem".
  auto absolute = [](const std::string& p) { return std::filesystem::absolute(p).string(); };
  if (tlsCa) entry.rootCertificate = absolute(*tlsCa);
  if (tlsCert) entry.certificate = absolute(*tlsCert);
  if (tlsKey) entry.certificateKey = absolute(*tlsKey);
  auto config = provider.ToConfig(entry);
  // An entry that gives no configuration and one with an empty address end the same way, before a
  // service exists.
  if (!config || config->url.empty()) {
    std::fprintf(stderr, "railhaul-account: no usable backend endpoint\n");
    return 1;
  }

  if (GrpcServicesProvider::IsLoopbackTarget(config->url)) {
    // A backend on this machine is reachable whatever the network interfaces say.
    auto& net = NetworkReachabilityHandler::Instance();
    // Both the source and the current status are set, and this happens before the service is
    // created below.
    net.SetSource([] { return NetworkReachability::ReachableViaLocalAreaNetwork; });
    net.SetNetworkStatus(NetworkReachability::ReachableViaLocalAreaNetwork);
  }

  // Failure is the default; only a status that arrived and reports success changes it to 0, so
  // running out of time leaves 1.
  int exitCode = 1;
  {
    // The inner block destroys the service while the preferences are still installed, and before
    // the final flush.
    auto service = UserProfileService::Create(*config);
    // Fractions of a second survive as milliseconds: 2.5 becomes 2500. The upper limit of 600
    // gives 600000, which fits even a 32-bit long.
    auto connectTimeout = std::chrono::milliseconds(long(timeout * 1000));
    service->ServicesProvider()->SetConnectTimeout(connectTimeout);
    auto status = service->Initialize();
    // The wait has its own deadline besides the connect timeout. With the default of 10 s it gives
    // up about 40 s after Initialize returned.
    auto end = std::chrono::steady_clock::now() + connectTimeout + std::chrono::seconds(30);
    while (!status.ready() && std::chrono::steady_clock::now() < end) {
      // This loop takes the place of a game's frame loop: work queued for the main thread runs
      // here. The status is looked at again after the drain, so a result delivered by it is not
      // held up by the 5 ms sleep.
      eng::main_thread().drain();
      if (!status.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!status.ready()) {
      std::printf("status: IsError (the backend did not answer in time)\n");
    } else {
      std::printf("status: %s\n", UserProfileService::Printable(status.value().describe(), 1000).c_str());
      exitCode = status.value().IsSuccess ? 0 : 1;
    }
    // The id came from a server: it is shown escaped, so it cannot fake lines or move the cursor.
    std::string id = service->UserProfileId();
    std::printf("profile id: %s\n", id.empty() ? "(none)" : UserProfileService::Printable(id).c_str());
    Defaults::Reset();
  }
  NetworkReachabilityHandler::Instance().Cancel();
  // Has to come before _Exit, which does not run the destructor of prefs. The same holds for the
  // fflush below: _Exit need not write out buffered standard output.
  prefs.flush();
  eng::install_prefs(nullptr);
  // A call still in flight (the backend never answered) must not hold the process.
  std::fflush(stdout);
  std::_Exit(exitCode);
}
