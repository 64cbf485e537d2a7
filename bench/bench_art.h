// Pictures for the presenter benchmarks: dense synthetic art, or a real ANSI file drawn by
// the viewer's interpreter into VirtualScreen, and frames cut out of them.
#pragma once
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

#include "console/cp437.h"
#include "console/palette.h"
#include "console/presenter.h"
#include "viewer/ansi.h"
#include "viewer/state.h"

namespace bench_art {

// Fills VirtualScreen with art-like rows: runs of shading blocks, half blocks, letters
// and blanks, each run in its own colours, as dense pictures have them.
inline void synthetic(uint32_t seed) {
  static const uint8_t kGlyphs[] = {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, 0xDD, 0xDE, ' ', ' ',
                                    'Z',  'y',  0xFE, 0xC4, 0xB3, 0xF9};
  std::mt19937 rng(seed);
  for (int i = 0; i < kVirtualBytes / 2;) {
    int run = 1 + int(rng() % 8);
    uint8_t ch = kGlyphs[rng() % sizeof kGlyphs];
    uint8_t attr = uint8_t((rng() % 16) | (rng() % 8) << 4);
    for (; run > 0 && i < kVirtualBytes / 2; --run, ++i) {
      VirtualScreen[2 * i] = ch;
      VirtualScreen[2 * i + 1] = attr;
    }
  }
}

// Reads `path` as DOS text (carriage returns dropped, Ctrl-Z ends it) into TextBuffer and
// draws it into VirtualScreen; returns the rows it used, or 0 when the file cannot be read.
inline int load_file(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  std::memset(VirtualScreen, 0, sizeof VirtualScreen);  // the viewer's cleared page
  text_length = 0;
  for (int c; (c = std::fgetc(f)) != EOF && c != 26 && text_length < kTextBytes;)
    if (c != '\r') TextBuffer[text_length++] = uint8_t(c);
  std::fclose(f);
  return std::min(render_ansi() + 1, kVirtualRows);  // the cursor may stand below the page
}

// Bytes of UTF-8 text that a row of VirtualScreen shows, a measure of how dense it is.
inline int row_weight(int row) {
  int n = 0;
  for (int c = 0; c < kCols; ++c) {
    const uint8_t* cell = VirtualScreen + row * kRowBytes + c * 2;
    bool blank = (cell[0] == ' ' || cell[0] == 0 || cell[0] == 255) && (cell[1] & 0x70) == 0;
    n += blank ? 0 : int(cp437_glyph(cell[0]).size());
  }
  return n;
}

// First row of the densest `height` rows among the first `used` rows.
inline int densest_window(int used, int height) {
  if (used <= height) return 0;
  int best = 0, best_weight = -1;
  for (int top = 0; top + height <= used; ++top) {
    int w = 0;
    for (int r = top; r < top + height; ++r) w += row_weight(r);
    if (w > best_weight) {
      best = top;
      best_weight = w;
    }
  }
  return best;
}

// The viewer's frame: a status line on row 1 and VirtualScreen rows from `top` below it.
inline void window_frame(Frame& f, int top, int rows) {
  f.rows = rows;
  f.cursor_row = f.cursor_col = 1;
  f.cursor_visible = false;
  static const char kStatus[] = " ZyRNoX viewer   Up/Down PgUp/PgDn scroll   M mode   Esc leave";
  for (int c = 0; c < kCols; ++c) {
    f.cells[2 * c] = c < int(sizeof kStatus) - 1 ? uint8_t(kStatus[c]) : ' ';
    f.cells[2 * c + 1] = 0x71;
  }
  for (int r = 1; r < rows; ++r) {
    int src = top + r - 1;
    if (src < kVirtualRows)
      std::memcpy(f.cells + r * kRowBytes, VirtualScreen + src * kRowBytes, kRowBytes);
    else
      for (int c = 0; c < kCols; ++c) {
        f.cells[r * kRowBytes + 2 * c] = ' ';
        f.cells[r * kRowBytes + 2 * c + 1] = 7;
      }
  }
}

// The least a terminal can be sent for rows [first, first + rows) (from 0) of the frame,
// cell by cell in order: each glyph's UTF-8 text plus the SGR change from cell to cell.
inline size_t text_and_colour_bytes(const Frame& f, ColorMode mode, int first, int rows) {
  std::string sgr;
  SgrState st;
  size_t text = 0;
  for (int r = first; r < first + rows; ++r)
    for (int c = 0; c < kCols; ++c) {
      const uint8_t* cell = f.cells + r * kRowBytes + c * 2;
      append_sgr(sgr, st, cell[1], mode);
      text += cp437_glyph(cell[0]).size();
    }
  return text + sgr.size();
}

}  // namespace bench_art
