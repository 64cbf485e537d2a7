// The terminal's cells read back in PC terms: code page 437 text as the terminal shows
// it, and the VGA colour that a cell's colour is.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/palette.h"
#include "tests/e2e/harness/harness.h"

namespace e2e {

// Code page 437 text as the terminal shows it (UTF-8).
inline std::string glyphs(std::string_view cp437) {
  std::string s;
  for (char ch : cp437) s += cp437_glyph(static_cast<uint8_t>(ch));
  return s;
}

// The VGA colour number of a terminal colour, -1 outside the palette.
inline int vga_of(const Colour& c) {
  if (c.is_default) return -1;
  for (int i = 0; i < 16; ++i) {
    if (vga_rgb(i) == c.rgb) return i;
  }
  return -1;
}

}  // namespace e2e
