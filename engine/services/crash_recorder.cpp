/*
 * Leaves a short text record when the process dies and hands it over at the next start. install
 * prepares the path and hooks the signals and the terminate handler. An uncaught exception passes
 * through on_terminate, which saves its text in g_note and aborts; the resulting SIGABRT reaches
 * on_signal, which writes the file. take_pending_record reads that file back and removes it.
 */
#include "engine/services/crash_recorder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/outside_file.h"
#include "engine/core/prefs.h"

namespace eng::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
// Filled by install, so that the signal handler needs no allocation or path building.
char g_path[4096];
char g_note[512];  // set by the terminate handler before abort()
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
std::terminate_handler g_previous_terminate = nullptr;
bool g_installed = false;

const char* signal_name(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
  }
  return "signal";
}

// Only async-signal-safe calls below: open, write, close, time, and hand-made number text.
void put(int fd, const char* s) {
  size_t n = std::strlen(s);
  while (n > 0) {
    // write may accept only part of the text, so the loop goes on from where it stopped. An error
    // or a zero result gives up, leaving a shorter record.
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= size_t(w);
  }
}

void put_number(int fd, long long v) {
  char buf[24];
  int i = 23;
  buf[i] = '\0';
  bool neg = v < 0;
  // Negating as unsigned also works for the smallest long long, where -v would overflow. Digits
  // are filled in from the end of the buffer; 20 digits, a sign and the terminator fit in 24
  // bytes.
  unsigned long long u = neg ? 0ULL - (unsigned long long)v : (unsigned long long)v;
  do {
    buf[--i] = char('0' + u % 10);
    u /= 10;
  } while (u && i > 1);
  if (neg) buf[--i] = '-';
  put(fd, buf + i);
}

void on_signal(int sig) {
  // O_TRUNC lets a new crash replace a record that was not taken yet.
  int fd = ::open(g_path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    put(fd, "signal ");
    put_number(fd, sig);
    put(fd, " (");
    put(fd, signal_name(sig));
    put(fd, ")\ntime ");
    put_number(fd, (long long)::time(nullptr));
    put(fd, "\n");
    if (g_note[0]) {
      put(fd, g_note);
      put(fd, "\n");
    }
    ::close(fd);
  }
  // Let the default action end the process (and leave a core where the system wants one).
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_terminate() {
  const char* what = "uncaught exception";
  std::string text;
  // Null when terminate was called with no exception in flight.
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      text = std::string("uncaught exception: ") + ex.what();
    } catch (...) {
      text = "uncaught exception of unknown type";
    }
    what = text.c_str();
  } else {
    what = "terminate called";
  }
  // strncpy adds no terminator when the text fills the space, hence the next line. At most 511
  // bytes are kept.
  std::strncpy(g_note, what, sizeof g_note - 1);
  g_note[sizeof g_note - 1] = '\0';
  std::abort();
}

}  // namespace

bool install(const std::filesystem::path& data_dir) {
  std::string p = (data_dir / kRecordFile).string();
  if (p.size() >= sizeof g_path) {
    log_warning("crash: data folder path too long, crashes are not recorded");
    return false;
  }
  std::memcpy(g_path, p.c_str(), p.size() + 1);
  g_note[0] = '\0';
  // A second install only changes the path. Hooking again would save on_signal as its own previous
  // handler, and uninstall would then put it back.
  if (!g_installed) {
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
      struct sigaction sa;
      std::memset(&sa, 0, sizeof sa);
      sa.sa_handler = on_signal;
      sigemptyset(&sa.sa_mask);
      // The default action returns as the handler is entered, so a repeat of the same signal does
      // not start on_signal again.
      sa.sa_flags = SA_RESETHAND;
      sigaction(kSignals[i], &sa, &g_previous[i]);
    }
    g_previous_terminate = std::set_terminate(on_terminate);
    g_installed = true;
  }
  return true;
}

void uninstall() {
  if (!g_installed) return;
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
  std::set_terminate(g_previous_terminate);
  g_installed = false;
}

std::optional<std::string> take_pending_record(const std::filesystem::path& data_dir) {
  // A record is a few lines; more is not one of ours.
  constexpr size_t kMaxRecordBytes = size_t(64) << 10;
  const auto path = data_dir / kRecordFile;
  outside::FileText read = outside::read_file(path, kMaxRecordBytes, "Crash record");
  if (read.refused()) {
    // Not ours to delete unread: kept aside, and the next start is not held by it again.
    std::filesystem::path aside;
    move_aside(path, ".corrupt-", aside);
  }
  if (!read.ok()) return std::nullopt;
  std::error_code ec;
  // Removed once read, so that one crash is not reported at each start. A failed removal is
  // ignored and the text is still returned.
  std::filesystem::remove(path, ec);
  std::string text = read.text.substr(0, 4096);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace eng::crash
