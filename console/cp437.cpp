// The reverse lookup from Unicode to code page 437, sorted once at compile time.
#include "console/cp437.h"

#include <algorithm>

namespace {

using cp437::kAliases;
using cp437::kGlyphs;

struct Entry {
  uint32_t cp;
  uint8_t byte;
};

// Bytes 1-254 whose glyph lies outside ASCII (printable ASCII maps to itself and needs
// no entry; the blanks at 0 and 255 have none).
constexpr bool in_reverse(int b) {
  return b > 0 && b < 255 && cp437::glyph_code_point(static_cast<uint8_t>(b)) >= 0x80;
}

constexpr size_t count_reverse() {
  size_t n = std::size(kAliases);
  for (int b = 0; b < 256; ++b) n += in_reverse(b);
  return n;
}

// Sorted by code point for a binary search.
constexpr std::array<Entry, count_reverse()> build_reverse() {
  std::array<Entry, count_reverse()> r{};
  size_t n = 0;
  for (int b = 0; b < 256; ++b)
    if (in_reverse(b)) r[n++] = {cp437::glyph_code_point(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
  for (const auto& [cp, byte] : kAliases) r[n++] = {cp, byte};
  std::sort(r.begin(), r.end(), [](Entry a, Entry b) { return a.cp < b.cp; });
  return r;
}

constexpr auto kReverse = build_reverse();

constexpr bool unique_code_points() {
  for (size_t i = 1; i < kReverse.size(); ++i)
    if (kReverse[i - 1].cp == kReverse[i].cp) return false;
  return true;
}
static_assert(unique_code_points(), "two bytes claim the same code point");

}  // namespace

int cp437_from_unicode(uint32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), cp,
                                   [](Entry e, uint32_t v) { return e.cp < v; });
  if (it == kReverse.end() || it->cp != cp) return -1;
  return it->byte;
}
