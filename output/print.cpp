// A drawn page as UTF-8 text with SGR colours, one line per row.
#include "output/print.h"

#include <algorithm>

#include "pc/code_pages.h"
#include "console/text_page.h"
#include "picture/ansi.h"

namespace {

constexpr char kLineEnd[] = "\x1b[0m\n";

bool row_is_zero(const uint8_t* row, int width) {
  return std::all_of(row, row + width * kCellBytes, [](uint8_t b) { return b == 0; });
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
  return print_last_row(PageView{const_cast<uint8_t*>(screen), kCols, kVirtualRows}, max_row);
}

int print_last_row(const PageView& page, int max_row) {
  const int row_bytes = page.width * kCellBytes;
  int last = page.rows - 1;
  while (last >= 0 && row_is_zero(page.cells + int64_t(last) * row_bytes, page.width)) --last;
  return std::min(std::max(last, max_row - 1), page.rows - 1);
}

void append_print_row(std::string& out, const uint8_t* row, ColorMode mode, bool ice) {
  append_print_row(out, row, kCols, mode, ice);
}

void append_print_row(std::string& out, const uint8_t* row, int width, ColorMode mode,
                      bool ice, CodePage page) {
  int end = width;
  while (end > 0 && droppable(row + 2 * (end - 1), mode)) --end;
  bool colours = mode != ColorMode::None;
  SgrState state{-1, -1, 0};  // what follows a reset: default colours, no blink
  for (int c = 0; c < end; ++c) {
    const uint8_t* cell = row + 2 * c;
    if (colours) append_sgr(out, state, cell[1], mode, ice);
    out += code_page_glyph(page, cell[0]);
  }
  out += colours ? kLineEnd : "\n";
}

void append_print_picture(std::string& out, const uint8_t* screen, int max_row,
                          ColorMode mode, bool ice) {
  append_print_picture(out, PageView{const_cast<uint8_t*>(screen), kCols, kVirtualRows}, max_row,
                       mode, ice);
}

void append_print_picture(std::string& out, const PageView& page, int max_row, ColorMode mode,
                          bool ice, CodePage code_page) {
  const int last = print_last_row(page, max_row);
  const int row_bytes = page.width * kCellBytes;
  for (int r = 0; r <= last; ++r)
    append_print_row(out, page.cells + int64_t(r) * row_bytes, page.width, mode, ice, code_page);
}
