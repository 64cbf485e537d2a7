#include "viewer/print.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/text_page.h"
#include "viewer/ansi.h"

namespace {

constexpr char kLineEnd[] = "\x1b[0m\n";

bool row_is_zero(const uint8_t* row) {
  return std::all_of(row, row + kRowBytes, [](uint8_t b) { return b == 0; });
}

// A cell that a line may leave out at its end: a blank on the terminal's own background.
bool droppable(const uint8_t* cell, ColorMode mode) {
  if (!is_blank(cell[0])) return false;
  // Bits 4-7: background 0-7 and blink, or with iCE background 0-15. Either way 0 is
  // black without blink.
  return mode == ColorMode::None || (cell[1] & 0xF0) == 0;
}

}  // namespace

int print_last_row(const uint8_t* screen, int max_row) {
  int last = kVirtualRows - 1;
  while (last >= 0 && row_is_zero(screen + last * kRowBytes)) --last;
  return std::min(std::max(last, max_row - 1), kVirtualRows - 1);
}

void append_print_row(std::string& out, const uint8_t* row, ColorMode mode, bool ice) {
  int end = kCols;
  while (end > 0 && droppable(row + 2 * (end - 1), mode)) --end;
  bool colours = mode != ColorMode::None;
  SgrState state{-1, -1, 0};  // what follows a reset: default colours, no blink
  for (int c = 0; c < end; ++c) {
    const uint8_t* cell = row + 2 * c;
    if (colours) append_sgr(out, state, cell[1], mode, ice);
    out += cp437_glyph(cell[0]);
  }
  out += colours ? kLineEnd : "\n";
}

void append_print_picture(std::string& out, const uint8_t* screen, int max_row,
                          ColorMode mode, bool ice) {
  int last = print_last_row(screen, max_row);
  for (int r = 0; r <= last; ++r) append_print_row(out, screen + r * kRowBytes, mode, ice);
}
