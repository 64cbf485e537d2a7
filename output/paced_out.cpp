// --print --baud=N: standard output written at a modem's pace.
#include "output/paced_out.h"

#include <time.h>

#include <algorithm>

#include "output/pace.h"

namespace {

constexpr uint8_t kEsc = 27;

bool is_continuation(uint8_t b) { return (b & 0xC0) == 0x80; }
bool ends_sequence(uint8_t b) { return b >= 0x40 && b <= 0x7E; }

// The index after the ESC [ sequence that starts at i (its final byte included).
size_t skip_sequence(std::string_view text, size_t i) {
  i += 2;
  while (i < text.size() && !ends_sequence(uint8_t(text[i]))) ++i;
  return std::min(i + 1, text.size());
}

// Walks `text` from `i` over `chars` characters (fewer at its end) and returns the
// index after the last one, its continuation bytes included.
size_t walk(std::string_view text, size_t i, int64_t& chars) {
  while (i < text.size()) {
    const uint8_t b = uint8_t(text[i]);
    if (b == kEsc && i + 1 < text.size() && text[i + 1] == '[') {
      i = skip_sequence(text, i);
    } else if (is_continuation(b)) {
      ++i;
    } else {
      if (chars == 0) return i;
      --chars;
      ++i;
    }
  }
  return i;
}

void sleep_us(int64_t us) {
  if (us <= 0) return;
  timespec t{static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000 * 1000)};
  while (nanosleep(&t, &t) != 0) {
  }
}

bool write_bytes(std::FILE* out, std::string_view bytes) {
  if (bytes.empty()) return true;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return false;
  return std::fflush(out) == 0;
}

}  // namespace

size_t paced_prefix(std::string_view text, int64_t chars) { return walk(text, 0, chars); }

int64_t paced_chars(std::string_view text) {
  int64_t chars = INT64_MAX;
  walk(text, 0, chars);
  return INT64_MAX - chars;
}

bool write_paced(std::FILE* out, std::string_view text, PacedOut& pace) {
  if (pace.start_us < 0) pace.start_us = monotonic_us();
  int64_t last_us = -kFrameUs;
  size_t at = 0;
  while (at < text.size()) {
    const int64_t now = monotonic_us() - pace.start_us;
    int64_t due = chars_carried(pace.baud, now) - pace.sent;
    if (due > 0) {
      const int64_t asked = due;
      const size_t end = walk(text, at, due);
      pace.sent += asked - due;
      if (!write_bytes(out, text.substr(at, end - at))) return false;
      at = end;
      last_us = now;
    }
    if (at >= text.size()) break;
    sleep_us(next_frame_us(pace.baud, pace.sent, last_us) - (monotonic_us() - pace.start_us));
  }
  return true;
}
