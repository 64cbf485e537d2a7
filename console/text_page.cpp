// The emulated PC colour text page: cells, cursor and colour.
#include "console/text_page.h"

#include <algorithm>
#include <cstring>

namespace {

void blank_rows(TextPage& p, int first, int last, uint8_t attr) {
  if (!p.colours.empty())
    std::fill(p.colours.begin() + (first - 1) * kCols, p.colours.begin() + last * kCols,
              CellColour{});
  for (int r = first; r <= last; ++r) {
    uint8_t* cell = p.cells + (r - 1) * kRowBytes;
    for (int c = 0; c < kCols; ++c) {
      cell[c * 2] = ' ';
      cell[c * 2 + 1] = attr;
    }
  }
}

// Rows first+1..last move up one; the last becomes blank in the current colour.
void scroll_up(TextPage& p, int first, int last) {
  if (last > first) {
    std::memmove(p.cells + (first - 1) * kRowBytes, p.cells + first * kRowBytes,
                 static_cast<size_t>(last - first) * kRowBytes);
    std::memmove(p.row_pages + (first - 1), p.row_pages + first,
                 static_cast<size_t>(last - first) * sizeof p.row_pages[0]);
    if (!p.colours.empty())
      std::copy(p.colours.begin() + first * kCols, p.colours.begin() + last * kCols,
                p.colours.begin() + (first - 1) * kCols);
  }
  p.row_pages[last - 1] = CodePage::Cp437;
  blank_rows(p, last, last, p.colour);
  ++p.scrolls;
}

// One row down in the same column. The viewer scrolls the whole page at the bottom;
// the form scrolls rows 1-24 from row 24 on and never touches row 25.
void next_row(TextPage& p) {
  if (p.flavor == Flavor::Form) {
    const int bottom = std::min(24, p.rows);
    if (p.row < bottom) {
      ++p.row;
    } else {
      scroll_up(p, 1, bottom);
      p.row = bottom;
    }
    return;
  }
  if (p.row < p.rows) {
    ++p.row;
  } else {
    scroll_up(p, 1, p.rows);
  }
}

void put_char(TextPage& p, uint8_t ch) {
  if (ch == '\n') {
    if (p.flavor == Flavor::Viewer) {
      next_row(p);  // down one row, same column, nothing written
    } else {
      page_newline(p);
    }
    return;
  }
  if (p.pending) {
    p.pending = false;
    p.col = 1;
    next_row(p);
  }
  uint8_t* cell = p.cells + (p.row - 1) * kRowBytes + (p.col - 1) * 2;
  cell[0] = ch;
  cell[1] = p.colour;
  if (!p.colours.empty()) p.colours[size_t((p.row - 1) * kCols + p.col - 1)] = {};
  if (p.col == kCols) {
    p.pending = true;
  } else {
    ++p.col;
  }
}

}  // namespace

void page_set_mode(TextPage& p, int rows) {
  p.colours.clear();
  p.rows = std::clamp(rows, 1, kMaxRows);
  p.colour = p.startup_colour;
  blank_rows(p, 1, kMaxRows, p.startup_colour);
  std::fill(std::begin(p.row_pages), std::end(p.row_pages), CodePage::Cp437);
  p.row = p.col = 1;
  p.pending = false;
}

void page_clear(TextPage& p) {
  p.colours.clear();
  blank_rows(p, 1, p.rows, p.colour);
  p.row = p.col = 1;
  p.pending = false;
}

void page_use_colours(TextPage& p, bool on) {
  if (!on) p.colours.clear();
  else if (p.colours.empty()) p.colours.assign(kPageCells, CellColour{});
}

void page_move(TextPage& p, int row, int col) {
  p.row = std::clamp(row, 1, p.rows);
  p.col = std::clamp(col, 1, kCols);
  p.pending = false;
}

void page_write(TextPage& p, std::string_view text) {
  for (char ch : text) put_char(p, static_cast<uint8_t>(ch));
}

void page_newline(TextPage& p) {
  p.pending = false;
  p.col = 1;
  next_row(p);
}
