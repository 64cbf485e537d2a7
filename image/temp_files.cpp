// Temporary files removed on the signals that end the program: a fixed table of the paths
// in use, read by an async-signal-safe handler (atomic flags and unlink only).
#include "image/temp_files.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr int kSlots = 256;  // files made at once: one per encoding thread

struct Slot {
  std::atomic<bool> taken{false};  // owned by a TempFileName
  std::atomic<bool> live{false};   // `path` is whole and to be removed on a signal
  char path[PATH_MAX] = {};
};

// Zeros from the start, not made by code: the table is 1 MB, and a start that wrote it
// would touch every page of it in every run.
constinit Slot g_slots[kSlots];

static_assert(std::atomic<bool>::is_always_lock_free, "the handler reads the flags");

extern "C" void remove_and_end(int sig) {
  for (Slot& s : g_slots)
    if (s.live.load(std::memory_order_acquire)) unlink(s.path);
  signal(sig, SIG_DFL);
  raise(sig);  // delivered as the handler returns: the end the signal would have given
}

// The signals whose default is to end the program, that are not its own faults.
const int kEndingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGPIPE,  SIGALRM,
                              SIGUSR1, SIGUSR2,   SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL,
                              SIGPWR,  SIGSTKFLT};

void catch_signal(int sig) {
  struct sigaction old{};
  if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction sa{};
  sa.sa_handler = remove_and_end;
  sigfillset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}

}  // namespace

TempFileName::TempFileName(const std::string& path) {
  if (path.size() >= PATH_MAX) return;
  for (;;) {
    for (int i = 0; i < kSlots; ++i) {
      if (g_slots[i].taken.exchange(true, std::memory_order_acquire)) continue;
      std::memcpy(g_slots[i].path, path.c_str(), path.size() + 1);
      g_slots[i].live.store(true, std::memory_order_release);
      slot_ = i;
      return;
    }
    std::this_thread::yield();  // more writers than slots: one is done soon
  }
}

TempFileName::~TempFileName() {
  if (slot_ < 0) return;
  g_slots[slot_].live.store(false, std::memory_order_release);
  g_slots[slot_].taken.store(false, std::memory_order_release);
}

void remove_temp_files_on_signals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int sig : kEndingSignals) catch_signal(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catch_signal(sig);
    signal(SIGXFSZ, SIG_IGN);
  });
}
