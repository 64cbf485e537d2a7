// The terminal's cells read back in PC terms: code page 437 text as the terminal shows
// it, the glyphs of a run of cells, and the VGA colours and attribute byte of a cell.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/cp437.h"
#include "pc/palette.h"
#include "pc/pc.h"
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

// The glyphs of `length` cells of a row from column col.
inline std::string cells(const Harness& h, int row, int col, int length) {
  std::string s;
  for (int c = col; c < col + length && c <= h.cols(); ++c) s += h.cell(row, c).glyph;
  return s;
}

// The PC attribute byte a cell shows, with its blink bit; -1 outside the palette.
inline int pc_attr(const Cell& c) {
  const int fg = vga_of(c.fg), bg = vga_of(c.bg);
  if (fg < 0 || bg < 0 || bg > 7) return -1;
  return fg | bg << 4 | (c.blink ? 0x80 : 0);
}

// The same for a code page 437 client (Options::cp437): ANSI colours 0-15, the defaults
// 7 on 0 as such clients start.
inline int bbs_attr(const Cell& c) {
  auto pc = [](const Colour& col, int otherwise) {
    if (col.is_default) return otherwise;
    if (!col.indexed || col.index < 0 || col.index > 15) return -1;
    return pc_of_ansi(col.index) | (col.index & 8);
  };
  const int fg = pc(c.fg, 7), bg = pc(c.bg, 0);
  if (fg < 0 || bg < 0 || bg > 7) return -1;
  return fg | bg << 4 | (c.blink ? 0x80 : 0);
}

}  // namespace e2e
