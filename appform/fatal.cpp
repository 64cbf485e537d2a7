// The fatal-error stop of the application file writer.
#include "appform/fatal.h"

#include <chrono>
#include <string>

#include "console/console.h"

namespace {

constexpr int kPauseMs = 200;

// The brief pause before the key wait: the line is on screen meanwhile, and keys that
// arrive during it are thrown away with those typed ahead.
void pause_dropping_keys() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kPauseMs);
  while (true) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    wait_for_key(static_cast<int>(left));
    discard_keys();
  }
}

}  // namespace

void fatal_stop(const char* message, const char* location) {
  write_line("");
  write_line(std::string(message) + " in " + "module " + "ZRX_APP " + " at address " +
             location);
  if (!console_redirected()) {
    write_line("");
    write_text("Hit any key to return to system");
    pause_dropping_keys();
    discard_keys();
    read_key();
    write_line("");
  }
  console_end(0);
}

void end_unless_appended(const AppendOutcome& out) {
  if (out.result == Appended::Failed) {
    const FileFailure f = file_failure(out.step, out.err);
    fatal_stop(f.message, f.location);
  }
  if (out.result == Appended::BrokenOff) {
    write_line("*Break*");
    console_end(0);
  }
}
