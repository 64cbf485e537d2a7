// TundraDraw: a stream of characters in 24-bit colours, with commands that set the
// position and the colours, over rows of a fixed width.
#include <algorithm>

#include "picture/cell_formats.h"

namespace {

constexpr size_t kHeaderBytes = 9;
constexpr uint8_t kPosition = 0x01, kForeground = 0x02, kBackground = 0x04, kBoth = 0x06;

uint32_t u32_be(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
Rgb colour_at(const uint8_t* p) { return {p[1], p[2], p[3]}; }

// Walks the stream, handing every character drawn with its row, column and colours to
// `put`; returns false when a command was cut off by the end.
template <class Put>
bool walk(std::span<const uint8_t> b, int width, Put put) {
  int64_t row = 0, col = 0;
  Rgb fg = vga_rgb(7), bg = vga_rgb(0);
  for (size_t i = kHeaderBytes; i < b.size();) {
    const uint8_t c = b[i];
    size_t args = 0;
    if (c == kPosition) args = 8;
    if (c == kForeground || c == kBackground) args = 5;
    if (c == kBoth) args = 9;
    if (i + 1 + args > b.size()) return false;
    const uint8_t* a = &b[i + 1];
    i += 1 + args;
    if (c == kPosition) {
      row = u32_be(a), col = u32_be(a + 4);
      continue;
    }
    uint8_t ch = c;
    if (args > 0) {
      ch = a[0];
      if (c == kForeground) fg = colour_at(a + 1);
      if (c == kBackground) bg = colour_at(a + 1);
      if (c == kBoth) fg = colour_at(a + 1), bg = colour_at(a + 5);
    }
    put(row, col, ch, fg, bg);
    if (++col >= width) col = 0, ++row;
  }
  return true;
}

}  // namespace

CellLoad load_tundra(std::span<const uint8_t> b, int width, PageStore& page) {
  CellLoad load;
  width = std::clamp(width, 1, kMaxPageColumns);
  int64_t rows = 0;
  bool below = false;  // characters past the last row a page may have
  const bool whole = walk(b, width, [&](int64_t row, int64_t col, uint8_t, Rgb, Rgb) {
    if (row >= kLongRows) below = true;
    else if (col < width) rows = std::max(rows, row + 1);
  });
  if (b.size() < kHeaderBytes) note_missing(load, "its header");
  if (!whole) note_missing(load, "the rest of its last command");
  if (below) note_missing(load, "its characters past row " + std::to_string(kLongRows));
  if (!make_cell_page(page, width, rows, load) || !page.add_colours()) return load;
  const PageView v = page.view();
  walk(b, width, [&](int64_t row, int64_t col, uint8_t ch, Rgb fg, Rgb bg) {
    if (row >= v.rows || col >= v.width) return;
    const size_t cell = size_t(row) * size_t(v.width) + size_t(col);
    v.cells[2 * cell] = ch;
    v.cells[2 * cell + 1] = uint8_t(nearest_vga(fg) | nearest_vga(bg, 8) << 4);
    v.colours[cell] = {own_colour(fg), own_colour(bg)};
  });
  return load;
}
