// DOS text rules: carriage returns dropped, the first Ctrl-Z ends the text.
#include "picture/dos_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHighs = 0x8080808080808080ULL;

// Whether one of the eight bytes of `word` is `b`.
constexpr bool holds(uint64_t word, uint8_t b) {
  const uint64_t x = word ^ (kOnes * b);
  return ((x - kOnes) & ~x & kHighs) != 0;
}

// The bytes at `in` before the first carriage return or Ctrl-Z, eight at a time.
size_t kept_run(const uint8_t* in, size_t n) {
  size_t i = 0;
  for (uint64_t word; i + 8 <= n; i += 8) {
    std::memcpy(&word, in + i, 8);
    if (holds(word, 13) || holds(word, 26)) break;
  }
  while (i < n && dos_byte(in[i]) == DosByte::Keep) ++i;
  return i;
}

}  // namespace

bool take_dos_text(const uint8_t* in, size_t n, uint8_t* buf, size_t cap, size_t& length) {
  for (size_t i = 0; i < n;) {
    const size_t run = kept_run(in + i, n - i);
    const size_t room = cap > length ? cap - length : 0;
    std::memcpy(buf + length, in + i, std::min(run, room));
    if (run > room) {
      length += room;
      return false;
    }
    length += run;
    i += run;
    if (i == n) return true;
    if (dos_byte(in[i]) == DosByte::End) return false;
    ++i;  // a carriage return
  }
  return true;
}
