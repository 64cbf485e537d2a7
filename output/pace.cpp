// The playback clock: characters a second at a baud rate, and frames to show them in.
#include "output/pace.h"

#include <algorithm>
#include <chrono>

#include "pc/name_table.h"
namespace {
constexpr int64_t kBitsPerChar = 10;  // a start bit, 8 data bits, a stop bit
constexpr int64_t kUsPerSecond = 1000000;
}  // namespace

std::optional<int> baud_named(std::string_view digits) {
  return number_within(digits, kMinBaud, kMaxBaud);
}

int64_t chars_carried(int baud, int64_t elapsed_us) {
  if (elapsed_us <= 0) return 0;
  return elapsed_us * baud / (kBitsPerChar * kUsPerSecond);
}

int64_t next_frame_us(int baud, int64_t shown, int64_t last_us) {
  // The first microsecond at which chars_carried reaches shown + 1.
  const int64_t bits = (shown + 1) * kBitsPerChar * kUsPerSecond;
  const int64_t arrives = (bits + baud - 1) / baud;
  return std::max(arrives, last_us + kFrameUs);
}

int64_t monotonic_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

int wait_ms(int64_t now_us, int64_t due_us) {
  if (due_us <= now_us) return 0;
  return static_cast<int>((due_us - now_us + 999) / 1000);
}
