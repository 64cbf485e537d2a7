// The fatal-error stop of the application file writer.
#include "appform/fatal.h"

#include <chrono>
#include <optional>
#include <string>

#include "console/console.h"

namespace {

constexpr int kPauseMs = 200;

// The brief pause before the key wait: the line is on screen meanwhile, and keys that
// arrive during it are thrown away with those typed ahead. The session's end where it
// came meanwhile.
Ended pause_dropping_keys() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kPauseMs);
  while (true) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) break;
    if (Ended end = wait_for_key(static_cast<int>(left))) return end;
    discard_keys();
  }
  return std::nullopt;
}

}  // namespace

ConsoleEnd fatal_stop(const char* message, const char* location) {
  write_line("");
  write_line(std::string(message) + " in " + "module " + "ZRX_APP " + " at address " +
             location);
  if (!console_redirected()) {
    write_line("");
    write_text("Hit any key to return to system");
    if (Ended end = pause_dropping_keys()) return *end;
    discard_keys();
    if (const OrEnd<PcKey> key = read_key(); !key) return key.end();
    write_line("");
  }
  return ConsoleEnd(0);
}

Ended end_unless_appended(const AppendOutcome& out) {
  if (out.result == Appended::Failed) {
    const FileFailure f = file_failure(out.step, out.err);
    return fatal_stop(f.message, f.location);
  }
  if (out.result == Appended::BrokenOff) {
    write_line("*Break*");
    return ConsoleEnd{0};
  }
  return std::nullopt;
}
